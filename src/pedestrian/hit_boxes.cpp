/*
 * Moves the stored shapes into the controller's list and adds the two areas to its object, handing
 * them back through live and box.
 */
#include "pedestrian/hit_boxes.hpp"

#include "platform/engine/object.hpp"

namespace rw::pedestrian {

void prepare_hit_boxes(Script& owner, std::vector<Ref<Area>>& colliders, std::vector<Ref<Area>> stored,
                       Ref<Area>& live, Ref<Area>& box) {
    colliders = std::move(stored);
    live.set(&rw::level_kit::add_live_hitbox(owner));
    Area& b = owner.object().add<Area>();
    b.kind = Area::Kind::Box;
    b.trigger = true;
    box.set(&b);
}

}  // namespace rw::pedestrian
