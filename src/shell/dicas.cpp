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
    const Vec2 centre = rect->centre - Vec2{640.0f, 360.0f};
    // The hand's picture has its fingertip near its top, a little left of the middle.
    mao->set_local_position({centre.x + 6.0f, centre.y + 40.0f + 26.0f * lift});
    // The key cap and the gesture's word stand above the control, or below it
    // when there is no room above.
    float above = rect->size.y / 2.0f + 46.0f;
    bool below = centre.y - above - 62.0f < -330.0f;
    // Sideways they stay whole on the screen, however near its edge the control is.
    Object* word = gesto->object().parent();
    float half = 0.0f;
    for (const Object* o : {&*tecla, word})
        if (const auto* box = o ? o->get<RectBox>() : nullptr) half = std::max(half, box->size.x / 2.0f);
    const float x = std::clamp(centre.x, -640.0f + half + 8.0f, 640.0f - half - 8.0f);
    tecla->set_local_position({x, below ? centre.y + above : centre.y - above});
    if (word) word->set_local_position({0.0f, below ? 62.0f : -62.0f});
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
