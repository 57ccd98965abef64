#pragma once
// The simulated interstitial on screen: while the ads SDK shows an ad, a
// full-screen card ("Advertisement" and a big round close button) covers the
// game, and every press goes to it. A tap on the close button (down and up
// on it) closes the ad.
#include <string>

#include "platform/engine/value.hpp"
#include "platform/sdl/pointer.hpp"

namespace rw::sdl {

class SceneRenderer;

class AdCard {
public:
    // The close button, in design pixels: centre and side of its square hit area.
    static constexpr Vec2 kClose{1030.0f, 150.0f};
    static constexpr float kCloseSize = 140.0f;
    // The card's two lines: caption key, box centre and size, font size (design pixels).
    struct Line {
        const char* key;
        float cx, cy, w, h, font_size;
    };
    static constexpr Line kTitleLine{"anuncio", 640, 230, 700, 100, 64};
    static constexpr Line kNoteLine{"anunciofechar", 640, 560, 800, 60, 30};

    static bool on_close(Vec2 p);
    // The card's two lines: the captions "anuncio" and "anunciofechar" of the
    // shown language; English for a line without one (nullptr).
    void use_captions(const std::string* title, const std::string* note);
    void draw(SceneRenderer& r) const;
    // A press on the card (design pixels); true when it was a tap on the close button.
    bool pointer(PointerPhase phase, Vec2 p);

private:
    static constexpr const char* kTitle = "Advertisement";
    static constexpr const char* kNote = "The game goes on when you close this.";
    std::string title_ = kTitle;
    std::string note_ = kNote;
    bool pressed_ = false;  // a press began on the close button
    bool inside_ = false;   // and the pointer is still on it
};

}  // namespace rw::sdl
