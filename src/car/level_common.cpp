/*
 * Keeps the car track's progress in the preferences and adds trigger areas sized to the car's
 * picture, or one unit square without one.
 */
#include "car/level_common.hpp"

#include "platform/prefs/prefs.hpp"

namespace rw::car {

void record_arrival(rw::Prefs& prefs, int test_value, int next, int& level, int& leveltemporario) {
    level = prefs.get_int("levell", 0);
    leveltemporario = prefs.get_int("leveltemp", 0);
    // level keeps the value read above: with 18 and 19, a stored 18 becomes 19 while level stays
    // 18, and a stored 20 is not lowered.
    if (level <= test_value) prefs.set_int("levell", next);
    prefs.set_int("leveltemp", next);
}

namespace {
rw::Vec2 picture_size(const rw::Object& o) {
    if (auto* s = o.get<rw::SpriteDisplay>()) return s->size;
    return {1.0f, 1.0f};
}
}  // namespace

rw::Area& add_box_area(rw::Script& owner) {
    rw::Vec2 size = picture_size(owner.object());
    auto& a = owner.object().add<rw::Area>();
    a.kind = rw::Area::Kind::Box;
    a.trigger = true;
    a.set_size(size);
    return a;
}

rw::Area& add_outline_area(rw::Script& owner) {
    rw::Vec2 h = picture_size(owner.object()) * 0.5f;
    auto& a = owner.object().add<rw::Area>();
    a.kind = rw::Area::Kind::Polygon;
    a.trigger = true;
    a.set_path(0, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
    return a;
}

}  // namespace rw::car
