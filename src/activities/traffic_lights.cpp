/*
 * Puts the traffic-light toys to work: each describe() publishes a script's fields and commands by
 * name, and the remaining bodies handle presses, panel changes and contacts. The manual lights
 * hand their counter and lamps to advance_manual_light, while the automatic lights inherit their
 * per-frame counting from AutoLight and add only their descriptions here. The panel switcher
 * reaches into those automatic lights to halt them. The stepper and the trigger logger share no
 * state with the lights.
 */
#include "activities/traffic_lights.hpp"

#include "platform/log/log.hpp"
#include "base/describe_base.hpp"

namespace activities {

using rw::base::command_of;
using rw::base::field_of;

// ---------------------------------------------------------------- manual lights

// The phases follow a road's cycle: 1 red, 2 green, 3 yellow, then red again.
void semaforoatividade::cliquesemaforo() { advance_manual_light<3>(clique, {&vermelho, &verde, &amarelo}, sompassa); }

// Since clique is a described field, a scene may start it elsewhere than 0: from 0 the first press
// lights vermelho, from 2 it goes to 3 and lights amarelo. The phase order comes from the lamp
// list in cliquesemaforo, not from the field order here.
void semaforoatividade::describe(rw::Describe<semaforoatividade>& d) {
    d.field("clique", &semaforoatividade::clique)
        .field("vermelho", &semaforoatividade::vermelho)
        .field("amarelo", &semaforoatividade::amarelo)
        .field("verde", &semaforoatividade::verde)
        .field("sompassa", &semaforoatividade::sompassa)
        .command("cliquesemaforo", &semaforoatividade::cliquesemaforo);
}
RW_REGISTER_SCRIPT(semaforoatividade)

void semaforoatividade2::cliquesemaforo() { advance_manual_light<2>(clique, {&vermelho, &verde}, sompassa); }

void semaforoatividade2::describe(rw::Describe<semaforoatividade2>& d) {
    d.field("clique", &semaforoatividade2::clique)
        .field("vermelho", &semaforoatividade2::vermelho)
        .field("verde", &semaforoatividade2::verde)
        .field("sompassa", &semaforoatividade2::sompassa)
        .command("cliquesemaforo", &semaforoatividade2::cliquesemaforo);
}
RW_REGISTER_SCRIPT(semaforoatividade2)

// ---------------------------------------------------------------- automatic lights

template <class Self>
void AutoLight<Self>::describe_cycle(rw::Describe<Self>& d,
                                     std::initializer_list<std::pair<const char*, Ref<rw::Object> Self::*>> lamps) {
    using A = AutoLight;
    // These members are declared in AutoLight, so their pointers have the base's type rather than
    // Self's and go through field_of; the lamps belong to Self and go straight to d.field.
    field_of(d, "tempo", &A::tempo);
    field_of(d, "timer", &A::timer);
    field_of(d, "clique", &A::clique);
    field_of(d, "iconeverde", &A::iconeverde);
    field_of(d, "iconevermelho", &A::iconevermelho);
    field_of(d, "botao", &A::botao);
    for (const auto& [name, lamp] : lamps) d.field(name, lamp);
    field_of(d, "somauto", &A::somauto);
    // The command's name is a C++ keyword, so the method behind it has to be called something
    // else.
    command_of(d, "auto", &A::toggle);
}

void automatico::describe(rw::Describe<automatico>& d) {
    describe_cycle(d, {{"vermelho", &automatico::vermelho},
                       {"amarelo", &automatico::amarelo},
                       {"verde", &automatico::verde}});
}
RW_REGISTER_SCRIPT(automatico)

void automatico2::describe(rw::Describe<automatico2>& d) {
    describe_cycle(d, {{"vermelho", &automatico2::vermelho}, {"verde", &automatico2::verde}});
}
RW_REGISTER_SCRIPT(automatico2)

// ---------------------------------------------------------------- panel switcher

void canvas::carroo() {
    // halt() leaves clique at 2, even if the light never ran, so the next toggle press counts to
    // 3, wraps to 1 and starts the cycle from 0.
    fetch<automatico>(auto1).halt();
    carro->set_active(false);
    pedestre->set_active(true);
}

void canvas::pedestree() {
    fetch<automatico2>(auto2).halt();
    carro->set_active(true);
    pedestre->set_active(false);
}

void canvas::describe(rw::Describe<canvas>& d) {
    d.field("carro", &canvas::carro)
        .field("pedestre", &canvas::pedestre)
        .field("auto1", &canvas::auto1)
        .field("auto2", &canvas::auto2)
        .command("carroo", &canvas::carroo)
        .command("pedestree", &canvas::pedestree);
}
RW_REGISTER_SCRIPT(canvas)

// ---------------------------------------------------------------- panel stepper

Ref<rw::Object>& btatividade::panel(int k) {
    // k counts from 1 and must lie in 1 to 8; the index is not checked.
    Ref<rw::Object>* panels[] = {&fase1, &fase2, &fase3, &fase4, &fase5, &fase6, &fase7, &fase8};
    return *panels[k - 1];
}

// fase1 is not touched, so whether it shows at the start is up to the scene.
void btatividade::start() {
    for (int k = 2; k <= 5; ++k) panel(k)->set_active(false);
}

void btatividade::step(int hide_to, int show) {
    clique->play();
    // Panels above hide_to are not hidden: step(3, 4) hides 1, 2 and 3, then shows 4, and leaves 5
    // as it was.
    for (int k = 1; k <= hide_to; ++k) panel(k)->set_active(false);
    // The test keeps 0 from reaching panel(), where it would index before the table.
    if (show) panel(show)->set_active(true);
}

void btatividade::describe(rw::Describe<btatividade>& d) {
    d.field("fase1", &btatividade::fase1)
        .field("fase2", &btatividade::fase2)
        .field("fase3", &btatividade::fase3)
        .field("fase4", &btatividade::fase4)
        .field("fase5", &btatividade::fase5)
        .field("fase6", &btatividade::fase6)
        .field("fase7", &btatividade::fase7)
        .field("fase8", &btatividade::fase8)
        .field("clique", &btatividade::clique)
        .command("fasee1", &btatividade::fasee1)
        .command("fasee2", &btatividade::fasee2)
        .command("fasee3", &btatividade::fasee3)
        .command("fasee4", &btatividade::fasee4)
        .command("fasee5", &btatividade::fasee5)
        .command("fasee6", &btatividade::fasee6);
}
RW_REGISTER_SCRIPT(btatividade)

// ---------------------------------------------------------------- trigger logger

void hitatividade::start() {
    // Replaces whatever the list held; the two areas added below do not join it.
    colliders = {frame2, frame3};
    auto& polygon = object().add<rw::Area>();
    polygon.kind = rw::Area::Kind::Polygon;
    polygon.trigger = true;
    localCollider.set(&polygon);
    auto& box = object().add<rw::Area>();
    box.kind = rw::Area::Kind::Box;
    box.trigger = true;
    carro.set(&box);
}

void hitatividade::on_contact(const rw::Contact&) { rw::log("hit"); }

// Only frame2 and frame3 serve as input: start() overwrites the other three.
void hitatividade::describe(rw::Describe<hitatividade>& d) {
    d.field("frame2", &hitatividade::frame2)
        .field("frame3", &hitatividade::frame3)
        .field("colliders", &hitatividade::colliders)
        .field("localCollider", &hitatividade::localCollider)
        .field("carro", &hitatividade::carro);
}
RW_REGISTER_SCRIPT(hitatividade)

}  // namespace activities
