// roadwise: the game in a window (SDL2). The window learns the game's
// language rule and captions from here, so the backend includes no game folder.
#include <string>
#include <vector>

#include "app/game_language.hpp"
#include "platform/sdl/game.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return rw::sdl::game_main(args, rw::app::game_language());
}
