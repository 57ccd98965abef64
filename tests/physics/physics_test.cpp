// The physics world seen from scripts: trigger contacts per pair of areas,
// area changes, polygon splitting, code-moved and resting objects, gravity
// scale and freeze.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/script.hpp"

namespace {

// Records the contacts its object receives.
class physics_probe : public rw::Script {
    RW_SCRIPT(physics_probe)
public:
    struct Hit {
        std::string other;
        const rw::Area* own;
        const rw::Area* other_area;
    };
    std::vector<Hit> hits;
    // Destroys the other object on its first contact.
    bool destroy_other = false;
    void on_contact(const rw::Contact& c) override {
        hits.push_back({c.other ? c.other->name() : std::string(), c.own_area, c.other_area});
        if (destroy_other && c.other) engine().destroy(*c.other);
    }
    int count(const std::string& other) const {
        int n = 0;
        for (auto& h : hits) n += h.other == other;
        return n;
    }
};
void physics_probe::describe(rw::Describe<physics_probe>&) {}
RW_REGISTER_SCRIPT(physics_probe)

std::vector<rw::Vec2> rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

class Physics : public ::testing::Test {
protected:
    rw::Engine engine;
    std::unique_ptr<rw::Scene> pending = std::make_unique<rw::Scene>("physics");

    rw::Object& object(const std::string& name, rw::Vec2 pos = {}, rw::Object* parent = nullptr) {
        rw::Object& o = pending ? pending->create(name, parent) : engine.create_object(name, parent);
        o.set_local_position(pos);
        return o;
    }
    rw::Area& box(rw::Object& o, rw::Vec2 size, rw::Vec2 offset = {}) {
        auto& a = o.add<rw::Area>();
        a.set_size(size);
        a.set_offset(offset);
        return a;
    }
    rw::Area& polygon(rw::Object& o, std::vector<std::vector<rw::Vec2>> paths) {
        auto& a = o.add<rw::Area>();
        a.kind = rw::Area::Kind::Polygon;
        for (int i = 0; i < static_cast<int>(paths.size()); ++i) a.set_path(i, paths[static_cast<std::size_t>(i)]);
        return a;
    }
    physics_probe& probe(rw::Object& o) { return o.add<physics_probe>(); }
    // A body that stays where it is put until released.
    rw::Body& body(rw::Object& o, float gravity = 0.0f) {
        auto& b = o.add<rw::Body>();
        b.set_gravity_scale(gravity);
        return b;
    }
    void open() { engine.open_scene(std::move(pending)); }
    // One frame is one physics step.
    void steps(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(rw::kPhysicsStep);
    }
};

TEST_F(Physics, EachPairOfAreasMakesItsOwnContactOnceWhileTheOverlapLasts) {
    rw::Object& car = object("car");
    body(car);
    rw::Area& front = box(car, {1, 1}, {1, 0});
    rw::Area& back = box(car, {1, 1}, {-1, 0});  // overlaps nothing of its own car
    auto& car_probe = probe(car);
    rw::Object& wall = object("wall");  // overlaps both of the car's areas
    box(wall, {4, 0.5f});
    auto& wall_probe = probe(wall);
    rw::Object& post = object("post", {1, 0});  // the front area only
    box(post, {0.2f, 0.2f});
    rw::Object& scenery = object("scenery", {1, 0});  // static against static: nothing
    box(scenery, {5, 5});
    auto& scenery_probe = probe(scenery);
    open();
    steps(20);

    EXPECT_EQ(car_probe.count("wall"), 2);
    EXPECT_EQ(car_probe.count("post"), 1);
    EXPECT_EQ(car_probe.count("car"), 0);
    EXPECT_EQ(car_probe.count("scenery"), 2);  // one static area, the body's two areas
    EXPECT_EQ(wall_probe.count("car"), 2);
    EXPECT_EQ(wall_probe.count("scenery"), 0);
    EXPECT_EQ(scenery_probe.count("wall"), 0);
    EXPECT_EQ(scenery_probe.count("post"), 0);
    std::vector<const rw::Area*> own;
    for (auto& h : car_probe.hits)
        if (h.other == "wall") own.push_back(h.own);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], own[1]);
    EXPECT_TRUE((own[0] == &front && own[1] == &back) || (own[0] == &back && own[1] == &front));
}

