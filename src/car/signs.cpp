/*
 * Runs two signs that react to touch and a zone that releases traffic. A contact merely raises the
 * sign's flag; the sign's update then counts time, switches its sprite display and clears flag and
 * count at the end, ready for another contact. The zone uses no contacts: it compares positions
 * every frame and fires once.
 */
#include "car/signs.hpp"

#include <cmath>

#include "car/level_common.hpp"
#include "platform/log/log.hpp"
#include "level_kit/scenery.hpp"

namespace rw::car {

void SignBase::build_hitbox() {
    colliders = {frame4, frame5};
    localCollider.set(&level_kit::add_live_hitbox(*this));
}

void SignBase::on_contact(const rw::Contact&) {
    timer = true;
    rw::log("Colidiumao");
}

void SignBase::setHitBox(hitBoxes val) { level_kit::switch_hitbox(*this, colliders, localCollider, val); }

rw::SpriteDisplay& SignBase::own_display(rw::Ref<rw::SpriteDisplay>& field, bool shown) {
    field.set(&rw::need(object().get<rw::SpriteDisplay>(), "the sign's sprite display"));
    field->set_enabled(shown);
    return *field;
}

template <class S>
void SignBase::describe_fields(rw::Describe<S>& d) {
    field_of(d, "frame4", &SignBase::frame4);
    field_of(d, "frame5", &SignBase::frame5);
    field_of(d, "colliders", &SignBase::colliders);
    field_of(d, "localCollider", &SignBase::localCollider);
    field_of(d, "tempo", &SignBase::tempo);
    field_of(d, "timer", &SignBase::timer);
    command_of(d, "setHitBox", &SignBase::setHitBox);
}

// The stop sign: hidden until a contact, then shown until 3.5 s after it.
void pare::start() {
    own_display(parar, false);
    build_hitbox();
}

void pare::update() {
    if (!timer) return;
    // The cap of 4.5 lies above the 3.5 that ends the cycle, so the end is always reachable.
    // Between 2.0 and 3.5 nothing is switched and the sign stays shown.
    tempo = clamp_time(tempo + dt(), 4.5f);
    if (tempo <= 2.0f) {
        own_display(parar, true);
    } else if (tempo >= 3.5f) {
        own_display(parar, false);
        tempo = 0.0f;
        timer = false;
    }
}

void pare::describe(rw::Describe<pare>& d) {
    d.field("parar", &pare::parar);
    describe_fields(d);
}
RW_REGISTER_SCRIPT(pare)

// The hand: keeps the scene's visibility until a contact, then hides for 3.5 s.
void mao::start() {
    // Set directly because own_display would also force a visibility on the hand.
    avancar.set(object().get<rw::SpriteDisplay>());
    build_hitbox();
}

void mao::update() {
    if (!timer) return;
    tempo = clamp_time(tempo + dt(), 4.5f);
    if (tempo <= 3.5f) {
        own_display(avancar, false);
    } else {
        own_display(avancar, true);
        tempo = 0.0f;
        timer = false;
    }
}

void mao::describe(rw::Describe<mao>& d) {
    d.field("avancar", &mao::avancar);
    describe_fields(d);
}
RW_REGISTER_SCRIPT(mao)

void zonapare::start() { antes_ = object().world_position().x; }

void zonapare::update() {
    float linha = object().world_position().x;
    // The car stands still and the scenery moves past it: no move, no driving.
    bool parado = linha == antes_;
    // Stored before the early return, so the next comparison spans exactly one frame even when
    // this one ends here.
    antes_ = linha;
    if (soltou || (esperaparar && !parado)) return;
    Object& car = *carro;
    float frente = car.world_position().x;
    // From the centre to the front edge; fabs keeps a negative width from moving the front
    // backwards. A car at 2.0 with width 4.0 has its front at 4.0.
    if (auto* s = car.get<rw::SpriteDisplay>()) frente += std::fabs(s->size.x) * 0.5f;
    // Both ends count as inside: with the line at 10.0 and comprimento 10.0, fronts from 0.0 to
    // 10.0 release the traffic.
    if (frente < linha - comprimento || frente > linha) return;
    soltou = true;
    rw::log(esperaparar ? "zonapare: the car stopped before the line" : "zonapare: the car came up to the line");
    for (auto& v : veiculos) fetch<rw::level_kit::trafego>(v).partir();
    if (som) som->play();
}

void zonapare::describe(rw::Describe<zonapare>& d) {
    d.field("carro", &zonapare::carro)
        .field("comprimento", &zonapare::comprimento)
        .field("esperaparar", &zonapare::esperaparar)
        .field("veiculos", &zonapare::veiculos)
        .field("som", &zonapare::som)
        .field("soltou", &zonapare::soltou);
}
RW_REGISTER_SCRIPT(zonapare)

}  // namespace rw::car
