// Cost of the preferences store: reads are map lookups (the level lists read
// every frame), writes are a full durable save (temp file, fsync, rename,
// directory fsync), and re-storing the value a key holds costs no I/O.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/prefs/prefs.hpp"

namespace {

const char* kKeys[] = {"levell", "leveltemp", "levelpedestre", "leveltemppedestre", "loading",
                       "linguaa", "pegoulingua", "volume", "level", "pegou"};

std::filesystem::path bench_file() {
    auto dir = std::filesystem::temp_directory_path() / ("rw_prefs_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / "progress.json";
}

std::unique_ptr<rw::Prefs> full_store() {
    auto p = rw::Prefs::open_file(bench_file());
    for (const char* k : kKeys) p->set_int(k, 1);
    p->set_float("linguaa", 3.0f);
    return p;
}

void BM_GetInt(benchmark::State& state) {
    auto p = full_store();
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(p->get_int(kKeys[i++ % 10], 0));
}
BENCHMARK(BM_GetInt);

void BM_SetIntDurable(benchmark::State& state) {
    auto p = full_store();
    int v = 0;
    for (auto _ : state) p->set_int("loading", v++);
}
BENCHMARK(BM_SetIntDurable)->Unit(benchmark::kMicrosecond);

void BM_SetSameValue(benchmark::State& state) {
    auto p = full_store();
    for (auto _ : state) p->set_int("loading", 2);
}
BENCHMARK(BM_SetSameValue);

}  // namespace

// The temporary store folder goes when the benchmark process ends.
struct RemoveBenchFolder {
    ~RemoveBenchFolder() { std::filesystem::remove_all(bench_file().parent_path()); }
} remove_bench_folder;
