#pragma once
// roadwise, the game in a window: options, start-up and the frame loop.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ads.hpp"

namespace rw {
class Prefs;
}

namespace rw::sdl {

// What the window asks the game about its language, given by the program that
// runs it: the chosen language number 1 ... 14 (0 for none) from the
// preferences, which picks the fonts; and a caption of a language (nullptr
// when there is none), for the interstitial card. Unset: no language, no captions.
struct GameLanguage {
    std::function<int(const Prefs&)> chosen;
    std::function<const std::string*(const std::filesystem::path& assets_root, int language, const std::string& key)>
        caption;
};

// Which SDL renderer draws: the software one, the GPU's, or the GPU's unless
// the only OpenGL is a software rasteriser (then the software renderer,
// which costs a fraction of the CPU time).
enum class RendererChoice { Auto, Software, Accelerated };

struct GameOptions {
    std::string lang;  // device language for the first-run default; empty: from the environment
    std::optional<std::filesystem::path> data_dir;  // the profile store
    std::optional<std::string> profile;             // the profile to play, made when absent
    bool mute = false;
    bool fullscreen = false;
    int width = 1280, height = 720;
    // A desktop has no ad network: every interstitial load ends in no fill.
    ads::Fill ads = ads::Fill::None;
    std::optional<std::filesystem::path> log_file;  // "-" is standard error
    RendererChoice renderer = RendererChoice::Auto;
    // Development and test options.
    std::optional<std::filesystem::path> scenes_dir;
    std::string start_scene = "splash";
    bool log_ui = false;  // log every clickable button's window position when a scene is first drawn
    std::optional<std::filesystem::path> screenshot;  // save a PNG of scene `shot_scene` after `shot_delay` s, then quit
    std::string shot_scene;                           // empty: the start scene
    double shot_delay = 1.0;
    std::string bench_scene;  // record the work time of `bench_frames` frames of this scene, print them, quit
    int bench_frames = 600;
};

struct ParsedOptions {
    std::optional<GameOptions> options;  // nullopt: exit with `exit_code` after printing `message`
    int exit_code = 0;
    std::string message;
};

ParsedOptions parse_game_options(const std::vector<std::string>& args);
// Does an OpenGL renderer name (GL_RENDERER) name a software rasteriser?
bool is_software_gl(std::string_view renderer);
// roadwise --help: the options for playing; --help-testing: those for testing.
extern const char* const kGameUsage;
extern const char* const kTestingUsage;

// Runs the game; returns the process exit code.
int run_game(const GameOptions& options, const GameLanguage& language);
int game_main(const std::vector<std::string>& args, const GameLanguage& language);

// Where the assets are: <exe>/../share/roadwise when installed (it holds
// scenes/), else the source and build trees. The installed game also reads
// the settings a parent may change, /etc/roadwise/settings.json (for a
// prefix other than /usr, PREFIX/etc/roadwise/settings.json).
struct AssetDirs {
    std::filesystem::path assets;
    std::filesystem::path build_assets;
    std::filesystem::path local_settings;  // empty in the build tree
};
AssetDirs find_asset_dirs(const std::filesystem::path& exe);

}  // namespace rw::sdl
