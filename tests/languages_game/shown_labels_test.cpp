// No shown text stays Portuguese when another language is chosen: every scene
// of the game is opened in Portuguese and in languages of other scripts, with
// every object switched on, and each label's text is compared with its
// Portuguese scene text.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "every_scene.hpp"
#include "platform/engine/components.hpp"
#include "platform/sdl/text_layout.hpp"

namespace {

// Texts that read the same in every language.
const std::set<std::string> kSameInEveryLanguage = {
    // the language screen's buttons: each language by its own name
    "Português", "English", "Русский", "Español", "日本語", "中文", "Bahasa Indonesia", "Français", "हिन्दी",
    "Italiano", "العربية", "Deutsch", "Ελληνικά", "한국어",
    // the game's name on the menu
    "roadwise",
    // the caption "ok" reads "OK" in most languages
    "OK",
};

// Labels whose text a script sets only when they are shown, by path ending.
const std::vector<std::string> kFilledWhenShown = {
    "motivo/figura/palavra",  // the lose panel's stop sign: motivo writes the stop word with the loss reason
    "confirmar/caixa/pergunta",  // the grown-ups' page's question: adultos writes the one it asks
};

// Text with no letter (a score, a speed, "+", "← →") needs no translation.
bool has_letter(const std::string& s) {
    for (char32_t c : rw::sdl::utf8_to_u32(s)) {
        const rw::sdl::Script script = rw::sdl::script_of(c);
        if (script != rw::sdl::Script::Common && script != rw::sdl::Script::Inherited) return true;
    }
    return false;
}

bool filled_when_shown(const std::string& path) {
    for (const auto& end : kFilledWhenShown)
        if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0) return true;
    return false;
}

class ShownLabels : public languages_test::EveryScene {
public:
    // Path -> text of every label once the scene has started with every object on.
    std::map<std::string, std::string> texts(const std::string& scene, float language) {
        std::map<std::string, std::string> out;
        if (!open_all_on(scene, language)) return out;
        for (const auto& o : engine.scene()->objects())
            if (auto* label = o->get<rw::TextLabel>()) out[o->path()] = label->text;
        return out;
    }
};

TEST_F(ShownLabels, NoLabelKeepsItsPortugueseTextInAnotherLanguage) {
    const std::vector<std::string> scenes = scene_names();
    ASSERT_GT(scenes.size(), 50u);

    std::size_t compared = 0;
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene);
        const auto portuguese = texts(scene, 1.0f);
        // Russian, Japanese, Hindi, Arabic, Korean: no Portuguese word is spelt alike.
        for (float language : {3.0f, 5.0f, 9.0f, 11.0f, 14.0f}) {
            for (const auto& [path, text] : texts(scene, language)) {
                auto pt = portuguese.find(path);
                if (pt == portuguese.end() || pt->second != text) continue;
                ++compared;
                if (!has_letter(text) || kSameInEveryLanguage.count(text) || filled_when_shown(path)) continue;
                ADD_FAILURE() << scene << ": " << path << " still reads \"" << text << "\" in language "
                              << language;
            }
        }
    }
    EXPECT_GT(compared, 0u) << "the walk compared no label";
}

}  // namespace
