/*
 * Moves, scales and voices scene objects frame by frame, through four scripts that do not call
 * each other. Each takes a reading in start, such as a position or size, that its update works
 * from, so start has to run first. Positions along a route or a perspective are computed afresh
 * from that reading instead of being added up, which keeps errors from growing. Two of the scripts
 * also work with the object's Body, freezing it once the script and not physics decides where it
 * stays.
 */
#include "level_kit/scenery.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/design_size.hpp"
#include "platform/engine/physics.hpp"

namespace rw::level_kit {

void repete::start() {
    x0_ = object().local_position().x;
    if (segue) segue_x0_ = segue->world_position().x;
}

void repete::update() {
    if (periodo <= 0.0f) return;
    Vec2 p = object().local_position();
    // Without segue the shift is the object's own, so whatever else moves it is wrapped, not
    // overridden. With segue, only the followed object's travel counts.
    float d = segue ? (segue->world_position().x - segue_x0_) * fator : p.x - x0_;
    // Into [-periodo/2, periodo/2): the picture looks the same a period further on.
    d -= periodo * std::floor(d / periodo + 0.5f);
    // With periodo 10, a shift of 7 becomes -3 and a shift of 5 becomes -5.
    object().set_local_position({x0_ + d, p.y});
}

void repete::describe(rw::Describe<repete>& d) {
    d.field("periodo", &repete::periodo).field("segue", &repete::segue).field("fator", &repete::fator);
}
RW_REGISTER_SCRIPT(repete)

void contorna::start() {
    inicio_ = object().local_position();
    plan();
}

void contorna::plan() {
    float dx = inicio_.x - centro.x;
    arco_.clear();
    if (raio.x <= 0.0f || raio.y <= 0.0f || std::fabs(dx) >= raio.x) return;  // not on the ring: straight down
    // acos gives an angle on the upper half. Running from there up to a full turn minus it passes
    // half a turn, so the route rounds the left side: a start straight above the centre goes from
    // a quarter turn to three quarters.
    a0_ = std::acos(dx / raio.x);  // on the far half
    a1_ = 6.2831853f - a0_;        // the same x on the near half
    ate_anel_ = std::max(0.0f, inicio_.y - (centro.y + raio.y * std::sin(a0_)));
    constexpr int kSteps = 64;
    // Sums 64 short chords, so arco_[i] is the distance from the ring's entry to step i. Equal
    // steps of angle are not equal distances on an ellipse, and this table lets onde keep an even
    // speed.
    arco_.assign(kSteps + 1, 0.0f);
    Vec2 antes{};
    for (int i = 0; i <= kSteps; ++i) {
        float a = a0_ + (a1_ - a0_) * static_cast<float>(i) / kSteps;
        Vec2 p{raio.x * std::cos(a), raio.y * std::sin(a)};
        if (i > 0) arco_[i] = arco_[i - 1] + std::hypot(p.x - antes.x, p.y - antes.y);
        antes = p;
    }
    no_anel_ = arco_.back();
}

// Turns distance travelled into a place on three stretches: straight down to the ring, around it,
// then down to saida. Each stretch passed is subtracted from s, and the last holds at saida
// however far s grows.
Vec2 contorna::onde(float s) const {
    if (arco_.empty()) return {inicio_.x, std::max(saida, inicio_.y - s)};
    if (s <= ate_anel_) return {inicio_.x, inicio_.y - s};
    s -= ate_anel_;
    if (s < no_anel_) {
        // arco_ starts at 0 and s is below its last entry, so i is at least 1 and in range.
        // Between entries 2.0 and 2.5, s = 2.1 gives k = 0.2, a fifth of that angle step.
        auto it = std::upper_bound(arco_.begin(), arco_.end(), s);
        auto i = static_cast<std::size_t>(it - arco_.begin());  // arco_[i-1] <= s < arco_[i]
        float k = (s - arco_[i - 1]) / (arco_[i] - arco_[i - 1]);
        float steps = static_cast<float>(arco_.size() - 1);
        float a = a0_ + (a1_ - a0_) * (static_cast<float>(i - 1) + k) / steps;
        return {centro.x + raio.x * std::cos(a), centro.y + raio.y * std::sin(a)};
    }
    s -= no_anel_;
    float y = centro.y + raio.y * std::sin(a1_) - s;
    return {inicio_.x, std::max(saida, y)};
}

void contorna::update() {
    auto* body = object().get<Body>();
    if (!solto_) {
        // A gravity scale other than zero is the signal to set off; until then the object is left
        // alone.
        if (!body || body->gravity_scale() == 0.0f) return;
        solto_ = true;
        body->set_frozen(true);  // it drives its route; gravity no longer moves it
        // Physics may already have moved the object, and the route is measured from inicio_.
        object().set_local_position(inicio_);
    }
    percorrido += velocidade * dt();
    object().set_local_position(onde(percorrido));
}

void contorna::describe(rw::Describe<contorna>& d) {
    d.field("centro", &contorna::centro)
        .field("raio", &contorna::raio)
        .field("velocidade", &contorna::velocidade)
        .field("saida", &contorna::saida)
        .field("percorrido", &contorna::percorrido);
}
RW_REGISTER_SCRIPT(contorna)

void sommovendo::start() {
    antes_ = object().world_position();
    // Any value from 0.25 up counts as standing, so no sound plays before the first real move.
    parado_ = 1.0f;
}

// Only vertical movement of more than limiar in a frame counts as driving; a sideways shift alone
// starts no sound.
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
    // The window's half width and half height, in world units.
    constexpr Vec2 half{kShownWorldWidth / 2, kShownWorldHeight / 2};
    bool near = std::fabs(p.x) < half.x + margem && std::fabs(p.y) < half.y + margem;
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

void trafego::start() {
    x0_ = object().local_position().x;
    // The unscaled size is kept because update multiplies it afresh; scaling the current size
    // would compound every frame.
    if (auto* s = object().get<SpriteDisplay>()) tamanho_ = s->size;
    update();
}

// The scale is 1 at referencia, 0 at horizonte and grows below referencia up to maior. With
// horizonte 4 and referencia 0, y = 2 gives 0.5. A horizonte not above referencia turns scaling
// off.
float trafego::escala(float y) const {
    if (horizonte <= referencia) return 1.0f;
    return std::clamp((horizonte - y) / (horizonte - referencia), 0.0f, maior);
}

void trafego::partir() {
    if (auto* b = object().get<Body>()) b->set_gravity_scale(solta);
}

void trafego::update() {
    Vec2 p = object().local_position();
    float s = escala(p.y);
    bool moved = fuga != 0.0f;
    // Computed from x0_, so the sideways shift is 0 at scale 1 and the whole of fuga at the
    // horizon.
    if (moved) p.x = x0_ + fuga * (1.0f - s);
    if (auto* b = object().get<Body>(); b && !b->frozen()) {
        float v = b->velocity.y;
        // Near the horizon it still creeps on, or it would never come closer.
        float most = velocidade * std::max(s, 0.25f);
        // Caps the speed and keeps its direction: velocidade 2 at scale 0.1 allows 2 * 0.25 = 0.5.
        if (velocidade > 0.0f && std::fabs(v) > most) b->velocity.y = std::copysign(most, v);
        // The stop line counts only in the direction of travel. A physics step can overshoot it,
        // so y is set exactly to ate.
        if (para && ((v > 0.0f && p.y >= ate) || (v < 0.0f && p.y <= ate))) {
            b->set_frozen(true);
            p.y = ate;
            moved = true;
        }
    }
    if (moved) object().set_local_position(p);
    if (auto* d = object().get<SpriteDisplay>(); d && horizonte > referencia) d->size = tamanho_ * s;
}

void trafego::describe(rw::Describe<trafego>& d) {
    d.field("horizonte", &trafego::horizonte)
        .field("referencia", &trafego::referencia)
        .field("maior", &trafego::maior)
        .field("fuga", &trafego::fuga)
        .field("velocidade", &trafego::velocidade)
        .field("para", &trafego::para)
        .field("ate", &trafego::ate)
        .field("solta", &trafego::solta)
        .command("partir", &trafego::partir);
}
RW_REGISTER_SCRIPT(trafego)

}  // namespace rw::level_kit
