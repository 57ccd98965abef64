#pragma once
// Walking the pedestrian: the walk buttons, the walkers that move objects
// sideways, and the animation switchers of the pedestrian figure.
//
// Crossing levels: holding Btandarpedestre gives input 1.0 (0.0 otherwise,
// no ramp); every andarpedestre moves its object by speed x input x frame
// time. On a loss the walk button stops all six walkers for good, on a win
// only the one on `ganhou`.
//
// Crosswalk and footbridge levels: the pedestrian walks on its own
// (andarfaixa, andarrampa move by speed x frame time); the level controller
// and the arrow buttons set the speed.
#include "level_kit/hold_button.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/script.hpp"

class Btandarpedestre;

namespace rw::pedestrian {

// The walk buttons: the car levels' hold button with no ramp (input 1.0
// while held, 0.0 otherwise) and the button itself carried, not used.
class WalkButton : public car::HoldButton {
public:
    Ref<Button> btandar;

protected:
    // The input follows the button state at the frame, not the number of presses.
    void follow_button() { input = pressing ? 1.0f : 0.0f; }
    template <class D>
    static void describe_fields(Describe<D>& d);
};

// A walker that moves its object along its own x axis by speed x frame time.
class OwnWalker : public Script {
public:
    float speed = -5.0f;  // world units per second
    Ref<Object> _button;  // carried, not used
    void update() override;

protected:
    template <class D>
    static void describe_fields(Describe<D>& d);
};

// Sets the animation controller of the own object (every frame; giving the
// controller already playing changes nothing).
void set_animation(Object& own, const AnimAsset& controller);

}  // namespace rw::pedestrian

// Walk button of the crossing levels.
class Btandarpedestre : public rw::pedestrian::WalkButton {
    RW_SCRIPT(Btandarpedestre)
public:
    void update() override;
};

// Walk button of the footbridge levels: only its loss stop on `andarr` acts.
class Btandarrampa : public rw::pedestrian::WalkButton {
    RW_SCRIPT(Btandarrampa)
public:
    void update() override;
};

// Walker of the crossing levels: speed (world units per second at full
// input) x walk input x frame time; the walk button is on `_button`.
class andarpedestre : public rw::car::InputMover<Btandarpedestre> {
    RW_SCRIPT(andarpedestre)
};

class andarfaixa : public rw::pedestrian::OwnWalker {
    RW_SCRIPT(andarfaixa)
};

class andarrampa : public rw::pedestrian::OwnWalker {
    RW_SCRIPT(andarrampa)
};

// Crossing levels: walking animation while the walk input is 1.0, idle otherwise.
class animacaopedestre : public rw::Script {
    RW_SCRIPT(animacaopedestre)
public:
    rw::AnimAsset idle, andando;
    rw::Ref<rw::Object> btandarscript;  // carries the walk button
    rw::AnimAsset olharcima;            // carried, not used
    bool ativacima = false;             // carried, not used
    bool pressing = false;              // carried, not used
    void update() override;
};

// Crosswalk levels: by the pedestrian's gravity scale and the walker's speed.
class animacaofaixa : public rw::Script {
    RW_SCRIPT(animacaofaixa)
public:
    rw::AnimAsset idle, andando, andandobaixo, andandocima;
    rw::Ref<rw::Object> btandarscript;  // carries the walker
    rw::Ref<rw::Body> personagem;       // the pedestrian's body
    bool ativacima = false;             // carried, not used
    bool pressing = false;              // carried, not used
    void update() override;
};

// Footbridge levels: `idle` while the walker moves at -5.0, `andando` otherwise.
class animacaorampa : public rw::Script {
    RW_SCRIPT(animacaorampa)
public:
    rw::AnimAsset idle, andando;
    rw::Ref<rw::Object> btandarscript;  // carries the walker
    rw::AnimAsset olharcima;            // carried, not used
    bool ativacima = false;             // carried, not used
    bool pressing = false;              // carried, not used
    void update() override;
};
