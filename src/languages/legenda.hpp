#pragma once
// legenda: a button caption or heading in the chosen language. At scene start
// it reads the language number ("linguaa"); for a whole number 1 ... 14 it sets
// the Label on its own object to the caption for `key` from
// <assets_root>/text/ui/NN-<prefix>.json. Language 0, any other number, an
// unknown key or a broken caption file leave the scene's own text.
#include <filesystem>
#include <map>
#include <string>

#include "platform/engine/script.hpp"

namespace rw {

struct UiCaptions {
    std::map<std::string, std::string> captions;  // key -> caption, none empty
};

// The caption file of language number 1 ... 14 ("" for other numbers).
std::filesystem::path ui_captions_file(const std::filesystem::path& assets_root, int language);

// Reads a caption file: {"language": N, "captions": {"key": "text", ...}}.
// Throws std::runtime_error naming the file and the problem.
UiCaptions load_ui_captions(const std::filesystem::path& file, int language);

// The captions of language 1 ... 14, read once per assets root and language
// and kept for the run; nullptr for other numbers and for a broken file (the
// problem is logged once, on the first read).
const UiCaptions* ui_captions(const std::filesystem::path& assets_root, int language);

}  // namespace rw

namespace rw::languages {

class legenda : public rw::Script {
    RW_SCRIPT(legenda)
public:
    std::string key;  // the caption shown

    void start() override;
};

}  // namespace rw::languages
