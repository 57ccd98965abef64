/*
 * Plays the levels in which the car halts at junctions and waits for an arrow. A junction contact
 * goes through junction_stop, which sets paracenario and shows the arrows, and latches one of four
 * parar flags. The mover polls the controller in each frame: paracenario decides whether it moves,
 * the parar flags decide which junction areas it switches off. An arrow press clears paracenario
 * through the mover, while the lane script separately turns its own button presses into a gravity
 * scale.
 */
#include "car/contra.hpp"

#include <array>

#include "car/level_common.hpp"
#include "platform/prefs/prefs.hpp"

namespace rw::car {

namespace {

using K = carrocontra;

const TagRule<K> kOneWayRules[] = {
    {"obstaculocontra",
     [](K& c) {
         c.carroandando->stop();
         c.fim = true;
         // The mover of these levels looks at paracenario and not at fim, so a loss has to set
         // both to halt the scenery.
         c.paracenario = true;
     }},
    {"chegada16", [](K& c) { c.arrive(16); }},
    {"chegada17", [](K& c) { c.arrive(17); }},
    {"score",
     [](K& c) {
         c.pontuacao += 0.5f;
         c.acertousom->play();
     }},
    {"esconderbtn",
     [](K& c) {
         // The reverse of junction_stop: it swaps the sounds back, lets the scenery move and hides
         // the arrows.
         c.carroidle->stop();
         c.carroandando->play();
         c.paracenario = false;
         c.arrows(false);
     }},
    {"paracenario",
     [](K& c) {
         c.junction_stop();
         // Latched apart from paracenario, which the arrows clear. The flag stays true after the
         // car moves on, so the area of this junction stays off.
         c.parar1 = true;
     }},
    {"paracenario2",
     [](K& c) {
         c.junction_stop();
         c.parar2 = true;
     }},
    {"paracenario3",
     [](K& c) {
         c.junction_stop();
         c.parar3 = true;
     }},
    {"paracenario4",
     [](K& c) {
         c.junction_stop();
         c.parar4 = true;
     }},
};

}  // namespace

void carrocontra::start() {
    chegou = false;
    start_driving(add_outline_area(*this));
    arrows(false);
}

// Buttons and images are switched together, so an arrow that cannot be seen cannot be pressed
// either.
void carrocontra::arrows(bool on) {
    cima->set_enabled(on);
    baixo->set_enabled(on);
    spritecima->set_enabled(on);
    spritebaixo->set_enabled(on);
}

void carrocontra::update() { show_score(); }

void carrocontra::on_contact(const rw::Contact& c) { run_rules(*this, kOneWayRules, c.tag); }

void carrocontra::junction_stop() {
    carroandando->stop();
    carroidle->loop = true;
    carroidle->play();
    paracenario = true;
    arrows(true);
}

void carrocontra::arrive(int n) {
    // The base arrival does not replace the step below: the mover reads paracenario only, so
    // without it the scenery would roll on after the arrival. The rules call arrive on a
    // carrocontra, which selects this version.
    MovingCarController::arrive(n);
    paracenario = true;
}

void carrocontra::describe(rw::Describe<carrocontra>& d) {
    field_of(d, "carro", &K::carro);
    field_of(d, "carroidle", &K::carroidle);
    field_of(d, "carroandando", &K::carroandando);
    field_of(d, "acertousom", &K::acertousom);
    field_of(d, "passousom", &K::passousom);
    field_of(d, "pontuacao", &K::pontuacao);
    field_of(d, "pontos", &K::pontos);
    field_of(d, "fim", &K::fim);
    field_of(d, "chegou", &K::chegou);
    field_of(d, "paracenario", &K::paracenario);
    field_of(d, "cima", &K::cima);
    field_of(d, "baixo", &K::baixo);
    field_of(d, "spritecima", &K::spritecima);
    field_of(d, "spritebaixo", &K::spritebaixo);
    field_of(d, "parar1", &K::parar1);
    field_of(d, "parar2", &K::parar2);
    field_of(d, "parar3", &K::parar3);
    field_of(d, "parar4", &K::parar4);
    field_of(d, "level", &K::level);
    field_of(d, "leveltemporario", &K::leveltemporario);
}
RW_REGISTER_SCRIPT(carrocontra)

// ------------------------------------------------------------ btandarcontra

void btandarcontra::start() {
    clique = 1;
    add_click(*btbaixo, *this, &btandarcontra::baixo);
    add_click(*btcima, *this, &btandarcontra::cima);
    input = 1.0f;
}

void btandarcontra::update() {
    // Polled in each frame, so a press takes effect at the next update. Lane 2 uses a weak
    // reversed pull of -0.3 against 1.0 for lane 1.
    if (clique == 1) carro->set_gravity_scale(1.0f);
    else if (clique == 2) carro->set_gravity_scale(-0.3f);
}

void btandarcontra::describe(rw::Describe<btandarcontra>& d) {
    d.field("btcima", &btandarcontra::btcima)
        .field("btbaixo", &btandarcontra::btbaixo)
        .field("clique", &btandarcontra::clique)
        .field("input", &btandarcontra::input)
        .field("carro", &btandarcontra::carro)
        .command("cima", &btandarcontra::cima)
        .command("baixo", &btandarcontra::baixo);
}
RW_REGISTER_SCRIPT(btandarcontra)

// ------------------------------------------------------------ andarcontramao

void andarcontramao::start() {
    add_click(*baixo, *this, &andarcontramao::descercarro);
    add_click(*cima, *this, &andarcontramao::subircarro);
    cima->set_enabled(false);
    // Looked up once and kept, as update reads the drive input through it in every frame; _button
    // must therefore carry a btandarcontra when the scene starts.
    _component.set(&fetch<btandarcontra>(_button));
}

void andarcontramao::update() {
    // Here colisao is the member that refers to the controller's object, not the class of that
    // name.
    auto& ctl = fetch<carrocontra>(colisao);
    // Recomputed in each frame, so a speed set in the scene or by other code does not last.
    speed = ctl.paracenario ? 0.0f : -5.0f;
    // Pairs each flag with its area; the pointers refer to the members themselves, so no reference
    // is copied. Note that parar1 belongs to the area named parar.
    const std::array<std::pair<bool, const rw::Ref<rw::Area>*>, 4> junctions{
        {{ctl.parar1, &parar}, {ctl.parar2, &parar2}, {ctl.parar3, &parar3}, {ctl.parar4, &parar4}}};
    for (auto& [reached, area] : junctions)
        if (reached) (*area)->set_enabled(false);
    // With input 1.0 and a frame of 0.02 s the step is -5.0 * 1.0 * 0.02 = -0.1 along the local x
    // axis.
    object().translate_local_x(speed * _component->input * dt());
}

// Both arrows do the same here, because the choice of lane is made in btandarcontra; this only
// sets the scenery moving again.
void andarcontramao::subircarro() { fetch<carrocontra>(colisao).paracenario = false; }
void andarcontramao::descercarro() { fetch<carrocontra>(colisao).paracenario = false; }

void andarcontramao::describe(rw::Describe<andarcontramao>& d) {
    d.field("colisao", &andarcontramao::colisao)
        .field("_button", &andarcontramao::_button)
        .field("_component", &andarcontramao::_component)
        .field("cima", &andarcontramao::cima)
        .field("baixo", &andarcontramao::baixo)
        .field("speed", &andarcontramao::speed)
        .field("parar", &andarcontramao::parar)
        .field("parar2", &andarcontramao::parar2)
        .field("parar3", &andarcontramao::parar3)
        .field("parar4", &andarcontramao::parar4)
        .command("subircarro", &andarcontramao::subircarro)
        .command("descercarro", &andarcontramao::descercarro);
}
RW_REGISTER_SCRIPT(andarcontramao)

}  // namespace rw::car
