/*
 * Turns holding a button into a drive input that ramps between 0 and 1, and stops movers when the
 * level is lost or finished. The button reads the controller's result in each frame and writes
 * speed straight into the movers; the template arguments choose the controller, the mover type and
 * how many movers are stopped.
 */
#include "car/drive.hpp"

#include <algorithm>

#include "car/colisao.hpp"
#include "car/emer.hpp"
#include "car/level_common.hpp"

namespace rw::car {

template <class Controller, class Mover, StopScope Scope>
void PressHoldButton<Controller, Mover, Scope>::update() {
    // The lookups run every frame.
    auto& ctl = fetch<Controller>(telaperdeu1);
    Mover& first = fetch<Mover>(andarr);
    // Decided at compile time, so the FirstOnly form never looks up the other five movers.
    if constexpr (Scope == StopScope::AllOnLossGanhouOnArrival) {
        Mover* all[] = {&first,
                        &fetch<Mover>(andarr2),
                        &fetch<Mover>(andarr3),
                        &fetch<Mover>(andarr4),
                        &fetch<Mover>(andarr5),
                        &fetch<Mover>(ganhou)};
        if (ctl.result_lost()) for (Mover* m : all) m->speed = 0.0f;
        if (ctl.hitcount == 2.0f) input = std::clamp(input, 0.0f, 0.5f);
        if (ctl.chegou) {
            // Index 5 is the mover of ganhou; on arrival the other five keep their speed.
            all[5]->speed = 0.0f;
            input = std::clamp(input, 0.0f, 0.5f);
        }
    } else {
        if (ctl.result_lost()) first.speed = 0.0f;
        if (ctl.hitcount == 2.0f) input = std::clamp(input, 0.0f, 0.5f);
        if (ctl.chegou) {
            first.speed = 0.0f;
            input = std::clamp(input, 0.0f, 0.5f);
        }
    }
    // The ramp follows the cap. With sensitility 2 and a frame of 0.02 s, an input of 1.0 is cut
    // to 0.5 and ends at 0.54 if pressed, 0.46 if not.
    input += (pressing ? sensitility : -sensitility) * dt();
    input = std::clamp(input, 0.0f, 1.0f);
}

// The update body is visible only in this file, so a new combination of controller and mover needs
// its own line here.
template class PressHoldButton<colisao, andar, StopScope::AllOnLossGanhouOnArrival>;
template class PressHoldButton<colisaoemer, andaremer, StopScope::AllOnLossGanhouOnArrival>;
template class PressHoldButton<colisaoemerrota, andarrota, StopScope::FirstOnly>;

void Botaoandar::describe(rw::Describe<Botaoandar>& d) { describe_fields(d); }
void Botaoandaremer::describe(rw::Describe<Botaoandaremer>& d) { describe_fields(d); }
void Botaoandarrota::describe(rw::Describe<Botaoandarrota>& d) { describe_fields(d); }
void andar::describe(rw::Describe<andar>& d) { describe_fields(d); }
void andaremer::describe(rw::Describe<andaremer>& d) { describe_fields(d); }
void andarrota::describe(rw::Describe<andarrota>& d) { describe_fields(d); }

RW_REGISTER_SCRIPT(Botaoandar)
RW_REGISTER_SCRIPT(Botaoandaremer)
RW_REGISTER_SCRIPT(Botaoandarrota)
RW_REGISTER_SCRIPT(andar)
RW_REGISTER_SCRIPT(andaremer)
RW_REGISTER_SCRIPT(andarrota)

}  // namespace rw::car
