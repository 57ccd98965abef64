/*
 * Times how long the child stands still before the area and, past the limit, blinks the picture
 * through its alpha; walking, leaving the range or the level ending resets both timers.
 */
#include "pedestrian/waiting_area.hpp"

#include <cmath>
#include <numbers>

#include "pedestrian/colisaopedestre.hpp"
#include "pedestrian/walk.hpp"

void areaespera::update() {
    auto& controller = fetch<colisaopedestre>(personagem);
    auto& picture = need(object().get<rw::SpriteDisplay>(), "the waiting area's picture");
    const float near_edge = object().world_position().x + picture.size.x * object().local_scale().x / 2.0f;
    const float half_body = controller.carro ? controller.carro->size().x / 2.0f : 0.5f;
    const float x = personagem->world_position().x;
    const bool before = x - half_body > near_edge && x < desde;
    const bool walking = fetch<Btandarpedestre>(controller.btandarscript).input == 1.0f;
    const bool over = controller.chegou || controller.result_lost();
    parado_ = before && !walking && !over ? parado_ + dt() : 0.0f;
    tempo_ = parado_ >= espera ? tempo_ + dt() : 0.0f;
    // Starts near full opacity and swings between 1.0 and 0.2, one cycle every two thirds of a
    // second; a zero timer restores full opacity.
    picture.color.a = tempo_ > 0.0f ? 0.6f + 0.4f * std::cos(tempo_ * 3.0f * std::numbers::pi_v<float>) : 1.0f;
}

void areaespera::describe(rw::Describe<areaespera>& d) {
    d.field("personagem", &areaespera::personagem).field("desde", &areaespera::desde).field("espera", &areaespera::espera);
}
RW_REGISTER_SCRIPT(areaespera)
