#pragma once
// The speed-bump and speed-limit levels (car levels 9 to 13): the car always
// moves, at twice the speed while the drive button is not held. Crossing a
// speed bump ("lombada") or entering a 20 zone ("velocidade20") at that speed
// loses the level.
#include "car/drive.hpp"
#include "car/moving_car.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::car {

// Drive input 1.0 while held, 2.0 while released (1.0 at scene start).
class btandarlombada : public rw::Script {
    RW_SCRIPT(btandarlombada)
public:
    float input = 0.0f;
    bool pressing = false;

    void start() override { input = 1.0f; }
    void update() override { input = pressing ? 1.0f : 2.0f; }
    void on_press(const rw::PointerEvent&) override { pressing = true; }
    void on_release(const rw::PointerEvent&) override { pressing = false; }
};

class colisaolombada : public MovingCarController {
    RW_SCRIPT(colisaolombada)
public:
    rw::Ref<rw::Object> andar;
    rw::Ref<rw::AudioSource> perdeusom;
    bool perder = false;

    void start() override;
    void update() override;
    void on_contact(const rw::Contact& c) override;

    void add_score(float points, bool set);
    // A bump or a 20 zone: lost when the car is going fast.
    void fast_zone();
};

inline bool mover_stops(const colisaolombada& c) { return c.fim || c.chegou; }

class andarlombada : public GatedMover<btandarlombada, colisaolombada> {
    RW_SCRIPT(andarlombada)
};

// The speed plate: 20 while the button is held, 40 while the car runs free.
class velocidade : public rw::Script {
    RW_SCRIPT(velocidade)
public:
    rw::Ref<rw::Object> andar;
    rw::Ref<rw::SpriteDisplay> placavelocidade;
    rw::SpriteAsset velocidade40, velocidade20;

    void update() override;
};

}  // namespace rw::car
