#pragma once
// The game's settings: the application identifier behind the phone's store
// link, the project's web address that a desktop opens instead, and the
// interstitial ad unit identifier, read from a small JSON file:
//   {"application_id": "com.roadwise.game",
//    "web_address": "https://roadwise.org/",
//    "interstitial_unit_id": "ca-app-pub-0000000000000000/0000000000"}
// Any key may be left out, and "comment" holds a note. Anything that cannot
// be used is ignored with one log line naming the file and the problem, and
// the value held before stays: a malformed file (all of it), a value that is
// not a string, an empty ad unit id, an application id that is not a valid
// Android package name, a web address that is not a plain https address, and
// unknown keys. A missing file changes nothing.
//
// The installed game reads two files: the defaults it ships
// (/usr/share/roadwise/settings.json), then the one a parent may edit
// (/etc/roadwise/settings.json), whose keys replace the shipped ones key by
// key.
#include <filesystem>
#include <string>
#include <string_view>

namespace rw {

struct Settings {
    static constexpr const char* kDefaultApplicationId = "com.roadwise.game";
    // The project page.
    static constexpr const char* kDefaultWebAddress = "https://roadwise.org/";
    // The mobile SDK's published test unit format; shows test ads only.
    static constexpr const char* kDefaultInterstitialUnitId = "ca-app-pub-0000000000000000/0000000000";

    std::string application_id = kDefaultApplicationId;
    std::string web_address = kDefaultWebAddress;
    std::string interstitial_unit_id = kDefaultInterstitialUnitId;

    // The built-in values under one file.
    static Settings load(const std::filesystem::path& file);
    // The built-in values under the shipped file, under the local one (none when empty).
    static Settings load(const std::filesystem::path& shipped, const std::filesystem::path& local);
    // Reads a file over the values held.
    void apply_file(const std::filesystem::path& file);
};

// An Android package name: at least two segments separated by dots, each
// starting with an ASCII letter and made of ASCII letters, digits and
// underscores.
bool is_valid_application_id(std::string_view id);

// A plain https address that is safe to hand to a desktop opener: "https://"
// (any case), a host name of dot-separated labels (letters, digits, inner
// hyphens; at least two labels), an optional port 1..65535, then an optional
// path, query and fragment of printable ASCII URL characters with well-formed
// %XX escapes. Refused: user info ("user@host"), IP-literal hosts, spaces,
// quotes, angle brackets, backslashes, control and non-ASCII bytes, and
// anything over 2000 bytes.
bool is_https_url(std::string_view url);

}  // namespace rw
