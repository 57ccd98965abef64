/*
 * Binds the mover to its button once in start, then asks the level controller each frame before
 * moving, so a stop takes effect in the same frame.
 */
#pragma once
// Member definitions of GatedMover; included by the levels that instantiate it.
#include "car/drive.hpp"
#include "car/level_common.hpp"

namespace rw::car {

template <class Button, class Controller>
void GatedMover<Button, Controller>::start() {
    _component.set(&fetch<Button>(_button));
}

template <class Button, class Controller>
void GatedMover<Button, Controller>::update() {
    // Nothing here restores speed, so the stop outlasts the condition. Before it, speed -10 with
    // input 0.5 over 0.02 s moves the object by -0.1.
    if (mover_stops(fetch<Controller>(colisao))) speed = 0.0f;
    object().translate_local_x(speed * _component->input * dt());
}

template <class Button, class Controller>
template <class S>
void GatedMover<Button, Controller>::describe_fields(rw::Describe<S>& d) {
    using M = GatedMover;
    field_of(d, "colisao", &M::colisao);
    field_of(d, "_button", &M::_button);
    field_of(d, "_component", &M::_component);
    field_of(d, "speed", &M::speed);
}

}  // namespace rw::car