TEST_F(Physics, CodeMovedStaticAreaAndRestingBodiesStillMakeContacts) {
    rw::Object& car = object("car");
    body(car);  // gravity scale 0: rests long enough for Box2D to put it to sleep
    box(car, {1, 1});
    auto& car_probe = probe(car);
    rw::Object& gate = object("gate", {5, 0});
    box(gate, {1, 1});
    rw::Object& van = object("van", {0, 5});  // a second resting body
    body(van);
    box(van, {1, 1});
    rw::Object& truck = object("truck", {-5, 0});  // kinematic against static and kinematic
    auto& truck_body = truck.add<rw::Body>();
    truck_body.type = rw::Body::Type::Kinematic;
    box(truck, {1, 1});
    auto& truck_probe = probe(truck);
    rw::Object& sign = object("sign", {-5, 3});
    box(sign, {1, 1});
    rw::Object& tram = object("tram", {-8, 3});
    auto& tram_body = tram.add<rw::Body>();
    tram_body.type = rw::Body::Type::Kinematic;
    box(tram, {1, 1});
    open();
    steps(150);  // three seconds at rest
    EXPECT_TRUE(car_probe.hits.empty());

    gate.set_local_position({0.5f, 0});  // moved by code onto the resting car
    steps(1);
    EXPECT_EQ(car_probe.count("gate"), 1);
    gate.set_local_position({5, 0});  // away and back: a new overlap
    steps(1);
    gate.translate_local_x(-4.6f);
    steps(1);
    EXPECT_EQ(car_probe.count("gate"), 2);

    van.set_local_position({0.3f, 0.3f});  // a resting body moved onto another
    steps(1);
    EXPECT_EQ(car_probe.count("van"), 1);

    truck_body.velocity = {0, 3};  // a kinematic body driven into a static area
    tram.set_local_position({-5.4f, 3});
    steps(50);
    EXPECT_EQ(truck_probe.count("sign"), 1);
    EXPECT_EQ(truck_probe.count("tram"), 1);
    EXPECT_GT(truck.world_position().y, 2.0f);  // its position is written back
}

TEST_F(Physics, AreasFollowAMovingParentAndAreasCarriedByOneBodyNeverMeet) {
    rw::Object& car = object("car");
    body(car);
    box(car, {1, 1});
    auto& car_probe = probe(car);
    rw::Object& bumper = object("bumper", {0.6f, 0}, &car);  // overlaps the car's own area
    box(bumper, {0.5f, 0.5f});
    auto& bumper_probe = probe(bumper);
    rw::Object& cone = object("cone", {3, 0});
    box(cone, {0.2f, 0.2f});
    open();
    steps(5);
    EXPECT_TRUE(car_probe.hits.empty());
    EXPECT_TRUE(bumper_probe.hits.empty());

    car.set_local_position({2.2f, 0});  // only the bumper reaches the cone
    steps(1);
    EXPECT_EQ(bumper_probe.count("cone"), 1);
    EXPECT_EQ(car_probe.count("cone"), 0);
    EXPECT_EQ(bumper_probe.count("car"), 0);
}

TEST_F(Physics, DisabledHiddenAndEmptyAreasTouchNothingAndComingBackBeginsAgain) {
    rw::Object& car = object("car");
    body(car);
    box(car, {1, 1});
    auto& car_probe = probe(car);
    rw::Object& off = object("off");
    rw::Area& off_area = box(off, {2, 2});
    off_area.set_enabled(false);
    rw::Object& empty = object("empty");
    polygon(empty, {});
    rw::Object& hidden = object("hidden");
    box(hidden, {2, 2});
    hidden.set_active(false);
    open();
    steps(10);
    EXPECT_TRUE(car_probe.hits.empty());

    off_area.set_enabled(true);
    steps(3);
    EXPECT_EQ(car_probe.count("off"), 1);
    off_area.set_enabled(false);
    steps(1);
    off_area.set_enabled(true);
    steps(1);
    EXPECT_EQ(car_probe.count("off"), 2);
    off_area.set_enabled(false);  // off and on between two steps
    off_area.set_enabled(true);
    steps(1);
    EXPECT_EQ(car_probe.count("off"), 3);
    off_area.set_enabled(true);  // enabling an enabled area changes nothing
    steps(3);
    EXPECT_EQ(car_probe.count("off"), 3);

    hidden.set_active(true);
    steps(1);
    EXPECT_EQ(car_probe.count("hidden"), 1);
    EXPECT_EQ(car_probe.count("empty"), 0);
}

