/*
 * Turns the command line into options and runs the game in an SDL window until it ends.
 * game_main() parses, run_game() attaches the log, and Game::run() builds the services, engine,
 * window and input handlers before handing step() and pace() to the host's frame loop. step()
 * polls events and advances and draws the engine, after_frame() then keeps the records behind
 * screenshots, benchmarks and log lines, and pace() waits for the next frame. step() and pace()
 * share frame_start_, drawn_, still_frames_ and woke_still_, so they must run in turn, step()
 * first. Clearing running_ ends the run.
 */
#include "platform/sdl/game.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>
#include <thread>

#include <unistd.h>

#include "platform/app/app.hpp"
#include "platform/app/settings.hpp"
#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/prefs/profiles.hpp"
#include "platform/sdl/ad_card.hpp"
#include "platform/sdl/art.hpp"
#include "platform/sdl/audio.hpp"
#include "platform/sdl/controls.hpp"
#include "platform/sdl/frame_shot.hpp"
#include "platform/sdl/host.hpp"
#include "platform/sdl/pacing.hpp"
#include "platform/sdl/pointer.hpp"
#include "platform/sdl/scene_renderer.hpp"

namespace rw::sdl {

// Besides answering --help, this text follows the reason in each parsing error, so it has to stay
// in step with the options and defaults that parse_game_options() accepts.
const char* const kGameUsage =
    "Usage: roadwise [OPTION ...]\n"
    "A traffic-education game for children: road signs and road rules in narrated\n"
    "lessons, short car and pedestrian levels and free activities, in fourteen languages.\n"
    "An option's value may follow it or an equals sign: --lang pt-BR or --lang=pt-BR.\n"
    "\n"
    "Options:\n"
    "  --lang TAG          device language for the first run's language choice, a BCP-47 tag\n"
    "                      such as pt-BR (default: from LANGUAGE, LC_ALL, LC_MESSAGES or LANG)\n"
    "  --data-dir DIR      where the children's profiles and progress are kept (default:\n"
    "                      $XDG_DATA_HOME/roadwise, else ~/.local/share/roadwise)\n"
    "  --profile NAME      play the profile NAME, made when there is none (default: the only\n"
    "                      profile, else the children pick theirs by its picture)\n"
    "  --mute              start with no sound (default: sound on; the speaker button switches)\n"
    "  --fullscreen        start full screen (default: a window; F11 switches at any time)\n"
    "  --windowed WxH      window size (default: 1280x720)\n"
    "  --log FILE          write the platform log to FILE (- for standard error; default: no log)\n"
    "  --renderer MODE     how frames are drawn: software, accelerated or auto (default: auto,\n"
    "                      the GPU's renderer unless its OpenGL is a software one)\n"
    "  --version           print the version\n"
    "  --help              this text\n"
    "  --help-testing      the options for testing and development\n";

// Kept apart from kGameUsage so that neither --help nor an error message lists these options; only
// --help-testing prints them.
const char* const kTestingUsage =
    "Usage: roadwise [OPTION ...]\n"
    "Options for testing and development, besides those of roadwise --help:\n"
    "  --ads MODE          simulated advertisement fill, for testing the interstitial flow:\n"
    "                      none, fill, slow or fail-show (default: none, so no advertisement\n"
    "                      is ever shown; fill shows a stand-in card, slow fills after 2 s,\n"
    "                      fail-show fills but fails to show)\n"
    "  --scenes DIR        read scenes from DIR (default: the game's own scenes)\n"
    "  --scene NAME        start at scene NAME (default: splash)\n"
    "  --log-ui            log the window position of every button when a scene is first drawn\n"
    "                      (default: off)\n"
    "  --screenshot FILE   save scene --shot-scene as PNG after --shot-delay seconds, then quit\n"
    "                      (default: no screenshot)\n"
    "  --shot-scene NAME   the scene --screenshot waits for (default: the start scene)\n"
    "  --shot-delay S      seconds of that scene before the screenshot, in frames of exactly\n"
    "                      1/60 s, so every run takes the same picture (default: 1)\n"
    "  --bench SCENE       print the work time of --bench-frames frames of SCENE, how many of\n"
    "                      them were presented (the others were unchanged), the frame rate,\n"
    "                      the frames dropped and the pixels drawn, then quit\n"
    "                      (default: no benchmark)\n"
    "  --bench-frames N    frames --bench measures (default: 600)\n";

namespace {

// Splits at the first 'x': "1280x720" gives 1280 and 720. A missing 'x', a part that is no number,
// or a size outside 160x90 to 16384x16384 gives nullopt, which the caller turns into a usage
// error.
std::optional<std::pair<int, int>> parse_size(const std::string& s) {
    auto x = s.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = parse_int(s.substr(0, x));
    auto h = parse_int(s.substr(x + 1));
    if (!w || !h || *w < 160 || *h < 90 || *w > 16384 || *h > 16384) return std::nullopt;
    return std::pair{*w, *h};
}

// Finds the index SDL_CreateRenderer() wants for a driver's name. The -1 for a name not found is
// itself a valid index there: it lets SDL pick the first driver that supports the flags asked for.
int render_driver(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::string_view(info.name) == name) return i;
    }
    return -1;
}

// The last resort of create_renderer(). Its result may still be null, which open_window() reports.
SDL_Renderer* software_renderer(SDL_Window* w) { return SDL_CreateRenderer(w, render_driver("software"), SDL_RENDERER_SOFTWARE); }

