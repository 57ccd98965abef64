#pragma once
// The language the guidance shows and speaks: the result panels' reasons, the
// ending, the first-time hints. Unlike a legenda, which leaves the scene's own
// text before a language is chosen, these pick their text themselves, so
// they fall back to the scenes' own language, Portuguese.
#include <filesystem>
#include <string>
#include <string_view>

namespace rw {
class Prefs;
}

namespace rw::shell {

// The chosen language number 1 ... 14 ("linguaa"); 1 while none is chosen.
int shown_language(const Prefs& prefs);

// The caption `key` of the shown language (from the caption files under
// `assets`, or the lesson text table for a slot name such as "stop");
// `fallback` when the key is not there or the texts cannot be read.
std::string shown_caption(const Prefs& prefs, const std::filesystem::path& assets, std::string_view key,
                          std::string fallback);

}  // namespace rw::shell
