#pragma once
// Application services: frame rate, screen sleep, quit, opening a store
// address, the device language and random integers. One App per run, used
// from the game thread; the backends read its flags (target frame rate,
// screen never sleeps, quit requested) every frame.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/settings.hpp"

namespace rw {

// Opens an address outside the game; returns whether that was started.
using UrlOpener = std::function<bool(const std::string& url)>;

// A POSIX locale name as a BCP-47 tag: "pt_BR.UTF-8" -> "pt-BR", "en" -> "en",
// "zh_CN"/"zh_SG" -> "zh-Hans", "zh_TW"/"zh_HK"/"zh_MO" -> "zh-Hant", plain
// "zh" -> "zh"; "C", "POSIX", empty or unparsable -> "und". The codeset
// (".UTF-8") and modifier ("@euro") are dropped.
std::string language_tag_from_locale(std::string_view locale);

// The first non-empty of LC_ALL, LC_MESSAGES, LANG, as a BCP-47 tag
// ("und" when none is set).
std::string system_language_from_env();

// Where the game runs: a desktop opens web addresses in the browser; a phone
// has an app store that shows the game's page.
enum class Platform { Desktop, Phone };

// The platform of a system named as SDL_GetPlatform() names it: "Android"
// and "iOS" are phones, everything else ("Linux", "Windows", "Mac OS X", ...)
// a desktop.
Platform platform_from_system_name(std::string_view name);

// The address "Rate us" opens: on a phone the store page,
// "market://details?id=" + the application id; on a desktop the project's
// web address. Empty when the setting behind it fails its check (an
// application id that is not a package name, a web address that is not a
// plain https address).
std::string store_url(const Settings& settings, Platform platform);

class App {
public:
    static constexpr int kFrameRateUnset = -1;  // the backend keeps its own pace

    App();  // opens no URLs (open_url returns false); language from the environment
    explicit App(UrlOpener opener);

    void set_target_frame_rate(int fps);
    int target_frame_rate() const { return frame_rate_; }

    void set_sleep_timeout_never() { never_sleep_ = true; }
    bool screen_never_sleeps() const { return never_sleep_; }

    void quit() { quit_ = true; }
    bool quit_requested() const { return quit_; }

    // Records the URL as url() and hands it to the opener; returns its result
    // (false when there is no opener).
    bool open_url(const std::string& url);
    const std::string& url() const { return url_; }
    void set_url_opener(UrlOpener opener) { opener_ = std::move(opener); }

    // Desktop unless told otherwise: the window takes it from the system it
    // runs on, the runner from --platform (phone by default).
    Platform platform() const { return platform_; }
    void set_platform(Platform p) { platform_ = p; }

    // Hands store_url(settings, platform()) to the opener; refuses, with a
    // log line and without touching url(), when there is no usable address.
    bool open_store_page(const Settings& settings);

    // A BCP-47 tag; the runner's --lang sets it.
    const std::string& system_language() const { return language_; }
    void set_system_language(std::string tag) { language_ = std::move(tag); }

    // Random integers from a std::mt19937, seeded from the system at start.
    // The same seed gives the same sequence on every platform (the mapping to
    // the range is our own, not the library's distribution).
    void seed(std::uint32_t s) { rng_.seed(s); }
    // Uniform in [min, max], both ends included; min > max are swapped.
    int random_int(int min, int max);

private:
    int frame_rate_ = kFrameRateUnset;
    bool never_sleep_ = false;
    bool quit_ = false;
    std::string url_;
    UrlOpener opener_;
    Platform platform_ = Platform::Desktop;
    std::string language_;
    std::mt19937 rng_;
};

}  // namespace rw
