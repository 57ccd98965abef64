/*
 * Gives a script one live trigger polygon and rewrites its path from stored areas on demand,
 * leaving the stored areas unchanged. The live area must exist and be set in localCollider before
 * the first switch. A refused switch returns before the live area is touched.
 */
#include "level_kit/hitbox.hpp"

#include <string>

#include "platform/log/log.hpp"

namespace rw::level_kit {

rw::Area& add_live_hitbox(rw::Script& owner) {
    auto& a = owner.object().add<rw::Area>();
    a.kind = rw::Area::Kind::Polygon;
    a.trigger = true;
    a.set_path_count(0);
    return a;
}

void switch_hitbox(const rw::Script& owner, const std::vector<rw::Ref<rw::Area>>& colliders,
                   const rw::Ref<rw::Area>& localCollider, int index, bool clear, std::string_view value_name) {
    rw::Area& live = *localCollider;
    // Handled before the range check because the clear value is no place in the list:
    // hitBoxes::clear is 4, while four stored shapes fill places 0 to 3.
    if (clear) {
        live.set_path_count(0);
        return;
    }
    std::string who = std::string(owner.type_name()) + " on '" + owner.object().path() + "'";
    if (index < 0 || index >= static_cast<int>(colliders.size())) {
        rw::log("setHitBox(" + std::string(value_name) + ") refused: " + who + " stores " +
                std::to_string(colliders.size()) + " hit-box shapes, none at place " + std::to_string(index) +
                "; the hit box keeps its shape");
        return;
    }
    rw::Area& stored = *colliders[static_cast<std::size_t>(index)];
    if (stored.path_count() == 0) {
        rw::log("setHitBox(" + std::string(value_name) + ") refused: " + who + ": the stored area '" +
                stored.object().path() + "' has no path; the hit box keeps its shape");
        return;
    }
    live.set_path(0, stored.path(0));
}

}  // namespace rw::level_kit
