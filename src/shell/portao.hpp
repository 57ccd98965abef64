#pragma once
// portao: the parents' gate in front of anything that leaves the game. The
// menu's "Rate us" button opens it (`abrir`) instead of calling the store
// command at once. A grown-up holds the gate's button for three seconds
// without letting go, sliding off or pressing anew; then, and only then, the hub's `loja` runs and the gate
// closes. A tap or a short press opens nothing. The gate's close button and
// the back key close it. The menu's grown-ups button opens the same gate with
// `abrirpara` and the hub command it leads to ("adultos": the grown-ups' page).
//
// The script sits on the gate's own object, which the scene keeps hidden:
// while hidden it runs nothing, so the hold is only timed while the gate is up.
#include <string>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace rw::shell {

class portao : public rw::Script {
    RW_SCRIPT(portao)
public:
    rw::Ref<rw::Object> hub;         // carries the hub whose `loja` the gate lets through
    rw::Ref<rw::Button> segurar;     // the button to hold
    rw::Ref<rw::RectBox> progresso;  // the bar that fills, from nothing to its scene width, as the hold goes on
    float tempo = 0.0f;              // seconds the button has been held without letting go
    float segundos = 3.0f;           // the hold that opens the gate
    std::string abre = "loja";       // the hub command the gate lets through

    void abrir();                         // for the store page (`loja`)
    void abrirpara(std::string comando);  // for another command of the hub
    void fechar();
    void start() override;
    void update() override;

private:
    void show_progress();
    float full_width_ = -1.0f;
    unsigned presses_seen_ = 0;  // the button's press count when the count last started
};

}  // namespace rw::shell
