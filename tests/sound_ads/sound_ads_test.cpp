// One music keeper and one banner holder however often their scenes start;
// the mute state across two runs of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "../shell/shell_fixture.hpp"
#include "../support/sim_run.hpp"
#include "sound_ads/ads.hpp"
#include "sound_ads/music.hpp"

namespace {

namespace fs = std::filesystem;

// Counts objects over the whole engine instead of one scene, since the keeper and the banner
// holder are meant to outlive the scene that made them. The walk asks each object for a component
// by type name, so an object is counted once however many such components it holds.
class Survivors : public shell_test::ShellTest {
public:
    int count(const char* type) {
        int n = 0;
        for (rw::Object* o : engine.all_objects())
            if (o->get_by_type_name(type)) ++n;
        return n;
    }
};

TEST_F(Survivors, OneKeeperAndOneBannerHolderAfterReloadingTheMenu) {
    open("menu");
    frames(1);
    auto* keeper = rw::sound_ads::musicafundo::keeper();
    ASSERT_NE(keeper, nullptr);
    // The reference is taken once and read again after the reloads, so the checks below depend on
    // the keeper and its source living through them.
    rw::AudioSource& tune = *keeper->musica;
    ASSERT_TRUE(tune.is_playing());
    frames(30);
    // Thirty frames are run before this reading. A tune restarted by the reloads would have had at
    // most three frames to play, so it could not pass this value.
    float played = tune.time();
    for (int i = 0; i < 3; ++i) {
        open("menu");
        frames(1);
    }
    EXPECT_EQ(count("musicafundo"), 1);
    EXPECT_EQ(rw::sound_ads::musicafundo::keeper(), keeper) << "the first keeper stays";
    EXPECT_GT(tune.time(), played) << "the tune goes on without a restart";
    EXPECT_EQ(count("BannerWrapper"), 1);
    EXPECT_TRUE(engine.find_object("myBannerAdObject")->survives());
}

using rw_test::run_sim;

TEST(MuteAcrossRuns, TheMuteStateIsRemembered) {
    // The process id keeps test runs side by side apart. All three simulator runs share this one
    // file, and it is removed first so that the first run starts without stored settings.
    fs::path store = fs::temp_directory_path() / ("rw_mute_prefs_" + std::to_string(::getpid()) + ".json");
    fs::remove(store);
    auto first = run_sim("--prefs " + store.string(),
                         "open menu\nframe\nexpect listener.paused == false\nclick @ui/mute\nexpect pref.volume == 2\n");
    EXPECT_EQ(first.code, 0) << first.out;
    // This is a new process, so the mute state can reach it through the preferences file alone.
    // Its click turns the sound on again, which the third run then finds.
    auto second = run_sim("--prefs " + store.string(),
                          "open menu\nframe\nexpect listener.paused == true\nexpect listener.volume == 0\n"
                          "expect @ui/mute.Image.sprite == icon_sound_off\nclick @ui/mute\nframe\n"
                          "expect pref.volume == 1\nexpect listener.paused == false\n");
    EXPECT_EQ(second.code, 0) << second.out;
    auto third = run_sim("--prefs " + store.string(), "open menu\nframe\nexpect listener.volume == 1\n");
    EXPECT_EQ(third.code, 0) << third.out;
    fs::remove(store);
}

}  // namespace
