// The result prefabs that level scenes include: each loads in a scene with a
// hub and a controller object, and wires its panels, placer and buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../shell/shell_fixture.hpp"
#include "platform/engine/scene_loader.hpp"
#include "results/panels.hpp"
#include "results/placers.hpp"

namespace {

namespace fs = std::filesystem;

// Writes one small scene per controller kind into a temporary scenes folder, loads it through the
// engine and checks that the included result prefab is wired up. The fixture makes the folder
// before the engine starts and removes it at the end. For each kind, write_scene puts out a
// template holding placeholder words, the test swaps in that kind's type and field names, and only
// then is the file loaded. The loaded panels, placer and buttons are compared with objects found
// by path in the same scene.
class ResultPrefabs : public shell_test::ShellTest {
public:
    // The base is constructed before dir_, so make_dir has to be static and engine can already be
    // read when dir_ is set.
    ResultPrefabs() : ShellTest(make_dir()), dir_(engine.scenes_dir) {}
    // remove_all deletes the prefabs link itself and does not follow it, so the source assets
    // stay.
    ~ResultPrefabs() override { fs::remove_all(dir_); }

    // A scenes folder holding one scene per prefab and the game's prefabs.
    static std::string make_dir() {
        // The process id keeps test processes that run side by side out of each other's folder;
        // the removal below clears what an earlier process with the same id may have left.
        fs::path dir = fs::temp_directory_path() / ("rw_result_prefabs_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::create_directory_symlink(fs::path(RW_SOURCE_ASSETS) / "scenes" / "prefabs", dir / "prefabs");
        return dir.string();
    }
    // WIN, LOSE and PLACER stand for component types and REFW, REFL and REFP for their field
    // names; the test must replace all six before loading. The temporary stream closes at the end
    // of the statement, so the file is complete on return.
    void write_scene(const std::string& name, const std::string& prefab, const std::string& controller_path) {
        std::ofstream(dir_ / (name + ".json"))
            << R"({"objects": [{"name": "hub", "components": [{"type": "carregatela"}]},
                 {"name": "mundo", "children": [{"name": "carro"}]},
                 {"prefab": ")" << prefab << R"(", "override": {
                    "painelganhou": {"WIN": {"REFW": ")" << controller_path << R"("}},
                    "painelperdeu": {"LOSE": {"REFL": ")" << controller_path << R"("}},
                    "placar": {"PLACER": {"REFP": ")" << controller_path << R"("}}}}]})";
    }
    fs::path dir_;
};

TEST_F(ResultPrefabs, EachKindLoadsWithItsMembersWiredToTheControllerAndTheHub) {
    struct Kind {
        const char* controller;
        const char* win;
        const char* lose;
        const char* placer;
        const char* wref;
        const char* lref;
        const char* pref;
    };
    // The field that points at the controller's object is named differently per kind:
    // colisaolombada uses carro on the win panel and placer but andarlombada on the lose panel,
    // while colisao uses telaperdeu on all three.
    const Kind kinds[] = {
        {"colisao", "ganhou", "perdeu", "retry", "telaperdeu", "telaperdeu", "telaperdeu"},
        {"colisaoemer", "ganhouemer", "perdeuemer", "retryemer", "telaperdeu", "telaperdeu", "telaperdeu"},
        {"colisaoemerrota", "ganhourota", "perdeurota", "retryrota", "telaperdeu", "telaperdeu", "telaperdeu"},
        {"colisaolombada", "ganhoulombada", "perderlombada", "retrylombada", "carro", "andarlombada", "carro"},
        {"carrocone", "ganhoucone", "perdercone", "retrycone", "carro", "andarlombada", "carro"},
        {"carrocontra", "ganhoucontra", "perdeucontra", "retrycontra", "carro", "andarlombada", "carro"},
        {"colisaopedestre", "ganhoupedestre", "perdeupedestre", "retrypedestre", "telaperdeu", "telaperdeu", "telaperdeu"},
        {"colisaofaixa", "ganhoufaixa", "perdeufaixa", "retryfaixa", "telaperdeu", "telaperdeu", "telaperdeu"},
        {"colisaorampa", "ganhourampa", "perdeurampa", "retryrampa", "telaperdeu", "telaperdeu", "telaperdeu"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.controller);
        std::string scene = std::string("with_") + k.controller;
        write_scene(scene, std::string("shell_results_") + k.controller, "mundo/carro");
        // Put the member and field names of this kind into the override.
        std::ifstream in(dir_ / (scene + ".json"));
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Each placeholder occurs once and in capitals, and the names put in are lower case, so no
        // replacement can hit an earlier one. For colisaolombada, "WIN": {"REFW": ...} becomes
        // "ganhoulombada": {"carro": ...}. A placeholder missing from the text would make replace
        // throw.
        for (auto [from, to] : {std::pair{"WIN", k.win}, {"LOSE", k.lose}, {"PLACER", k.placer},
                                {"REFW", k.wref}, {"REFL", k.lref}, {"REFP", k.pref}})
            text.replace(text.find(from), std::string(from).size(), to);
        std::ofstream(dir_ / (scene + ".json")) << text;

        std::string err;
        auto s = rw::load_scene_file(engine, scene, err);
        ASSERT_TRUE(s) << err;
        rw::Object* carro = s->find("mundo/carro");
        auto* win = dynamic_cast<rw::results::WinPanel*>(s->find("resultados/painelganhou")->get_by_type_name(k.win));
        auto* lose = dynamic_cast<rw::results::LosePanel*>(s->find("resultados/painelperdeu")->get_by_type_name(k.lose));
        auto* placer = dynamic_cast<rw::results::RetryPlacer*>(s->find("resultados/placar")->get_by_type_name(k.placer));
        ASSERT_TRUE(win && lose && placer);
        // The C++ member is telaperdeu for every kind, so finding carro here shows that the kind's
        // own field name led to the shared member.
        EXPECT_EQ(win->telaperdeu.object(), carro);
        EXPECT_EQ(lose->telaperdeu.object(), carro);
        EXPECT_EQ(placer->telaperdeu.object(), carro);
        EXPECT_EQ(win->textoganhou.object(), s->find("resultados/ui/textoganhou"));
        EXPECT_EQ(lose->textoperdeu.object(), s->find("resultados/ui/textoperdeu"));
        EXPECT_EQ(placer->botaoretry.object(), s->find("resultados/ui/botaoretry"));
        EXPECT_EQ(placer->avancarfase.object(), s->find("resultados/ui/botaoretry/avancarfase"));
        EXPECT_EQ(placer->botaotemp.object(), s->find("resultados/ui/botaotemp"));
        auto* retry = s->find("resultados/ui/botaoretry")->get<rw::Button>();
        auto* next = s->find("resultados/ui/botaoretry/avancarfase")->get<rw::Button>();
        ASSERT_EQ(retry->on_click.size(), 1u);
        EXPECT_EQ(retry->on_click[0].command, "retry");
        // The button sits inside the prefab but its target is the hub of the including scene, so
        // the reference has to be resolved across that border.
        EXPECT_EQ(retry->on_click[0].target.lock().get(), s->find("hub"));
        ASSERT_EQ(next->on_click.size(), 1u);
        EXPECT_EQ(next->on_click[0].command, "proxima");
        EXPECT_FALSE(next->enabled()) << "the next-level button starts switched off";
        EXPECT_FALSE(retry->interactable);
    }
}

}  // namespace
