/*
 * Plays the levels in which the car drives by itself and a tap swaps its lane. Contact rules set
 * fim or paracenario or report an arrival, and mover_stops treats any of its three flags as a
 * halt. The lane button works apart from these rules: it turns taps into a gravity scale on the
 * car body.
 */
#include "car/cone.hpp"

#include "car/level_common.hpp"
#include "platform/prefs/prefs.hpp"

namespace rw::car {

namespace {

using C = carrocone;

const TagRule<C> kWorksRules[] = {
    {"obstaculocontrucao",
     [](C& c) {
         c.carroandando->stop();
         c.fim = true;
     }},
    {"chegada14", [](C& c) { c.arrive(14); }},
    {"chegada15", [](C& c) { c.arrive(15); }},
    {"score",
     [](C& c) {
         // Two score contacts make one full point.
         c.pontuacao += 0.5f;
         c.acertousom->play();
     }},
    {"paracenario",
     [](C& c) {
         c.carroandando->stop();
         c.carroidle->loop = true;
         c.carroidle->play();
         // No rule sets this back to false, so the halt lasts until the scene ends.
         c.paracenario = true;
     }},
};

}  // namespace

void carrocone::start() {
    chegou = false;
    start_driving(add_box_area(*this));
}

void carrocone::update() { show_score(); }

void carrocone::on_contact(const rw::Contact& c) { run_rules(*this, kWorksRules, c.tag); }

void carrocone::describe(rw::Describe<carrocone>& d) {
    field_of(d, "carro", &C::carro);
    field_of(d, "carroidle", &C::carroidle);
    field_of(d, "carroandando", &C::carroandando);
    field_of(d, "acertousom", &C::acertousom);
    field_of(d, "passousom", &C::passousom);
    field_of(d, "pontuacao", &C::pontuacao);
    field_of(d, "pontos", &C::pontos);
    field_of(d, "fim", &C::fim);
    field_of(d, "chegou", &C::chegou);
    field_of(d, "paracenario", &C::paracenario);
    field_of(d, "level", &C::level);
    field_of(d, "leveltemporario", &C::leveltemporario);
}
RW_REGISTER_SCRIPT(carrocone)

void btandarcone::start() {
    clique = 1;
    add_click(*btandar, *this, &btandarcone::clicou);
    input = 1.0f;
}

void btandarcone::clicou() {
    clique += 1;
    // Keeps clique at 1 or 2, the only values update acts on: from 2 a tap gives 3, which becomes
    // 1 before any frame sees it.
    if (clique == 3) clique = 1;
}

void btandarcone::update() {
    // Applied in every frame, so a gravity scale set on this body elsewhere lasts only until the
    // next update.
    if (clique == 1) carro->set_gravity_scale(1.0f);
    else if (clique == 2) carro->set_gravity_scale(-2.0f);
}

void btandarcone::describe(rw::Describe<btandarcone>& d) {
    d.field("btandar", &btandarcone::btandar)
        .field("clique", &btandarcone::clique)
        .field("input", &btandarcone::input)
        .field("carro", &btandarcone::carro)
        .command("clicou", &btandarcone::clicou);
}
RW_REGISTER_SCRIPT(btandarcone)

void andarcone::describe(rw::Describe<andarcone>& d) { describe_fields(d); }
RW_REGISTER_SCRIPT(andarcone)

}  // namespace rw::car
