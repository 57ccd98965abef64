// One pointer from mouse and touch, the ad card taking presses, frame pacing,
// the letterbox mapping, the game's options and where it finds its assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/sdl/ad_card.hpp"
#include "platform/sdl/game.hpp"
#include "platform/sdl/pacing.hpp"
#include "platform/sdl/pointer.hpp"
#include "platform/sdl/viewport.hpp"

namespace {

using namespace rw::sdl;
using rw::Vec2;

// One delivered event, tagged with the sink that received it. The defaulted equality lets a test
// compare whole vectors, so the order of events, their phases and their exact positions all count.
struct Event {
    char who;  // 'g' game, 'm' modal
    PointerPhase phase;
    Vec2 at;
    friend bool operator==(const Event&, const Event&) = default;
};

class PointerTest : public ::testing::Test {
protected:
    std::vector<Event> got;
    double now = 100.0;
    // The arbiter takes a game sink, a card sink and a clock. The clock lambda reads now when it
    // is called, so a test moves time on by adding to now instead of sleeping.
    PointerArbiter p{[this](PointerPhase ph, Vec2 v) { got.push_back({'g', ph, v}); },
                     [this](PointerPhase ph, Vec2 v) { got.push_back({'m', ph, v}); }, [this] { return now; }};
};

TEST_F(PointerTest, ASecondTouchNeverStartsASecondPress) {
    p.finger_down(1, {10, 10});
    p.finger_down(2, {500, 500});  // a second finger
    p.mouse_down({600, 600});      // and the mouse
    p.finger_move(2, {510, 510});
    p.finger_move(1, {40, 10});
    p.finger_up(2, {510, 510});
    p.finger_up(1, {40, 10});
    // Finger 2 was refused while finger 1 held the pointer, and its move and release were dropped
    // too. The refusal leaves no mark on the id: with nothing down, the same finger starts a press
    // here.
    p.finger_down(2, {7, 7});  // a new press once the first ended
    std::vector<Event> want{{'g', PointerPhase::Down, {10, 10}},
                            {'g', PointerPhase::Move, {40, 10}},
                            {'g', PointerPhase::Up, {40, 10}},
                            {'g', PointerPhase::Down, {7, 7}}};
    EXPECT_EQ(got, want);
}

TEST_F(PointerTest, TheMouseIsThePointerWhenNoFingerIsDown) {
    p.mouse_down({1, 2});
    p.finger_down(5, {3, 4});
    p.mouse_up({1, 2});
    p.finger_up(5, {3, 4});
    // Two events, not four: the mouse pressed first and holds the pointer, so both the Down and
    // the Up of finger 5 are dropped.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], (Event{'g', PointerPhase::Up, {1, 2}}));
}

TEST_F(PointerTest, TheCardTakesPressesAndCancelsAGamePressWhenItComesUp) {
    p.mouse_down({100, 100});
    // The game has had a Down and is owed an Up, which comes at kNowhere so that it cannot count
    // as a click on the held button. The mouse is still held, but its move and release at (120,
    // 100) then reach neither sink.
    p.set_modal(true);  // the interstitial appears while the game button is held
    p.mouse_move({120, 100});
    p.mouse_up({120, 100});
    p.mouse_down({50, 50});  // a press while the card is up goes to the card
    p.set_modal(false);      // the card closes: the press still belongs to it
    // The owner of a press is fixed at its Down, so this Up goes to the card although the modal
    // state is already off. Otherwise the card would keep a Down without its Up.
    p.mouse_up({50, 50});
    std::vector<Event> want{{'g', PointerPhase::Down, {100, 100}},
                            {'g', PointerPhase::Up, PointerArbiter::kNowhere},
                            {'m', PointerPhase::Down, {50, 50}},
                            {'m', PointerPhase::Up, {50, 50}}};
    EXPECT_EQ(got, want);
}

// A double tap on the card's close button: the first tap closes it, the
// second must not reach the level button beneath, nor any tap for a moment.
TEST_F(PointerTest, TapsJustAfterTheModalLayerGoesAwayReachNothing) {
    p.set_modal(true);
    p.mouse_down({1030, 150});
    p.mouse_up({1030, 150});  // the card closes on this tap ...
    p.mouse_down({1030, 150});  // ... and the second tap of the pair comes in the same frame
    p.set_modal(false);
    p.mouse_up({1030, 150});
    // This is 0.1 s after the card went away, still inside the guard time. The tap that starts
    // here is swallowed whole, its Move and Up included, so the game gets no part of a stroke.
    now += 0.1;
    p.finger_down(1, {1030, 150});  // a quick third tap
    p.finger_move(1, {1000, 150});
    p.finger_up(1, {1000, 150});
    // The clock now stands at the guard time plus 0.1 s after the card closed, so the next press
    // is let through.
    now += PointerArbiter::kAfterModalGuard;
    p.mouse_down({5, 5});  // later taps reach the game again
    p.mouse_up({5, 5});
    std::vector<Event> want{{'m', PointerPhase::Down, {1030, 150}}, {'m', PointerPhase::Up, {1030, 150}},
                            {'m', PointerPhase::Down, {1030, 150}}, {'m', PointerPhase::Up, {1030, 150}},
                            {'g', PointerPhase::Down, {5, 5}},     {'g', PointerPhase::Up, {5, 5}}};
    EXPECT_EQ(got, want);
}

TEST_F(PointerTest, LosingFocusReleasesWithoutAClick) {
    p.finger_down(3, {9, 9});
    p.cancel();
    // The finger lifts after cancel() has already ended its press. This late release must add
    // nothing, hence two events in all: the Down and the Up at kNowhere.
    p.finger_up(3, {9, 9});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], (Event{'g', PointerPhase::Up, PointerArbiter::kNowhere}));
    EXPECT_FALSE(p.down());
}

