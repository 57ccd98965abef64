/*
 * Swaps two loops as movement starts and stops, acting only when the wanted one is silent, so
 * repeated calls do not restart it.
 */
#include "level_kit/engine_sound.hpp"

namespace rw::level_kit {

void engine_sound(bool moving, rw::AudioSource& idle, rw::AudioSource& driving, bool reloop_idle) {
    if (moving) {
        if (!driving.is_playing()) {
            driving.loop = true;
            driving.play();
            idle.stop();
        }
    } else if (!idle.is_playing()) {
        driving.stop();
        idle.play();
        if (reloop_idle) idle.loop = true;
    }
}

}  // namespace rw::level_kit
