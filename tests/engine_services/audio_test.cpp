// Audio sources keep playing time from clip lengths, also without a sound device.
#include <gtest/gtest.h>

#include "es_probe.hpp"

namespace es {
namespace {

using rw::AudioSource;

class AudioTest : public EngineTest {
public:
    // The clip is added by name and length alone, so playing time can be tested without a sound
    // file.
    AudioTest() { engine.clips.add("beep", 0.5f); }
    // Two sources on "once" and "looping" in a scene built by code.
    void two_sources() {
        // The scene owns both sources. The pointers once and looping lead into it and are null
        // until this has run.
        auto scene = std::make_unique<rw::Scene>("code");
        once = &scene->create("once").add<AudioSource>();
        looping = &scene->create("looping").add<AudioSource>();
        engine.open_scene(std::move(scene));
        once->set_clip("beep");
        looping->set_clip("beep");
        looping->loop = true;
    }
    AudioSource* once = nullptr;
    AudioSource* looping = nullptr;
};

TEST_F(AudioTest, AClipStopsAfterItsLengthALoopingOneDoesNot) {
    two_sources();
    EXPECT_FLOAT_EQ(once->clip_length, 0.5f);
    once->play();
    looping->play();
    // 28 frames make 0.467 s, still inside the clip; three more make 0.517 s and end it.
    frames(28);
    EXPECT_TRUE(once->is_playing());
    frames(3);  // past 0.5 s
    EXPECT_FALSE(once->is_playing());
    EXPECT_TRUE(looping->is_playing());
    frames(600);
    EXPECT_TRUE(looping->is_playing());
    once->play();
    EXPECT_TRUE(once->is_playing()) << "a finished clip plays again from the start";
    EXPECT_FLOAT_EQ(once->time(), 0.0f);
}

TEST_F(AudioTest, ListenerPauseFreezesPlayingTime) {
    two_sources();
    once->play();
    frames(15);
    float at = once->time();
    EXPECT_GT(at, 0.2f);
    engine.listener.paused = true;
    // 120 frames are 2 s, four clip lengths, so a clock that ran on would have ended the clip.
    frames(120);
    EXPECT_FLOAT_EQ(once->time(), at);
    EXPECT_TRUE(once->is_playing()) << "under a paused listener a source still counts as playing";
    engine.listener.paused = false;
    // The 15 frames before the pause and these 13 make 0.467 s; three more pass 0.5 s. The paused
    // frames do not count.
    frames(13);
    EXPECT_TRUE(once->is_playing());
    frames(3);
    EXPECT_FALSE(once->is_playing()) << "the rest of the clip plays after the pause";
}

TEST_F(AudioTest, SourcePauseStopAndUnknownClips) {
    two_sources();
    once->play();
    frames(6);
    // Unlike a listener pause, a source's own pause makes is_playing false. The position is kept
    // until stop, which rewinds to 0 and clears the pause.
    once->pause();
    float at = once->time();
    frames(60);
    EXPECT_FALSE(once->is_playing());
    EXPECT_TRUE(once->paused());
    EXPECT_FLOAT_EQ(once->time(), at);
    once->stop();
    EXPECT_FALSE(once->paused());
    EXPECT_FLOAT_EQ(once->time(), 0.0f);

    // An unknown name also drops the clip set before, so play has nothing to start instead of
    // repeating "beep".
    once->set_clip("no_such_sound");
    EXPECT_EQ(once->clip, "");
    once->play();
    EXPECT_FALSE(once->is_playing()) << "a source without a clip plays nothing";
}

TEST_F(AudioTest, PlayOnStartPlaysWhenTheObjectIsShown) {
    ASSERT_TRUE(engine.open_scene_now("audio")) << logs.lines().back();
    frames(1);
    EXPECT_TRUE(comp<AudioSource>("music").is_playing());
    EXPECT_FALSE(comp<AudioSource>("quiet").is_playing());
    EXPECT_FALSE(comp<AudioSource>("later").is_playing()) << "a hidden object's source waits";
    obj("later").set_active(true);
    frames(1);
    EXPECT_TRUE(comp<AudioSource>("later").is_playing());
    // The source on "later" has then run for 61 frames since it was shown, and its clip is over.
    frames(60);
    EXPECT_FALSE(comp<AudioSource>("later").is_playing());
    EXPECT_TRUE(comp<AudioSource>("music").is_playing());
}

}  // namespace
}  // namespace es