TEST_F(Physics, CopyingAPathChangesWhatTheLiveHitBoxMeets) {
    rw::Object& car = object("car");
    body(car);
    auto& car_probe = probe(car);
    rw::Area& live = polygon(car, {});
    // Stored shapes: path 1 of "frames" reaches left, path 0 of "right_frame" reaches right.
    rw::Object& store = object("store");
    store.set_active(false);
    rw::Area& frames = polygon(store, {rect(-0.1f, -0.1f, 0.1f, 0.1f), rect(-3.0f, -0.2f, 0.0f, 0.2f)});
    rw::Area& right_frame = polygon(store, {rect(0.0f, -0.2f, 3.0f, 0.2f)});
    rw::Object& left_cone = object("left_cone", {-2, 0});
    box(left_cone, {0.2f, 0.2f});
    rw::Object& right_cone = object("right_cone", {2, 0});
    box(right_cone, {0.2f, 0.2f});
    open();
    steps(5);
    EXPECT_TRUE(car_probe.hits.empty());  // zero paths: the hit box touches nothing

    live.set_path(0, frames.path(1));
    steps(1);
    EXPECT_EQ(car_probe.count("left_cone"), 1);
    EXPECT_EQ(car_probe.count("right_cone"), 0);

    live.set_path(0, right_frame.path(0));
    steps(1);
    EXPECT_EQ(car_probe.count("left_cone"), 1);
    EXPECT_EQ(car_probe.count("right_cone"), 1);

    live.set_path_count(0);  // cleared, then the right shape again: a new overlap
    steps(1);
    live.set_path(0, right_frame.path(0));
    steps(1);
    EXPECT_EQ(car_probe.count("right_cone"), 2);
    EXPECT_EQ(car_probe.count("left_cone"), 1);
}

TEST_F(Physics, ConcaveAndLongOutlinesCoverTheirShapeNotTheirHull) {
    rw::Object& car = object("car");
    body(car);
    auto& car_probe = probe(car);
    // A U: arms at x 0..1 and 3..4, base at y 0..1, notch 1..3 x 1..4.
    polygon(car, {{{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 1}, {1, 1}, {1, 4}, {0, 4}}});
    // A 24-sided ring of radius 2 centred at (10, 0), drawn clockwise.
    std::vector<rw::Vec2> circle;
    for (int i = 0; i < 24; ++i) {
        float a = -static_cast<float>(i) * 2.0f * 3.14159265f / 24.0f;
        circle.push_back({10 + 2 * std::cos(a), 2 * std::sin(a)});
    }
    polygon(car, {circle});
    struct Spot {
        const char* name;
        rw::Vec2 at;
        int hits;
    };
    const Spot spots[] = {
        {"notch", {2, 3}, 0},        // inside the U's hull, outside the U
        {"arm", {3.5f, 3.5f}, 1},
        {"base", {2, 0.5f}, 1},
        {"rim_far", {8.1f, 0}, 1},   // near the ring's vertex opposite the first
        {"rim_top", {10, 1.9f}, 1},
        {"outside", {10, 2.2f}, 0},
    };
    for (auto& s : spots) box(object(s.name, s.at), {0.05f, 0.05f});
    open();
    steps(2);
    for (auto& s : spots) EXPECT_EQ(car_probe.count(s.name), s.hits) << s.name;
}

