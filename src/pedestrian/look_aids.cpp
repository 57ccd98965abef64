/*
 * Each update works out the look aids afresh: the ring's picture from the button's hold time, the
 * buttons' places from the child's position, and the go arrow from the looks, the child's x and
 * the vehicles. The button placement and the arrow both read the child's colisaopedestre
 * controller, and both hide what they manage once it reports arrival or loss.
 */
#include "pedestrian/look_aids.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pedestrian/colisaopedestre.hpp"
#include "pedestrian/look.hpp"
#include "platform/engine/design_size.hpp"

namespace rw::pedestrian {

void anelolhar::update() {
    auto& look = need(botao.object() ? botao.object()->get<LookButton>() : nullptr, "the look button of a ring");
    const int parts = std::max(partes, 1);
    // Rounding down shows a part only once it has fully passed: with 8 parts, a tempo of 0.5 gives
    // 4, and 1.3 gives 10, clamped to 8. The minimum of 1 above keeps the clamp's bounds in order.
    const int done = std::clamp(static_cast<int>(std::floor(look.tempo * static_cast<float>(parts))), 0, parts);
    need(object().get<UiImage>(), "the ring's picture").sprite = SpriteAsset{prefixo + std::to_string(done)};
}

void anelolhar::describe(Describe<anelolhar>& d) {
    d.field("botao", &anelolhar::botao).field("prefixo", &anelolhar::prefixo).field("partes", &anelolhar::partes);
}
RW_REGISTER_SCRIPT(anelolhar)

void posicionaolhar::update() {
    const auto& controller = fetch<colisaopedestre>(personagem);
    if (controller.chegou || controller.result_lost()) {
        cima->set_active(false);
        baixo->set_active(false);
        return;
    }
    if (fetch<btcima>(cima).olhoucima && fetch<btbaixo>(baixo).olhoubaixo) return;
    const Vec2 at = personagem->world_position();
    // World y grows upward and UI y downward, hence the sign change. Only x is capped: with limite
    // at 290, a computed 350 becomes 290.
    const Vec2 ui{std::min(at.x * kDesignPixelsPerUnit + lado, limite), -at.y * kDesignPixelsPerUnit};
    if (cima->active()) cima->set_local_position({ui.x, ui.y - acima});
    if (baixo->active()) baixo->set_local_position({ui.x, ui.y + abaixo});
}

void posicionaolhar::describe(Describe<posicionaolhar>& d) {
    d.field("personagem", &posicionaolhar::personagem)
        .field("cima", &posicionaolhar::cima)
        .field("baixo", &posicionaolhar::baixo)
        .field("acima", &posicionaolhar::acima)
        .field("abaixo", &posicionaolhar::abaixo)
        .field("lado", &posicionaolhar::lado)
        .field("limite", &posicionaolhar::limite);
}
RW_REGISTER_SCRIPT(posicionaolhar)

namespace {
// The world rectangle of an object's sprite (centre, half size).
struct Box {
    Vec2 c, h;
};
Box sprite_box(const Object& o) {
    const auto* s = o.get<SpriteDisplay>();
    const Vec2 sc = o.local_scale();
    // An object without a sprite becomes a point, which still blocks the crossing when its centre
    // lies inside it.
    const Vec2 size = s ? s->size : Vec2{0.0f, 0.0f};
    return {o.world_position(), {std::fabs(size.x * sc.x) / 2.0f, std::fabs(size.y * sc.y) / 2.0f}};
}
}  // namespace

// The pulse multiplies this stored size; multiplying the current one would compound from frame to
// frame.
void sinalsiga::start() { scale_ = object().local_scale(); }

bool sinalsiga::crossing_clear() const {
    const Box f = sprite_box(need(faixa.object(), "the go arrow's crossing"));
    for (Object* v : need(veiculos.object(), "the go arrow's vehicles").children()) {
        const Box b = sprite_box(*v);
        // Boxes that merely touch do not overlap: half widths 1 and 2 with centres 3 apart leave
        // the crossing clear.
        if (std::fabs(b.c.x - f.c.x) < b.h.x + f.h.x && std::fabs(b.c.y - f.c.y) < b.h.y + f.h.y) return false;
    }
    return true;
}

void sinalsiga::update() {
    auto& controller = fetch<colisaopedestre>(controle);
    const float x = controle->world_position().x;
    const bool looked = controller.cimascript && controller.baixoscript && controller.cimascript->olhoucima &&
                        controller.baixoscript->olhoubaixo;
    const bool here = x <= de && x > ate;
    const bool on = looked && here && !controller.chegou && !controller.result_lost() && crossing_clear();
    auto& picture = need(object().get<SpriteDisplay>(), "the go arrow's picture");
    picture.set_enabled(on);
    time_ = on ? time_ + dt() : 0.0f;
    // While the arrow is off, time_ is 0 and k is 1, which restores the starting size. At 0.125 s
    // the sine peaks, so a pulso of 0.08 gives 1.08.
    const float k = 1.0f + pulso * std::sin(time_ * 4.0f * std::numbers::pi_v<float>);
    object().set_local_scale({scale_.x * k, scale_.y * k});
}

void sinalsiga::describe(Describe<sinalsiga>& d) {
    d.field("controle", &sinalsiga::controle)
        .field("faixa", &sinalsiga::faixa)
        .field("veiculos", &sinalsiga::veiculos)
        .field("de", &sinalsiga::de)
        .field("ate", &sinalsiga::ate)
        .field("pulso", &sinalsiga::pulso);
}
RW_REGISTER_SCRIPT(sinalsiga)

}  // namespace rw::pedestrian
