// The browser around the game: the data pack at /roadwise, progress in
// IndexedDB (mounted at /progress by the page and copied there after every
// save), addresses in a new tab, the browser's language, and frames run by
// the page's animation frames. The page's side is index.html and web.js.
#include "platform/sdl/host.hpp"

#include <emscripten.h>

#include <cstdlib>

#include "platform/log/log.hpp"

namespace rw::sdl::host {

namespace {

EM_JS(void, js_sync_progress, (), { if (Module.roadwiseSaved) Module.roadwiseSaved(); });
EM_JS(void, js_open_tab, (const char* url), { Module.roadwiseOpen(UTF8ToString(url)); });
EM_JS(char*, js_language, (), {
    var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    return allocateUTF8(tag);
});
EM_JS(void, js_language_shown, (int language), { if (Module.roadwiseLanguage) Module.roadwiseLanguage(language); });
EM_JS(void, js_ended, (), { if (Module.roadwiseEnded) Module.roadwiseEnded(); });

std::function<bool()> g_frame;

void run_one(void*) {
    if (!g_frame()) {
        emscripten_cancel_main_loop();
        log("window: the game has ended");
        js_ended();
    }
}

}  // namespace

AssetDirs asset_dirs() { return {"/roadwise", "/roadwise"}; }

std::filesystem::path default_data_dir() { return "/progress"; }

void keep_profiles(Profiles& profiles) { profiles.on_saved([] { js_sync_progress(); }); }

void set_window_icon(SDL_Window*, const std::filesystem::path&) {}

UrlOpener url_opener() {
    return [](const std::string& url) {
        js_open_tab(url.c_str());
        return true;
    };
}

std::string system_language() {
    char* tag = js_language();
    std::string s = tag ? tag : "";
    std::free(tag);
    return s;
}

bool has_gpu_device() { return true; }

void language_shown(int language) { js_language_shown(language); }

void run_frames(std::function<bool()> frame, std::function<void()>) {
    g_frame = std::move(frame);
    // 0: the browser's animation frames pace the game; 1: this never returns.
    emscripten_set_main_loop_arg(run_one, nullptr, 0, 1);
}

}  // namespace rw::sdl::host
