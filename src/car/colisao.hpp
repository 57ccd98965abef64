#pragma once
// The traffic-light level controller of car levels 1 to 8 (colisao), its second
// form that records only the key "level" (colisaosemaforo), and the stand-alone
// traffic light that follows the car's light (semaforo).
//
// Both controllers share LightController: a light of five lamps with its stop
// areas, the obstacle releases, the hit count (exactly 2.0 is a loss), the
// clearance timer that clears the count 5.7 s after it starts, the score, the
// engine sound and the switchable hit box. They differ in what they record.
#include "car/five_lamp_light.hpp"
#include "car/hitbox_controller.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::car {

class LightController : public HitBoxController, public FiveLampLight {
public:
    // Passing-vehicle sounds
    rw::Ref<rw::AudioSource> carropassando1, carropassando2, caminhaopassando;

    // More obstacle vehicles (all are released by a gravity scale)
    rw::Ref<rw::Body> obstaculo4, obstaculo5, obstaculo6;

    // Play state
    bool timer = false;
    float tempo = 0.0f;
    int pontuacao = 0;

    // Declared for the scenes; no rule uses them.
    rw::Ref<rw::Body> frame4, gravidade;
    rw::Ref<rw::Area> obstaculo22;
    rw::Ref<rw::Object> semaforoo;
    float maxSize = 0.15f;
    float growFactor = 0.2f;
    float waitTime = 0.15f;
    int foi = 0;
    float timer2 = 0.0f;

    void update() override;
    void on_contact(const rw::Contact& c) override;

    // The rule effects, by row of the tag table.
    void release(const rw::Ref<rw::Body>& body, float gravity_scale);
    void play(const rw::Ref<rw::AudioSource>& source);
    // Arrival of level n (1 ... 8), before the common step.
    virtual void arrive(int n) = 0;

protected:
    // Runs between the lamps and the engine sound in every frame.
    virtual void after_lamps() {}
    template <class S>
    static void describe_fields(rw::Describe<S>& d);

private:
    void common_step();
};

// Levels 1 to 8: load mode 0 at scene start; on arrival at level n, load mode 2,
// "levell" raised to n + 1 when it was n or less, "leveltemp" = n + 1.
class colisao : public LightController {
    RW_SCRIPT(colisao)
public:
    int level = 0;
    void start() override;
    void arrive(int n) override;

protected:
    void after_lamps() override;
};

// The second form: never writes the load mode, "levell" or (except on its
// first arrival) "leveltemp"; its arrivals write "level".
class colisaosemaforo : public LightController {
    RW_SCRIPT(colisaosemaforo)
public:
    void arrive(int n) override;
};

// A stand-alone light whose own timer runs while the car's light runs.
class semaforo : public rw::Script {
    RW_SCRIPT(semaforo)
public:
    rw::SpriteAsset vermelho, amarelo, verde;
    rw::Ref<rw::SpriteDisplay> spriterender;
    rw::Ref<rw::Object> carro;
    rw::Ref<rw::Area> obstaculo11;
    float temposemaforo = 0.0f;

    void start() override;
    void update() override;
};

}  // namespace rw::car
