/*
 * Holds the steps the pedestrian level controllers share, tied together by the hit count and the
 * clearance timer. The timer wipes the count when it runs out, and a count of exactly 2.0 is a
 * loss. The loss stops the timer, so a clearance already under way cannot wipe the count that
 * marks it.
 */
#include "pedestrian/controller_base.hpp"

#include "level_kit/engine_sound.hpp"
#include "level_kit/hitbox.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace rw::pedestrian {

void PedestrianController::setHitBox(hitBoxes val) {
    rw::level_kit::switch_hitbox(*this, colliders, localCollider, val);
}

void PedestrianController::prepare_hit_boxes() {
    pedestrian::prepare_hit_boxes(*this, colliders, {frame2, frame3}, localCollider, carro);
}

void PedestrianController::sound_switch(bool moving) {
    rw::level_kit::engine_sound(moving, *carroidle, *carroandandosom, false);
}

void PedestrianController::clearance_timer() {
    if (!timer) return;
    tempo += dt();
    if (tempo < 0.0f) {
        tempo = 0.0f;
        return;
    }
    if (tempo > 6.0f) tempo = 6.0f;
    if (tempo >= 5.7f) {
        clearance();
        tempo = 0.0f;
        timer = false;
        hitcount = 0.0f;
    }
}

void PedestrianController::loss_test() {
    if (hitcount != 2.0f) return;
    latch_loss();
    btvoltarmenu->set_enabled(false);
    carroidle->stop();
    perdeusom->play();
    log("gravidadeobstaculo");
    timer = false;
}

void PedestrianController::arrive(int n, int next) {
    passou->play();
    chegou = true;
    btvoltarmenu->set_enabled(false);
    level = prefs().get_int("levelpedestre", 0);
    leveltemporario = prefs().get_int("leveltemppedestre", 0);
    // This key never goes back: with 5 stored, arriving at level 3 leaves 5, while the temporary
    // key below takes next in either case.
    if (level <= n) prefs().set_int("levelpedestre", next);
    prefs().set_int("leveltemppedestre", next);
}

}  // namespace rw::pedestrian
