#include "shell/portao.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "shell/carregatela.hpp"

namespace rw::shell {

void portao::abrir() { abrirpara("loja"); }

void portao::abrirpara(std::string comando) {
    abre = std::move(comando);
    tempo = 0.0f;
    object().set_active(true);
    show_progress();
}

void portao::fechar() {
    tempo = 0.0f;
    show_progress();
    object().set_active(false);
}

void portao::start() { show_progress(); }

void portao::show_progress() {
    float k = segundos > 0.0f ? std::clamp(tempo / segundos, 0.0f, 1.0f) : 1.0f;
    if (full_width_ < 0.0f) full_width_ = progresso->size.x;
    // The bar fills from its left end: the rectangle is centred on its position.
    progresso->size.x = full_width_ * k;
    Object& bar = progresso->object();
    bar.set_local_position({-(full_width_ - progresso->size.x) / 2.0f, bar.local_position().y});
}

void portao::update() {
    if (engine().back_pressed()) {
        fechar();
        return;
    }
    // Letting go starts the count again, and so does a new press, even one
    // that follows a release within the same frame, and sliding off the
    // button: only one unbroken hold opens the gate.
    if (segurar->presses != presses_seen_) {
        presses_seen_ = segurar->presses;
        tempo = 0.0f;
    }
    tempo = segurar->pressed ? tempo + dt() : 0.0f;
    show_progress();
    if (segurar->pressed && tempo >= segundos) {
        auto* h = hub->get<carregatela>();
        if (!h) throw MissingReference("'" + hub->path() + "' has no carregatela");
        fechar();
        if (auto err = engine().call_command(*h, abre, ""); !err.empty()) rw::log("portao: " + err);
    }
}

void portao::describe(Describe<portao>& d) {
    d.field("hub", &portao::hub)
        .field("segurar", &portao::segurar)
        .field("progresso", &portao::progresso)
        .field("tempo", &portao::tempo)
        .field("segundos", &portao::segundos)
        .field("abre", &portao::abre)
        .command("abrir", &portao::abrir)
        .command("abrirpara", &portao::abrirpara)
        .command("fechar", &portao::fechar);
}

RW_REGISTER_SCRIPT(portao)

}  // namespace rw::shell
