// roadwise-sim: the game without a window, driven by scenarios (docs/sim.md).
#include <iostream>

#include "platform/headless/runner.hpp"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return rw::sim_main(args, std::cin, std::cout);
}
