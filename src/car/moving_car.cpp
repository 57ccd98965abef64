/*
 * Frames a drive for the derived controllers: start_driving resets the load mode and loops
 * carroandando, while arrive ends that loop, sets chegou and hands the level fields to
 * record_arrival.
 */
#include "car/moving_car.hpp"

#include "car/level_common.hpp"
#include "platform/prefs/prefs.hpp"

namespace rw::car {

void MovingCarController::start_driving(rw::Area& area) {
    prefs().set_int("loading", 0);
    carro.set(&area);
    carroandando->loop = true;
    carroandando->play();
}

void MovingCarController::arrive(int n) {
    prefs().set_int("loading", 2);
    carroandando->stop();
    chegou = true;
    passousom->play();
    record_arrival(prefs(), n, level, leveltemporario);
}

}  // namespace rw::car