TEST(AdCard, OnlyATapThatStartsAndEndsOnTheCloseButtonCloses) {
    AdCard card;
    Vec2 on = AdCard::kClose, off{640, 360};
    // pointer() answers whether the card should close now. A Down on the button gives false; the
    // true comes with the Up that completes the tap.
    EXPECT_FALSE(card.pointer(PointerPhase::Down, on));
    EXPECT_TRUE(card.pointer(PointerPhase::Up, on));
    card.pointer(PointerPhase::Down, off);
    EXPECT_FALSE(card.pointer(PointerPhase::Up, on)) << "pressed elsewhere";
    card.pointer(PointerPhase::Down, on);
    card.pointer(PointerPhase::Move, off);
    EXPECT_FALSE(card.pointer(PointerPhase::Up, off)) << "slid off before letting go";
}

TEST(FramePacer, FrameTimeIsRealTimeCappedAndFramesKeepAGrid) {
    FramePacer f;
    // begin() takes the current time and the target rate and returns the time to advance by. The
    // first call has no earlier start to measure from, so it returns 1/60 s.
    EXPECT_FLOAT_EQ(f.begin(10.0, 60), 1.0f / 60) << "the first frame gets one nominal frame";
    EXPECT_DOUBLE_EQ(f.next_start(), 10.0 + 1.0 / 60);
    EXPECT_NEAR(f.begin(10.02, 60), 0.02f, 1e-6);
    // The second frame began at 10.02, late for its slot at 10.0167. The next start is still
    // 10.0333, the second grid point, so one late start does not shift the frames after it.
    EXPECT_DOUBLE_EQ(f.next_start(), 10.0 + 2.0 / 60) << "on the grid, not 1/60 after a late start";
    EXPECT_FLOAT_EQ(f.begin(11.0, 60), kMaxFrameTime) << "a stall is capped";
    // The third argument replaces the usual cap on frame time: with kStillPeriod a frame of 0.1 s
    // passes uncut, while 0.9 s is cut down to kStillPeriod.
    FramePacer still;
    still.begin(0.0, 60);
    EXPECT_FLOAT_EQ(still.begin(0.1, 60, kStillPeriod), 0.1f) << "a still screen's frame keeps its whole time";
    EXPECT_FLOAT_EQ(still.begin(1.0, 60, kStillPeriod), kStillPeriod) << "but a stall is capped there too";
    // f last began at 11.0, far past its slot at 10.0333. The grid is laid anew from 11.0 rather
    // than catching up on the missed slots one by one.
    EXPECT_NEAR(f.next_start(), 11.0 + 1.0 / 60, 1e-9) << "after a stall the grid starts again";
    // The returned time is what really passed, 1/60 s, although the target is now 30. The new rate
    // shows in the next start, 1/30 s after this one.
    EXPECT_NEAR(f.begin(11.0 + 1.0 / 60, 30), 1.0f / 60, 1e-6);
    EXPECT_NEAR(f.next_start(), 11.0 + 1.0 / 60 + 1.0 / 30, 1e-9) << "the target rate sets the period";
}

