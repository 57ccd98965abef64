#pragma once
// The simulated interstitial on screen: while the ads SDK shows an ad, a
// full-screen card ("Advertisement" and a big round close button) covers the
// game, and every press goes to it. A tap on the close button (down and up
// on it) closes the ad.
#include "platform/engine/value.hpp"
#include "platform/sdl/pointer.hpp"

namespace rw::sdl {

class SceneRenderer;

class AdCard {
public:
    // The close button, in design pixels: centre and side of its square hit area.
    static constexpr Vec2 kClose{1030.0f, 150.0f};
    static constexpr float kCloseSize = 140.0f;

    static bool on_close(Vec2 p);
    void draw(SceneRenderer& r) const;
    // A press on the card (design pixels); true when it was a tap on the close button.
    bool pointer(PointerPhase phase, Vec2 p);

private:
    bool pressed_ = false;  // a press began on the close button
    bool inside_ = false;   // and the pointer is still on it
};

}  // namespace rw::sdl
