// The build's clip manifest holds every sound the game asks for by name, with
// a file that exists and a length the headless engine can time it by.

#include "languages/lesson_texts.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Points at the built assets, not the source ones, so these tests need the build to have made the
// clips first.
const std::filesystem::path audio = std::filesystem::path(RW_BUILD_ASSETS) / "audio";

// A manifest that cannot be opened becomes an empty object, so each expected clip is reported by
// name as absent. A manifest that opens but is not JSON throws from parse.
nlohmann::json manifest() {
    std::ifstream in(audio / "clips.json");
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in);
}

// Gives 9 lesson names and 4 pedestrian names per language: 14 x 13 = 182.
std::vector<std::string> narration_names() {
    std::vector<std::string> names;
    for (int language = 1; language <= 14; ++language) {
        const std::string prefix(rw::narration_prefix(language));
        for (int k = 1; k <= 9; ++k) names.push_back(prefix + std::to_string(k));
        for (int k = 1; k <= 4; ++k) {
            // For language 1 the fourth name ends in 5, giving "ptped5"; for language 2 it stays
            // "enped4".
            const int digit = (language == 1 && k == 4) ? 5 : k;  // "ptped5"
            names.push_back(prefix + "ped" + std::to_string(digit));
        }
    }
    return names;
}

// A failed ASSERT leaves this helper only, so the caller's loop goes on to the next clip. An entry
// without a length reads as 0.0 and fails the minimum.
void expect_clip(const nlohmann::json& clips, const std::string& name, double min_length) {
    ASSERT_TRUE(clips.contains(name)) << name << " is not in " << (audio / "clips.json");
    const auto& clip = clips[name];
    EXPECT_EQ(clip.value("file", ""), name + ".ogg");
    EXPECT_GE(clip.value("length", 0.0), min_length) << name;
    EXPECT_TRUE(std::filesystem::exists(audio / (name + ".ogg"))) << name;
}

TEST(Clips, AllNarrationsAreBuilt) {
    const auto clips = manifest();
    const auto names = narration_names();
    ASSERT_EQ(names.size(), 182u);
    EXPECT_NE(std::find(names.begin(), names.end(), "ptped5"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "ptped4"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "enped4"), names.end());
    // A spoken title and description take well over a second.
    for (const auto& name : names) expect_clip(clips, name, 1.0);
}

TEST(Clips, AllEffectsAndTheTuneAreBuilt) {
    const auto clips = manifest();
    for (const char* name : {"engine_idle", "engine_drive", "car_pass1", "car_pass2", "truck_pass",
                             "score", "lost", "arrived", "walk_loop", "look_done", "light_phase",
                             "light_loop", "click", "right", "wrong"})
        expect_clip(clips, name, 0.05);
    expect_clip(clips, "music", 20.0);
}

}  // namespace
