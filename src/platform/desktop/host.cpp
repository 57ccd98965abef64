// The desktop around the game: assets found from the executable, progress in
// the user's data directory, addresses through xdg-open, a loop that sleeps.
#include "platform/sdl/host.hpp"

#include "platform/desktop/open_url.hpp"
#include "platform/sdl/art.hpp"

namespace rw::sdl::host {

AssetDirs asset_dirs() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return find_asset_dirs(ec ? std::filesystem::path{} : exe);
}

std::filesystem::path default_data_dir() { return Prefs::default_path().parent_path(); }

void keep_profiles(Profiles&) {}

void set_window_icon(SDL_Window* window, const std::filesystem::path& assets) {
    if (SDL_Surface* icon = svg_surface(assets / "art" / "roadwise_icon.svg", 64, 64)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

UrlOpener url_opener() { return open_url_desktop; }

std::string system_language() { return {}; }

bool has_gpu_device() {
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
}

void language_shown(int) {}

void run_frames(std::function<bool()> frame, std::function<void()> pace) {
    while (frame()) pace();
}

}  // namespace rw::sdl::host