TEST(FramePacer, AStillScreensWaitStillRunsEveryFrameOfTheTargetRate) {
    struct Case {
        float dt;
        int fps;
        int frames;
    };
    // The count is the time multiplied by the rate, held between one frame and one still period's
    // worth: 0.05 s at 60 gives 3, 0 s gives 1, and 1 s gives 6 instead of 60.
    const Case cases[] = {
        {kStillPeriod, 60, 6},  // woke after a still period: the six frames it stands for
        {0.05f, 60, 3},         // input cut the wait short
        {1.0f / 60, 60, 1},
        {0.0f, 60, 1},          // always at least the frame itself
        {kStillPeriod, 30, 3},
        {1.0f, 60, 6},          // never more than one still period's worth
    };
    for (const Case& c : cases) EXPECT_EQ(frames_for(c.dt, c.fps), c.frames) << c.dt << " s at " << c.fps;
}

TEST(FramePacer, UnsetOrNonsenseTargetsRunAtSixty) {
    EXPECT_EQ(FramePacer::effective_fps(-1), 60);
    EXPECT_EQ(FramePacer::effective_fps(0), 60);
    // A rate far too high falls back to 60; it is not clamped to some upper limit.
    EXPECT_EQ(FramePacer::effective_fps(100000), 60);
    EXPECT_EQ(FramePacer::effective_fps(30), 30);
}

TEST(Viewport, ScalesUniformlyAndLetterboxesBothWays) {
    struct Case {
        int w, h;
        float scale, ox, oy;
    };
    // The scale is the smaller of w/1280 and h/720, and the spare length is split evenly. At
    // 1600x720 that is min(1.25, 1) = 1 with (1600 - 1280) / 2 = 160 on each side; at 1280x1024 it
    // is (1024 - 720) / 2 = 152 above and below.
    const Case cases[] = {{1280, 720, 1, 0, 0}, {1920, 1080, 1.5f, 0, 0}, {1600, 720, 1, 160, 0}, {1280, 1024, 1, 0, 152}};
    for (const Case& c : cases) {
        Viewport v = Viewport::fit(c.w, c.h);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_FLOAT_EQ(v.ox, c.ox);
        EXPECT_FLOAT_EQ(v.oy, c.oy);
        // The two mappings must undo each other, since drawing goes one way and the pointer the
        // other. At scale 1.5, x 321 becomes 481.5 and comes back as 321.
        Vec2 d = v.to_design(v.to_output({321, 123}));
        EXPECT_NEAR(d.x, 321, 1e-3);
        EXPECT_NEAR(d.y, 123, 1e-3);
    }
}

