// Every speaking text of every scene has its clips in every language: the
// captions a fala says (its key, its text's legenda, the text after it) and
// those the scripts give it (the lose reasons, the first-time hints' words)
// are all among the spoken captions the build made.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../shell/shell_fixture.hpp"
#include "languages/fala.hpp"
#include "platform/engine/scene_loader.hpp"
#include "results/motivo.hpp"

namespace {

class Speech : public shell_test::ShellTest {
public:
    void expect_spoken(const std::string& key, const std::string& where) {
        for (int language = 1; language <= 14; ++language) {
            const std::string clip = rw::languages::spoken_clip(language, key);
            EXPECT_TRUE(engine.clips.has(clip)) << where << ": no clip " << clip;
        }
    }
};

TEST_F(Speech, EverySpeakingTextHasItsClipsInEveryLanguage) {
    std::set<std::string> filled_by_scripts;
    std::size_t speakers = 0;
    for (const auto& name : rw::scene_names(engine)) {
        std::string error;
        auto scene = rw::load_scene_file(engine, name, error);
        ASSERT_NE(scene, nullptr) << error;
        for (const auto& o : scene->objects()) {
            const auto* f = o->get<rw::languages::fala>();
            if (!f) continue;
            ++speakers;
            const auto keys = f->keys();
            if (keys.empty()) {
                // motivo and dicas give these their caption when they show.
                filled_by_scripts.insert(o->path());
                continue;
            }
            for (const auto& k : keys) expect_spoken(k, name + " " + o->path());
        }
    }
    EXPECT_GT(speakers, 40u);
    EXPECT_TRUE(filled_by_scripts.count("resultados/ui/motivo/texto/falar"));
    EXPECT_TRUE(filled_by_scripts.count("resultados/ui/dicas/tecla/gesto/texto"));
    for (const auto& r : rw::results::loss_reasons()) expect_spoken(std::string("motivo") + r.id, "motivo");
    for (const char* word : {"segure", "dicatoque"}) expect_spoken(word, "dicas");
}

}  // namespace
