#pragma once
// What helps a child with the look buttons: a ring on each button that fills
// during the one-second hold (anelolhar), the placing of the two buttons
// beside the child, above and below the pavement (posicionaolhar), and the
// go cue once both looks are done (sinalsiga).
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

// Puts the look buttons beside the child while they are shown: `cima` at
// `acima` design pixels above the child's place on the screen, `baixo` at
// `abaixo` below, both at `lado` pixels along. They go along with a child
// who walks on after they came up, and stay where they are once both looks
// are done (the child then crosses without them). They come no further
// right than `limite` pixels from the screen's centre, clear of the walk
// button in the corner, and go when the level is over (the result panel
// comes up where they stand).
class posicionaolhar : public Script {
    RW_SCRIPT(posicionaolhar)
public:
    Ref<Object> personagem;   // the child, carrying the crossing controller
    Ref<Object> cima, baixo;  // the look buttons (children of a screen-filling UI root)
    float acima = 175.0f;
    float abaixo = 175.0f;
    float lado = 0.0f;
    float limite = 290.0f;

    void update() override;
};

// The go cue of a look level: a green arrow across the road (the sprite on
// its own object), shown while both looks are done, no vehicle under
// `veiculos` is drawn over the crossing `faixa`, and the child is still
// before this street: its x at most `de` (where the street's waiting area
// begins) and more than `ate` (the street's far kerb). It breathes by
// `pulso` of its size, twice a second, and goes when the looks are cleared
// or the level ends.
class sinalsiga : public Script {
    RW_SCRIPT(sinalsiga)
public:
    Ref<Object> controle;  // the child, carrying the crossing controller
    Ref<Object> faixa;     // the crossing's picture
    Ref<Object> veiculos;  // the vehicles' parent
    float de = 0.0f;
    float ate = 0.0f;
    float pulso = 0.08f;

    void start() override;
    void update() override;

private:
    bool crossing_clear() const;
    Vec2 scale_{1.0f, 1.0f};
    float time_ = 0.0f;
};

}  // namespace rw::pedestrian
