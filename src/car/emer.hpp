#pragma once
// The emergency-vehicle levels (colisaoemer, car levels 18 to 20) and the
// roundabout levels (colisaoemerrota, 21 and 22). Plain contacts count
// nothing here: a contact with an area tagged "lombada" loses the level.
#include <vector>

#include "car/five_lamp_light.hpp"
#include "car/hitbox.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"
#include "results/level_result.hpp"

namespace rw::car {

// The fields and scene start both controllers share with the traffic-light
// controller: the switchable hit box, the box area, the idle loop, the result
// fields and the progress fields.
class HitBoxController : public rw::Script, public rw::LevelResult {
public:
    using hitBoxes = rw::car::hitBoxes;

    rw::Ref<rw::AudioSource> carroidle, carroandandosom, acertousom, perdeusom, passou;
    rw::Ref<rw::Body> obstaculo1, obstaculo2, obstaculo3;
    rw::Ref<rw::Area> frame2, frame3;
    std::vector<rw::Ref<rw::Area>> colliders;
    rw::Ref<rw::Area> localCollider;
    rw::Ref<rw::Area> carro;
    rw::Ref<rw::Object> btandarscript;
    rw::Ref<rw::Button> btvoltarmenu;
    rw::Ref<rw::TextLabel> score;
    float hitcount = 0.0f;
    bool chegou = false;
    int level = 0;
    int leveltemporario = 0;

    // Load mode 0, the stored shapes, the live hit box and the box area, hit
    // count 0.0, the idle loop, not arrived.
    void start() override;
    void setHitBox(hitBoxes val);

    bool result_chegou() const override { return chegou; }
    float result_hitcount() const override { return hitcount; }

    // Silences the driving loop for the rest of the scene and stops the idle loop.
    void silence_engine();
    // The loss: the back-to-menu button off, the engine silenced, the lose
    // sound, "gravidadeobstaculo" in the log.
    void lose_level();

protected:
    template <class S>
    static void describe_fields(rw::Describe<S>& d);
};

class colisaoemer : public HitBoxController, public FiveLampLight {
    RW_SCRIPT(colisaoemer)
public:
    int pontuacao = 0;

    void update() override;
    void on_contact(const rw::Contact& c) override;
    // Arrival of level n (18, 19, 20).
    void arrive(int n);
};

class colisaoemerrota : public HitBoxController {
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
