/*
 * Shows the hold progress of a look button and places the two buttons beside the figure. One
 * script turns the hold time into a numbered picture each frame; the other converts a world
 * position to interface pixels and moves a button only in the frame it becomes shown.
 */
#include "pedestrian/look_aids.hpp"

#include <algorithm>
#include <cmath>

#include "pedestrian/look.hpp"

namespace rw::pedestrian {

namespace {
constexpr float kPixelsPerUnit = 64.0f;  // design pixels per world unit
}

void anelolhar::update() {
    auto& look = need(botao.object() ? botao.object()->get<LookButton>() : nullptr, "the look button of a ring");
    const int parts = std::max(partes, 1);
    // With 8 parts, 0.5 s gives picture 4, and 3 s gives 24, cut to 8.
    const int done = std::clamp(static_cast<int>(std::floor(look.tempo * static_cast<float>(parts))), 0, parts);
    need(object().get<UiImage>(), "the ring's picture").sprite = SpriteAsset{prefixo + std::to_string(done)};
}

void anelolhar::describe(Describe<anelolhar>& d) {
    d.field("botao", &anelolhar::botao).field("prefixo", &anelolhar::prefixo).field("partes", &anelolhar::partes);
}
RW_REGISTER_SCRIPT(anelolhar)

void posicionaolhar::update() {
    const Vec2 at = personagem->world_position();
    // Interface y grows downward, hence the sign change: world (2, 1) becomes (128, -64) when lado
    // is 0.
    const Vec2 ui{at.x * kPixelsPerUnit + lado, -at.y * kPixelsPerUnit};
    auto place = [&](Ref<Object>& button, bool& was_shown, float dy) {
        const bool shown = button->active();
        if (shown && !was_shown) button->set_local_position({ui.x, ui.y + dy});
        was_shown = shown;
    };
    place(cima, shown_cima_, -acima);
    place(baixo, shown_baixo_, abaixo);
}

void posicionaolhar::describe(Describe<posicionaolhar>& d) {
    d.field("personagem", &posicionaolhar::personagem)
        .field("cima", &posicionaolhar::cima)
        .field("baixo", &posicionaolhar::baixo)
        .field("acima", &posicionaolhar::acima)
        .field("abaixo", &posicionaolhar::abaixo)
        .field("lado", &posicionaolhar::lado);
}
RW_REGISTER_SCRIPT(posicionaolhar)

}  // namespace rw::pedestrian
