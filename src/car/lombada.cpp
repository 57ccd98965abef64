/*
 * Scores and ends the speed-bump levels according to how fast the player drives. update turns the
 * button's input into the flag perder, and contacts with the slow zones read that flag to decide a
 * loss. A loss sets fim, after which update holds the input at zero. The speed sign follows the
 * same input on its own.
 */
#include "car/lombada.hpp"

#include "car/level_common.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace rw::car {

namespace {

using B = colisaolombada;

const TagRule<B> kBumpRules[] = {
    {"scorelombada", [](B& c) { c.add_score(0.5f, false); }},
    {"score", [](B& c) { c.add_score(1.0f, false); }},
    {"scoree", [](B& c) { c.add_score(3.0f, true); }},
    {"lombada", [](B& c) { c.fast_zone(); }},
    {"chegada9", [](B& c) { c.arrive(9); }},
    {"chegada10", [](B& c) { c.arrive(10); }},
    {"velocidade20", [](B& c) { c.fast_zone(); }},
    {"chegada11", [](B& c) { c.arrive(11); }},
    {"chegada12", [](B& c) { c.arrive(12); }},
    {"chegada13", [](B& c) { c.arrive(13); }},
};

}  // namespace

void colisaolombada::start() { start_driving(add_box_area(*this)); }

void colisaolombada::update() {
    show_score();
    auto& button = fetch<btandarlombada>(andar);
    // Between 1.0 and 2.0 the flag keeps its value: an input rising to 1.5 is still slow, one
    // falling from 2.0 to 1.5 is still fast.
    if (button.input <= 1.0f) perder = false;
    if (button.input >= 2.0f) perder = true;
    if (fim) {
        carroandando->stop();
        // Repeated every frame while fim is set, so an input raised by the button in between is
        // zeroed again.
        button.input = 0.0f;
    }
}

void colisaolombada::on_contact(const rw::Contact& c) { run_rules(*this, kBumpRules, c.tag); }

void colisaolombada::add_score(float points, bool set) {
    rw::log("acerto");
    pontuacao = set ? points : pontuacao + points;
    acertousom->play();
}

void colisaolombada::fast_zone() {
    // The flag comes from the last update, so a contact is judged by the input seen then; a slow
    // car passes without effect.
    if (!perder) return;
    perdeusom->play();
    fim = true;
    rw::log("perdeu");
}

void colisaolombada::describe(rw::Describe<colisaolombada>& d) {
    field_of(d, "andar", &B::andar);
    field_of(d, "carro", &B::carro);
    field_of(d, "carroandando", &B::carroandando);
    field_of(d, "acertousom", &B::acertousom);
    field_of(d, "perdeusom", &B::perdeusom);
    field_of(d, "passousom", &B::passousom);
    field_of(d, "pontuacao", &B::pontuacao);
    field_of(d, "pontos", &B::pontos);
    field_of(d, "perder", &B::perder);
    field_of(d, "fim", &B::fim);
    field_of(d, "chegou", &B::chegou);
    field_of(d, "level", &B::level);
    field_of(d, "leveltemporario", &B::leveltemporario);
}
RW_REGISTER_SCRIPT(colisaolombada)

void btandarlombada::describe(rw::Describe<btandarlombada>& d) {
    d.field("input", &btandarlombada::input).field("pressing", &btandarlombada::pressing);
}
RW_REGISTER_SCRIPT(btandarlombada)

void andarlombada::describe(rw::Describe<andarlombada>& d) { describe_fields(d); }
RW_REGISTER_SCRIPT(andarlombada)

void velocidade::update() {
    float input = fetch<btandarlombada>(andar).input;
    // The sign has no middle band: at 1.5 it already shows velocidade40, even while perder is
    // still false.
    if (input <= 1.0f) {
        rw::log("input" + rw::to_text(input));
        placavelocidade->sprite = velocidade20;
    } else {
        placavelocidade->sprite = velocidade40;
    }
}

void velocidade::describe(rw::Describe<velocidade>& d) {
    d.field("andar", &velocidade::andar)
        .field("placavelocidade", &velocidade::placavelocidade)
        .field("velocidade40", &velocidade::velocidade40)
        .field("velocidade20", &velocidade::velocidade20);
}
RW_REGISTER_SCRIPT(velocidade)

}  // namespace rw::car
