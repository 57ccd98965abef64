// roadwise-sim: the game without a window, driven by scenarios (docs/sim.md).
#include <iostream>

#include "platform/headless/runner.hpp"
#ifdef RW_SIM_SHOT
#include "app/game_language.hpp"
#include "platform/sdl/frame_shot.hpp"
#endif

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    rw::ShotWriter shot;
#ifdef RW_SIM_SHOT
    // `shot` draws with the window's renderer, on a picture in memory.
    auto frames = std::make_shared<rw::sdl::FrameShot>(rw::app::game_language());
    shot = [frames](rw::Engine& e, const std::filesystem::path& file) { return frames->save(e, file); };
#endif
    return rw::sim_main(args, std::cin, std::cout, shot);
}
