#pragma once
// The game's settings: the application identifier behind the store link and
// the interstitial ad unit identifier, read from a small JSON file:
//   {"application_id": "com.roadwise.game",
//    "interstitial_unit_id": "ca-app-pub-0000000000000000/0000000000"}
// Either key may be left out. Anything that cannot be used falls back to the
// built-in value with one log line naming the file and the problem: a
// malformed file (all defaults), a value that is not a string, an empty ad
// unit id, an application id that is not a valid Android package name, and
// unknown keys (ignored). A missing file silently gives the defaults.
#include <filesystem>
#include <string>
#include <string_view>

namespace rw {

struct Settings {
    static constexpr const char* kDefaultApplicationId = "com.roadwise.game";
    // The mobile SDK's published test unit format; shows test ads only.
    static constexpr const char* kDefaultInterstitialUnitId = "ca-app-pub-0000000000000000/0000000000";

    std::string application_id = kDefaultApplicationId;
    std::string interstitial_unit_id = kDefaultInterstitialUnitId;

    static Settings load(const std::filesystem::path& file);
};

// An Android package name: at least two segments separated by dots, each
// starting with an ASCII letter and made of ASCII letters, digits and
// underscores.
bool is_valid_application_id(std::string_view id);

}  // namespace rw
