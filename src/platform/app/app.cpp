/*
 * Derives the device language from environment variables, chooses and opens the store address, and
 * draws ranged random integers. The constructor reads the environment once, and later changes to
 * the language go through its setter. Opening the store page runs store_url for the current
 * platform first and passes only a non-empty result on to open_url. Every locale string goes
 * through language_tag_from_locale, whose "und" result the callers treat as no usable language.
 */
#include "platform/app/app.hpp"

#include <cstdlib>

#include "platform/log/log.hpp"

namespace rw {
namespace {

// True for an empty string, so callers check the length themselves.
bool ascii_letters(std::string_view s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

bool ascii_digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string language_tag_from_locale(std::string_view locale) {
    if (const auto at = locale.find('@'); at != locale.npos) locale = locale.substr(0, at);
    if (const auto dot = locale.find('.'); dot != locale.npos) locale = locale.substr(0, dot);
    if (locale.empty() || locale == "C" || locale == "POSIX") return "und";

    std::string_view lang = locale, region;
    if (const auto sep = locale.find_first_of("_-"); sep != locale.npos) {
        lang = locale.substr(0, sep);
        region = locale.substr(sep + 1);
    }
    if (lang.size() < 2 || lang.size() > 3 || !ascii_letters(lang)) return "und";
    std::string tag;
    // Setting bit 0x20 lowercases ASCII letters only, which the check above guarantees: 'P' (0x50)
    // becomes 'p' (0x70).
    for (char c : lang) tag += static_cast<char>(c | 0x20);
    std::string reg;
    // A region of another shape is dropped and the language kept: "es_419" gives "es-419",
    // "en_Latn" gives "en".
    if (region.size() == 2 && ascii_letters(region))
        for (char c : region) reg += static_cast<char>(c & ~0x20);
    else if (region.size() == 3 && ascii_digits(region))
        reg = std::string(region);

    if (tag == "zh") {
        if (reg == "CN" || reg == "SG") return "zh-Hans";
        if (reg == "TW" || reg == "HK" || reg == "MO") return "zh-Hant";
    }
    return reg.empty() ? tag : tag + "-" + reg;
}

std::string system_language_from_env() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) {
            locale = v;
            break;
        }
    // LANGUAGE, a list of languages by preference ("pt_BR:pt:en"), comes
    // first, except under the C locale, as for every program's messages.
    const std::string tag = language_tag_from_locale(locale);
    // The "und" test also skips the list when no locale is set or it cannot be parsed.
    if (const char* list = std::getenv("LANGUAGE"); list && *list && tag != "und") {
        std::string_view rest(list);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::string first(rest.substr(0, colon));
            if (const std::string t = language_tag_from_locale(first); t != "und") return t;
            // The last entry needs its own case: npos + 1 wraps to 0, so substr would return the
            // same text and the loop would not end.
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    return tag;
}

Platform platform_from_system_name(std::string_view name) {
    return name == "Android" || name == "iOS" ? Platform::Phone : Platform::Desktop;
}

std::string store_url(const Settings& settings, Platform platform) {
    if (platform == Platform::Phone)
        return is_valid_application_id(settings.application_id) ? "market://details?id=" + settings.application_id
                                                                 : std::string{};
    return is_https_url(settings.web_address) ? settings.web_address : std::string{};
}

App::App() : App(UrlOpener{}) {}

App::App(UrlOpener opener)
    : opener_(std::move(opener)), language_(system_language_from_env()), rng_(std::random_device{}()) {}

void App::set_target_frame_rate(int fps) { frame_rate_ = fps; }

bool App::open_url(const std::string& url) {
    // Recorded before the opener runs, so url() holds the address even when opening fails.
    url_ = url;
    return opener_ ? opener_(url) : false;
}

bool App::open_store_page(const Settings& settings) {
    const std::string url = store_url(settings, platform_);
    if (url.empty()) {
        log(platform_ == Platform::Phone
                ? "app: no store page to open: \"" + settings.application_id + "\" is not an application id"
                : "app: no web page to open: \"" + settings.web_address + "\" is not a plain https address");
        return false;
    }
    return open_url(url);
}

int App::random_int(int min, int max) {
    if (min > max) std::swap(min, max);
    // Widened before subtracting, because max - min can overflow an int; the full int range gives
    // a span of 2^32.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    std::uint64_t x = rng_();  // 32 uniform bits
    // A span of 2^32 uses the draw as it is. For a span of 10, 2^32 % 10 is 6, so draws from
    // 4294967290 up are repeated and each remainder stays equally likely.
    if (span <= (1ull << 32) - 1) {
        // Reject the top slice that would make some results more likely.
        const std::uint64_t limit = (1ull << 32) - ((1ull << 32) % span);
        while (x >= limit) x = rng_();
        x %= span;
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(x));
}

}  // namespace rw
