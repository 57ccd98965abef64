/*
 * Turns a held walk button into an input of 1 or 0, moves the walkers by it and picks the figure's
 * animation. Each button's update first checks the level controller on telaperdeu1, zeroes walker
 * speeds when the result calls for it, and then refreshes its input. Walkers and animation
 * switchers read that state through their references, so a stopped walker stays put even while the
 * button is held, because its speed is 0.
 */
#include "pedestrian/walk.hpp"

#include "pedestrian/colisaofaixa.hpp"
#include "pedestrian/colisaopedestre.hpp"
#include "pedestrian/colisaorampa.hpp"
#include "platform/engine/animation.hpp"
#include "base/describe_base.hpp"

namespace rw::pedestrian {

using base::field_of;

// Defined here rather than in the header, so it can be instantiated only where this definition is
// visible, as in the describe methods below.
template <class D>
void WalkButton::describe_fields(Describe<D>& d) {
    HoldButton::describe_fields(d);
    field_of(d, "btandar", &WalkButton::btandar);
}

float OwnWalker::input() const {
    const Object* b = _button.object();
    const auto* button = b ? b->get<level_kit::HoldButton>() : nullptr;
    return button ? button->input : 1.0f;
}

// At speed -5, full input and a frame of 0.02 s, the object moves -0.1 along its own x axis.
void OwnWalker::update() { object().translate_local_x(speed * input() * dt()); }

template <class D>
void OwnWalker::describe_fields(Describe<D>& d) {
    field_of(d, "speed", &OwnWalker::speed);
    field_of(d, "_button", &OwnWalker::_button);
}

void set_animation(Object& own, const AnimAsset& controller) {
    // The temporary message string lives until the whole statement ends, so the c_str() pointer
    // stays valid during the need() call. It is built on every call, also when the Animator
    // exists.
    need(own.get<Animator>(), ("the Animator of '" + own.path() + "'").c_str()).set_controller(controller.name);
}

}  // namespace rw::pedestrian

using rw::pedestrian::set_animation;

// ---------------------------------------------------------------- walk buttons

void Btandarpedestre::update() {
    auto& controller = fetch<colisaopedestre>(telaperdeu1);
    // The order matters: index 5 must stay the walker on ganhou, because the win case below picks
    // it by position.
    andarpedestre* walkers[] = {&fetch<andarpedestre>(andarr),  &fetch<andarpedestre>(andarr2),
                                &fetch<andarpedestre>(andarr3), &fetch<andarpedestre>(andarr4),
                                &fetch<andarpedestre>(andarr5), &fetch<andarpedestre>(ganhou)};
    if (controller.result_lost())
        for (auto* w : walkers) w->speed = 0.0f;
    if (controller.chegou) walkers[5]->speed = 0.0f;
    follow_button();
}

void Btandarpedestre::describe(rw::Describe<Btandarpedestre>& d) { describe_fields(d); }
RW_REGISTER_SCRIPT(Btandarpedestre)

void Btandarrampa::update() {
    auto& controller = fetch<colisaorampa>(telaperdeu1);
    auto& walker = fetch<andarrampa>(andarr);
    // Written again on every update while the loss lasts, so a speed set elsewhere in the meantime
    // is overwritten. The input still follows the button afterwards.
    if (controller.result_lost()) walker.speed = 0.0f;
    follow_button();
}

void Btandarrampa::describe(rw::Describe<Btandarrampa>& d) { describe_fields(d); }
RW_REGISTER_SCRIPT(Btandarrampa)

void Btandarfaixa::update() {
    auto& controller = fetch<colisaofaixa>(telaperdeu1);
    auto& walker = fetch<andarfaixa>(andarr);
    if (controller.result_lost()) {
        walker.speed = 0.0f;
        // Both resets are needed: without gravity a body keeps the velocity it already has, and
        // with gravity left on it would pick up speed again.
        personagem->set_gravity_scale(0.0f);
        personagem->velocity = {};
    }
    follow_button();
}

void Btandarfaixa::describe(rw::Describe<Btandarfaixa>& d) {
    describe_fields(d);
    d.field("personagem", &Btandarfaixa::personagem);
}
RW_REGISTER_SCRIPT(Btandarfaixa)

// ---------------------------------------------------------------- walkers

void andarpedestre::describe(rw::Describe<andarpedestre>& d) { describe_fields(d); }
RW_REGISTER_SCRIPT(andarpedestre)

void andarfaixa::describe(rw::Describe<andarfaixa>& d) { describe_fields(d); }
RW_REGISTER_SCRIPT(andarfaixa)

void andarrampa::describe(rw::Describe<andarrampa>& d) { describe_fields(d); }
RW_REGISTER_SCRIPT(andarrampa)

// ---------------------------------------------------------------- animation switchers

void animacaopedestre::update() {
    const float input = fetch<Btandarpedestre>(btandarscript).input;
    // The exact comparison works because follow_button() assigns exactly 1.0 or 0.0, with no
    // values between.
    set_animation(object(), input == 1.0f ? andando : idle);
}

void animacaopedestre::describe(rw::Describe<animacaopedestre>& d) {
    d.field("idle", &animacaopedestre::idle)
     .field("andando", &animacaopedestre::andando)
     .field("btandarscript", &animacaopedestre::btandarscript)
     .field("olharcima", &animacaopedestre::olharcima)
     .field("ativacima", &animacaopedestre::ativacima)
     .field("pressing", &animacaopedestre::pressing);
}
RW_REGISTER_SCRIPT(animacaopedestre)

void animacaofaixa::update() {
    const float gravity = personagem->gravity_scale();
    // Here btandarscript leads to the walker, not the button. walking() needs a speed of exactly
    // -5.0 as well as full input, so any other speed selects andando even while the button is
    // held.
    if (gravity == 0.0f) set_animation(object(), fetch<andarfaixa>(btandarscript).walking() ? idle : andando);
    if (gravity == 0.5f) set_animation(object(), andandobaixo);
    // A gravity scale other than 0, 0.5 or -0.5 matches none of the three tests and leaves the
    // current animation in place.
    if (gravity == -0.5f) set_animation(object(), andandocima);
}

void animacaofaixa::describe(rw::Describe<animacaofaixa>& d) {
    d.field("idle", &animacaofaixa::idle)
     .field("andando", &animacaofaixa::andando)
     .field("andandobaixo", &animacaofaixa::andandobaixo)
     .field("andandocima", &animacaofaixa::andandocima)
     .field("btandarscript", &animacaofaixa::btandarscript)
     .field("personagem", &animacaofaixa::personagem)
     .field("ativacima", &animacaofaixa::ativacima)
     .field("pressing", &animacaofaixa::pressing);
}
RW_REGISTER_SCRIPT(animacaofaixa)

void animacaorampa::update() {
    // Gravity plays no part here: the walker's speed and input alone decide, and releasing the
    // button switches from idle to andando.
    set_animation(object(), fetch<andarrampa>(btandarscript).walking() ? idle : andando);
}

void animacaorampa::describe(rw::Describe<animacaorampa>& d) {
    d.field("idle", &animacaorampa::idle)
     .field("andando", &animacaorampa::andando)
     .field("btandarscript", &animacaorampa::btandarscript)
     .field("olharcima", &animacaorampa::olharcima)
     .field("ativacima", &animacaorampa::ativacima)
     .field("pressing", &animacaorampa::pressing);
}
RW_REGISTER_SCRIPT(animacaorampa)
