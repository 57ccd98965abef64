#pragma once
// The pedestrian controllers' hit-box switcher is the car levels' one
// (car/hitbox.hpp): the same five-value enumeration and the same copy of a
// stored shape into the live polygon area. Here: the scene-start preparation
// every pedestrian controller makes.
#include <vector>

#include "level_kit/hitbox.hpp"

namespace rw::pedestrian {

using hitBoxes = rw::level_kit::hitBoxes;

// colliders := stored; adds the live polygon area (no path) and a box area to
// the owner's object, both triggers.
void prepare_hit_boxes(Script& owner, std::vector<Ref<Area>>& colliders, std::vector<Ref<Area>> stored,
                       Ref<Area>& live, Ref<Area>& box);

}  // namespace rw::pedestrian
