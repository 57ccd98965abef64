#pragma once
// Walking the pedestrian: the walk buttons, the walkers that move objects
// sideways, and the animation switchers of the pedestrian figure.
//
// Crossing levels: holding Btandarpedestre gives input 1.0 (0.0 otherwise,
// no ramp); every andarpedestre moves its object by speed x input x frame
// time. On a loss the walk button stops all six walkers for good, on a win
// only the one on `ganhou`.
//
// Crosswalk and footbridge levels: the level controller and the arrow
// buttons set the walker's speed (andarfaixa, andarrampa: speed x frame
// time); the child walks it with the walk button (Btandarfaixa,
// Btandarrampa: speed x walk input x frame time), and a walker without a
// button walks on its own.
#include "level_kit/hold_button.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/script.hpp"

class Btandarpedestre;

namespace rw::pedestrian {

// The walk buttons: the car levels' hold button with no ramp (input 1.0
// while held, 0.0 otherwise) and the button itself carried, not used.
class WalkButton : public level_kit::HoldButton {
public:
    Ref<Button> btandar;

protected:
    // The input follows the button state at the frame, not the number of presses.
    void follow_button() { input = pressing ? 1.0f : 0.0f; }
    template <class D>
    static void describe_fields(Describe<D>& d);
};

// A walker that moves its object along its own x axis by speed x frame
// time x the walk input of the walk button on `_button` (full input when
// there is none).
class OwnWalker : public Script {
public:
    float speed = -5.0f;  // world units per second
    Ref<Object> _button;  // carries the walk button, if any
    void update() override;
    float input() const;
    // On the way: the walking speed -5.0 at full input.
    bool walking() const { return speed == -5.0f && input() == 1.0f; }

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

// Walk buttons of the footbridge and crosswalk levels: they walk the walker
// on `andarr`, and stop it for good when the level is lost.
class Btandarrampa : public rw::pedestrian::WalkButton {
    RW_SCRIPT(Btandarrampa)
public:
    void update() override;
};

// On the crosswalk the loss also holds the child where it is (a crossing
// started by gravity stops): `personagem` is the child's body.
class Btandarfaixa : public rw::pedestrian::WalkButton {
    RW_SCRIPT(Btandarfaixa)
public:
    rw::Ref<rw::Body> personagem;
    void update() override;
};

// Walker of the crossing levels: speed (world units per second at full
// input) x walk input x frame time; the walk button is on `_button`.
class andarpedestre : public rw::level_kit::InputMover<Btandarpedestre> {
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

// Crosswalk levels: by the pedestrian's gravity scale and whether the walker
// is on the way.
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

// Footbridge levels: `idle` while the walker is on the way, `andando` otherwise.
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
