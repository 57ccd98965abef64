/*
 * Works out what a profile tile shows and where the tiles sit, keeping no state between calls. The
 * caption is either a translated animal name or the stored name, and the layout spreads the tiles
 * over centred rows.
 */
#include "shell/perfil_figura.hpp"

#include <algorithm>
#include <string_view>

#include "base/animals.hpp"
#include "languages/legenda.hpp"
#include "platform/engine/components.hpp"

namespace rw::shell {

namespace {

bool named_after_an_animal(std::string_view name) {
    // Drops a numeric suffix before the lookup: "fox-12" is compared as "fox", while "fox-" and
    // "fox-b" are compared whole.
    if (auto dash = name.rfind('-'); dash != std::string_view::npos && dash + 1 < name.size() &&
                                     std::all_of(name.begin() + static_cast<long>(dash) + 1, name.end(),
                                                 [](char c) { return c >= '0' && c <= '9'; }))
        name = name.substr(0, dash);
    return std::find(base::kAnimals.begin(), base::kAnimals.end(), name) != base::kAnimals.end();
}

}  // namespace

std::string profile_caption(const Prefs& shown, const std::filesystem::path& assets, const Profiles::Profile& p) {
    if (!named_after_an_animal(p.name) || p.animal == 0) return p.name;
    return languages::shown_caption(shown, assets, base::animal_caption_key(p.animal), p.name);
}

void show_profile(Object& tile, const std::string& sprite, const std::string& caption) {
    if (Object* f = tile.find_child("figura"))
        if (auto* image = f->get<UiImage>()) image->sprite.name = sprite;
    if (Object* c = tile.find_child("caption"))
        if (auto* label = c->get<TextLabel>()) label->text = caption;
}

void lay_out_tiles(const std::vector<Object*>& tiles, int per_row, Vec2 step, float middle_y) {
    const int count = static_cast<int>(tiles.size());
    if (count == 0 || per_row < 1) return;
    // Both divisions round up. Eleven tiles at five per row need 3 rows, and 3 rows need at most 4
    // tiles each, giving 4, 4 and 3.
    const int rows = (count + per_row - 1) / per_row;
    const int widest = (count + rows - 1) / rows;
    for (int k = 0; k < count; ++k) {
        const int row = k / widest, col = k % widest;
        // The last row is centred by its own count: three tiles get x offsets of -1, 0 and 1 step.
        const int in_row = row == rows - 1 ? count - widest * (rows - 1) : widest;
        const float x = (static_cast<float>(col) - static_cast<float>(in_row - 1) / 2.0f) * step.x;
        const float y = middle_y + (static_cast<float>(row) - static_cast<float>(rows - 1) / 2.0f) * step.y;
        tiles[static_cast<std::size_t>(k)]->set_local_position({x, y});
    }
}

}  // namespace rw::shell
