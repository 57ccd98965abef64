#include "level_kit/scenery.hpp"

#include <cmath>

namespace rw::world {

void repete::start() {
    x0_ = object().local_position().x;
    if (segue) segue_x0_ = segue->world_position().x;
}

void repete::update() {
    if (periodo <= 0.0f) return;
    Vec2 p = object().local_position();
    float d = segue ? (segue->world_position().x - segue_x0_) * fator : p.x - x0_;
    // Into [-periodo/2, periodo/2): the picture looks the same a period further on.
    d -= periodo * std::floor(d / periodo + 0.5f);
    object().set_local_position({x0_ + d, p.y});
}

void repete::describe(rw::Describe<repete>& d) {
    d.field("periodo", &repete::periodo).field("segue", &repete::segue).field("fator", &repete::fator);
}
RW_REGISTER_SCRIPT(repete)

void circula::start() {
    Vec2 p = object().local_position();
    centro_ = {p.x - raio.x * std::cos(angulo), p.y - raio.y * std::sin(angulo)};
    if (auto* s = object().get<SpriteDisplay>()) largura_ = std::fabs(s->size.x);
    update();
}

void circula::update() {
    angulo = std::fmod(angulo + velocidade * dt(), 6.2831853f);
    object().set_local_position({centro_.x + raio.x * std::cos(angulo), centro_.y + raio.y * std::sin(angulo)});
    if (auto* s = object().get<SpriteDisplay>(); s && largura_ > 0.0f) {
        // The pictures face right; going left (the top of an anticlockwise ring) flips them.
        float dx = -std::sin(angulo) * velocidade;
        s->size.x = dx < 0.0f ? -largura_ : largura_;
    }
}

void circula::describe(rw::Describe<circula>& d) {
    d.field("raio", &circula::raio).field("velocidade", &circula::velocidade).field("angulo", &circula::angulo);
}
RW_REGISTER_SCRIPT(circula)

void sommovendo::start() {
    antes_ = object().world_position();
    parado_ = 1.0f;
}

void sommovendo::update() {
    Vec2 p = object().world_position();
    // Physics moves it in steps that not every frame has: a move within the
    // last quarter of a second still counts as driving.
    if (std::fabs(p.y - antes_.y) > limiar) parado_ = 0.0f;
    else parado_ += dt();
    bool driving = parado_ < 0.25f;
    antes_ = p;
    auto* a = object().get<AudioSource>();
    if (!a) return;
    bool near = std::fabs(p.x) < 10.0f + margem && std::fabs(p.y) < 5.625f + margem;
    if (driving && near) {
        if (!a->is_playing()) {
            a->loop = true;
            a->play();
        }
    } else if (a->is_playing()) {
        a->stop();
    }
}

void sommovendo::describe(rw::Describe<sommovendo>& d) { d.field("limiar", &sommovendo::limiar).field("margem", &sommovendo::margem); }
RW_REGISTER_SCRIPT(sommovendo)

}  // namespace rw::world
