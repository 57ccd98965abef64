// Cost of one headless frame of a scene with 200 objects and 50 scripts, and
// of loading a scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/engine.hpp"
#include "platform/headless/sim_probe.hpp"
#include "platform/prefs/prefs.hpp"

namespace {

// Attaches a probe where i % 4 == 0, so i = 0, 4, ..., 196 gives the 50 scripts among 200 objects.
// The result of find_type is dereferenced directly, so callers run link_sim_probe() before
// building the scene.
std::unique_ptr<rw::Scene> big_scene() {
    auto s = std::make_unique<rw::Scene>("bench");
    for (int i = 0; i < 200; ++i) {
        rw::Object& o = s->create("o" + std::to_string(i));
        o.add<rw::SpriteDisplay>();
        if (i % 4 == 0) o.attach(rw::create_component(*rw::find_type("sim_probe")));
    }
    return s;
}

void BM_HeadlessFrame200Objects50Scripts(benchmark::State& state) {
    rw::link_sim_probe();
    rw::Engine e;
    rw::Prefs prefs;
    e.provide<rw::Prefs>(&prefs);
    e.open_scene(big_scene());
    for (auto _ : state) e.frame(1.0f / 60);
}
BENCHMARK(BM_HeadlessFrame200Objects50Scripts)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad(benchmark::State& state) {
    rw::link_sim_probe();
    auto dir = std::filesystem::temp_directory_path() / "rw_bench_scenes";
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, which flushes the file before the timed loop reads
        // it.
        std::ofstream f(dir / "load.json");
        f << "{\"objects\": [";
        for (int i = 0; i < 200; ++i) {
            // The comma goes before each object except the first, so i = 0 opens the array without
            // one.
            f << (i ? "," : "") << "{\"name\": \"o" << i << "\", \"position\": [" << i << ", 0], \"components\": ["
              << "{\"type\": \"Sprite\", \"sprite\": \"car\"}";
            // Again 50 probes, each naming o0 as its other object.
            if (i % 4 == 0) f << ", {\"type\": \"sim_probe\", \"value\": 1.5, \"other\": \"o0\"}";
            f << "]}";
        }
        f << "]}";
    }
    rw::Engine e;
    rw::Prefs prefs;
    e.provide<rw::Prefs>(&prefs);
    e.scenes_dir = dir;
    for (auto _ : state) {
        if (!e.open_scene_now("load")) state.SkipWithError("load failed");
    }
    // Removed after the loop, since each iteration opens load.json again.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
