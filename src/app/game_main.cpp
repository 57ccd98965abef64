// roadwise: the game in a window (SDL2).
#include <string>
#include <vector>

#include "platform/sdl/game.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return rw::sdl::game_main(args);
}