TEST_F(Physics, BadOutlinesAreCleanedOrIgnoredNeverPassedToBox2D) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::vector<rw::Vec2> path;
        bool hits_probe;  // a point at (0.5, 0.5)
    };
    const std::vector<Case> cases = {
        {"two points", {{0, 0}, {1, 1}}, false},
        {"one point repeated", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, false},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, false},
        {"square with duplicates and a straight corner", {{0, 0}, {0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {1, 1.0001f}, {0, 1}, {0, 0}}, true},
        {"not a number", {{0, 0}, {nan, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
        {"sliver", {{0, 0}, {5, 0}, {5, 0.0001f}}, false},
        {"spike", {{0, 0}, {1, 0}, {1, 1}, {5, 1}, {1, 1}, {0, 1}}, true},
    };
    std::vector<physics_probe*> probes;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        float x = static_cast<float>(i) * 10;
        rw::Object& o = object(std::string("shape ") + cases[i].name, {x, 0});
        body(o);
        polygon(o, {cases[i].path});
        probes.push_back(&probe(o));
        box(object(std::string("dot ") + cases[i].name, {x + 0.5f, 0.5f}), {0.05f, 0.05f});
    }
    open();
    steps(2);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(probes[i]->hits.size(), cases[i].hits_probe ? 1u : 0u) << cases[i].name;
}

TEST_F(Physics, RandomOutlinesNeverAbortTheProcess) {
    rw::Object& car = object("car");
    body(car, 0.0f);
    rw::Area& live = polygon(car, {});
    rw::Object& wall = object("wall");
    box(wall, {3, 3});
    open();
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> coord(-2.0f, 2.0f);
    std::uniform_real_distribution<float> tiny(-0.004f, 0.004f);
    std::uniform_int_distribution<int> count(0, 30);
    std::uniform_int_distribution<int> style(0, 3);
    for (int round = 0; round < 400; ++round) {
        std::vector<rw::Vec2> path;
        int n = count(rng);
        int kind = style(rng);
        for (int i = 0; i < n; ++i) {
            if (kind == 0) path.push_back({coord(rng), coord(rng)});               // anything, crossing itself
            else if (kind == 1) path.push_back({tiny(rng), tiny(rng)});            // a cloud below the weld size
            else if (kind == 2) path.push_back({coord(rng), 0.5f + tiny(rng)});    // almost a line
            else {                                                                  // a star: concave, many points
                float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(n);
                float r = (i % 2) ? 0.3f : 1.5f + tiny(rng);
                path.push_back({r * std::cos(a), r * std::sin(a)});
            }
        }
        live.set_path(0, path);
        car.set_local_scale({(round % 3) ? 1.0f : -1.0f, (round % 5) ? 1.0f : 0.5f});
        steps(1);
    }
    SUCCEED();
}

TEST_F(Physics, GravityScaleSendsABodyDownUpOrNowhere) {
    struct Case {
        const char* name;
        float scale;
        float dy;  // expected displacement after one second: scale * g / 2
    };
    const Case cases[] = {{"down", 0.3f, 0.3f * rw::kGravity / 2}, {"up", -0.3f, -0.3f * rw::kGravity / 2}, {"still", 0.0f, 0.0f}};
    std::vector<std::pair<rw::Object*, const Case*>> objs;
    for (auto& c : cases) {
        rw::Object& o = object(c.name, {0, 0});
        body(o);
        box(o, {1, 1});
        objs.push_back({&o, &c});
    }
    open();
    steps(100);  // two seconds at rest, long enough for Box2D to put them to sleep
    for (auto& [o, c] : objs) o->get<rw::Body>()->set_gravity_scale(c->scale);
    steps(50);
    for (auto& [o, c] : objs) {
        float y = o->world_position().y;
        EXPECT_NEAR(y, c->dy, 0.05f) << c->name;
        EXPECT_FLOAT_EQ(o->world_position().x, 0.0f) << c->name;
        EXPECT_NEAR(o->get<rw::Body>()->velocity.y, c->scale * rw::kGravity, 0.05f) << c->name;
    }
}

TEST_F(Physics, FreezeHoldsPositionAgainstGravityAndVelocityButKeepsContacts) {
    rw::Object& van = object("van", {0, 0});
    rw::Body& b = body(van, 1.0f);
    box(van, {1, 1});
    auto& van_probe = probe(van);
    rw::Object& gate = object("gate", {5, 0});
    box(gate, {1, 1});
    open();
    steps(25);
    b.set_frozen(true);
    steps(1);
    float held = van.world_position().y;
    EXPECT_LT(held, -1.0f);
    b.set_gravity_scale(-2.0f);
    b.velocity = {4, 4};
    steps(50);
    EXPECT_FLOAT_EQ(van.world_position().y, held);
    EXPECT_FLOAT_EQ(van.world_position().x, 0.0f);
    EXPECT_FLOAT_EQ(van.world_rotation(), 0.0f);

    gate.set_local_position({0, held});  // a frozen body still meets areas
    steps(1);
    EXPECT_EQ(van_probe.count("gate"), 1);
    b.set_frozen(false);  // thawing and freezing again keeps the overlap going
    steps(1);
    b.set_frozen(true);
    steps(1);
    EXPECT_EQ(van_probe.count("gate"), 1);

    van.set_local_position({0, 10});  // code may still move it
    steps(2);
    EXPECT_FLOAT_EQ(van.world_position().y, 10.0f);
    EXPECT_EQ(b.velocity, (rw::Vec2{0, 0}));

    b.set_frozen(false);  // released: the new gravity scale sends it up
    steps(25);
    EXPECT_GT(van.world_position().y, 10.5f);
}

TEST_F(Physics, AreasAndBodiesAddedAtRunTimeTakePart) {
    rw::Object& car = object("car");
    body(car);
    auto& car_probe = probe(car);
    rw::Object& crate = object("crate", {3, 0});
    box(crate, {1, 1});
    rw::Object& cone = object("cone", {3, -3});
    box(cone, {0.5f, 0.5f});
    auto& cone_probe = probe(cone);
    open();
    steps(2);
    rw::Area& added = box(car, {1, 1}, {3, 0});  // as a controller adds its hit boxes at scene start
    steps(1);
    EXPECT_EQ(car_probe.count("crate"), 1);
    EXPECT_EQ(&added, car_probe.hits.at(0).own);

    auto& released = crate.add<rw::Body>();  // the crate becomes a body and falls onto the cone
    released.set_gravity_scale(1.0f);
    steps(50);
    EXPECT_LT(crate.world_position().y, -3.0f);
    EXPECT_EQ(cone_probe.count("crate"), 1);
    EXPECT_EQ(car_probe.count("crate"), 1);
    EXPECT_LT(released.velocity.y, -5.0f);
}

TEST_F(Physics, SolidAreasCollideAndReportContactsOnlyAgainstTriggers) {
    rw::Object& crate = object("crate", {0, 2});
    body(crate, 1.0f);
    box(crate, {1, 1}).trigger = false;
    auto& crate_probe = probe(crate);
    rw::Object& floor = object("floor", {0, 0});
    box(floor, {10, 1}).trigger = false;
    rw::Object& mark = object("mark", {0, 0});  // a trigger inside the floor
    box(mark, {1, 1.4f});
    open();
    steps(100);
    EXPECT_NEAR(crate.world_position().y, 1.0f, 0.05f);  // resting on the floor
    EXPECT_EQ(crate_probe.count("floor"), 0);
    EXPECT_EQ(crate_probe.count("mark"), 1);
}

TEST_F(Physics, ScaleAndRotationOfTheObjectApplyToItsAreas) {
    rw::Object& flipped = object("flipped", {0, 0});
    body(flipped);
    box(flipped, {0.5f, 0.5f}, {2, 0});
    flipped.set_local_scale({-1, 1});
    auto& flipped_probe = probe(flipped);
    rw::Object& turned = object("turned", {20, 0});
    body(turned);
    turned.set_local_rotation(90);
    polygon(turned, {rect(1.5f, -0.25f, 2.5f, 0.25f)});
    auto& turned_probe = probe(turned);
    box(object("left", {-2, 0}), {0.1f, 0.1f});
    box(object("right", {2, 0}), {0.1f, 0.1f});
    box(object("above", {20, 2}), {0.1f, 0.1f});
    box(object("beside", {22, 0}), {0.1f, 0.1f});
    open();
    steps(2);
    EXPECT_EQ(flipped_probe.count("left"), 1);
    EXPECT_EQ(flipped_probe.count("right"), 0);
    EXPECT_EQ(turned_probe.count("above"), 1);
    EXPECT_EQ(turned_probe.count("beside"), 0);

    flipped.set_local_scale({1, 1});  // a scale change alone rebuilds the area
    steps(1);
    EXPECT_EQ(flipped_probe.count("right"), 1);
}

TEST_F(Physics, AnObjectDestroyedDuringDeliveryGivesNoFurtherContacts) {
    rw::Object& car = object("car");
    body(car);
    box(car, {1, 1});
    box(car, {1, 1}, {0.2f, 0});
    auto& car_probe = probe(car);
    car_probe.destroy_other = true;
    rw::Object& cone = object("cone");  // meets both of the car's areas in the same step
    box(cone, {0.5f, 0.5f});
    open();
    steps(1);
    EXPECT_GE(car_probe.count("cone"), 1);
    std::size_t after_first_step = car_probe.hits.size();
    steps(10);
    EXPECT_EQ(car_probe.hits.size(), after_first_step);
    EXPECT_EQ(engine.find_object("cone"), nullptr);
}

}  // namespace
