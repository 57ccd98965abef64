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

// The argv open_url_desktop hands to posix_spawnp: {"xdg-open", url}. The URL
// is always one argument, whatever spaces, quotes or semicolons it holds; no
// shell is involved.
std::vector<std::string> xdg_open_argv(const std::string& url);

// Starts xdg-open on the URL and returns at once without waiting for it
// (finished openers are reaped on later calls). The child inherits only
// standard input, output and error. Refuses, with a log line, an
// empty URL, one holding a NUL byte, and one starting with '-' that xdg-open
// would take as an option. Returns false when refused or xdg-open cannot be
// started.
bool open_url_desktop(const std::string& url);

// A POSIX locale name as a BCP-47 tag: "pt_BR.UTF-8" -> "pt-BR", "en" -> "en",
// "zh_CN"/"zh_SG" -> "zh-Hans", "zh_TW"/"zh_HK"/"zh_MO" -> "zh-Hant", plain
// "zh" -> "zh"; "C", "POSIX", empty or unparsable -> "und". The codeset
// (".UTF-8") and modifier ("@euro") are dropped.
std::string language_tag_from_locale(std::string_view locale);

// The first non-empty of LC_ALL, LC_MESSAGES, LANG, as a BCP-47 tag
// ("und" when none is set).
std::string system_language_from_env();

// The store page of the game: "market://details?id=" + application id.
std::string store_url(const Settings& settings);

class App {
public:
    static constexpr int kFrameRateUnset = -1;  // the backend keeps its own pace

    App();  // opens URLs with open_url_desktop; language from the environment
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
    std::string language_;
    std::mt19937 rng_;
};

}  // namespace rw
