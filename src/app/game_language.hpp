#pragma once
// What the window's drawing asks the game about its language (the chosen
// language's number, the interstitial card's captions): the game and the
// runner's `shot` answer alike.
#include "base/progress.hpp"
#include "base/shown_language.hpp"
#include "languages/legenda.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/sdl/game.hpp"

namespace rw::app {

inline sdl::GameLanguage game_language() {
    return {[](const Prefs& prefs) { return base::language_number(prefs.get_float(progress::kLinguaa, 0.0f)); },
            [](const std::filesystem::path& assets_root, int number, const std::string& key) {
                return caption_for(assets_root, number, key);
            }};
}

}  // namespace rw::app
