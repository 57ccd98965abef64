#pragma once
// legenda: a button caption or heading in the chosen language. At scene start
// it reads the language number ("linguaa"); for a whole number 1 ... 14 it sets
// the Label on its own object to the caption for `key` from
// the caption files (see ui_captions_file), or the lesson text table's slot
// of that name ("stop": the stop word). Language 0, any other number, an
// unknown key or a broken caption file leave the scene's own text.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/script.hpp"

namespace rw {

class Prefs;

struct UiCaptions {
    std::map<std::string, std::string> captions;  // key -> caption, none empty
};

// Captions live in <assets_root>/text/ui/NN-<prefix>.json and, grouped by
// topic, in <assets_root>/text/ui/<topic>/NN-<prefix>.json; a key is defined
// in one file only. The main caption file of language number 1 ... 14 (""
// for other numbers).
std::filesystem::path ui_captions_file(const std::filesystem::path& assets_root, int language);

// Reads a caption file: {"language": N, "captions": {"key": "text", ...}}.
// Throws std::runtime_error naming the file and the problem.
UiCaptions load_ui_captions(const std::filesystem::path& file, int language);

// Every caption of language 1 ... 14: the main file and every topic file that
// exists (a topic without a file for the language adds nothing). Throws
// std::runtime_error naming the file for a broken file, a missing main file or
// a key defined twice.
UiCaptions load_ui_caption_set(const std::filesystem::path& assets_root, int language);

// The captions of language 1 ... 14, read once per assets root and language
// and kept for the run; nullptr for other numbers and for a broken file (the
// problem is logged once, on the first read).
const UiCaptions* ui_captions(const std::filesystem::path& assets_root, int language);

// The caption for `key` in language 1 ... 14: from the caption files, or, for
// a key that names a lesson text slot ("stop", "voceganhou", ...), from the
// lesson text table. nullptr for an unknown key, another number or a broken
// file (logged).
const std::string* caption_for(const std::filesystem::path& assets_root, int language, const std::string& key);

}  // namespace rw

namespace rw::languages {

// The caption `key` of the shown language (see base::shown_language): from the
// caption files under `assets`, or the lesson text table for a slot name such
// as "stop"; `fallback` when the key is not there or the texts cannot be read.
std::string shown_caption(const Prefs& prefs, const std::filesystem::path& assets, std::string_view key,
                          std::string fallback);

class legenda : public rw::Script {
    RW_SCRIPT(legenda)
public:
    std::string key;  // the caption shown

    void start() override;
};

}  // namespace rw::languages
