#pragma once
// Drive buttons and movers of the car levels.
//
// A drive button turns the player's touch into the drive input; a mover slides
// its object along its own x axis by speed x input x frame time every frame.
// The press-and-hold buttons (Botaoandar, Botaoandaremer, Botaoandarrota)
// share one ramp and differ only in the controller they watch and which movers
// stop when that controller reports a loss or an arrival. Every mover
// (andar, andaremer, andarrota, the pedestrian's andarpedestre) is an
// InputMover that differs only in the button it reads; the speed-bump and
// road-works movers are GatedMovers, InputMovers that also stop themselves
// when their level controller says so.
#include "base/describe_base.hpp"
#include "level_kit/hold_button.hpp"
#include "platform/engine/object.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::car {

class colisao;
class colisaoemer;
class colisaoemerrota;
class andar;
class andaremer;
class andarrota;

// Which movers a loss or an arrival stops.
enum class StopScope {
    // loss: all six movers; arrival: the one on `ganhou`
    AllOnLossGanhouOnArrival,
    // loss and arrival: only the one on `andarr`
    FirstOnly,
};

// The drive input moves by `sensitility` per second while the button is held
// and by -`sensitility` per second while it is not, clamped to 0 ... 1. While
// the watched controller's hit count is exactly 2.0, or it has arrived, the
// input is first capped at 0.5; once the controller's loss is latched (see
// LevelResult::result_lost), or it has arrived, the matching movers stop for
// good.
template <class Controller, class Mover, StopScope Scope>
class PressHoldButton : public level_kit::HoldButton {
public:
    void update() override;
};

class Botaoandar : public PressHoldButton<colisao, andar, StopScope::AllOnLossGanhouOnArrival> {
    RW_SCRIPT(Botaoandar)
};
class Botaoandaremer : public PressHoldButton<colisaoemer, andaremer, StopScope::AllOnLossGanhouOnArrival> {
    RW_SCRIPT(Botaoandaremer)
};
class Botaoandarrota : public PressHoldButton<colisaoemerrota, andarrota, StopScope::FirstOnly> {
    RW_SCRIPT(Botaoandarrota)
};

class andar : public level_kit::InputMover<Botaoandar> {
    RW_SCRIPT(andar)
};
class andaremer : public level_kit::InputMover<Botaoandaremer> {
    RW_SCRIPT(andaremer)
};
class andarrota : public level_kit::InputMover<Botaoandarrota> {
    RW_SCRIPT(andarrota)
};

// A mover of the levels whose car always moves: each frame it fetches its
// level controller from `colisao` and stops for good once
// mover_stops(controller) holds (declared with the controller), then moves.
template <class Button, class Controller>
class GatedMover : public level_kit::InputMover<Button> {
public:
    rw::Ref<rw::Object> colisao;

    GatedMover() : level_kit::InputMover<Button>(-10.0f) {}
    void update() override {
        if (mover_stops(this->template fetch<Controller>(colisao))) this->speed = 0.0f;
        level_kit::InputMover<Button>::update();
    }

protected:
    template <class S>
    static void describe_fields(rw::Describe<S>& d) {
        base::field_of(d, "colisao", &GatedMover::colisao);
        level_kit::InputMover<Button>::describe_fields(d);
    }
};

}  // namespace rw::car
