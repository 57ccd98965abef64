#pragma once
// How a child's profile is shown: its animal's picture and a caption, on a
// tile whose children are "figura" (an Image) and "caption" (a Label).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/object.hpp"
#include "platform/prefs/profiles.hpp"

namespace rw::shell {

// The profile's caption in the shown language: the animal's name for a
// profile named after an animal ("fox", "fox-2"), else its own name (one a
// parent gave on the command line).
std::string profile_caption(const Prefs& shown, const std::filesystem::path& assets, const Profiles::Profile& p);

// Puts the animal's picture and the caption on the tile (either child may be absent).
void show_profile(Object& tile, const std::string& sprite, const std::string& caption);

// Places tiles in reading order in rows of at most `per_row`, as few rows as
// that takes and the rows as even as can be, the first the fuller; each row
// centred, the rows centred on `middle_y`. `step` is between tile centres.
void lay_out_tiles(const std::vector<Object*>& tiles, int per_row, Vec2 step, float middle_y);

}  // namespace rw::shell
