// The mixer follows every audio source's state on SDL's dummy audio device,
// and runs silent (saying so once) when there is no device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/sdl/audio.hpp"

namespace {

using namespace rw;
namespace fs = std::filesystem;

// One second of silence: 22050 Hz, mono, 16 bit.
void write_wav(const fs::path& p) {
    // Binary mode keeps the bytes as written. The header fields must come in exactly this order,
    // because a WAV reader finds them by position.
    std::ofstream f(p, std::ios::binary);
    // Both helpers copy the integer's bytes as they lie in memory. WAV numbers are little-endian,
    // so the file is right on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t n = 22050;
    f << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header that follow plus 22050 *
    // 2 bytes of samples, 44136 in all.
    u32(36 + n * 2);
    f << "WAVEfmt ";
    // The format block is 16 bytes: PCM (1), one channel, the sample rate, 22050 * 2 = 44100 bytes
    // a second, 2 bytes a frame and 16 bits a sample. Changing one of these means changing those
    // derived from it.
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    f << "data";
    u32(n * 2);
    std::vector<char> zeros(n * 2, 0);
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

// Each test gets a new engine and a folder holding a playable clip. The usual order is open the
// mixer, make the source, start, change the source's state, then sync and look at the channel.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rw-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        write_wav(dir / "beep.wav");
        engine.clips.add("beep", 1.0f, dir / "beep.wav");
        // SDL reads this when audio is opened, so it must be set before a test calls open. It
        // outlives the test, but each SetUp sets it again.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Makes the scene on first use. The reference stays good after start, which hands over the
    // scene's pointer and does not copy the objects.
    AudioSource& source(const char* name) {
        if (!scene) scene = std::make_unique<Scene>("a");
        Object& o = scene->create(name);
        auto& a = o.add<AudioSource>();
        return a;
    }
    // Leaves `scene` null, so a later call of source begins a new scene and needs a start of its
    // own.
    void start() { engine.open_scene(std::move(scene)); }

    Engine engine;
    fs::path dir;
    std::unique_ptr<Scene> scene;
};

TEST_F(MixerTest, ChannelsFollowPlayPauseStopAndTheListener) {
    sdl::Mixer mixer;
    if (!mixer.open(false)) GTEST_SKIP() << "no dummy audio driver";
    AudioSource& a = source("a");
    start();
    a.set_clip("beep");
    // Looping keeps the one-second clip from ending by itself, so a channel falls idle only
    // through what the test does.
    a.loop = true;
    mixer.sync(engine);
    EXPECT_EQ(mixer.channel_of(a), -1) << "a stopped source holds no channel";

    a.play();
    mixer.sync(engine);
    int ch = mixer.channel_of(a);
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(mixer.channel_playing(ch));
    EXPECT_FALSE(mixer.channel_paused(ch));

    a.volume = 0.5f;
    engine.listener.volume = 0.5f;
    mixer.sync(engine);
    // A volume of -1 asks without setting. 128 * 0.5 * 0.5 gives 32, a quarter of the maximum.
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 4) << "source volume times listener volume";

    a.pause();
    mixer.sync(engine);
    EXPECT_TRUE(mixer.channel_paused(ch));

    a.play();
    mixer.sync(engine);
    // The channel is asked for again, as playing after a pause need not use the same one.
    ch = mixer.channel_of(a);
    ASSERT_GE(ch, 0);
    EXPECT_FALSE(mixer.channel_paused(ch)) << "play starts the clip again";

    // The listener's pause holds the channel while the source's own state stays playing, so
    // lifting it resumes the sound without another play.
    engine.listener.paused = true;
    mixer.sync(engine);
    EXPECT_TRUE(mixer.channel_paused(ch));
    engine.listener.paused = false;
    mixer.sync(engine);
    EXPECT_FALSE(mixer.channel_paused(ch));

    a.stop();
    mixer.sync(engine);
    EXPECT_EQ(mixer.channel_of(a), -1);
    EXPECT_FALSE(mixer.channel_playing(ch));
}

TEST_F(MixerTest, SourcesThatGoAwayStopSounding) {
    sdl::Mixer mixer;
    if (!mixer.open(false)) GTEST_SKIP() << "no dummy audio driver";
    AudioSource& a = source("music");
    start();
    a.set_clip("beep");
    a.loop = true;
    a.play();
    mixer.sync(engine);
    int ch = mixer.channel_of(a);
    ASSERT_GE(ch, 0);
    // From here `a` refers to a destroyed object and must not be used; the saved channel number is
    // enough for the check.
    engine.open_scene(std::make_unique<Scene>("next"));  // the old scene's objects are gone
    mixer.sync(engine);
    EXPECT_FALSE(mixer.channel_playing(ch));
}

TEST_F(MixerTest, AClipThatCannotBeDecodedIsReportedOnceAndStaysSilent) {
    sdl::Mixer mixer;
    if (!mixer.open(false)) GTEST_SKIP() << "no dummy audio driver";
    std::ofstream(dir / "bad.wav") << "not a sound";
    engine.clips.add("bad", 1.0f, dir / "bad.wav");
    AudioSource& a = source("a");
    start();
    a.set_clip("bad");
    LogCapture logs;
    a.play();
    mixer.sync(engine);
    // The second play asks for the same broken clip again; a report for each attempt would make
    // the count below 2.
    a.play();
    mixer.sync(engine);
    EXPECT_EQ(mixer.channel_of(a), -1);
    std::size_t n = 0;
    for (auto& l : logs.lines()) n += l.find("clip 'bad' cannot be played") != std::string::npos;
    EXPECT_EQ(n, 1u);
}

// A browser fetches a language's narration when it is first shown: a clip
// whose file is not there yet plays once it has arrived.
TEST_F(MixerTest, AClipWhoseFileArrivesLaterPlaysThen) {
    sdl::Mixer mixer;
    if (!mixer.open(false)) GTEST_SKIP() << "no dummy audio driver";
    // The clip is registered before its file exists. Unlike a file that cannot be decoded, a
    // missing one must not be remembered as a failure.
    engine.clips.add("later", 1.0f, dir / "later.wav");
    AudioSource& a = source("a");
    start();
    a.set_clip("later");
    LogCapture logs;
    a.play();
    mixer.sync(engine);
    EXPECT_EQ(mixer.channel_of(a), -1);
    write_wav(dir / "later.wav");
    a.play();
    mixer.sync(engine);
    EXPECT_GE(mixer.channel_of(a), 0);
    std::size_t n = 0;
    for (auto& l : logs.lines()) n += l.find("clip 'later' is not here yet") != std::string::npos;
    EXPECT_EQ(n, 1u);
}

TEST_F(MixerTest, WithoutADeviceOrWhenMutedTheGameRunsSilentAndSaysSoOnce) {
    // Both passes share the fixture's engine, so each makes its own scene and source. The mixer
    // and the log capture are new each time, which makes one line the right count for each pass.
    for (bool mute : {false, true}) {
        SCOPED_TRACE(mute ? "--mute" : "no device");
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        LogCapture logs;
        sdl::Mixer mixer;
        EXPECT_FALSE(mixer.open(mute));
        EXPECT_FALSE(mixer.active());
        // This must stop the test when it fails, since the next line reads the first entry.
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find("the game runs silent"), std::string::npos) << logs.lines()[0];
        AudioSource& a = source(mute ? "m" : "n");
        start();
        a.set_clip("beep");
        a.play();
        mixer.sync(engine);  // nothing to do, nothing fails
        EXPECT_EQ(mixer.channel_of(a), -1);
    }
}

}  // namespace
