#pragma once
// What the car and pedestrian tracks share to move: a button held to move
// (the car levels' drive buttons, the pedestrian's walk buttons) and the mover
// that slides its object by the button's input.
#include "base/describe_base.hpp"
#include "platform/engine/object.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::level_kit {

// A button held to move, watching a level controller and stopping its
// movers: the fields and the press and release of the car levels' drive
// buttons and the pedestrian's walk buttons (which carry `sensitility` unused).
class HoldButton : public rw::Script {
public:
    float input = 0.0f;
    float sensitility = -3.0f;
    bool pressing = false;  // between a press and the next release
    rw::Ref<rw::Object> telaperdeu1;  // carries the level controller
    rw::Ref<rw::Object> andarr, andarr2, andarr3, andarr4, andarr5, ganhou;  // carry movers

    void on_press(const rw::PointerEvent&) override { pressing = true; }
    void on_release(const rw::PointerEvent&) override { pressing = false; }

protected:
    template <class S>
    static void describe_fields(rw::Describe<S>& d) {
        using B = HoldButton;
        base::field_of(d, "input", &B::input);
        base::field_of(d, "sensitility", &B::sensitility);
        base::field_of(d, "pressing", &B::pressing);
        base::field_of(d, "telaperdeu1", &B::telaperdeu1);
        base::field_of(d, "andarr", &B::andarr);
        base::field_of(d, "andarr2", &B::andarr2);
        base::field_of(d, "andarr3", &B::andarr3);
        base::field_of(d, "andarr4", &B::andarr4);
        base::field_of(d, "andarr5", &B::andarr5);
        base::field_of(d, "ganhou", &B::ganhou);
    }
};

// Moves its object by speed x the button's input x frame time along its own
// x axis; the button (any script with a float `input`) is found on `_button`
// at scene start.
template <class Button>
class InputMover : public rw::Script {
public:
    rw::Ref<rw::Object> _button;
    rw::Ref<Button> _component;
    float speed;

    explicit InputMover(float initial_speed = -5.0f) : speed(initial_speed) {}
    void start() override { _component.set(&fetch<Button>(_button)); }
    void update() override { object().translate_local_x(speed * _component->input * dt()); }

protected:
    template <class S>
    static void describe_fields(rw::Describe<S>& d) {
        using M = InputMover;
        base::field_of(d, "_button", &M::_button);
        base::field_of(d, "_component", &M::_component);
        base::field_of(d, "speed", &M::speed);
    }
};

}  // namespace rw::level_kit
