#pragma once
// The one-way street levels (car levels 16 and 17): the car drives on its own
// to a junction, the scenery stops and two arrows appear; the arrow the sign
// allows pulls the car into that lane and sets the scenery moving again.
#include "car/moving_car.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::car {

class carrocontra : public MovingCarController {
    RW_SCRIPT(carrocontra)
public:
    rw::Ref<rw::AudioSource> carroidle;
    bool paracenario = false;
    rw::Ref<rw::Button> cima, baixo;
    rw::Ref<rw::UiImage> spritecima, spritebaixo;
    bool parar1 = false, parar2 = false, parar3 = false, parar4 = false;

    void start() override;
    void update() override;
    void on_contact(const rw::Contact& c) override;

    // Shows (and makes respond) or hides the two arrows.
    void arrows(bool on);
    // Junction reached: the scenery stops, the idle loop plays, the arrows appear.
    void junction_stop();
    // The common arrival; the scenery stops for good.
    void arrive(int n);
};

// The lane buttons: cima picks lane 1 (gravity scale 1.0 on the car body),
// baixo lane 2 (-0.3). The drive input is 1.0 from scene start.
class btandarcontra : public rw::Script {
    RW_SCRIPT(btandarcontra)
public:
    rw::Ref<rw::Button> btcima, btbaixo;
    int clique = 0;
    float input = 0.0f;
    rw::Ref<rw::Body> carro;

    void start() override;
    void update() override;
    void cima() { clique = 1; }
    void baixo() { clique = 2; }
};

// The mover: still while the controller's paracenario holds, -5.0 otherwise;
// the box area of each junction reached is switched off.
class andarcontramao : public rw::Script {
    RW_SCRIPT(andarcontramao)
public:
    rw::Ref<rw::Object> colisao;
    rw::Ref<rw::Object> _button;
    rw::Ref<btandarcontra> _component;
    rw::Ref<rw::Button> cima, baixo;
    float speed = 0.0f;
    rw::Ref<rw::Area> parar, parar2, parar3, parar4;

    void start() override;
    void update() override;
    void subircarro();
    void descercarro();
};

}  // namespace rw::car
