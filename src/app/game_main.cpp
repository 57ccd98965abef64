// roadwise: the game in a window (SDL2). The window learns the game's
// language rule and captions from here, so the backend includes no game folder.
#include <string>
#include <vector>

#include "base/progress.hpp"
#include "base/shown_language.hpp"
#include "languages/legenda.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/sdl/game.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const rw::sdl::GameLanguage language{
        [](const rw::Prefs& prefs) { return rw::base::language_number(prefs.get_float(rw::progress::kLinguaa, 0.0f)); },
        [](const std::filesystem::path& assets_root, int number, const std::string& key) {
            return rw::caption_for(assets_root, number, key);
        }};
    return rw::sdl::game_main(args, language);
}
