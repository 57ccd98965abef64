#pragma once
// The engine sound of both tracks' levels.
#include "platform/engine/components.hpp"

namespace rw::level_kit {

// The engine sound (the pedestrian levels' walking sound too): while moving
// (for a car, the drive input exactly 1.0) the driving loop plays and the
// idle loop stops; otherwise the idle loop comes back. A loop already playing
// is left alone. reloop_idle also sets the idle loop to loop again after
// restarting it.
void engine_sound(bool moving, rw::AudioSource& idle, rw::AudioSource& driving, bool reloop_idle);

}  // namespace rw::level_kit