TEST(GameOptions, ParsesTheDocumentedOptions) {
    auto p = parse_game_options({"--lang", "pt-BR", "--data-dir", "/tmp/x", "--mute", "--windowed", "800x450",
                                 "--ads", "none", "--log", "-"});
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->lang, "pt-BR");
    EXPECT_EQ(p.options->data_dir->string(), "/tmp/x");
    EXPECT_TRUE(p.options->mute);
    EXPECT_EQ(p.options->width, 800);
    EXPECT_EQ(p.options->height, 450);
    EXPECT_EQ(p.options->ads, rw::ads::Fill::None);
    EXPECT_EQ(p.options->log_file->string(), "-");
    EXPECT_EQ(p.options->start_scene, "splash");
    EXPECT_TRUE(parse_game_options({"--fullscreen"}).options->fullscreen);
    EXPECT_EQ(p.options->renderer, RendererChoice::Auto);
    EXPECT_EQ(parse_game_options({"--renderer", "software"}).options->renderer, RendererChoice::Software);
    EXPECT_EQ(parse_game_options({"--renderer", "accelerated"}).options->renderer, RendererChoice::Accelerated);
}

TEST(GameOptions, AutoDrawsInSoftwareWhenOpenGlIsASoftwareRasteriser) {
    for (const char* soft : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Mesa swrast"})
        EXPECT_TRUE(is_software_gl(soft)) << soft;
    // The AMD name holds "LLVM" just as the llvmpipe one does, so that word alone must not mark a
    // renderer as software.
    for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1650/PCIe/SSE2",
                            "AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6)", ""})
        EXPECT_FALSE(is_software_gl(gpu)) << gpu;
}

TEST(GameOptions, BadOptionsFailWithTheReasonAndUsage) {
    // "10x10" has the right form and is still refused, so the size itself is checked too. An
    // option that needs a value also fails when it comes last, as "--lang" does here.
    const std::vector<std::vector<std::string>> bad = {
        {"--windowed", "big"}, {"--windowed", "10x10"}, {"--ads", "often"}, {"--lang"}, {"--frobnicate"},
        {"--renderer", "opengl"}, {"--renderer"}};
    for (auto& args : bad) {
        auto p = parse_game_options(args);
        EXPECT_FALSE(p.options) << args[0];
        EXPECT_EQ(p.exit_code, 2);
        EXPECT_NE(p.message.find("Usage: roadwise"), std::string::npos);
    }
    // These also return no options, so a caller must look at exit_code to tell a request for
    // information (0) from an error (2).
    for (const char* info : {"--help", "--version"}) {
        auto p = parse_game_options({info});
        EXPECT_FALSE(p.options);
        EXPECT_EQ(p.exit_code, 0);
        EXPECT_FALSE(p.message.empty());
    }
}

TEST(AssetDirs, AnInstalledBinaryUsesTheDataBesideItAndABuildTheTrees) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("rw-assets-" + std::to_string(::getpid()));
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share" / "roadwise" / "scenes");
    // No file is created for the binary: the search works from its path alone, going from bin up
    // to the root and down into share/roadwise. The settings path is returned although nothing
    // exists there.
    AssetDirs installed = find_asset_dirs(root / "bin" / "roadwise");
    EXPECT_EQ(installed.assets, root / "share" / "roadwise");
    EXPECT_EQ(installed.build_assets, root / "share" / "roadwise");
    EXPECT_EQ(installed.local_settings, root / "etc" / "roadwise" / "settings.json");
    // From here the same steps lead to root/share/share/roadwise, which does not exist, so the
    // paths compiled in from the build are used.
    AssetDirs build = find_asset_dirs(root / "share" / "bin" / "roadwise");
    EXPECT_EQ(build.assets, fs::path(RW_SOURCE_ASSETS));
    EXPECT_EQ(build.build_assets, fs::path(RW_BUILD_ASSETS));
    EXPECT_TRUE(build.local_settings.empty());  // the build tree never reads the system's settings
    fs::remove_all(root);
}

}  // namespace
