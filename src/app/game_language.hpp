#pragma once
// What the window's drawing asks the game about its language (the chosen
// language's number, the interstitial card's captions): the game and the
// runner's `shot` answer alike.
#include "base/shown_language.hpp"
#include "languages/legenda.hpp"
#include "platform/sdl/game.hpp"

namespace rw::app {

inline sdl::GameLanguage game_language() {
    return {base::chosen_language, caption_for};
}

}  // namespace rw::app
