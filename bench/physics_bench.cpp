// Cost of one physics step with its contact dispatch: 100 moving areas against
// a car body that carries three areas (two boxes and a concave hit box).
//   - code-moved: 100 static areas moved by code every step, sweeping across
//     the car (the movers and scrollers of a level);
//   - released bodies: 100 dynamic bodies falling by gravity scale through
//     the car, put back on top by code when they have passed it.
// Each iteration is one engine frame of exactly one physics step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/engine/engine.hpp"

namespace {

class physics_bench_probe : public rw::Script {
    RW_SCRIPT(physics_bench_probe)
public:
    long contacts = 0;
    void on_contact(const rw::Contact&) override { ++contacts; }
};
void physics_bench_probe::describe(rw::Describe<physics_bench_probe>&) {}
RW_REGISTER_SCRIPT(physics_bench_probe)

constexpr int kMovers = 100;

physics_bench_probe& add_car(rw::Scene& s) {
    rw::Object& car = s.create("car");
    car.add<rw::Body>();
    car.add<rw::Area>().set_size({2.0f, 1.0f});
    auto& front = car.add<rw::Area>();
    front.set_size({0.5f, 0.5f});
    front.set_offset({1.2f, 0.0f});
    auto& hit = car.add<rw::Area>();
    hit.kind = rw::Area::Kind::Polygon;
    hit.set_path(0, {{-1.0f, -0.5f}, {1.0f, -0.5f}, {1.0f, 0.8f}, {0.5f, 0.8f}, {0.5f, 0.0f}, {-0.5f, 0.0f},
                     {-0.5f, 0.8f}, {-1.0f, 0.8f}});
    return car.add<physics_bench_probe>();
}

void BM_PhysicsStep100CodeMovedAreas(benchmark::State& state) {
    rw::Engine e;
    auto s = std::make_unique<rw::Scene>("bench");
    auto& probe = add_car(*s);
    std::vector<rw::Object*> movers;
    for (int i = 0; i < kMovers; ++i) {
        rw::Object& o = s->create("m" + std::to_string(i));
        o.add<rw::Area>().set_size({0.3f, 0.3f});
        movers.push_back(&o);
    }
    e.open_scene(std::move(s));
    long step = 0;
    for (auto _ : state) {
        float t = static_cast<float>(step++) * rw::kPhysicsStep;
        for (int i = 0; i < kMovers; ++i) {
            float lane = static_cast<float>(i % 10) * 0.2f - 1.0f;
            float phase = static_cast<float>(i) * 0.37f;
            movers[static_cast<std::size_t>(i)]->set_local_position({6.0f * std::sin(t + phase), lane});
        }
        e.frame(rw::kPhysicsStep);
    }
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(probe.contacts) / static_cast<double>(step));
}
BENCHMARK(BM_PhysicsStep100CodeMovedAreas);

void BM_PhysicsStep100ReleasedBodies(benchmark::State& state) {
    rw::Engine e;
    auto s = std::make_unique<rw::Scene>("bench");
    auto& probe = add_car(*s);
    std::vector<rw::Object*> falling;
    for (int i = 0; i < kMovers; ++i) {
        rw::Object& o = s->create("b" + std::to_string(i));
        o.set_local_position({static_cast<float>(i % 10) * 0.25f - 1.25f, 2.0f + static_cast<float>(i / 10)});
        o.add<rw::Body>().set_gravity_scale(0.3f);
        o.add<rw::Area>().set_size({0.3f, 0.3f});
        falling.push_back(&o);
    }
    e.open_scene(std::move(s));
    long step = 0;
    for (auto _ : state) {
        for (rw::Object* o : falling) {
            if (o->world_position().y < -3.0f) {
                o->set_local_position({o->world_position().x, 8.0f});
                o->get<rw::Body>()->velocity = {};
            }
        }
        e.frame(rw::kPhysicsStep);
        ++step;
    }
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(probe.contacts) / static_cast<double>(step));
}
BENCHMARK(BM_PhysicsStep100ReleasedBodies);

}  // namespace
