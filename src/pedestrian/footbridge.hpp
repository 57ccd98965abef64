#pragma once
// A footbridge that carries the child (passarela), on an object after the
// child's in the scene, so it sees where the walker has put the child this
// frame. Once the child has chosen the way up (its body's gravity scale is
// negative) within `antes` units before the bridge's foot, the bridge holds
// the child's body on its steps and deck: the child walks on with the walk
// button, up the stairs from `pe` to `topo` units from the bridge's centre
// (`ponte`), `altura` units above its place on the ground, along the deck
// and down the far stairs, and is let go on the ground past the far foot.
// The level's rules go on as before (the "score" area lies on the deck).
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/script.hpp"

class passarela : public rw::Script {
    RW_SCRIPT(passarela)
public:
    rw::Ref<rw::Body> personagem;  // the child's body
    rw::Ref<rw::Object> ponte;     // the footbridge's picture
    float pe = 2.5f;               // from the centre to the foot of the stairs
    float topo = 1.6f;             // from the centre to the top of the stairs
    float altura = 2.0f;           // the deck above the ground
    float antes = 1.5f;
    bool levando = false;          // the child is on the bridge

    void start() override;
    void update() override;

private:
    float chao_ = 0.0f;  // the child's height on the ground
};
