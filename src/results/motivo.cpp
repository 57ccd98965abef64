#include "results/motivo.hpp"

#include "platform/engine/drawn.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/physics.hpp"
#include "base/progress.hpp"
#include "languages/fala.hpp"
#include "languages/legenda.hpp"
#include "level_kit/bump.hpp"

namespace rw::results {

namespace {

constexpr LossReason kPare{"pare", "sign_stop", 1.0f};
constexpr LossReason kFaixa{"faixa", "sign_crosswalk", 1.0f};
constexpr LossReason kSinal{"sinalvermelho", "traffic_light_red", 0.5f};
constexpr LossReason kLombada{"lombada", "sign_bump", 1.0f};
constexpr LossReason kVelocidade{"velocidade", "sign_limit_20", 1.0f};
constexpr LossReason kObras{"obras", "sign_works", 1.0f};
constexpr LossReason kContramao{"contramao", "sign_no_entry", 1.0f};
constexpr LossReason kEmergencia{"emergencia", "car_ambulance", 2.0f};
constexpr LossReason kRotatoria{"rotatoria", "sign_roundabout", 1.0f};
constexpr LossReason kBatida{"batida", "reason_bump", 200.0f / 120.0f};
constexpr LossReason kSinalPedestre{"sinalpedestre", "ped_light_red", 0.5f};
constexpr LossReason kOlhar{"olhar", "ped_look_turn", 0.5f};
constexpr LossReason kPassarela{"passarela", "ped_footbridge", 2.0f};
constexpr LossReason kFaixaPedestre{"faixapedestre", "sign_crosswalk", 1.0f};
constexpr LossReason kAtropelo{"atropelo", "reason_bump", 200.0f / 120.0f};

// loss_reasons returns a view of this array, so a constant newly used by loss_reason has to be
// added here as well.
constexpr LossReason kAll[] = {kPare,   kFaixa,         kSinal, kLombada,  kVelocidade,    kObras,   kContramao, kEmergencia,
                                kRotatoria, kBatida, kSinalPedestre, kOlhar, kPassarela, kFaixaPedestre, kAtropelo};

// The lesson's rule per level, and whether a vehicle met there is told as a
// bump instead (where crossing traffic is the hazard, not the rule itself).
struct LevelReason {
    int first, last;
    LossReason rule;
    bool vehicle_is_bump;
    // The reason when no vehicle was met nor in view (the emergency vehicle
    // had passed: what is left is the red light); null: the rule.
    const LossReason* unseen = nullptr;
};

constexpr LevelReason kCar[] = {
    {1, 2, kPare, true},        {3, 4, kFaixa, false},        {5, 8, kSinal, true},
    {9, 10, kLombada, false},   {11, 13, kVelocidade, false}, {14, 15, kObras, false},
    {16, 17, kContramao, false}, {18, 20, kEmergencia, false, &kSinal}, {21, 22, kRotatoria, false},
};
constexpr LevelReason kPedestrian[] = {
    {1, 2, kSinalPedestre, true}, {3, 4, kOlhar, false}, {5, 6, kPassarela, true}, {7, 8, kFaixaPedestre, true},
};

}  // namespace

std::span<const LossReason> loss_reasons() { return kAll; }

LossReason loss_reason(bool pedestrian, int level, std::string_view controller, bool vehicle, bool hazard_in_view) {
    auto pick = [&](const auto& table) -> const LevelReason* {
        for (const auto& r : table)
            if (level >= r.first && level <= r.last) return &r;
        return nullptr;
    };
    const LevelReason* r = pedestrian ? pick(kPedestrian) : pick(kCar);
    if (!r) {
        // Not a numbered level: tell it by the controller kind.
        if (controller == "colisaolombada") return kLombada;
        if (controller == "carrocone") return kObras;
        if (controller == "carrocontra") return kContramao;
        return pedestrian || controller.starts_with("colisaop") || controller == "colisaofaixa" ||
                       controller == "colisaorampa"
                   ? kAtropelo
                   : kBatida;
    }
    if (vehicle && r->vehicle_is_bump) return pedestrian ? kAtropelo : kBatida;
    if (!vehicle && !hazard_in_view && r->unseen) return *r->unseen;
    return r->rule;
}

// ---------------------------------------------------------------- motivo

void motivo::start() {
    figura->object().set_active(false);
    texto->object().set_active(false);
    LosePanel* panel = painel->get<LosePanel>();
    if (!panel) throw MissingReference("'" + painel->path() + "' has no lose panel");
    Object& controller = panel->telaperdeu.get();
    // Looking before adding keeps one observer per controller object. A second motivo on the same
    // controller shares the observer already there, which goes on watching the panel it was first
    // given.
    if (!controller.get<motivocontato>()) controller.add<motivocontato>().watch(*panel);
}

void motivo::update() {
    if (!razao.empty()) return;  // told once, and it stays
    LosePanel* panel = painel->get<LosePanel>();
    if (!panel) return;
    if (!panel->shown()) return;  // told with the panel, after the burst was seen
    Object& controller = panel->telaperdeu.get();

    const motivocontato* seen = controller.get<motivocontato>();
    // A scene that is not a numbered level is told by its controller kind alone.
    const auto id = progress::level_of_scene(engine().active_scene_name());
    LossReason reason = loss_reason(id && id->pedestrian, id ? id->level : 0, panel->kind().controller,
                                    seen && seen->veiculo, !seen || seen->avista);
    razao = reason.id;
    figura->sprite = SpriteAsset{reason.picture};
    // Fit the picture into the box the scene gives, keeping its proportions.
    if (!box_) box_ = figura->object().get<RectBox>() ? figura->object().get<RectBox>()->size : Vec2{};
    if (auto* r = figura->object().get<RectBox>(); r && box_->y > 0.0f && reason.aspect > 0.0f)
        r->size = reason.aspect > box_->x / box_->y ? Vec2{box_->x, box_->x / reason.aspect}
                                                     : Vec2{box_->y * reason.aspect, box_->y};
    texto->text = languages::shown_caption(prefs(), engine().assets_dir, "motivo" + razao, texto->text);
    languages::speak_as(texto->object(), "motivo" + razao);
    // The stop sign carries the stop word of the chosen language, as the lesson's sign does.
    if (Object* word = figura->object().find_child("palavra")) {
        word->set_active(razao == kPare.id);
        if (auto* label = word->get<TextLabel>())
            label->text = languages::shown_caption(prefs(), engine().assets_dir, "stop", label->text);
    }
    figura->object().set_active(true);
    texto->object().set_active(true);
}

void motivo::describe(Describe<motivo>& d) {
    d.field("painel", &motivo::painel)
        .field("figura", &motivo::figura)
        .field("texto", &motivo::texto)
        .field("razao", &motivo::razao);
}

// ---------------------------------------------------------------- motivocontato

namespace {

// Whether a vehicle (a body and a shown picture) tagged `tag` is partly in view.
bool vehicle_in_view(const Engine& e, const std::string& tag) {
    if (tag.empty()) return false;
    for (Object* o : e.all_objects())
        if (o->tag() == tag && o->get<Body>() && o->visible() && onscreen_fraction(e, *o) > 0.0f) return true;
    return false;
}

}  // namespace

bool motivocontato::lost_now() const {
    // Until watch has supplied a panel there is no controller to ask, and the state counts as not
    // lost.
    if (!panel_) return false;
    return lost(controller_on(panel_->telaperdeu, panel_->kind().controller), panel_->kind().loss);
}

// Both updates refresh the sample between contacts. A loss that arises without a contact is thus
// already known when the next contact comes, and that contact is not blamed for it.
void motivocontato::update() { was_lost_ = lost_now(); }
void motivocontato::fixed_update() { was_lost_ = lost_now(); }

void motivocontato::on_contact(const Contact& c) {
    bool now = lost_now();
    if (now && !was_lost_) {
        tag = c.tag;
        // Told as a bump only where the two pictures really met, as the burst shows it.
        veiculo = c.other && level_kit::touch_point(object(), *c.other).has_value();
        avista = vehicle_in_view(engine(), c.tag);
        perdeu = true;
    }
    was_lost_ = now;
}

void motivocontato::describe(Describe<motivocontato>& d) {
    d.field("tag", &motivocontato::tag)
        .field("veiculo", &motivocontato::veiculo)
        .field("avista", &motivocontato::avista)
        .field("perdeu", &motivocontato::perdeu);
}

RW_REGISTER_SCRIPT(motivo)
RW_REGISTER_SCRIPT(motivocontato)

}  // namespace rw::results
