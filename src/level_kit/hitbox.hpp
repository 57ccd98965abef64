#pragma once
// The switchable hit box: a live polygon trigger area on the script's object
// that starts with no paths (it touches nothing) and takes, on each animation
// event, a copy of one stored shape or is emptied again.
//
// The controllers of the car and pedestrian levels use the five-value
// enumeration hitBoxes; the sign objects use the three-value SignHitBoxes.
// Both keep their stored shapes as a list of polygon areas whose path 0 holds
// the shape.
#include <string_view>
#include <vector>

#include "platform/engine/fields.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::level_kit {

enum class hitBoxes { acertobox = 0, frame2box = 1, frame3box = 2, frame4box = 3, clear = 4 };
inline const rw::EnumTable& enum_table(hitBoxes*) {
    static const rw::EnumTable t{{"acertobox", 0}, {"frame2box", 1}, {"frame3box", 2}, {"frame4box", 3}, {"clear", 4}};
    return t;
}

enum class SignHitBoxes { frame2box = 0, frame3box = 1, clear = 2 };
inline const rw::EnumTable& enum_table(SignHitBoxes*) {
    static const rw::EnumTable t{{"frame2box", 0}, {"frame3box", 1}, {"clear", 2}};
    return t;
}

// The enumeration value's name, for log lines.
template <class E>
std::string_view hitbox_name(E v) {
    for (auto& [n, i] : enum_table(static_cast<E*>(nullptr)))
        if (i == static_cast<int>(v)) return n;
    return "?";
}

// Adds the live hit box to the script's object: a polygon trigger area with no paths.
rw::Area& add_live_hitbox(rw::Script& owner);

// Gives the live hit box the shape at `index` of `colliders` (path 0 into path
// 0), or no paths when `clear`. A place past the end of the list, or a stored
// area without a path, is refused: the hit box keeps its shape and the refusal
// is written to the log, naming the script, its object and the value.
void switch_hitbox(const rw::Script& owner, const std::vector<rw::Ref<rw::Area>>& colliders,
                   const rw::Ref<rw::Area>& localCollider, int index, bool clear, std::string_view value_name);

template <class E>
void switch_hitbox(const rw::Script& owner, const std::vector<rw::Ref<rw::Area>>& colliders,
                   const rw::Ref<rw::Area>& localCollider, E val) {
    switch_hitbox(owner, colliders, localCollider, static_cast<int>(val), val == E::clear, hitbox_name(val));
}

}  // namespace rw::level_kit
