#pragma once
// The road-works levels (car levels 14 and 15): the car always moves and a tap
// on the lane button pulls it into the other lane. Touching the works loses
// the level; a stop area halts the scenery for good.
#include "car/drive.hpp"
#include "car/moving_car.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::car {

// The lane button: clique alternates 1, 2, 1, 2 ... on each tap; lane 1 pulls
// the car body with gravity scale 1.0, lane 2 with -2.0. The drive input is
// fixed at 1.0.
class btandarcone : public rw::Script {
    RW_SCRIPT(btandarcone)
public:
    rw::Ref<rw::Button> btandar;
    int clique = 0;
    float input = 0.0f;
    rw::Ref<rw::Body> carro;

    void start() override;
    void update() override;
    void clicou();
};

class carrocone : public MovingCarController {
    RW_SCRIPT(carrocone)
public:
    rw::Ref<rw::AudioSource> carroidle;
    bool paracenario = false;

    void start() override;
    void update() override;
    void on_contact(const rw::Contact& c) override;
};

inline bool mover_stops(const carrocone& c) { return c.fim || c.chegou || c.paracenario; }

class andarcone : public GatedMover<btandarcone, carrocone> {
    RW_SCRIPT(andarcone)
};

}  // namespace rw::car
