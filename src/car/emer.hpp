#pragma once
// The emergency-vehicle levels (colisaoemer, car levels 18 to 20) and the
// roundabout levels (colisaoemerrota, 21 and 22). Plain contacts count
// nothing here: a contact with an area tagged "lombada" loses the level.
#include "car/five_lamp_light.hpp"
#include "car/hitbox_controller.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::car {

// What both controllers add to the shared hit-box controller: `level`, the
// load mode 0 at scene start, and the silenced engine of their wins and losses.
class EmergencyController : public HitBoxController {
public:
    int level = 0;

    // Load mode 0, then the shared scene start.
    void start() override;

    // Silences the driving loop for the rest of the scene and stops the idle loop.
    void silence_engine();
    // The loss: the back-to-menu button off, the engine silenced, the lose
    // sound, "gravidadeobstaculo" in the log.
    void lose_level();

protected:
    template <class S>
    static void describe_fields(rw::Describe<S>& d);
};

class colisaoemer : public EmergencyController, public FiveLampLight {
    RW_SCRIPT(colisaoemer)
public:
    int pontuacao = 0;

    void update() override;
    void on_contact(const rw::Contact& c) override;
    // Arrival of level n (18, 19, 20).
    void arrive(int n);
};

class colisaoemerrota : public EmergencyController {
    RW_SCRIPT(colisaoemerrota)
public:
    rw::Ref<rw::Area> perdeu, perdeu2, perdeu3;
    float tempo = 0.0f;
    bool timer = false;
    float pontuacao = 0.0f;

    void update() override;
    void on_contact(const rw::Contact& c) override;
    // Arrival with the test value on "levell"; both arrivals store 22.
    void arrive(int test_value);
    // The third arrival tag: arrived, and "levell" raised to 21 when lower.
    void arrive_third();
    // The common loss; the danger timer stops.
    void lose();
};

}  // namespace rw::car
