// The scene loader on any bytes: a scene loads or is refused with an error,
// never a crash, a hang or a stack overflow. An input may carry prefabs after
// lines "----": the scene is what comes before the first, the prefab files
// prefabs/p1.json, p2.json, ... what follows each, so prefabs that include
// themselves or each other are reached too.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_files.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/scene_loader.hpp"
#include "platform/headless/sim_probe.hpp"
#include "platform/log/log.hpp"

namespace {

rw::Engine& engine() {
    static rw::Engine* e = [] {
        rw::link_sim_probe();
        auto* eng = new rw::Engine;  // kept for the whole run
        eng->scenes_dir = rw_fuzz::scratch() / "scenes";
        std::filesystem::create_directories(eng->scenes_dir / "prefabs");
        return eng;
    }();
    return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kMaxPrefabs = 4;
    constexpr std::string_view kSeparator = "\n----\n";
    rw::Engine& e = engine();
    std::string_view in = rw_fuzz::as_text(data, size);
    auto sep = in.find(kSeparator);
    rw_fuzz::write_file(e.scenes_dir / "s.json", in.substr(0, sep));
    for (int i = 1; i <= kMaxPrefabs; ++i) {
        const auto prefab = e.scenes_dir / "prefabs" / ("p" + std::to_string(i) + ".json");
        if (sep == std::string_view::npos) {
            std::filesystem::remove(prefab);
            continue;
        }
        in.remove_prefix(sep + kSeparator.size());
        sep = i < kMaxPrefabs ? in.find(kSeparator) : std::string_view::npos;
        rw_fuzz::write_file(prefab, in.substr(0, sep));
        if (i == kMaxPrefabs) sep = std::string_view::npos;
    }
    rw::LogCapture quiet;
    std::string error;
    std::unique_ptr<rw::Scene> scene = rw::load_scene_file(e, "s", error);
    if (!scene && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
