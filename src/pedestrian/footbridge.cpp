/*
 * Carries the child over the bridge by setting its height in each frame from its distance to the
 * bridge's centre, while its x is left as found.
 */
#include "pedestrian/footbridge.hpp"

#include <algorithm>
#include <cmath>

void passarela::start() { chao_ = personagem->object().world_position().y; }

void passarela::update() {
    rw::Object& child = personagem->object();
    const float centre = ponte->world_position().x;
    const float x = child.world_position().x;
    const float from = x - centre;  // the child walks towards negative x
    if (!levando && personagem->gravity_scale() < 0.0f && from < pe + antes && from > -pe) levando = true;
    if (!levando) return;
    float up = 0.0f;
    if (from <= -pe) {
        levando = false;  // past the far foot: on the ground again
    } else {
        const float d = std::fabs(from);
        // With the default sizes, a child 2.05 from the centre is halfway up: (2.5 - 2.05) / 0.9 =
        // 0.5, so 1 unit above the ground.
        up = d <= topo ? 1.0f : std::clamp((pe - d) / (pe - topo), 0.0f, 1.0f);
    }
    child.set_world_position({x, chao_ + altura * up});
    // Cleared in each carried frame, or the negative gravity scale would build up speed against
    // the height set here.
    personagem->velocity = {};
}

void passarela::describe(rw::Describe<passarela>& d) {
    d.field("personagem", &passarela::personagem)
        .field("ponte", &passarela::ponte)
        .field("pe", &passarela::pe)
        .field("topo", &passarela::topo)
        .field("altura", &passarela::altura)
        .field("antes", &passarela::antes)
        .field("levando", &passarela::levando);
}
RW_REGISTER_SCRIPT(passarela)
