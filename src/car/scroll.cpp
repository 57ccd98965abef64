/*
 * Scrolls a background by growing an offset counter and writing a scaled copy of it into the
 * material's texture offset. Both scrolling scripts look up the material on their own object in
 * start, which has to run before the first step.
 */
#include "car/scroll.hpp"

#include "car/level_common.hpp"

namespace rw::car {

void movimento::start() {
    materialAtual.set(&rw::need(object().get<rw::Material>(), "the material of the background"));
}

void movimento::fixed_update() {
    // The counter grows at a fixed rate and velocidade scales the total, so changing velocidade
    // shifts the texture at once: at offset 0.5, going from 1 to 2 jumps from 0.5 to 1.0.
    offset += 0.001f;
    materialAtual->offset = {offset * velocidade, 0.0f};
}

void movimento::describe(rw::Describe<movimento>& d) {
    d.field("materialAtual", &movimento::materialAtual)
        .field("velocidade", &movimento::velocidade)
        .field("offset", &movimento::offset);
}
RW_REGISTER_SCRIPT(movimento)

void Move::start() {
    materialAtual.set(&rw::need(object().get<rw::Material>(), "the material of the background"));
    add_click(*teste, *this, &Move::step);
}

void Move::step() {
    offset += 0.01f;
    materialAtual->offset = {offset * 0.1f, 0.0f};
}

void Move::describe(rw::Describe<Move>& d) {
    d.field("materialAtual", &Move::materialAtual).field("offset", &Move::offset).field("teste", &Move::teste);
}
RW_REGISTER_SCRIPT(Move)

void camera::describe(rw::Describe<camera>&) {}
RW_REGISTER_SCRIPT(camera)

}  // namespace rw::car
