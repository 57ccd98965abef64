/*
 * Turns changes in a level controller's hit count and loss into pictures and sounds. Contacts only
 * note where things met; update then compares the controller with what it saw a frame earlier and
 * picks crash, broken_rule or neither, so a contact has to arrive before the update that sees its
 * count. The noted touch is dropped once that choice is made, while the x of the latest contact
 * stays to place a broken rule. Hearts and animation come last and so show the choice in the same
 * frame.
 */
#include "level_kit/bump.hpp"

#include <algorithm>
#include <cmath>

#include "level_kit/level_result.hpp"
#include "platform/engine/design_size.hpp"
#include "platform/engine/drawn.hpp"
#include "platform/engine/physics.hpp"

namespace rw::level_kit {

namespace {
constexpr Color kFlash{1.0f, 0.45f, 0.4f, 1.0f};
constexpr Color kPlain{1.0f, 1.0f, 1.0f, 1.0f};
// Pictures this close (design pixels) touch: a moving car covers a few pixels a frame.
constexpr float kTouchSlack = 4.0f;
}  // namespace

std::optional<Vec2> touch_point(const Object& own, const Object& other) {
    if (!other.get<Body>() || !other.visible() || !own.active_in_hierarchy()) return std::nullopt;
    // The car's own picture, not its burst; a figure drawn by its children by
    // them; an object drawn by none (a controller beside the figure) by the
    // nearest parent that is drawn.
    std::optional<Engine::ScreenRect> a;
    for (const Object* o = &own; o && !a; o = o->parent()) {
        a = world_picture_bounds(*o, false);
        if (!a) a = world_picture_bounds(*o);
    }
    auto b = world_picture_bounds(other);
    if (!a || !b) return std::nullopt;
    // The rectangle grows around an unchanged centre, so twice the slack adds 4 pixels on each
    // side and pictures less than 4 pixels apart still overlap.
    a->size = {a->size.x + 2 * kTouchSlack, a->size.y + 2 * kTouchSlack};
    auto m = overlap(*a, *b);
    if (!m) return std::nullopt;
    return m->centre;
}

// Looks on this script's own object when controlador is not set, and searches by interface, so a
// controller of any type is found. Null makes update do nothing.
const LevelResult* batida::controller() const {
    Object* o = controlador.object();
    if (!o) o = &const_cast<batida*>(this)->object();
    for (auto& c : o->components())
        if (auto* r = dynamic_cast<const LevelResult*>(c.get())) return r;
    return nullptr;
}

// Reading result_lost latches a count of exactly 2.0, so the loss holds even if the controller
// clears its count later.
bool batida::lost(const LevelResult& r) const { return r.result_fim() || r.result_lost(); }

void batida::start() {
    if (estouro) {
        estouro_pos_ = estouro->local_position();
        estouro->set_active(false);
    }
    // Only the hearts of the crashes that lose are shown.
    const int shown = shown_hearts();
    for (std::size_t i = 0; i < coracoes.size(); ++i)
        if (coracoes[i]) coracoes[i]->object().set_active(static_cast<int>(i) < shown);
    // Taking over the state as found keeps a count or loss that already exists from being shown as
    // a new crash.
    if (auto* r = controller()) {
        antes_ = r->result_hitcount();
        perdeu_ = lost(*r);
    }
    update();
}

// Keeps the first touch since the last update but the place of the latest contact, even one where
// no pictures met, because broken_rule needs a place when there was no touch.
void batida::on_contact(const Contact& c) {
    if (!c.other) return;
    if (!toque_) toque_ = touch_point(object(), *c.other);
    lugar_ = c.other->world_position().x;
}

void batida::crash(Vec2 point) {
    tempo = duracao;
    ++batidas;
    ++na_conta_;
    if (estouro) {
        estouro->set_world_position(world_from_design(point));
        // Read back in the parent's space, since animate shakes the burst around this local
        // position.
        estouro_pos_ = estouro->local_position();
    }
    if (som) som->play();
}

void batida::broken_rule() {
    ++infracoes;
    if (apito) apito->play();
    // The sign or light nearest the place, and the others of its post.
    const float where = lugar_.value_or(object().world_position().x);
    // Distance is measured along x only, and inactive signs are passed over. With alcance 1.5 and
    // the nearest sign at x 4, one at 5.2 flashes too and one at 6 does not.
    Object* nearest = nullptr;
    for (auto& p : placas) {
        Object* o = p.object();
        if (!o || !o->active_in_hierarchy()) continue;
        if (!nearest || std::fabs(o->world_position().x - where) < std::fabs(nearest->world_position().x - where))
            nearest = o;
    }
    if (!nearest) return;
    placa.set(nearest);
    piscando = alerta;
    for (auto& p : placas) {
        Object* o = p.object();
        if (!o || !o->active_in_hierarchy() || std::fabs(o->world_position().x - nearest->world_position().x) > alcance)
            continue;
        // Walks the sign's whole subtree, so sprites on child objects blink as well. Each alpha is
        // saved for animate to restore, with a weak owner so that sprites of destroyed objects are
        // skipped.
        std::vector<Object*> todo{o};
        while (!todo.empty()) {
            Object* t = todo.back();
            todo.pop_back();
            for (SpriteDisplay* s : t->get_all<SpriteDisplay>()) acesas_.push_back({t->weak_from_this(), s, s->color.a});
            for (Object* c : t->children()) todo.push_back(c);
        }
    }
}

// Never more than the scene has: with three hearts, vidas 2 shows two, while vidas 5 or 0 shows
// three.
int batida::shown_hearts() const {
    const int n = static_cast<int>(coracoes.size());
    return vidas > 0 ? std::min(vidas, n) : n;
}

void batida::show_hearts(bool lost_now) {
    const int n = static_cast<int>(coracoes.size());
    const int shown = shown_hearts();
    // With three hearts shown, one crash leaves 3 - 1 = 2 full; three crashes would leave 0, but
    // the lower bound keeps one until the level is lost. A loss by a broken rule takes no heart
    // for itself.
    int full = std::clamp(shown - na_conta_, lost_now ? 0 : std::min(1, shown), shown);
    if (pela_batida_) full = 0;
    cheios = 0;
    for (int i = 0; i < n; ++i) {
        auto& heart = coracoes[static_cast<std::size_t>(i)];
        if (!heart) continue;
        heart->sprite = i < full ? cheio : vazio;
        if (i < full && heart->object().visible()) ++cheios;
    }
}

void batida::animate() {
    if (tempo > 0.0f) tempo = std::max(0.0f, tempo - dt());
    bool on = tempo > 0.0f;
    if (pintura) {
        // Flashes four times a second while the bump lasts.
        bool lit = on && static_cast<int>(tempo * 8.0f) % 2 == 0;
        // The whole part of tempo * 8 changes every eighth of a second: 0.6 gives 4, even, so the
        // flash colour; 0.45 gives 3, so plain. Plain white is written on every other frame, so a
        // tint set elsewhere does not last.
        pintura->color = lit ? kFlash : kPlain;
    }
    if (estouro) {
        estouro->set_active(on);
        if (on) {
            float k = tempo * 40.0f;
            estouro->set_local_position({estouro_pos_.x + 0.12f * std::sin(k), estouro_pos_.y + 0.08f * std::cos(k * 1.3f)});
        }
    }
    // The broken rule's sign blinks four times a second, then is itself again.
    if (piscando > 0.0f) piscando = std::max(0.0f, piscando - dt());
    const bool dim = piscando > 0.0f && static_cast<int>(piscando * 8.0f) % 2 == 0;
    for (auto& l : acesas_)
        if (!l.owner.expired()) l.sprite->color.a = dim ? l.alpha * 0.25f : l.alpha;
    // The loop above has just run with dim false and put the saved alphas back, so the list can
    // go.
    if (piscando <= 0.0f) acesas_.clear();
}

void batida::update() {
    const LevelResult* r = controller();
    if (!r) return;
    const float h = r->result_hitcount();
    const bool lost_now = lost(*r);
    const bool newly_lost = lost_now && !perdeu_;
    // After the loss the level is over: nothing more is shown.
    if (!perdeu_ && ((h > antes_ && h > 0.0f) || newly_lost)) {
        // A touch takes precedence over a broken rule. A count that rises without a touch or a
        // loss shows nothing.
        if (toque_) {
            crash(*toque_);
            pela_batida_ = newly_lost;
        } else if (newly_lost) {
            broken_rule();
        }
    }
    // The controller cleared its count: the hearts fill again.
    if (!lost_now && h <= 0.0f) na_conta_ = 0;
    antes_ = h;
    perdeu_ = lost_now;
    // A touch explains only a change seen in this same update; kept longer, it would make a later
    // broken rule look like a crash.
    toque_.reset();
    show_hearts(lost_now);
    animate();
}

void batida::describe(rw::Describe<batida>& d) {
    d.field("controlador", &batida::controlador)
        .field("coracoes", &batida::coracoes)
        .field("cheio", &batida::cheio)
        .field("vazio", &batida::vazio)
        .field("vidas", &batida::vidas)
        .field("pintura", &batida::pintura)
        .field("estouro", &batida::estouro)
        .field("som", &batida::som)
        .field("apito", &batida::apito)
        .field("placas", &batida::placas)
        .field("alcance", &batida::alcance)
        .field("duracao", &batida::duracao)
        .field("tempo", &batida::tempo)
        .field("alerta", &batida::alerta)
        .field("piscando", &batida::piscando)
        .field("batidas", &batida::batidas)
        .field("infracoes", &batida::infracoes)
        .field("cheios", &batida::cheios)
        .field("placa", &batida::placa);
}
RW_REGISTER_SCRIPT(batida)

}  // namespace rw::level_kit
