#pragma once
// The keyboard focus ring: a thick band round the focused element, a strong
// blue between a white edge outside and a near-black one inside, so it reads
// on the yellow buttons, the sky and the road alike, and it breathes (the band swells and
// shrinks once a second) so a child's eye finds it. Drawn over the scene,
// before the ad card.
#include "platform/engine/value.hpp"

namespace rw::sdl {

class SceneRenderer;

// Draws the ring round the rectangle (design pixels: centre and size) at
// `seconds` of its animation.
void draw_focus_ring(SceneRenderer& r, Vec2 centre, Vec2 size, double seconds);
// How far the band stands off the element at `seconds` (design pixels): the
// ring changes from frame to frame, so a frame showing it is never "unchanged".
float focus_ring_offset(double seconds);

}  // namespace rw::sdl