// The OpenGL renderer's name from the current context (empty when unknown).
std::string gl_renderer_name() {
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time through SDL, so nothing here links against OpenGL. It needs a current
    // context, which is why create_renderer() calls this only after it has made an OpenGL
    // renderer.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Software goes straight to the software renderer. Accelerated takes the first accelerated driver
// that works, even when its OpenGL is a software one. Auto does the same but turns to the software
// renderer when there is no graphics device or the OpenGL names itself a software rasteriser. When
// no accelerated driver works, each path ends in the software renderer.
SDL_Renderer* create_renderer(SDL_Window* w, RendererChoice choice) {
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    if (choice == RendererChoice::Software) return software_renderer(w);
    if (choice == RendererChoice::Auto) {
        // A driver named in SDL_RENDER_DRIVER is the user's choice.
        if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER); hint && *hint) {
            // With index -1 SDL reads the hint itself and tries the named driver, so neither the
            // device check nor the OpenGL check below is applied to it.
            if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, accelerated)) return r;
            return software_renderer(w);
        }
        // Without a graphics device any OpenGL here is a software rasteriser.
        if (!host::has_gpu_device()) {
            log("window: no graphics device; drawing with the software renderer");
            return software_renderer(w);
        }
    }
    SDL_Renderer* r = nullptr;
    // Drivers are tried one by one in SDL's own order, since one that is listed may still fail on
    // this window; the loop stops at the first that gives a renderer.
    for (int i = 0; i < SDL_GetNumRenderDrivers() && !r; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED))
            r = SDL_CreateRenderer(w, i, accelerated);
    }
    if (!r) return software_renderer(w);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    // The prefix covers SDL's "opengl", "opengles" and "opengles2" drivers. Other accelerated
    // drivers are kept without asking for a name, as they have no OpenGL context to ask.
    if (choice == RendererChoice::Auto && info.name && std::string_view(info.name).starts_with("opengl")) {
        std::string gl = gl_renderer_name();
        if (is_software_gl(gl)) {
            log("window: OpenGL is " + gl + ", a software rasteriser; drawing with the software renderer");
            // A window can have only one renderer at a time, so this one has to go before the
            // software renderer can be made.
            SDL_DestroyRenderer(r);
            return software_renderer(w);
        }
    }
    return r;
}

// Uses the steady clock, so a change of the system's time cannot make a frame's time jump or run
// backwards.
double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Seconds since this process was started by the kernel (0 when unknown).
double process_age() {
    // The second field of this line is the command name in parentheses, which may itself hold
    // spaces or a ')'. Splitting therefore starts after the last ')'; skipping that and one space
    // lands on field 3.
    std::ifstream stat("/proc/self/stat");
    std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = s.rfind(')');
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    if (close == std::string::npos || !(up >> uptime)) return 0;
    std::istringstream rest(s.substr(close + 2));
    std::string field;
    // Field 22 is the process's start in clock ticks since boot. With an uptime of 5000.50 s, a
    // field of 500000 and 100 ticks a second, the start is at 5000 s and the age is 0.5 s.
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) return uptime - std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return 0;
}

// Without a display SDL falls back to a window nobody can see: say so
// instead of running unseen (unless SDL_VIDEODRIVER asked for it).
std::string no_display() {
    // The driver is known only once SDL's video has started, so this must be called after
    // SDL_Init(); a null name is read as an empty one.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // An empty result means there is nothing to report: either the driver is a real one, or the
    // variable is set and the unseen window is wanted.
    if ((driver != "offscreen" && driver != "dummy") || (asked && *asked)) return {};
    const char* x = SDL_getenv("DISPLAY");
    const char* wl = SDL_getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wl || !*wl))
        return "no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set "
               "(start it from a desktop session)";
    // Names what was tried, so the message can be acted on: with both set it reads like
    // "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0".
    std::string which;
    if (x && *x) which = std::string("DISPLAY=") + x;
    if (wl && *wl) which += (which.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wl;
    return "cannot open the display (" + which + "): it is not running or does not let this user in";
}

// Formats with a set number of decimals, rounding: fixed(2.34567, 3) is "2.346". std::to_string()
// would give six decimals whatever the value.
std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

// Compares in lower case, so "llvmpipe (LLVM 15.0.7, 256 bits)" and "Software Rasterizer" both
// match. An empty name matches nothing, so a renderer whose OpenGL name is unknown is kept.
bool is_software_gl(std::string_view renderer) {
    std::string s(renderer);
    // The character is taken as unsigned because std::tolower() is undefined for negative values,
    // which a byte above 127 would be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"})
        if (s.find(soft) != std::string::npos) return true;
    return false;
}

