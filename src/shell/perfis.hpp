#pragma once
// The children's profiles. perfis is the profile screen ("perfis"): the
// splash opens it instead of the menu when the children have to pick who
// plays (more than one profile, or the only one played in another window),
// and the menu's own animal (perfilatual) opens it to change or add a child.
// A tile per profile, its animal and name, the remembered one first; a tile
// "+" while there are fewer than eight, which opens the animal picker
// (escolhaanimal) with the animals no profile carries yet. Choosing a profile
// another copy of the game plays shows the notice, with that animal and the
// two-windows picture, and leaves the choice open. The back key closes the
// picker or the notice, else goes back to the menu (or, before anyone plays,
// quits as the menu's does).
#include <string>
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace rw::shell {

// The animal picker: a panel of the animals, 1 ... 10 in order, each a tile
// whose button runs `escolher` with its number. `abrir` shows the animals no
// profile carries, packed in rows of five; the scene's script polls `escolhido`.
class escolhaanimal : public rw::Script {
    RW_SCRIPT(escolhaanimal)
public:
    std::vector<rw::Ref<rw::Object>> animais;  // the tiles of animals 1 ... 10
    int escolhido = 0;                         // the animal picked since the panel opened; 0 none yet
    float largura = 224.0f;                    // between tile centres
    float altura = 214.0f;                     // between the rows' centres
    float centro = 20.0f;                      // the tiles' middle, from the panel's

    void abrir();
    void fechar();
    void escolher(int animal);
    // The animal picked, once: 0 when none; the panel closes.
    int tomar();
    bool aberto() const { return object().active(); }
};

class perfis : public rw::Script {
    RW_SCRIPT(perfis)
public:
    std::vector<rw::Ref<rw::Object>> perfil;  // the tiles of profiles 1 ... 8 in the order shown
    rw::Ref<rw::Object> novo;                 // the "+" tile
    rw::Ref<rw::Object> aviso;                // the notice: this profile plays in another window
    rw::Ref<rw::UiImage> avisofigura;         // the animal the notice is about
    rw::Ref<escolhaanimal> escolha;           // the animal picker
    rw::Ref<rw::Object> voltar;               // back to the menu, shown once a profile plays
    int mostrados = 0;                        // profiles on screen
    float largura = 240.0f;                   // between tile centres
    float altura = 230.0f;                    // between the rows' centres
    float centro = 30.0f;                     // the tiles' middle, from the screen's

    void start() override;
    void update() override;

    // Commands.
    void escolher(int n);  // the profile on tile n (1 ... 8)
    void adicionar();      // "+"
    void fecharaviso();
    void menu();

private:
    void lay_out();
    void notice(const std::string& name);
    std::vector<std::string> names_;  // the profile on each tile shown
};

// The menu's own animal: the profile that plays, as a button that opens the
// profile screen. Hidden when there is no store of profiles (one record
// given on the command line).
class perfilatual : public rw::Script {
    RW_SCRIPT(perfilatual)
public:
    rw::Ref<rw::UiImage> figura;  // shows the animal

    void start() override;
    void trocar();  // opens "perfis"
};

}  // namespace rw::shell
