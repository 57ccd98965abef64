/*
 * Polls the back key on each update and answers it with a scene change or by hiding an object, and
 * gives buttons commands that show that object again or quit the app. The scene-changing scripts
 * share one helper and differ only in the scene name they pass to it.
 */
#include "shell/back_keys.hpp"

#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"

namespace rw::shell {

namespace {
// A free function has no script whose engine() it could call, so it asks for the current engine
// instead.
void back_to(const char* scene) {
    Engine& e = Engine::current();
    if (e.back_pressed()) e.load_scene(scene);
}
}  // namespace

void voltarmenu::describe(Describe<voltarmenu>&) {}
void voltarmenu::update() { back_to("menu"); }

void voltarlistacarro::describe(Describe<voltarlistacarro>&) {}
void voltarlistacarro::update() { back_to("telacarro"); }

void voltarlistapedestre::describe(Describe<voltarlistapedestre>&) {}
void voltarlistapedestre::update() { back_to("telapedestre"); }

void voltaratividade::describe(Describe<voltaratividade>&) {}
void voltaratividade::update() { back_to("telatividade"); }

void fecharapp::describe(Describe<fecharapp>& d) { d.command("fechouapp", &fecharapp::fechouapp); }
void fecharapp::fechouapp() { app().quit(); }

void perguntasair::describe(Describe<perguntasair>& d) {
    d.command("abrir", &perguntasair::abrir).command("ficar", &perguntasair::ficar);
}
void perguntasair::abrir() { object().set_active(true); }
void perguntasair::ficar() { object().set_active(false); }
void perguntasair::update() {
    if (engine().back_pressed()) ficar();
}

RW_REGISTER_SCRIPT(voltarmenu)
RW_REGISTER_SCRIPT(voltarlistacarro)
RW_REGISTER_SCRIPT(voltarlistapedestre)
RW_REGISTER_SCRIPT(voltaratividade)
RW_REGISTER_SCRIPT(fecharapp)
RW_REGISTER_SCRIPT(perguntasair)

}  // namespace rw::shell