// Fills options only when the whole line has been read without an error. Help and version requests
// return at once with just a message, and errors with a message and exit code 2; game_main() takes
// missing options as the sign to print and leave. Options after the one that returned are not
// looked at.
ParsedOptions parse_game_options(const std::vector<std::string>& args) {
    GameOptions o;
    ParsedOptions out;
    // Returns the shared result by value, so an error anywhere in the loop can be a single return
    // statement.
    auto fail = [&](const std::string& why) {
        out.options.reset();
        out.exit_code = 2;
        out.message = "roadwise: " + why + "\n" + kGameUsage;
        return out;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // --opt=VALUE is --opt VALUE.
        std::string a = args[i];
        // Holds the part after the first '=', so "--profile=a=b" becomes "--profile" with the
        // value "a=b". Only words that begin with "--" are split; a value given as its own
        // argument keeps its equals signs.
        std::optional<std::string> attached;
        if (auto eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a.resize(eq);
        }
        // Gives the option its value: the attached one if there is one, else the next argument,
        // moving i on so that the loop does not read that argument as an option. False means the
        // line ended first.
        auto value = [&](std::string& v) {
            if (attached) {
                v = *attached;
                attached.reset();
                return true;
            }
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        // These options are checked before any of them acts, so "--mute=1" is an error rather than
        // being taken as --mute.
        if (a == "--help" || a == "-h" || a == "--help-testing" || a == "--version" || a == "--mute" ||
            a == "--fullscreen" || a == "--log-ui") {
            if (attached) return fail(a + " takes no value");
        }
        if (a == "--help" || a == "-h") {
            out.message = kGameUsage;
            return out;
        } else if (a == "--help-testing") {
            out.message = kTestingUsage;
            return out;
        } else if (a == "--version") {
            out.message = std::string("roadwise ") + RW_VERSION + "\n";
            return out;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--log-ui") {
            o.log_ui = true;
        } else if (a == "--lang" || a == "--data-dir" || a == "--profile" || a == "--windowed" || a == "--ads" || a == "--log" ||
                   a == "--scenes" || a == "--scene" || a == "--screenshot" || a == "--shot-scene" ||
                   a == "--shot-delay" || a == "--bench" || a == "--bench-frames" || a == "--renderer") {
            // An empty value is refused like a missing one, so "--lang=" fails. Later code can
            // thus read an empty lang, shot_scene or bench_scene as not given.
            if (!value(v) || v.empty()) return fail(a + " needs a value");
            if (a == "--lang") o.lang = v;
            else if (a == "--data-dir") o.data_dir = v;
            else if (a == "--profile") o.profile = v;
            else if (a == "--log") o.log_file = v;
            else if (a == "--scenes") o.scenes_dir = v;
            else if (a == "--scene") o.start_scene = v;
            else if (a == "--screenshot") o.screenshot = v;
            else if (a == "--shot-scene") o.shot_scene = v;
            else if (a == "--bench") o.bench_scene = v;
            else if (a == "--windowed") {
                auto sz = parse_size(v);
                if (!sz) return fail("--windowed needs WIDTHxHEIGHT (at least 160x90), got '" + v + "'");
                std::tie(o.width, o.height) = *sz;
                // The later of --windowed and --fullscreen wins: naming a window size undoes a
                // --fullscreen before it, while a --fullscreen after it still applies and keeps
                // the size for the window.
                o.fullscreen = false;
            } else if (a == "--ads") {
                if (v == "fill") o.ads = ads::Fill::Fill;
                else if (v == "none") o.ads = ads::Fill::None;
                else if (v == "slow") o.ads = ads::Fill::Slow;
                else if (v == "fail-show") o.ads = ads::Fill::FailShow;
                else return fail("unknown --ads mode '" + v + "'");
            } else if (a == "--renderer") {
                if (v == "auto") o.renderer = RendererChoice::Auto;
                else if (v == "software") o.renderer = RendererChoice::Software;
                else if (v == "accelerated") o.renderer = RendererChoice::Accelerated;
                else return fail("unknown --renderer mode '" + v + "' (software, accelerated or auto)");
            } else if (a == "--shot-delay") {
                auto f = parse_float(v);
                if (!f || *f < 0) return fail("--shot-delay needs seconds, got '" + v + "'");
                o.shot_delay = *f;
            } else if (a == "--bench-frames") {
                auto n = parse_int(v);
                if (!n || *n < 1) return fail("--bench-frames needs a positive number, got '" + v + "'");
                o.bench_frames = *n;
            }
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    out.options = o;
    return out;
}

// Decides between an installed game and one run from its build tree. For /usr/bin/roadwise the
// prefix is /usr, so the assets are sought in /usr/share/roadwise and the local settings in
// /etc/roadwise.
AssetDirs find_asset_dirs(const std::filesystem::path& exe) {
    std::error_code ec;
    const auto prefix = exe.parent_path().parent_path();
    auto share = prefix / "share" / "roadwise";
    // The scenes folder is the mark of an installation. Without it, or with an unknown executable
    // path, the folders fixed at build time are used and there is no local settings file. Passing
    // ec makes a failed check count as "not there" instead of throwing.
    if (exe.empty() || !std::filesystem::is_directory(share / "scenes", ec)) return {RW_SOURCE_ASSETS, RW_BUILD_ASSETS, {}};
    // The system's configuration folder: /etc for /usr, else PREFIX/etc.
    const auto etc = prefix == "/usr" ? std::filesystem::path("/etc") : prefix / "etc";
    return {share, share, etc / "roadwise" / "settings.json"};
}

namespace {

// Frames in a row with nothing drawn and no input after which the screen is
// still (see FramePacer).
constexpr int kStillFrames = 30;

// The frame loop and everything it owns.
class Game {
public:
    // t0_ is taken here, so the start times that are logged include the work of run() before the
    // window opens.
    Game(const GameOptions& o, const GameLanguage& language)
        : o_(o), language_(language), t0_(std::chrono::steady_clock::now()) {}
    // Also runs after run() has given up early, when some members were never made; hence the null
    // checks. Engine, controls, pictures and sound go before SDL_Quit(), while profiles_, app_,
    // sdk_ and settings_, which the engine only points to, are destroyed after this body and so
    // outlive it.
    ~Game() {
        // Scripts' destroy hooks may still use the services; textures go before their renderer.
        if (engine_) engine_->renderer = nullptr;
        engine_.reset();
        controls_.reset();
        scene_renderer_.reset();
        mixer_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdl_started_) SDL_Quit();
    }

    int run();

private:
    bool open_window();
    void handle(const SDL_Event& ev);
    Vec2 design_from_window(float x, float y) const;
    Vec2 window_from_design(Vec2 d) const;
    void after_frame(double work_start);
    void log_buttons();
    void toggle_fullscreen();
    bool shot_due() const;
    void print_bench() const;
    bool step();  // one frame; false: stop
    void pace();  // waits for the next frame

    // Copies: in a browser the frames run after run_game() has returned.
    const GameOptions o_;
    const GameLanguage language_;
    // The zero point of the times in frame_start_, bench_starts_ and the log lines.
    std::chrono::steady_clock::time_point t0_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // What the renderer claims; vsync_paced_ is whether the loop still relies on it.
    bool vsync_ = false;
    // Cleared by a quit event, a saved screenshot, a finished benchmark or the app's request to
    // quit; step() then returns false.
    bool running_ = true;
    bool sdl_started_ = false;

    std::unique_ptr<Profiles> profiles_;
    std::unique_ptr<App> app_;
    std::unique_ptr<ads::Sdk> sdk_;
    Settings settings_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SceneRenderer> scene_renderer_;
    std::unique_ptr<Mixer> mixer_ = std::make_unique<Mixer>();
    AdCard card_;
    std::unique_ptr<PointerArbiter> pointer_;
    std::unique_ptr<Controls> controls_;
    // Whether the ad card showed in the last frame, so that step() releases held keys once, as it
    // comes up.
    bool card_up_ = false;
    FramePacer pacer_;

    // Per scene: first drawn frame, time in it, screenshots and benchmarks.
    std::string scene_;
    // True from the frame in which after_frame() sees a new scene until the next one, by which
    // time that scene has been through a frame of its own.
    bool scene_fresh_ = false;
    double scene_time_ = 0;
    bool ad_logged_ = false;
    bool shot_taken_ = false;
    // Frames of the benchmark's scene left to run unmeasured, so that the work of its first frames
    // does not weigh on the result.
    int bench_skip_ = 60;
    // The work time of each measured frame in milliseconds; the start times in bench_starts_ are
    // in seconds.
    std::vector<double> bench_;
    std::uint64_t bench_presented_ = 0;
    std::vector<double> bench_starts_;  // when each measured frame began (s)
    DrawStats bench_stats_;              // the renderer's totals when measuring began
    // Starts at -1, which differs from language 0, so the first pass reports the language to the
    // host too.
    int shown_language_ = -1;

    // The frame loop's pacing (see pace()).
    double frame_start_ = 0;
    bool drawn_ = false;
    bool vsync_paced_ = false;
    int fast_frames_ = 0;
    int still_frames_ = 0;
    bool woke_still_ = false;  // the last wait was a still screen's, and no input ended it
};

bool Game::open_window() {
    // With high-DPI allowed, the renderer's output may have more pixels than the window has units.
    // Pointer positions come in window units, so they must go through design_from_window().
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("roadwise", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o_.width, o_.height, flags);
    if (!window_) {
        std::string why = SDL_GetError();
        log("window: cannot open a window: " + why);
        std::cerr << "roadwise: cannot open a window: " << why << "\n";
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    renderer_ = create_renderer(window_, o_.renderer);
    if (!renderer_) {
        std::string why = SDL_GetError();
        log("window: no renderer: " + why);
        std::cerr << "roadwise: no renderer: " << why << "\n";
        return false;
    }
    // Asking for vsync does not ensure it: the software renderer is made without it, so the flag
    // is read back from the renderer that was really made.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Pictures are made in the window's pixel format: drawing never converts.
    log(std::string("window: ") + std::to_string(ow) + "x" + std::to_string(oh) + " with the " + info.name +
        " renderer" + (vsync_ ? ", vsync" : "") + ", pixels " +
        (SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(window_)) + std::strlen("SDL_PIXELFORMAT_")));
    SDL_DisableScreenSaver();
    return true;
}

// Goes from window units to output pixels, then through the viewport to design pixels. In a
// 1280x720 window with a 2560x1440 output, the point (640, 360) is output pixel (1280, 720). Sizes
// are read on each call, so a resize needs no handling here, and a width or height of 0 is raised
// to 1 before dividing.
Vec2 Game::design_from_window(float x, float y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Viewport vp = Viewport::fit(ow, oh);
    return vp.to_design({x * static_cast<float>(ow) / static_cast<float>(std::max(ww, 1)),
                         y * static_cast<float>(oh) / static_cast<float>(std::max(wh, 1))});
}

// The reverse of design_from_window(), for the positions written to the log: with the same window,
// output pixel (1280, 720) is logged as (640, 360).
Vec2 Game::window_from_design(Vec2 d) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Vec2 o = Viewport::fit(ow, oh).to_output(d);
    return {o.x * static_cast<float>(ww) / static_cast<float>(std::max(ow, 1)),
            o.y * static_cast<float>(wh) / static_cast<float>(std::max(oh, 1))};
}

void Game::toggle_fullscreen() {
    // The desktop flag includes the bit of ordinary full screen, so this is true for either kind.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Sorts one event to the controls, pointer, window or renderer. Mouse and touch both end as design
// positions in the pointer arbiter.
void Game::handle(const SDL_Event& ev) {
    // The controls see each event first, and one they report as handled goes no further.
    if (controls_->handle(ev)) return;
    switch (ev.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_KEYDOWN:
            // Holding F11 sends repeated key events; without this check the window would flip back
            // and forth.
            if (!ev.key.repeat && ev.key.keysym.sym == SDLK_F11) toggle_fullscreen();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from a touch are passed over here and below, since
            // the same touch already arrives as finger events and would count twice.
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                pointer_->mouse_down(design_from_window(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Movement matters only as a drag, so it is passed on just while the left button is
            // held.
            if (ev.motion.which != SDL_TOUCH_MOUSEID && (ev.motion.state & SDL_BUTTON_LMASK))
                pointer_->mouse_move(design_from_window(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                pointer_->mouse_up(design_from_window(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units first: 0.5 across a 1280-wide window is 640.
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            Vec2 p = design_from_window(ev.tfinger.x * static_cast<float>(ww), ev.tfinger.y * static_cast<float>(wh));
            if (ev.type == SDL_FINGERDOWN) pointer_->finger_down(ev.tfinger.fingerId, p);
            else if (ev.type == SDL_FINGERMOTION) pointer_->finger_move(ev.tfinger.fingerId, p);
            else pointer_->finger_up(ev.tfinger.fingerId, p);
            break;
        }
        case SDL_WINDOWEVENT:
            // Once the focus is gone, the release of a held key or button may go to another
            // window, so presses are ended here rather than left stuck.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                pointer_->cancel();
                // Held keys let go without a click, as a cancelled touch does.
                engine_->release_keys();
                controls_->release_all();
            }
            // Exposed, resized, shown again...: the window's picture may be gone.
            scene_renderer_->invalidate();
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            // SDL sends these when the contents of render targets, or the textures themselves, are
            // lost, so redrawing alone as above would not be enough.
            scene_renderer_->reset();
            break;
        default: break;
    }
}

// Asked twice in a frame: step() uses it to force a drawing, and the before_present hook to save
// it. A scene still marked fresh is not due, so even a delay of 0 waits until the scene has been
// through a frame of its own.
bool Game::shot_due() const {
    if (!o_.screenshot || shot_taken_) return false;
    const std::string& want = o_.shot_scene.empty() ? o_.start_scene : o_.shot_scene;
    return scene_ == want && !scene_fresh_ && scene_time_ >= o_.shot_delay;
}

// Lists the clickable buttons that have a place on the screen, with their centres in window units,
// so that a test can click at the logged position.
void Game::log_buttons() {
    for (Object* o : engine_->all_objects()) {
        auto* b = o->get<Button>();
        if (!b || !b->clickable()) continue;
        auto r = engine_->screen_rect(*o);
        if (!r) continue;
        Vec2 w = window_from_design(r->centre);
        // Joins the click actions as script.command(argument), separated by commas; actions with
        // an empty command are left out, and a button with none left is logged as "-".
        std::string does;
        for (auto& a : b->on_click)
            if (!a.command.empty()) does += (does.empty() ? "" : ",") + a.script + "." + a.command + (a.arg.empty() ? "" : "(" + a.arg + ")");
        log("ui: button '" + o->path() + "' at window " + std::to_string(static_cast<int>(std::lround(w.x))) + "," +
            std::to_string(static_cast<int>(std::lround(w.y))) + " does " + (does.empty() ? "-" : does));
    }
}

// Keeps the records of the frame just run. The time is taken first, so the logging and bookkeeping
// below do not count towards a benchmark's work time.
void Game::after_frame(double work_start) {
    double now = seconds_since(t0_);
    // A change of scene is noticed by its name, and this clears the timer and marks the scene
    // fresh.
    if (engine_->scene() && engine_->active_scene_name() != scene_) {
        scene_ = engine_->active_scene_name();
        scene_fresh_ = true;
        scene_time_ = 0;
        return;  // the new scene is drawn from the next frame on
    }
    if (scene_fresh_) {
        scene_fresh_ = false;
        log("window: '" + scene_ + "' first drawn " + fixed(now, 3) + " s after start (" + fixed(process_age(), 2) +
            " s after the process began)");
        if (o_.log_ui) log_buttons();
    }
    // Counts the engine's own time rather than the clock's, so with a screenshot's fixed steps the
    // delay is reached after the same number of frames on every run.
    scene_time_ += engine_->dt();
    const int language = language_.chosen ? language_.chosen(engine_->service<Prefs>()) : 0;
    if (scene_renderer_) scene_renderer_->texts().use_language(language);
    // The assignment inside the call remembers the new language, so the host hears of changes
    // only.
    if (language != shown_language_) host::language_shown(shown_language_ = language);
    bool showing = sdk_->showing();
    // Acts once as the card comes up: its captions are set in the current language and the
    // position of its close button is logged.
    if (showing && !ad_logged_) {
        caption_card(card_, language_, engine_->assets_dir, language);
        Vec2 w = window_from_design(AdCard::kClose);
        log("ads: interstitial card shown; its close button is at window " +
            std::to_string(static_cast<int>(std::lround(w.x))) + "," + std::to_string(static_cast<int>(std::lround(w.y))));
    }
    if (!showing && ad_logged_) log("ads: interstitial card closed");
    ad_logged_ = showing;
    if (!o_.bench_scene.empty() && scene_ == o_.bench_scene) {
        if (bench_skip_ > 0) {
            if (--bench_skip_ == 0) {
                // The renderer's counters run on from its start, so their values at the end of the
                // warm-up are kept and print_bench() takes them off. Measuring begins with the
                // next frame.
                bench_presented_ = scene_renderer_->frames_presented();
                bench_stats_ = scene_renderer_->stats();
            }
        } else {
            bench_.push_back((now - work_start) * 1000.0);
            bench_starts_.push_back(work_start);
            if (static_cast<int>(bench_.size()) >= o_.bench_frames) {
                print_bench();
                running_ = false;
            }
        }
    }
}

// One line of JSON: the frames' work times (median, 99th percentile, mean,
// most), how many were presented, the frame rate kept and the frames dropped
// (frame slots of 1/60 s that started no frame), and what the drawn frames
// cost the blitters on average (commands, thousands of pixels copied, blended
// and filled).
void Game::print_bench() const {
    std::vector<double> v = bench_;
    std::sort(v.begin(), v.end());
    // Picks from the sorted times by rank: of 600 frames, 0.5 takes index 300 and 0.99 index 594.
    // The limit keeps the index inside the list. The list must not be empty, which holds because
    // after_frame() adds a time before it calls this.
    auto q = [&](double f) { return v[std::min(v.size() - 1, static_cast<std::size_t>(f * static_cast<double>(v.size())))]; };
    double mean = 0;
    for (double x : v) mean += x;
    mean /= static_cast<double>(v.size());
    const double period = 1.0 / FramePacer::effective_fps(app_->target_frame_rate());
    // The frame slots from the first measured frame to the last, less the frames that filled them.
    const double span = bench_starts_.size() > 1 ? bench_starts_.back() - bench_starts_.front() : 0;
    // Between n frame starts lie n - 1 gaps, so both the frame rate and the dropped count are
    // worked out from gaps.
    const auto gaps = static_cast<long>(bench_starts_.size()) - 1;
    // At 60 frames a second, 600 frames whose starts span 10 s have 599 gaps over 600 slots, so
    // one frame was dropped. Frames running slightly fast would give a negative count, which
    // becomes 0.
    const long dropped = std::max(0L, std::lround(span / period) - gaps);
    const double fps = span > 0 ? static_cast<double>(gaps) / span : 0;
    const DrawStats& s = scene_renderer_->stats();
    // At least 1, because a scene that never changed has no drawn frames and the averages would
    // divide by zero.
    const double drawn = static_cast<double>(std::max<std::uint64_t>(1, s.frames - bench_stats_.frames));
    auto per_frame = [&](std::uint64_t now, std::uint64_t before, double unit) {
        return fixed(static_cast<double>(now - before) / drawn / unit, 1);
    };
    std::cout << "{\"scene\": \"" << scene_ << "\", \"frames\": " << v.size() << ", \"median_ms\": " << fixed(q(0.5), 3)
              << ", \"p99_ms\": " << fixed(q(0.99), 3) << ", \"mean_ms\": " << fixed(mean, 3) << ", \"max_ms\": "
              << fixed(v.back(), 3) << ", \"presented\": " << scene_renderer_->frames_presented() - bench_presented_
              << ", \"fps\": " << fixed(fps, 1) << ", \"dropped\": " << dropped
              << ", \"commands\": " << per_frame(s.commands, bench_stats_.commands, 1)
              << ", \"copied_kpx\": " << per_frame(s.copied_px, bench_stats_.copied_px, 1000)
              << ", \"blended_kpx\": " << per_frame(s.blended_px, bench_stats_.blended_px, 1000)
              << ", \"filled_kpx\": " << per_frame(s.filled_px, bench_stats_.filled_px, 1000) << "}" << std::endl;
}

// Sets everything up in order of need, then gives the loop to the host. Returns 1 when SDL, the
// display, the window or the renderer fails, 2 for a bad --profile and otherwise 0; the destructor
// clears up whatever had been made by then.
int Game::run() {
    // Touch and mouse are kept from imitating each other, so each press arrives as one kind of
    // event. The hints are set before SDL starts, so that they hold from its first use.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // When drawing falls back to the software renderer, show its picture
    // directly rather than through an OpenGL emulation that busies every core.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "roadwise");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::string why = SDL_GetError();
        log("window: SDL cannot start: " + why);
        std::cerr << "roadwise: SDL cannot start: " << why << "\n";
        return 1;
    }
    sdl_started_ = true;
    if (auto why = no_display(); !why.empty()) {
        log("window: " + why);
        std::cerr << "roadwise: " << why << "\n";
        return 1;
    }
    // Started apart from video because a failure here is only logged: the game can still be played
    // without a controller.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log(std::string("controls: no game controllers: ") + SDL_GetError());

    AssetDirs dirs = host::asset_dirs();
    log("assets: " + dirs.assets.string() + (dirs.build_assets != dirs.assets ? " and " + dirs.build_assets.string() : ""));

    profiles_ = Profiles::open_dir(o_.data_dir ? *o_.data_dir : host::default_data_dir());
    host::keep_profiles(*profiles_);
    app_ = std::make_unique<App>(host::url_opener());
    // An explicit --lang wins; otherwise the host's language is used, and when that is unknown the
    // app keeps its own default.
    if (!o_.lang.empty()) app_->set_system_language(o_.lang);
    else if (std::string tag = host::system_language(); !tag.empty()) app_->set_system_language(tag);
    app_->set_platform(platform_from_system_name(SDL_GetPlatform()));
    sdk_ = std::make_unique<ads::Sdk>(o_.ads);
    engine_ = std::make_unique<Engine>();
    engine_->assets_dir = dirs.assets;
    engine_->build_assets_dir = dirs.build_assets;
    engine_->scenes_dir = o_.scenes_dir ? *o_.scenes_dir : dirs.assets / "scenes";
    engine_->clips.load_manifest(dirs.build_assets / "audio" / "clips.json");
    engine_->provide<Profiles>(profiles_.get());
    // Set before start(), so that the engine is given the right preferences on any later change of
    // profile; the first ones are provided below, once start() has succeeded.
    profiles_->on_switch = [this](Prefs& p) { engine_->provide<Prefs>(&p); };
    // Comes before the window opens, so a wrong --profile ends with a message on the terminal and
    // no window flashes up.
    if (auto problem = profiles_->start(o_.profile); !problem.empty()) {
        log("profiles: --profile: " + problem);
        std::cerr << "roadwise: --profile: " << problem << "\n";
        return 2;
    }
    engine_->provide<Prefs>(&profiles_->prefs());
    engine_->provide<App>(app_.get());
    engine_->provide<ads::Sdk>(sdk_.get());
    settings_ = Settings::load(dirs.assets / "settings.json", dirs.local_settings);
    engine_->provide<Settings>(&settings_);
    ads::Sdk* sdk = sdk_.get();
    // The engine holds a plain pointer to the ad service, which is sound because the destructor
    // ends the engine before sdk_ goes.
    engine_->on_frame_start([sdk](float dt) { sdk->update(dt); });
    engine_->on_scene_start = [](const std::string& name) { log("scene: " + name); };

    if (!open_window()) return 1;
    host::set_window_icon(window_, dirs.assets);
    mixer_->open(o_.mute);
    scene_renderer_ = std::make_unique<SceneRenderer>(renderer_, dirs.assets / "art");
    // Reads the ad state at each drawing, so the overlay changes from focus ring to card without
    // being set again.
    scene_renderer_->overlay = [this](SceneRenderer& r) { draw_window_overlay(r, *engine_, sdk_->showing(), card_); };
    // Runs when a picture is finished but not yet shown. The pixels have to be read at this point,
    // since a renderer's back buffer is no longer defined after presenting.
    scene_renderer_->before_present = [this](SDL_Renderer* r) {
        if (!shot_due()) return;
        shot_taken_ = true;
        if (save_png(r, *o_.screenshot)) log("window: screenshot of '" + scene_ + "' saved to " + o_.screenshot->string());
        else log("window: screenshot " + o_.screenshot->string() + " could not be written");
        // The picture was all that was wanted; step() sees this after the engine's frame and stops
        // the loop.
        running_ = false;
    };
    engine_->renderer = scene_renderer_.get();
    Engine* engine = engine_.get();
    // Takes two receivers: the first passes presses on to the engine, the second to the ad card.
    // step() tells it with set_modal() whether the card is up.
    pointer_ = std::make_unique<PointerArbiter>(
        [engine](PointerPhase ph, Vec2 p) {
            if (ph == PointerPhase::Down) engine->pointer_down(p);
            else if (ph == PointerPhase::Move) engine->pointer_move(p);
            else engine->pointer_up(p);
        },
        [this](PointerPhase ph, Vec2 p) {
            // The card is asked first, so it gets each phase of a press that comes this way, but
            // an ad is closed only while one is really showing.
            if (card_.pointer(ph, p) && sdk_->showing()) sdk_->player_close();
        });

    // Keys: on a phone the back key closes an interstitial, and so do Space,
    // Return and the controller's A and B here; nothing reaches the game under it.
    controls_ = std::make_unique<Controls>([this, engine](Key k, bool down) {
        // While the card is up, releases are held back from the engine as well as presses. A key
        // held from before would therefore stay down, which is why step() releases the keys as the
        // card appears.
        if (sdk_->showing()) {
            if (down && (k == Key::Space || k == Key::Return || k == Key::Escape)) sdk_->player_close();
            return;
        }
        if (down) engine->key_down(k);
        else engine->key_up(k);
    });

    // A scene that cannot be opened does not end the program: the window stays up and step() draws
    // the error text instead of running the engine.
    if (!engine_->open_scene_now(o_.start_scene)) {
        scene_renderer_->error_text = "The game cannot start: the scene '" + o_.start_scene +
                                      "' is missing or broken (" + engine_->scenes_dir.string() + ").";
        std::cerr << "roadwise: " << scene_renderer_->error_text << " The log (--log) says why.\n";
    }

    // Vsync is relied on until pace() finds that it does not keep the target rate.
    vsync_paced_ = vsync_;
    // The loop ends when step() returns false. In a browser this call comes back before the frames
    // have run, so nothing may be cleared up after it here.
    host::run_frames([this] { return step(); }, [this] { pace(); });
    return 0;
}

// Runs one frame: settles its time step, handles the input, advances and draws the engine, then
// brings sound and records up to date. False stops the loop.
bool Game::step() {
    const double start = frame_start_ = seconds_since(t0_);
    int fps = FramePacer::effective_fps(app_->target_frame_rate());
    // Looks without taking anything out. The wait in pace() leaves the event that ended it in the
    // queue, so this tells a wait cut short by input from one that ran its full time.
    bool input = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    // Only a still wait that ran out is made up for in several engine frames; when input ended it,
    // the game goes on with a single frame under the usual limit.
    const bool catch_up = woke_still_ && !input;
    float dt = pacer_.begin(start, fps, catch_up ? kStillPeriod : kMaxFrameTime);
    // A screenshot's frames are each exactly one frame long: the same picture on every run.
    if (o_.screenshot) dt = 1.0f / static_cast<float>(fps);
    woke_still_ = false;
    // Done before the events are read, so a press in this frame already goes by whether the card
    // is up.
    pointer_->set_modal(sdk_->showing());
    // Keys held in the game let go when the card comes up, as a finger does.
    if (sdk_->showing() && !card_up_) engine_->release_keys();
    card_up_ = sdk_->showing();
    SDL_Event ev;
    bool events = false;
    while (SDL_PollEvent(&ev)) {
        handle(ev);
        events = true;
    }
    // A quit found among the events leaves before another frame is run or drawn.
    if (!running_) return false;
    // A still picture is not drawn again, but a screenshot needs one drawn.
    if (shot_due()) scene_renderer_->invalidate();
    // The engine draws through its renderer inside frame(), which does not say whether the picture
    // changed; comparing this count afterwards does.
    std::uint64_t presented = scene_renderer_->frames_presented();
    if (engine_->scene()) {
        // After a still screen's long wait, the frames of that wait run
        // now, each a frame's time; an unchanged picture is not drawn again.
        const int frames = catch_up ? frames_for(dt, fps) : 1;
        // Splits the time evenly, so the total stays dt: 0.1 s over 6 frames is about 0.0167 s
        // each. running_ is checked each time because a screenshot saved in one of them ends the
        // run.
        for (int i = 0; i < frames && running_; ++i) engine_->frame(dt / static_cast<float>(frames));
    } else {
        scene_renderer_->draw(*engine_);
    }
    drawn_ = scene_renderer_->frames_presented() != presented;
    mixer_->sync(*engine_);
    after_frame(start);
    if (app_->quit_requested()) running_ = false;
    if (!running_) return false;
    // Counts frames in a row without a drawing or an event. Any event sets it back to 0, even one
    // the game does nothing with, so the loop is at full rate again when input begins.
    still_frames_ = drawn_ || events ? 0 : still_frames_ + 1;
    return true;
}

// Waits out the rest of the frame in one of three ways: vsync has already done it, a plain sleep
// to the next start, or a longer wait for input on a still screen.
void Game::pace() {
    const double start = frame_start_;
    const int fps = FramePacer::effective_fps(app_->target_frame_rate());
    // Vsync paces only when the display runs at the target rate and
    // presenting really waits; otherwise sleep to the frame grid.
    double end = seconds_since(t0_);
    // Presenting is what waits for the display, so a frame that drew nothing has not been held
    // back and sleeps by the timer below.
    if (vsync_paced_ && drawn_) {
        SDL_DisplayMode mode{};
        // One hertz of difference is allowed, so a display that reports 59 serves a target of 60.
        // A rate SDL does not know is 0 and counts as different.
        bool same_rate = SDL_GetWindowDisplayMode(window_, &mode) == 0 && std::abs(mode.refresh_rate - fps) <= 1;
        // Counts frames in a row that took less than half their time, 8.3 ms at 60 a second, which
        // a working vsync would not allow. One longer frame starts the count again, so a few quick
        // ones change nothing.
        fast_frames_ = (end - start) < 0.5 / fps ? fast_frames_ + 1 : 0;
        if (!same_rate || fast_frames_ > 30) {
            // Nothing sets this back to true, so the change to the timer holds for the rest of the
            // run.
            vsync_paced_ = false;
            log("window: pacing frames by timer");
        }
    }
    if (!vsync_paced_ || !drawn_) {
        // Negative when the frame ran late; then there is no wait and the next one starts at once.
        double wait = pacer_.next_start() - end;
        // Benchmarks and screenshots are left out, because the first needs the full frame rate and
        // the second has to reach its delay in even steps.
        if (still_frames_ >= kStillFrames && o_.bench_scene.empty() && !o_.screenshot) {
            // A screen that has not changed for a while and gets no input
            // runs fewer frames, waking at once for input.
            wait = start + kStillPeriod - end;
            // Rounded up to whole milliseconds, so that a wait of 0.4 ms does not become 0 and
            // return at once. The null pointer leaves the event in the queue for step().
            if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
            // Set even when input ended the wait; step() tells the two apart by looking at the
            // queue.
            woke_still_ = true;
        } else if (wait > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
}

}  // namespace

// Attaches the log before anything of the game exists and detaches it after the game has gone, so
// messages from starting up and closing down are both written. Returns 2 when the log file cannot
// be opened, else what run() gives.
int run_game(const GameOptions& options, const GameLanguage& language) {
    std::ofstream file;
    // Stays -1 when no log was asked for, and then nothing is detached at the end.
    int sink = -1;
    if (options.log_file) {
        if (options.log_file->string() == "-") {
            sink = attach_log_sink([](std::string_view line) { std::cerr << line << "\n"; });
        } else {
            // Each run replaces the log of the one before.
            file.open(*options.log_file, std::ios::out | std::ios::trunc);
            if (!file) {
                std::cerr << "roadwise: cannot write the log file " << options.log_file->string() << "\n";
                return 2;
            }
            // The sink refers to the local file, so it has to be detached before this function
            // returns. Each line is flushed as it is written, so the log is complete up to the
            // last message even if the program crashes.
            sink = attach_log_sink([&file](std::string_view line) { file << line << std::endl; });
        }
    }
    int rc;
    {
        // On the heap: in a browser the page runs the frames after run() has left.
        auto game = std::make_unique<Game>(options, language);
        // The inner block destroys the game here, while the log sink is still attached.
        rc = game->run();
    }
    if (sink >= 0) detach_log_sink(sink);
    return rc;
}

// Messages with a non-zero exit code go to standard error and requested texts to standard output,
// so the output of --help or --version can be piped.
int game_main(const std::vector<std::string>& args, const GameLanguage& language) {
    ParsedOptions p = parse_game_options(args);
    if (!p.options) {
        (p.exit_code ? std::cerr : std::cout) << p.message;
        return p.exit_code;
    }
    return run_game(*p.options, language);
}

}  // namespace rw::sdl
