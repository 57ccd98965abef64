/*
 * Play time builds up in `pendente` and moves in whole seconds to the record of the profile named
 * by `counting_`. The first copy to wake becomes the keeper, which the static `save_now` reaches.
 * Each frame compares the current owner with `counting_` before adding time, so one child's
 * seconds are not saved to another.
 */
#include "shell/tempojogo.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "base/progress.hpp"
#include "platform/engine/engine.hpp"
#include "platform/prefs/profiles.hpp"

namespace rw::shell {

namespace {

// The record of a profile playing, or the one record without a store.
constexpr const char* kOneRecord = "-";

bool counted_scene(const std::string& scene) { return scene != "splash" && scene != "perfis" && scene != "adultos"; }

// Compares with the limit minus b because a + b itself could overflow; b must not be negative.
int add_capped(int a, int b) { return a > std::numeric_limits<int>::max() - b ? std::numeric_limits<int>::max() : a + b; }

}  // namespace

tempojogo* tempojogo::keeper_ = nullptr;

void tempojogo::describe(Describe<tempojogo>& d) {
    d.field("pendente", &tempojogo::pendente).field("intervalo", &tempojogo::intervalo);
}

void tempojogo::awake() {
    if (keeper_) {
        engine().destroy(object());
        return;
    }
    keeper_ = this;
    object().keep_across_loads();
}

void tempojogo::on_destroy() {
    // A later copy destroyed in `awake` also ends here and must not clear the real keeper.
    if (keeper_ != this) return;
    save();
    keeper_ = nullptr;
}

void tempojogo::save_now() {
    if (keeper_) keeper_->save();
}

int tempojogo::this_week() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    using namespace std::chrono;
    // tm counts years from 1900 and months from 0. The local date becomes a plain day count, so
    // the week turns at local midnight.
    const sys_days day{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)} /
                       std::chrono::day{static_cast<unsigned>(tm.tm_mday)}};
    return progress::play_week(day.time_since_epoch().count());
}

int tempojogo::seconds_this_week(const Prefs& record) {
    if (record.get_int(progress::kSemana, 0) != this_week()) return 0;
    return std::max(0, record.get_int(progress::kTempoSemana, 0));
}

std::string tempojogo::owner() const {
    const Profiles* store = engine().try_service<Profiles>();
    if (!store) return kOneRecord;
    return store->chosen() ? store->current() : "";
}

void tempojogo::update() {
    const std::string who = owner();
    if (who != counting_) {
        // Saves while `counting_` still names the old owner; the fraction left over is then
        // dropped.
        save();
        pendente = 0.0f;
        counting_ = who;
    }
    if (who.empty() || !counted_scene(engine().active_scene_name())) return;
    pendente += dt();
    if (pendente >= intervalo) save();
}

void tempojogo::save() {
    const float whole = std::floor(pendente);
    if (whole < 1.0f || counting_.empty()) return;
    Profiles* store = engine().try_service<Profiles>();
    Prefs* record = counting_ == kOneRecord ? &prefs() : store ? store->record(counting_) : nullptr;
    // Keeps the fraction: 60.25 saves 60 and leaves 0.25.
    pendente -= whole;
    if (!record) return;  // the profile was removed meanwhile
    const int seconds = static_cast<int>(whole);
    const int week = this_week();
    // Must run before `semana` is written: `seconds_this_week` compares the old week number, and
    // last week's seconds would otherwise carry over.
    record->set_int(progress::kTempoSemana, add_capped(seconds_this_week(*record), seconds));
    record->set_int(progress::kSemana, week);
    record->set_int(progress::kTempoTotal, add_capped(std::max(0, record->get_int(progress::kTempoTotal, 0)), seconds));
}

RW_REGISTER_SCRIPT(tempojogo)

}  // namespace rw::shell
