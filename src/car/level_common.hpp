#pragma once
// Pieces every car level controller shares: the ordered tag rules, the
// progress update on arrival, the engine-sound rule and the areas added to the
// car at scene start.
#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/engine/components.hpp"
#include "platform/engine/fields.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/script.hpp"
#include "base/describe_base.hpp"
#include "level_kit/engine_sound.hpp"

namespace rw {
class Prefs;
}

namespace rw::car {

// One row of a level's rules: a literal trigger tag and what it does.
template <class C>
struct TagRule {
    std::string_view tag;
    void (*effect)(C&);
};

// Runs the first rule whose tag equals `tag` (rows are tested in order; a tag
// matches at most one). Returns whether one matched.
template <class C, std::size_t N>
bool run_rules(C& c, const TagRule<C> (&rules)[N], std::string_view tag) {
    for (const auto& r : rules) {
        if (r.tag == tag) {
            r.effect(c);
            return true;
        }
    }
    return false;
}

inline float clamp_time(float t, float hi) { return std::clamp(t, 0.0f, hi); }

// The arrival update of the car track: reads "levell" and "leveltemp" into
// level and leveltemporario, raises "levell" to next when it was test_value or
// less, and stores next under "leveltemp".
void record_arrival(rw::Prefs& prefs, int test_value, int next, int& level, int& leveltemporario);
inline void record_arrival(rw::Prefs& prefs, int n, int& level, int& leveltemporario) {
    record_arrival(prefs, n, n + 1, level, leveltemporario);
}

// A box trigger area added to the car; sized to the car's picture when it has one.
rw::Area& add_box_area(rw::Script& owner);
// A polygon trigger area added to the car with the outline of its picture
// (a rectangle of the picture's size; a unit square without one).
rw::Area& add_outline_area(rw::Script& owner);

// Registers a command of a script as a click action of a button; it does
// nothing once the script's object is gone.
template <class S>
void add_click(rw::Button& button, S& script, void (S::*fn)()) {
    std::weak_ptr<rw::Object> alive = script.object().weak_from_this();
    button.add_listener([alive, &script, fn] {
        auto o = alive.lock();
        if (o && !o->destroyed()) (script.*fn)();
    });
}

// Fields and commands declared on a base class of the described script.
using rw::base::command_of;
using rw::base::field_of;

}  // namespace rw::car
