// Cost of one headless frame of a level scene (what roadwise-sim spends per
// frame of a play-through): the level is opened as the runner opens it, its
// drive button held where it has one, and frames run until the level ends,
// when it is opened again. 16.7 ms of game time divided by the time shown is
// how much faster than real time a play-through runs.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/ads/ads.hpp"
#include "platform/app/app.hpp"
#include "platform/app/settings.hpp"
#include "platform/engine/engine.hpp"
#include "platform/headless/sim_probe.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace {

void BM_LevelFrame(benchmark::State& state, const char* scene) {
    rw::link_sim_probe();
    int sink = rw::attach_log_sink([](std::string_view) {});
    rw::Prefs prefs;
    rw::App app([](const std::string&) { return true; });
    app.set_system_language("en");
    app.seed(1);
    rw::ads::Sdk sdk(rw::ads::Fill::Fill);
    rw::Settings settings = rw::Settings::load(std::filesystem::path(RW_SOURCE_ASSETS) / "settings.json");
    {
        rw::Engine e;
        e.clips.load_manifest(e.build_assets_dir / "audio" / "clips.json");
        e.provide<rw::Prefs>(&prefs);
        e.provide<rw::App>(&app);
        e.provide<rw::ads::Sdk>(&sdk);
        e.provide<rw::Settings>(&settings);
        e.on_frame_start([&sdk](float dt) { sdk.update(dt); });
        auto open = [&] {
            if (!e.open_scene_now(scene)) return false;
            e.frame(1.0f / 60);
            if (rw::Object* drive = e.find_object("ui/andar")) e.press(*drive, e.screen_position(*drive));
            return true;
        };
        if (!open()) state.SkipWithError("the scene cannot be opened");
        long frames = 0;
        for (auto _ : state) {
            e.frame(1.0f / 60);
            ++frames;
            if (e.active_scene_name() != scene || frames % 3600 == 0) {
                state.PauseTiming();
                open();
                state.ResumeTiming();
            }
        }
        state.counters["x_real_time"] =
            benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
    }
    rw::detach_log_sink(sink);
}

BENCHMARK_CAPTURE(BM_LevelFrame, cena1, "cena1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, cena12, "cena12")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, cena14, "cena14")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, cena22, "cena22")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, pedestre1, "pedestre1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, pedestre10, "pedestre10")->Unit(benchmark::kMicrosecond);

}  // namespace
