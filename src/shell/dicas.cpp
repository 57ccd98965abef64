#include "shell/dicas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string_view>
#include <vector>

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
        hand_at_ = cap_at_ = -1;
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

// A box on the 1280x720 screen, y down.
struct Box {
    float x0, y0, x1, y1;
};

Box box_of(Vec2 centre, Vec2 size) {
    const Vec2 h{std::fabs(size.x) / 2.0f, std::fabs(size.y) / 2.0f};
    return {centre.x - h.x, centre.y - h.y, centre.x + h.x, centre.y + h.y};
}

Box joined(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

float overlap(const Box& a, const Box& b) {
    const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

float overlap(const Box& b, const std::vector<Box>& boxes) {
    float c = 0.0f;
    for (const Box& k : boxes) c += overlap(b, k);
    return c;
}

float off_screen(const Box& b) {
    const Box screen{0.0f, 0.0f, kDesignWidth, kDesignHeight};
    return (b.x1 - b.x0) * (b.y1 - b.y0) - overlap(b, screen);
}

// What a place for the hand or the key cap costs: first what it must never
// do (leave the screen, cover the control's caption, for the key cap also
// cover the hand), then how much it covers of what should stay in view.
struct Cost {
    float must = 0.0f, should = 0.0f;
    bool operator<(const Cost& o) const { return must != o.must ? must < o.must : should < o.should; }
};

// The place among the candidates that costs least; the one taken last frame
// (`kept`) stays while it costs no more than a little over the best, so the
// hint does not flit between two places as the car or the child moves.
template <class T, class F>
std::size_t least(const std::vector<T>& options, int kept, F cost_of) {
    constexpr float kStay = 800.0f;  // px² a new place must save to be taken
    std::size_t best = 0;
    Cost best_cost = cost_of(options[0]);
    for (std::size_t i = 1; i < options.size(); ++i)
        if (Cost c = cost_of(options[i]); c < best_cost) {
            best = i;
            best_cost = c;
        }
    if (kept >= 0 && static_cast<std::size_t>(kept) < options.size()) {
        Cost k = cost_of(options[static_cast<std::size_t>(kept)]);
        if (k.must <= best_cost.must && k.should <= best_cost.should + kStay) return static_cast<std::size_t>(kept);
    }
    return best;
}

// The hand's four pictures, one for each way it points: the picture, its
// size, where the fingertip is (on the picture's edge) from its centre, and
// the way the hand lies from the fingertip (the bob lifts it that way).
struct Pose {
    const char* sprite;
    Vec2 size;
    Vec2 tip;
    Vec2 away;
};
constexpr Pose kPoses[] = {
    {"hand_pointer", {90.0f, 108.0f}, {-4.0f, -54.0f}, {0.0f, 1.0f}},         // below the control, pointing up
    {"hand_pointer_left", {108.0f, 90.0f}, {-54.0f, -4.0f}, {1.0f, 0.0f}},    // right of it, pointing left
    {"hand_pointer_right", {108.0f, 90.0f}, {54.0f, -4.0f}, {-1.0f, 0.0f}},   // left of it, pointing right
    {"hand_pointer_down", {90.0f, 108.0f}, {4.0f, 54.0f}, {0.0f, -1.0f}},     // above it, pointing down
};
constexpr float kBob = 26.0f;  // how far the bob lifts the hand off the control

struct HandSpot {
    const Pose* pose;
    Vec2 tip;
    Box box;  // the picture over its whole bob
};

Vec2 hand_centre(const Pose& p, Vec2 tip, float lift) {
    return {tip.x - p.tip.x + p.away.x * kBob * lift, tip.y - p.tip.y + p.away.y * kBob * lift};
}

// Where the hand can point at the control: from each side, at the middle of
// that side or halfway to a corner, its fingertip as far onto the control as
// it goes (at most 12 px) without the hand covering a caption.
std::vector<HandSpot> hand_spots(const Box& control, const std::vector<Box>& labels) {
    const Vec2 c{(control.x0 + control.x1) / 2.0f, (control.y0 + control.y1) / 2.0f};
    const Vec2 half{(control.x1 - control.x0) / 2.0f, (control.y1 - control.y0) / 2.0f};
    std::vector<HandSpot> out;
    for (const Pose& p : kPoses)
        for (float along : {0.0f, -0.5f, 0.5f}) {
            HandSpot best{};
            for (float depth : {12.0f, 8.0f, 4.0f, 0.0f}) {
                // the fingertip on the side the hand lies on, moved in by depth
                const Vec2 tip{c.x + p.away.x * (half.x - depth) + std::fabs(p.away.y) * along * half.x,
                               c.y + p.away.y * (half.y - depth) + std::fabs(p.away.x) * along * half.y};
                const Box box = joined(box_of(hand_centre(p, tip, 0.0f), p.size), box_of(hand_centre(p, tip, 1.0f), p.size));
                best = {&p, tip, box};
                if (overlap(box, labels) == 0.0f) break;
            }
            out.push_back(best);
        }
    return out;
}

struct CapSpot {
    Vec2 cap;
    bool word_below;
    Box box;  // the key cap and the word together
};

// Where the key cap and the gesture's word can stand: beside the control or
// beside the hand, on each of their four sides (sideways also a step or two
// further out, past a car beside the control), moved whole onto the screen.
// `wide` is half the wider of the two; the cap is 70 high, the word 50 high
// and 62 from it.
std::vector<CapSpot> cap_spots(const Box& control, const Box& hand, float wide) {
    constexpr float kGap = 12.0f, kStep = 60.0f;
    auto spot = [&](float x, float y, bool word_below) {
        x = std::clamp(x, wide + 8.0f, kDesignWidth - wide - 8.0f);
        const float up = word_below ? 35.0f : 87.0f, down = word_below ? 87.0f : 35.0f;
        y = std::clamp(y, up + 8.0f, kDesignHeight - down - 8.0f);
        return CapSpot{{x, y}, word_below, {x - wide, y - up, x + wide, y + down}};
    };
    std::vector<CapSpot> out;
    for (const Box& b : {control, hand}) {
        const float cx = (b.x0 + b.x1) / 2.0f, cy = (b.y0 + b.y1) / 2.0f;
        out.push_back(spot(cx, b.y0 - kGap - 35.0f, false));
        out.push_back(spot(cx, b.y1 + kGap + 35.0f, true));
        for (float step : {0.0f, kStep, 2.0f * kStep}) {
            out.push_back(spot(b.x0 - kGap - wide - step, cy + 26.0f, false));
            out.push_back(spot(b.x1 + kGap + wide + step, cy + 26.0f, false));
        }
    }
    return out;
}

// What a hint must leave in view: every other painted element of the screen
// (the banner, the score, the other controls; not full-screen layers), the
// pictures of the player's car or figure; apart, the pictures on the control
// and its captions.
struct KeepClear {
    std::vector<Box> clear, icons, labels;
};

KeepClear dicas_keep_clear(const Engine& e, const Object& hint, const Object& control) {
    KeepClear out;
    for (Object* o : e.all_objects()) {
        if (o == &hint || o->is_descendant_of(&hint) || !o->visible()) continue;
        if (auto* b = o->get<level_kit::batida>(); b && b->pintura)
            if (auto r = world_picture_bounds(b->pintura->object())) out.clear.push_back(box_of(r->centre, r->size));
        if (!o->get<RectBox>() || o == &control) continue;
        const bool on_control = o->is_descendant_of(&control);
        if (auto* l = o->get<TextLabel>(); on_control && l && l->enabled() && !l->text.empty())
            if (auto r = e.screen_rect(*o)) out.labels.push_back(box_of(r->centre, r->size));
        if (!ui_paints(*o)) continue;
        auto r = e.screen_rect(*o);
        if (!r || std::fabs(r->size.x * r->size.y) > 0.4f * kDesignWidth * kDesignHeight) continue;
        (on_control ? out.icons : out.clear).push_back(box_of(r->centre, r->size));
    }
    return out;
}

}  // namespace

void dicas::place(const Engine::ScreenRect& rect, float lift) {
    const KeepClear keep = dicas_keep_clear(engine(), object(), *control());
    const Box ctl = box_of(rect.centre, rect.size);

    // The hand: its fingertip on the control, wholly on the screen, off the
    // control's captions, where it covers least of what must stay in view,
    // the control's own pictures too.
    const std::vector<HandSpot> hands = hand_spots(ctl, keep.labels);
    const std::size_t h = least(hands, hand_at_, [&](const HandSpot& s) {
        return Cost{off_screen(s.box) + overlap(s.box, keep.labels), overlap(s.box, keep.clear) + overlap(s.box, keep.icons)};
    });
    hand_at_ = static_cast<int>(h);
    const HandSpot& hand = hands[h];
    if (auto* image = mao->get<UiImage>()) image->sprite.name = hand.pose->sprite;
    if (auto* box = mao->get<RectBox>()) box->size = hand.pose->size;
    const Vec2 at = hand_centre(*hand.pose, hand.tip, lift);
    mao->set_local_position(at - kDesignCentre);

    // The key cap and the gesture's word: beside the control or the hand,
    // whole on the screen, never over the hand or a caption, wherever they
    // cover least of what must stay in view (the control included).
    float wide = 0.0f;
    Object* word = gesto->object().parent();
    for (const Object* o : {&*tecla, word})
        if (const auto* box = o ? o->get<RectBox>() : nullptr) wide = std::max(wide, box->size.x / 2.0f);
    const std::vector<CapSpot> caps = cap_spots(ctl, hand.box, wide);
    const std::size_t k = least(caps, cap_at_, [&](const CapSpot& s) {
        return Cost{overlap(s.box, keep.labels) + overlap(s.box, hand.box), overlap(s.box, keep.clear) + overlap(s.box, ctl)};
    });
    cap_at_ = static_cast<int>(k);
    const CapSpot& cap = caps[k];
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
