/*
 * Shows a level's outcome and runs the looping size pulses of result objects. A panel looks its
 * controller up afresh in update, so a missing one surfaces there as MissingReference and not at
 * scene start. A win switches picture and line on at once, while a loss first has to pass the
 * panel's LoseBeat.
 */
#include "results/panels.hpp"

#include <string>

#include "platform/log/log.hpp"
#include "base/describe_base.hpp"

namespace rw::results {

using base::field_of;

// Finds the component by type name, then casts it to the LevelResult interface, so callers need no
// concrete controller type.
const level_kit::LevelResult& controller_on(const Ref<Object>& ref, const char* type) {
    Object& obj = ref.get();
    Component* c = obj.get_by_type_name(type);
    if (!c) throw MissingReference("'" + obj.path() + "' has no " + type);
    auto* result = dynamic_cast<const level_kit::LevelResult*>(c);
    if (!result) throw MissingReference(std::string(type) + " on '" + obj.path() + "' reports no level result");
    return *result;
}

// ---------------------------------------------------------------- win and lose panels

void WinPanel::start() {
    textoganhou->set_enabled(false);
    ganhar.set(object().get<SpriteDisplay>());
    ganhar->set_enabled(false);
}

// Nothing here hides the panel again, so it stays up even if the controller stops reporting the
// win.
void WinPanel::update() {
    const level_kit::LevelResult& c = controller_on(telaperdeu, kind_.controller);
    if (!c.result_chegou()) return;
    textoganhou->set_enabled(true);
    ganhar->set_enabled(true);
    if (*kind_.win_log) rw::log(kind_.win_log);
}

void LosePanel::start() {
    textoperdeu->set_enabled(false);
    perder.set(object().get<SpriteDisplay>());
    perder->set_enabled(false);
}

void LosePanel::update() {
    const level_kit::LevelResult& c = controller_on(telaperdeu, kind_.controller);
    const bool lost_now = lost(c, kind_.loss);
    // The call to `over` also advances the beat, so it must run before the early return below.
    // With frames of 0.4 s the beat reads 0 on the first lost frame, and the panel shows three
    // frames later, at 1.2.
    if (beat_.over(lost_now, dt()) && !shown_) {
        shown_ = true;
        textoperdeu->set_enabled(true);
        perder->set_enabled(true);
    }
    if (!lost_now) return;
    // The line is written in the frames the count is at exactly 2.0 (the loss
    // itself is latched and may outlast the count).
    const bool at_two = kind_.loss != LossTest::HitCount || c.result_hitcount() == 2.0f;
    // Only the first character is tested: an empty string turns the line off, but the pointer must
    // not be null.
    if (*kind_.lose_log && at_two) rw::log(kind_.lose_log);
}

namespace {

template <class S>
void describe_pulse(Describe<S>& d) {
    field_of(d, "maxSize", &Pulse::maxSize);
    field_of(d, "growFactor", &Pulse::growFactor);
    field_of(d, "waitTime", &Pulse::waitTime);
}

}  // namespace

#define RW_DESCRIBE_WIN(NAME, KIND) \
    void NAME::describe(Describe<NAME>& d) { describe_win_panel(d, kinds::KIND); } \
    RW_REGISTER_SCRIPT(NAME)
#define RW_DESCRIBE_LOSE(NAME, KIND) \
    void NAME::describe(Describe<NAME>& d) { describe_lose_panel(d, kinds::KIND); } \
    RW_REGISTER_SCRIPT(NAME)

// The kind named here must match the one in the header's RW_RESULT_MEMBER, which picks the
// controller; this one only picks the field names.
RW_DESCRIBE_WIN(ganhou, colisao)
RW_DESCRIBE_WIN(ganhouemer, emer)
RW_DESCRIBE_WIN(ganhourota, rota)
RW_DESCRIBE_WIN(ganhoulombada, lombada)
RW_DESCRIBE_WIN(ganhoucone, cone)
RW_DESCRIBE_WIN(ganhoucontra, contra)
RW_DESCRIBE_WIN(ganhoupedestre, pedestre)
RW_DESCRIBE_WIN(ganhoufaixa, faixa)
RW_DESCRIBE_WIN(ganhourampa, rampa)

RW_DESCRIBE_LOSE(perdeu, colisao)
RW_DESCRIBE_LOSE(perdeuemer, emer)
RW_DESCRIBE_LOSE(perdeurota, rota)
RW_DESCRIBE_LOSE(perderlombada, lombada)
RW_DESCRIBE_LOSE(perdercone, cone)
RW_DESCRIBE_LOSE(perdeucontra, contra)
RW_DESCRIBE_LOSE(perdeupedestre, pedestre)
RW_DESCRIBE_LOSE(perdeufaixa, faixa)
RW_DESCRIBE_LOSE(perdeurampa, rampa)

// ---------------------------------------------------------------- pulses

void Pulse::start() { start_sequence(pulse()); }

rw::Task Pulse::pulse() {
    Object& o = object();
    auto step = [&](float sign) {
        // At dt 0.02 and growFactor 0.5, factor 1 adds 0.01 and factor 93 adds 0.93, the same
        // share of either resting size.
        float amount = sign * dt() * factor_ * growFactor;
        Vec2 s = o.local_scale();
        o.set_local_scale({s.x + amount, s.y + amount});
    };
    while (true) {
        // Sizes are not clamped, so the last step may pass maxSize, or the floor on the way back,
        // by less than one step.
        while (maxSize > o.local_scale().x) {
            step(1.0f);
            co_await rw::next_frame();
        }
        co_await rw::seconds(waitTime);
        while (o.local_scale().x > floor_) {
            step(-1.0f);
            co_await rw::next_frame();
        }
        co_await rw::seconds(waitTime);
    }
}

void scale::describe(Describe<scale>& d) { describe_pulse(d); }
void scaleperdeu::describe(Describe<scaleperdeu>& d) { describe_pulse(d); }
void scalepontos::describe(Describe<scalepontos>& d) {
    d.field("telaperdeu", &scalepontos::telaperdeu)
        .field("maxSize", &scalepontos::maxSize)
        .field("growFactor", &scalepontos::growFactor)
        .field("waitTime", &scalepontos::waitTime)
        .field("vez", &scalepontos::vez);
}

RW_REGISTER_SCRIPT(scale)
RW_REGISTER_SCRIPT(scaleperdeu)
RW_REGISTER_SCRIPT(scalepontos)

}  // namespace rw::results
