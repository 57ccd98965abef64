// Narration clips: the 182 names, the rule that picks one, and silence for a
// language number that selects none or a clip the game lacks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../shell/shell_fixture.hpp"
#include "lessons/lesson_scenes.hpp"
#include "lessons/narration.hpp"
#include "platform/engine/components.hpp"

namespace {

using rw::lessons::narration_clip;

// Checks how a language number and a lesson give a clip name, which narrator component belongs to
// which lesson, and which lesson scene a level leads to. The names are compared with the clip
// manifest of the built assets, and real scenes then show that an unusable number or an unknown
// clip leaves the audio source stopped with an empty clip name. Numbers outside the valid range
// give an empty string throughout.
TEST(Narration, OneHundredEightyTwoNamesAllBuiltByTheGame) {
    rw::Engine engine;
    engine.clips.load_manifest(engine.build_assets_dir / "audio" / "clips.json");
    std::set<std::string> names;
    for (int lang = 1; lang <= 14; ++lang) {
        for (int k = 1; k <= 9; ++k) names.insert(narration_clip(lang, k, false));
        for (int k = 1; k <= 4; ++k) names.insert(narration_clip(lang, k, true));
    }
    // 14 languages times 9 car and 4 pedestrian lessons make 182. The set drops duplicates, so the
    // size also proves that no two lessons share a clip.
    EXPECT_EQ(names.size(), 182u);
    // The Portuguese pedestrian names do not simply follow the lesson number: "ptped5" is among
    // them and "ptped4" is not, whereas "coped4" exists.
    EXPECT_TRUE(names.count("ptped5"));
    EXPECT_FALSE(names.count("ptped4"));
    EXPECT_TRUE(names.count("coped4"));
    for (auto& n : names) EXPECT_TRUE(engine.clips.has(n)) << n << " is not among the game's clips";
    EXPECT_EQ(narration_clip(12, 3, false), "al3");
    EXPECT_EQ(narration_clip(14, 2, true), "coped2");
    EXPECT_EQ(narration_clip(0, 1, false), "");
    EXPECT_EQ(narration_clip(15, 1, true), "");
}

TEST(Narration, NarratorsAreOnePerLesson) {
    const char* car[] = {"audioaprende", "audioaprende2", "audioaprende3", "audioaprende4", "audioaprende5",
                         "audioaprende6", "audioaprende7", "audioaprende8", "audioaprende9"};
    const char* ped[] = {"audioaprendepedestre", "audioaprendepedestre2", "audioaprendepedestre3", "audioaprendepedestre4"};
    // Creates the component from its registered name, as no scene is open here. A failed ASSERT
    // leaves only this lambda, so the other narrators are still checked.
    auto check = [](const char* type, int lesson, bool pedestrian) {
        SCOPED_TRACE(type);
        const rw::TypeInfo* info = rw::find_type(type);
        ASSERT_NE(info, nullptr);
        // The count is settled first, since the next lines index the fields.
        ASSERT_EQ(info->fields.size(), 2u);
        EXPECT_EQ(info->fields[0].name, "aprenda");
        EXPECT_EQ(info->fields[1].name, "lingua");
        auto c = info->create();
        auto* n = dynamic_cast<rw::lessons::Narrator*>(c.get());
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->lesson(), lesson);
        EXPECT_EQ(n->pedestrian(), pedestrian);
    };
    for (int k = 0; k < 9; ++k) check(car[k], k + 1, false);
    for (int k = 0; k < 4; ++k) check(ped[k], k + 1, true);
}

class NarrationScenes : public shell_test::ShellTest {};

TEST_F(NarrationScenes, ANumberThatSelectsNoLanguageOrAMissingClipStaysSilent) {
    // 14.5 must not be cut to 14, which would play the Korean clip.
    for (float n : {0.0f, 14.5f, 15.0f}) {
        SCOPED_TRACE(n);
        prefs.set_float("linguaa", n);
        open("aprenda2");
        frames(1);
        EXPECT_FALSE(comp<rw::AudioSource>("narracao").is_playing());
        EXPECT_EQ(comp<rw::AudioSource>("narracao").clip, "");
    }
    // A game built without its narration: the clip is unknown, nothing plays.
    engine.clips = rw::ClipLibrary{};
    prefs.set_float("linguaa", 2.0f);
    open("aprenda2");
    frames(1);
    EXPECT_FALSE(comp<rw::AudioSource>("narracao").is_playing());
    EXPECT_EQ(comp<rw::AudioSource>("narracao").clip, "");
}

TEST(LessonScenes, LevelsGroupIntoTheirLessons) {
    // The index is the level and entry 0 is empty. Lessons differ in length, so no division gives
    // the lesson: levels 5 to 8 all belong to aprenda3, but only 9 and 10 to aprenda4.
    const char* car[23] = {"", "aprenda1", "aprenda1", "aprenda2", "aprenda2", "aprenda3", "aprenda3", "aprenda3",
                           "aprenda3", "aprenda4", "aprenda4", "aprenda5", "aprenda5", "aprenda5", "aprenda6",
                           "aprenda6", "aprenda7", "aprenda7", "aprenda8", "aprenda8", "aprenda8", "aprenda9", "aprenda9"};
    for (int k = 0; k <= 22; ++k) EXPECT_EQ(rw::lessons::car_lesson_scene(k), car[k]) << k;
    EXPECT_EQ(rw::lessons::car_lesson_scene(23), "");
    EXPECT_EQ(rw::lessons::car_lesson_scene(-1), "");
    // Here every lesson has two levels, so level 7 and level 8 both lead to aprendapedestre4.
    const char* ped[9] = {"", "aprendapedestre1", "aprendapedestre1", "aprendapedestre2", "aprendapedestre2",
                          "aprendapedestre3", "aprendapedestre3", "aprendapedestre4", "aprendapedestre4"};
    for (int k = 0; k <= 8; ++k) EXPECT_EQ(rw::lessons::pedestrian_lesson_scene(k), ped[k]) << k;
    EXPECT_EQ(rw::lessons::pedestrian_lesson_scene(9), "");
}

}  // namespace
