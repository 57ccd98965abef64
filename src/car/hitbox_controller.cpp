/*
 * Prepares the car's hit areas, hit count and idle sound at scene start, and switches the live hit
 * box among the stored shapes.
 */
#include "car/hitbox_controller.hpp"

#include "car/level_common.hpp"

namespace rw::car {

void HitBoxController::start() {
    colliders = {frame2, frame3};
    localCollider.set(&level_kit::add_live_hitbox(*this));
    carro.set(&add_box_area(*this));
    hitcount = 0.0f;
    carroidle->loop = true;
    carroidle->play();
    chegou = false;
}

void HitBoxController::setHitBox(hitBoxes val) { level_kit::switch_hitbox(*this, colliders, localCollider, val); }

}  // namespace rw::car
