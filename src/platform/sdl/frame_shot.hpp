#pragma once
// The window's picture of a frame, without a window: the scene renderer on
// SDL's software renderer over a 1280 x 720 surface, written as a PNG (the
// runner's `shot`). It needs no display and no video driver.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/ad_card.hpp"
#include "platform/sdl/game.hpp"

namespace rw {
class Engine;
}

namespace rw::sdl {

class SceneRenderer;

// What the window draws over the scene: the keyboard focus ring, or while an
// interstitial shows the ad card (its close button wears the ring when keys
// are in use).
void draw_window_overlay(SceneRenderer& r, const Engine& e, bool ad_showing, const AdCard& card);
// Gives the card its two lines in the language numbered `language`.
void caption_card(AdCard& card, const GameLanguage& words, const std::filesystem::path& assets_root, int language);

class FrameShot {
public:
    explicit FrameShot(GameLanguage language);
    ~FrameShot();
    FrameShot(const FrameShot&) = delete;
    FrameShot& operator=(const FrameShot&) = delete;

    // Draws the engine's current frame as the window does at 1280 x 720 (its
    // pictures settled at their drawn sizes, the chosen language's fonts, the
    // focus ring and the ad card) and writes it to file; returns an error
    // text, empty on success.
    std::string save(Engine& e, const std::filesystem::path& file);

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    AdCard card_;
    GameLanguage language_;
};

}  // namespace rw::sdl
