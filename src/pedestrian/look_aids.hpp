#pragma once
// What helps a child with the look buttons: a ring on each button that fills
// during the one-second hold (anelolhar), and the placing of the two buttons
// beside the child, above and below the pavement, each time they appear
// (posicionaolhar).
#include <string>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace rw::pedestrian {

// The ring of a look button. Its picture is `prefixo` followed by how many of
// the `partes` parts of the one-second hold have passed (0 ... partes); the
// ring stays full while the hold goes on past the second and is empty again
// after the release. On a child object of the button, so it shows with it.
class anelolhar : public Script {
    RW_SCRIPT(anelolhar)
public:
    Ref<Object> botao;          // the look button
    std::string prefixo = "look_ring_";
    int partes = 8;

    void update() override;
};

// Puts the look buttons beside the child when they come up: `cima` at
// `acima` design pixels above the child's place on the screen, `baixo` at
// `abaixo` below, both at `lado` pixels along. A button keeps its place
// while it stays shown.
class posicionaolhar : public Script {
    RW_SCRIPT(posicionaolhar)
public:
    Ref<Object> personagem;   // the child's figure
    Ref<Object> cima, baixo;  // the look buttons (children of a screen-filling UI root)
    float acima = 175.0f;
    float abaixo = 175.0f;
    float lado = 0.0f;

    void update() override;

private:
    bool shown_cima_ = false, shown_baixo_ = false;
};

}  // namespace rw::pedestrian
