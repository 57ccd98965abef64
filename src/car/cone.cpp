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
         c.pontuacao += 0.5f;
         c.acertousom->play();
     }},
    {"paracenario",
     [](C& c) {
         c.carroandando->stop();
         c.carroidle->loop = true;
         c.carroidle->play();
         c.paracenario = true;
     }},
};

}  // namespace

void carrocone::start() {
    prefs().set_int("loading", 0);
    chegou = false;
    carro.set(&add_box_area(*this));
    carroandando->loop = true;
    carroandando->play();
}

void carrocone::update() { pontos->text = rw::to_text(pontuacao); }

void carrocone::on_contact(const rw::Contact& c) { run_rules(*this, kWorksRules, c.tag); }

void carrocone::arrive(int n) {
    prefs().set_int("loading", 2);
    carroandando->stop();
    chegou = true;
    passousom->play();
    record_arrival(prefs(), n, level, leveltemporario);
}

void carrocone::describe(rw::Describe<carrocone>& d) {
    d.field("carro", &C::carro)
        .field("carroidle", &C::carroidle)
        .field("carroandando", &C::carroandando)
        .field("acertousom", &C::acertousom)
        .field("passousom", &C::passousom)
        .field("pontuacao", &C::pontuacao)
        .field("pontos", &C::pontos)
        .field("fim", &C::fim)
        .field("chegou", &C::chegou)
        .field("paracenario", &C::paracenario)
        .field("level", &C::level)
        .field("leveltemporario", &C::leveltemporario);
}
RW_REGISTER_SCRIPT(carrocone)

void btandarcone::start() {
    clique = 1;
    add_click(*btandar, *this, &btandarcone::clicou);
    input = 1.0f;
}

void btandarcone::clicou() {
    clique += 1;
    if (clique == 3) clique = 1;
}

void btandarcone::update() {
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
