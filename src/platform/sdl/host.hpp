#pragma once
// What differs between the desktop window and a browser tab around the game:
// where the assets and the profiles are, the window icon, how an
// address opens, the device's language, whether there is a graphics device,
// and who runs the frame loop. The desktop's is platform/desktop/host.cpp,
// the browser's platform/web/host.cpp.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/app/app.hpp"
#include "platform/prefs/profiles.hpp"
#include "platform/sdl/game.hpp"

namespace rw::sdl::host {

AssetDirs asset_dirs();
// The data folder: the profiles, and the progress file of an older version.
std::filesystem::path default_data_dir();
// Called once the profile store is open: the browser copies every save on to
// the page's lasting storage.
void keep_profiles(Profiles& profiles);
void set_window_icon(SDL_Window* window, const std::filesystem::path& assets);
UrlOpener url_opener();
// The device's language as a BCP-47 tag; empty: the App's own guess stands.
std::string system_language();
// Whether an accelerated renderer could have a real graphics device.
bool has_gpu_device();
// The language the game now shows (its number); the browser fetches that
// language's narration the first time.
void language_shown(int language);
// Runs frame() until it returns false, calling pace() between frames on the
// desktop (it sleeps to the next frame). In a browser the page's animation
// frames run it and this never returns.
void run_frames(std::function<bool()> frame, std::function<void()> pace);

}  // namespace rw::sdl::host
