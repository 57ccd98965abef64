// Every scene command of the hub asks for its scene by name; `retry` reloads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "shell/carregatela.hpp"
#include "shell_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// A scenes folder with one scene holding only a hub: every other scene is
// absent, so a load request shows up as a refusal naming the scene.
std::string hub_only_dir() {
    // The process id keeps parallel runs apart. The folder may already exist, since
    // create_directories accepts that and the scene file is simply written again.
    fs::path dir = fs::temp_directory_path() / ("rw_hub_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "hub.json") << R"({"objects": [{"name": "hub", "components": [{"type": "carregatela"}]}]})";
    return dir.string();
}

class HubCommands : public shell_test::ShellTest {
public:
    // The folder and its scene file are written before the base constructor receives the path, so
    // the engine never points at a folder that is not there yet.
    HubCommands() : ShellTest(hub_only_dir()) {}
    ~HubCommands() override { fs::remove_all(engine.scenes_dir); }
    // The scene a command asks for ("" when it asks for none).
    std::string requested_by(const std::string& command) {
        // The hub scene is opened afresh for each command, so no request is left over from the
        // previous one.
        open("hub");
        frames(1);
        logs.clear();
        auto& hub = *obj("hub").get<rw::shell::carregatela>();
        EXPECT_EQ(engine.call_command(hub, command, ""), "") << command;
        // The load is carried out by the frame, not by the call, so the log is read after one
        // frame.
        frames(1);
        // 7 is the length of "scene '". In a line starting "scene 'menu'" the closing quote is at
        // index 11, so substr(7, 4) gives "menu".
        for (auto& l : logs.lines())
            if (l.rfind("scene '", 0) == 0) return l.substr(7, l.find('\'', 7) - 7);
        return {};
    }
};

TEST_F(HubCommands, EachCommandLoadsItsScene) {
    std::vector<std::pair<std::string, std::string>> table = {
        {"menu", "menu"}, {"voltarcolor", "menu"}, {"colorir", "colorir"}, {"linguagem", "linguagem"},
        {"telatividade", "telatividade"}, {"atividade1", "atividade1"}, {"atividade2", "atividade2"},
        {"loadingatividade", "loadingatividade"}, {"loadingatividade2", "loadingatividade2"},
        {"loadingpedestre", "loadingpedestre"},
    };
    // Command and scene names agree for the car levels but not in the loops below: cenapedestre3
    // asks for pedestre3, and aprender3 for aprenda3.
    for (int k = 1; k <= 20; ++k) table.push_back({"cena" + std::to_string(k), "cena" + std::to_string(k)});
    for (int k = 1; k <= 10; ++k) table.push_back({"cenapedestre" + std::to_string(k), "pedestre" + std::to_string(k)});
    for (int k = 1; k <= 8; ++k) table.push_back({"aprender" + std::to_string(k), "aprenda" + std::to_string(k)});
    for (int k = 1; k <= 4; ++k)
        table.push_back({"aprenderpedestre" + std::to_string(k), "aprendapedestre" + std::to_string(k)});
    for (auto& [command, scene] : table) EXPECT_EQ(requested_by(command), scene) << command;

    // Checks that the numbered families stop where the loops do; 21 and 22 are level numbers too,
    // yet the hub has no command for them.
    const rw::TypeInfo* info = rw::find_type("carregatela");
    for (const char* absent : {"cena21", "cena22", "aprender9", "cenapedestre11"})
        EXPECT_EQ(info->command(absent), nullptr) << absent;
}

TEST_F(HubCommands, RetryReloadsTheCurrentScene) {
    open("hub");
    frames(1);
    int starts = 0;
    // Installed after the first open, so the count covers just the reload.
    engine.on_scene_start = [&](const std::string& name) { starts += name == "hub"; };
    auto* before = obj("hub").get<rw::shell::carregatela>();
    engine.call_command(*before, "retry", "");
    frames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_NE(obj("hub").get<rw::shell::carregatela>(), before) << "a fresh scene with a fresh hub";
}

// The hub's ad request is still pending when the hub is destroyed. The ad must then be released on
// arrival, as nobody is left to show it.
TEST_F(HubCommands, AHubGoneBeforeItsAdArrivesReleasesTheAd) {
    sdk.set_fill(rw::ads::Fill::Slow);
    open("hub");
    frames(1);
    engine.destroy(obj("hub"));
    // 130 frames at 60 a second are about 2.17 s.
    frames(130);  // past the 2 s the slow fill takes
    const auto& calls = sdk.calls();
    // Must be an ASSERT, because size() - 2 would wrap around on a shorter list.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "loaded");
    EXPECT_EQ(calls.back(), "release");
}

}  // namespace
