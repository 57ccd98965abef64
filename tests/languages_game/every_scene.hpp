#pragma once
// Every scene of the game opened in a chosen language with every object
// switched on, so panels, help steps and quiz questions start too. Each scene
// is opened from a folder of its own (with the prefabs), so a scene that moves
// on at once (loading screens, the splash) stays open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "../shell/shell_fixture.hpp"

namespace languages_test {

class EveryScene : public shell_test::ShellTest {
public:
    const std::filesystem::path alone =
        std::filesystem::temp_directory_path() / ("rw_every_scene_" + std::to_string(::getpid()));
    EveryScene() { std::filesystem::remove_all(alone); }
    ~EveryScene() override { std::filesystem::remove_all(alone); }

    // The names of the game's scenes, sorted.
    static std::vector<std::string> scene_names() {
        std::vector<std::string> scenes;
        for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(RW_SOURCE_ASSETS) / "scenes"))
            if (f.path().extension() == ".json") scenes.push_back(f.path().stem().string());
        std::sort(scenes.begin(), scenes.end());
        return scenes;
    }

    // Opens the scene in language number `language` and switches every object
    // on; false (with a failure) when it would not open or left at once.
    bool open_all_on(const std::string& scene, float language) {
        namespace fs = std::filesystem;
        const fs::path dir = alone / scene;
        if (!fs::exists(dir)) {
            fs::create_directories(dir);
            fs::create_directory_symlink(fs::path(RW_SOURCE_ASSETS) / "scenes" / "prefabs", dir / "prefabs");
            fs::copy_file(fs::path(RW_SOURCE_ASSETS) / "scenes" / (scene + ".json"), dir / (scene + ".json"));
        }
        engine.scenes_dir = dir;
        prefs.set_float("linguaa", language);
        open(scene);
        if (::testing::Test::HasFatalFailure()) return false;
        // Twice: a script that switches objects off at its start (help steps,
        // quiz phases) leaves them unstarted the first time.
        for (int round = 0; round < 2; ++round) {
            for (const auto& o : engine.scene()->objects()) o->set_active(true);
            frames(1);
            EXPECT_EQ(engine.active_scene_name(), scene);
        }
        return engine.active_scene_name() == scene;
    }
};

}  // namespace languages_test
