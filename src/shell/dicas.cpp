#include "shell/dicas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string_view>

#include "platform/engine/engine.hpp"
#include "platform/prefs/prefs.hpp"
#include "results/panels.hpp"
#include "base/progress.hpp"
#include "languages/fala.hpp"
#include "languages/legenda.hpp"
#include "level_kit/bump.hpp"
#include "platform/engine/design_size.hpp"
#include "platform/engine/drawn.hpp"

namespace rw::shell {

namespace {

constexpr ControlHint kDrive{progress::kDicaAndar, true, "teclaespaco", true, true};
constexpr ControlHint kLane{progress::kDicaFaixa, false, "\xE2\x86\x91 \xE2\x86\x93", false, true};   // ↑ ↓
constexpr ControlHint kWalk{progress::kDicaCaminhar, true, "teclaespaco", true, true};
constexpr ControlHint kLook{progress::kDicaOlhar, true, "\xE2\x86\x90 \xE2\x86\x92", false, true};    // ← →
constexpr ControlHint kArrows{progress::kDicaSetas, false, "\xE2\x86\x91 \xE2\x86\x93", false, true};  // ↑ ↓
// The crosswalk's sideways arrow answers Left, the way it points; one hint
// for every arrow, so it shares the arrows' record.
constexpr ControlHint kSideArrow{progress::kDicaSetas, false, "\xE2\x86\x90", false, true};  // ←
// The speed levels' slow button (held) and the road works' change-lane
// button (tapped; Up or Down, the way the car goes): controls of their own,
// with their own hints.
constexpr ControlHint kSlow{progress::kDicaDevagar, true, "teclaespaco", true, false};
constexpr ControlHint kChangeLane{progress::kDicaTrocarFaixa, false, "\xE2\x86\x91 \xE2\x86\x93", false, false};  // ↑ ↓

struct ByScript {
    std::string_view type;
    const ControlHint* hint;
};
constexpr ByScript kByScript[] = {
    {"Botaoandar", &kDrive},    {"Botaoandaremer", &kDrive}, {"Botaoandarrota", &kDrive},
    {"btandarlombada", &kSlow},  {"btandarcone", &kChangeLane}, {"Btandarpedestre", &kWalk},
    {"Btandarrampa", &kWalk},    {"Btandarfaixa", &kWalk},      {"btcima", &kLook},
    {"btbaixo", &kLook},
};
struct ByName {
    std::string_view name;
    bool pedestrian;  // the name means this control in the pedestrian levels only (else the car levels)
    const ControlHint* hint;
};
constexpr ByName kByName[] = {
    {"cima", false, &kLane},         {"baixo", false, &kLane},        {"olharcima", true, &kLook},
    {"olharbaixo", true, &kLook},    {"setacima", true, &kArrows},    {"setabaixo", true, &kArrows},
    {"setalado", true, &kSideArrow},    {"botacima", true, &kArrows},    {"botabaixo", true, &kArrows},
};

// The order hints come in when a level has several controls: moving first.
constexpr const ControlHint* kOrder[] = {&kDrive, &kSlow, &kWalk, &kLook, &kLane, &kChangeLane, &kArrows, &kSideArrow};

bool in_pedestrian_level() {
    auto id = progress::level_of_scene(Engine::current().active_scene_name());
    return id && id->pedestrian;
}

// The control's own script reports it in use (a drive or walk input that is
// not zero), for input that reaches the script without the pointer.
bool script_in_use(const Object& o) {
    for (auto& c : o.components()) {
        const TypeInfo* info = type_info_of(*c);
        const FieldInfo* f = info ? info->field("input") : nullptr;
        if (f && f->kind == FieldKind::Float && f->print(*c) != "0") return true;
    }
    return false;
}

}  // namespace

const ControlHint* control_hint(const Object& button, bool pedestrian) {
    for (const auto& s : kByScript)
        if (button.get_by_type_name(s.type)) return s.hint;
    for (const auto& n : kByName)
        if (button.name() == n.name && n.pedestrian == pedestrian) return n.hint;
    return nullptr;
}

// The next control of this scene, shown, whose hint has not been seen: the
// first in scene order of the earliest kind in kOrder. One walk over the scene.
void dicas::pick() {
    constexpr std::size_t kKinds = std::size(kOrder);
    std::array<bool, kKinds> unseen{};
    bool any = false;
    for (std::size_t k = 0; k < kKinds; ++k) {
        unseen[k] = prefs().get_int(kOrder[k]->key, 0) == 0;
        any = any || unseen[k];
    }
    if (!any) return;  // every hint seen: no walk at all
    const bool pedestrian = in_pedestrian_level();
    std::size_t best = kKinds;
    Object* found = nullptr;
    for (Object* o : engine().all_objects()) {
        if (!o->get<Button>() || !o->visible()) continue;
        const ControlHint* h = control_hint(*o, pedestrian);
        for (std::size_t k = 0; k < best; ++k)
            if (unseen[k] && kOrder[k] == h) {
                best = k;
                found = o;
                break;
            }
        if (best == 0) break;
    }
    if (!found) return;
    hint_ = kOrder[best];
    control_ = found->weak_from_this();
}

void dicas::show(bool on) {
    mao->set_active(on);
    tecla->set_active(on);
}

bool dicas::level_over() const {
    using namespace rw::results;
    if (auto* w = ganhou->get<WinPanel>())
        if (controller_on(w->telaperdeu, w->kind().controller).result_chegou()) return true;
    if (auto* l = perdeu->get<LosePanel>())
        if (lost(controller_on(l->telaperdeu, l->kind().controller), l->kind().loss)) return true;
    return false;
}

void dicas::start() { show(false); }

Object* dicas::control() const {
    auto o = control_.lock();
    return o && !o->destroyed() ? o.get() : nullptr;
}

void dicas::update() {
    if (hint_ && !control()) hint_ = nullptr;  // the control went away
    if (hint_) {
        auto* b = control()->get<Button>();
        if (b && (b->pressed || (hint_->input_tells_use && script_in_use(*control())))) used_ = true;
        if (used_) {
            prefs().set_int(hint_->key, 1);
            hint_ = nullptr;
            control_.reset();
            dica.clear();
            show(false);
        }
    }
    if (over_ || level_over()) {
        over_ = true;  // a panel, once shown, stays: so does the end of the hints
        show(false);
        return;
    }
    if (!hint_) {
        pick();
        if (!hint_) return;
        used_ = false;
        time_ = 0.0f;
        dica = hint_->key;
        auto caption = [&](std::string_view key, const char* fallback) {
            return languages::shown_caption(prefs(), engine().assets_dir, key, fallback);
        };
        textotecla->text = hint_->keycap_is_caption ? caption(hint_->keycap, "Espaço") : hint_->keycap;
        gesto->text = hint_->hold ? caption("segure", "Segure") : caption("dicatoque", "Toque");
        languages::speak_as(gesto->object(), hint_->hold ? "segure" : "dicatoque");
        auto* b = control()->get<Button>();
        b->add_listener([this, alive = std::weak_ptr<Object>(object().weak_from_this())] {
            if (auto o = alive.lock(); o && !o->destroyed()) used_ = true;
        });
    }
    Object& c = *control();
    if (!c.visible()) {
        show(false);
        return;
    }
    show(true);
    auto rect = engine().screen_rect(c);
    if (!rect) return;
    time_ += dt();
    // Tap: the finger bobs onto the button twice a second. Hold: it goes down,
    // stays a second and a half, and lifts.
    float lift;
    if (hint_->hold) {
        float t = std::fmod(time_, 2.4f);
        lift = t < 0.3f ? 1.0f - t / 0.3f : t < 1.8f ? 0.0f : (t - 1.8f) / 0.6f;
    } else {
        lift = std::fabs(std::sin(time_ * 3.2f));
    }
    place(*rect, lift);
}

namespace {

// A box on the screen (design pixels, y down).
struct Box {
    float x0, y0, x1, y1;
};

Box box_of(Vec2 centre, Vec2 size) {
    const Vec2 h{std::fabs(size.x) / 2.0f, std::fabs(size.y) / 2.0f};
    return {centre.x - h.x, centre.y - h.y, centre.x + h.x, centre.y + h.y};
}

float overlap(const Box& a, const Box& b) {
    const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

float cost(const Box& b, const std::vector<Box>& clear) {
    float c = 0.0f;
    for (const Box& k : clear) c += overlap(b, k);
    // Off the screen counts as covering the most.
    const Box in{std::max(b.x0, 0.0f), std::max(b.y0, 0.0f), std::min(b.x1, kDesignWidth), std::min(b.y1, kDesignHeight)};
    const float whole = (b.x1 - b.x0) * (b.y1 - b.y0);
    const float shown = in.x1 > in.x0 && in.y1 > in.y0 ? (in.x1 - in.x0) * (in.y1 - in.y0) : 0.0f;
    return c + 10.0f * (whole - shown);
}

// The first of the candidates that covers least.
template <class T, std::size_t N>
const T& least(const std::array<T, N>& options, const std::vector<Box>& clear) {
    const T* best = &options[0];
    float best_cost = cost(options[0].box, clear);
    for (const T& o : options)
        if (float c = cost(o.box, clear); c < best_cost) {
            best = &o;
            best_cost = c;
        }
    return *best;
}

// What a hint must leave in view: every other painted element of the screen
// (the banner, the score, the other controls; not full-screen layers), the
// pictures of the player's car or figure, and the pictures on the control.
std::vector<Box> dicas_keep_clear(const Engine& e, const Object& hint, const Object& control, std::vector<Box>& icons) {
    std::vector<Box> out;
    for (Object* o : e.all_objects()) {
        if (o == &hint || o->is_descendant_of(&hint) || !o->visible()) continue;
        if (auto* b = o->get<level_kit::batida>(); b && b->pintura)
            if (auto r = world_picture_bounds(b->pintura->object())) out.push_back(box_of(r->centre, r->size));
        if (!o->get<RectBox>() || !ui_paints(*o)) continue;
        auto r = e.screen_rect(*o);
        if (!r || std::fabs(r->size.x * r->size.y) > 0.4f * kDesignWidth * kDesignHeight) continue;
        if (o == &control) continue;
        (o->is_descendant_of(&control) ? icons : out).push_back(box_of(r->centre, r->size));
    }
    return out;
}

}  // namespace

void dicas::place(const Engine::ScreenRect& rect, float lift) {
    std::vector<Box> icons;
    std::vector<Box> clear = dicas_keep_clear(engine(), object(), *control(), icons);
    const Vec2 c = rect.centre;
    const Vec2 half{std::fabs(rect.size.x) / 2.0f, std::fabs(rect.size.y) / 2.0f};

    // The hand: its fingertip (near the top of its picture, a little left of
    // the middle) on the control, low on it so its caption shows, where the hand covers least of what must
    // stay in view, the control's own pictures too. The box holds its bob.
    struct Tip {
        Vec2 at;
        Box box;
    };
    auto tip = [&](float dx, float dy) {
        Vec2 at{c.x + dx, c.y + dy};
        return Tip{at, box_of({at.x + 6.0f, at.y + 40.0f + 13.0f}, {90.0f, 134.0f})};
    };
    std::vector<Box> for_hand = clear;
    for_hand.insert(for_hand.end(), icons.begin(), icons.end());
    const std::array<Tip, 6> tips{tip(0, half.y / 2), tip(0, 0), tip(half.x / 2, half.y / 2), tip(-half.x / 2, half.y / 2),
                                  tip(half.x / 2, 0), tip(-half.x / 2, 0)};
    const Tip& hand = least(tips, for_hand);
    mao->set_local_position({hand.at.x - kDesignCentre.x + 6.0f, hand.at.y - kDesignCentre.y + 40.0f + 26.0f * lift});

    // The key cap and the gesture's word: above the control, else below it,
    // else beside it, wherever they cover least of what must stay in view
    // (the control and the hand included), and whole on the screen.
    float wide = 0.0f;
    Object* word = gesto->object().parent();
    for (const Object* o : {&*tecla, word})
        if (const auto* box = o ? o->get<RectBox>() : nullptr) wide = std::max(wide, box->size.x / 2.0f);
    struct Spot {
        Vec2 cap;
        bool word_below;
        Box box;
    };
    auto spot = [&](float x, float y, bool word_below) {
        x = std::clamp(x, wide + 8.0f, kDesignWidth - wide - 8.0f);
        // The cap is 70 high, the word 50 high and 62 from it.
        const float top = word_below ? y - 35.0f : y - 87.0f, bottom = word_below ? y + 87.0f : y + 35.0f;
        return Spot{{x, y}, word_below, {x - wide, top, x + wide, bottom}};
    };
    const float above = half.y + 46.0f, beside = half.x + wide + 12.0f;
    const std::array<Spot, 4> spots{spot(c.x, c.y - above, false), spot(c.x, c.y + above, true),
                                    spot(c.x - beside, c.y + 26.0f, false), spot(c.x + beside, c.y + 26.0f, false)};
    clear.push_back(box_of(c, rect.size));
    clear.push_back(hand.box);
    const Spot& cap = least(spots, clear);
    tecla->set_local_position(cap.cap - kDesignCentre);
    if (word) word->set_local_position({0.0f, cap.word_below ? 62.0f : -62.0f});
}

void dicas::describe(Describe<dicas>& d) {
    d.field("mao", &dicas::mao)
        .field("tecla", &dicas::tecla)
        .field("textotecla", &dicas::textotecla)
        .field("gesto", &dicas::gesto)
        .field("ganhou", &dicas::ganhou)
        .field("perdeu", &dicas::perdeu)
        .field("dica", &dicas::dica);
}

RW_REGISTER_SCRIPT(dicas)

}  // namespace rw::shell
