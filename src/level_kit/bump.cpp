#include "level_kit/bump.hpp"

#include <algorithm>
#include <cmath>

#include "level_kit/level_result.hpp"

namespace rw::world {

namespace {
constexpr Color kFlash{1.0f, 0.45f, 0.4f, 1.0f};
constexpr Color kPlain{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

const LevelResult* batida::controller() const {
    Object* o = controlador.object();
    if (!o) o = &const_cast<batida*>(this)->object();
    for (auto& c : o->components())
        if (auto* r = dynamic_cast<const LevelResult*>(c.get())) return r;
    return nullptr;
}

void batida::start() {
    if (estouro) {
        estouro_pos_ = estouro->local_position();
        estouro->set_active(false);
    }
    if (auto* r = controller()) {
        antes_ = r->result_hitcount();
        perdeu_ = r->result_fim();
    }
    update();
}

void batida::on_contact(const Contact& c) {
    if (!c.other) return;
    if (auto* s = c.other->get<SpriteDisplay>(); s && !s->sprite.empty() && c.other->visible())
        tocou_ = true;
}

void batida::bump() {
    tempo = duracao;
    ++batidas;
    if (som) som->play();
}

void batida::update() {
    const LevelResult* r = controller();
    if (!r) return;
    float h = r->result_hitcount();
    bool fim = r->result_fim();
    bool lost_now = fim || h == 2.0f;
    bool lost_before = perdeu_ || antes_ == 2.0f;
    if ((h > antes_ && h > 0.0f && tocou_) || (lost_now && !lost_before)) bump();
    antes_ = h;
    perdeu_ = fim;
    tocou_ = false;

    int n = static_cast<int>(coracoes.size());
    int gone = fim ? n : std::clamp(static_cast<int>(std::floor(h)), 0, n);
    cheios = 0;
    for (int i = 0; i < n; ++i) {
        auto& heart = coracoes[static_cast<std::size_t>(i)];
        if (!heart) continue;
        heart->sprite = i < n - gone ? cheio : vazio;
        if (i < n - gone && heart->object().visible()) ++cheios;
    }

    if (tempo > 0.0f) tempo = std::max(0.0f, tempo - dt());
    bool on = tempo > 0.0f;
    if (pintura) {
        // Flashes four times a second while the bump lasts.
        bool lit = on && static_cast<int>(tempo * 8.0f) % 2 == 0;
        pintura->color = lit ? kFlash : kPlain;
    }
    if (estouro) {
        estouro->set_active(on);
        if (on) {
            float k = tempo * 40.0f;
            estouro->set_local_position({estouro_pos_.x + 0.12f * std::sin(k), estouro_pos_.y + 0.08f * std::cos(k * 1.3f)});
        }
    }
}

void batida::describe(rw::Describe<batida>& d) {
    d.field("controlador", &batida::controlador)
        .field("coracoes", &batida::coracoes)
        .field("cheio", &batida::cheio)
        .field("vazio", &batida::vazio)
        .field("pintura", &batida::pintura)
        .field("estouro", &batida::estouro)
        .field("som", &batida::som)
        .field("duracao", &batida::duracao)
        .field("tempo", &batida::tempo)
        .field("batidas", &batida::batidas)
        .field("cheios", &batida::cheios);
}
RW_REGISTER_SCRIPT(batida)

}  // namespace rw::world
