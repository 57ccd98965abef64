#include "platform/sdl/focus_ring.hpp"

#include <algorithm>
#include <cmath>

#include "platform/sdl/scene_renderer.hpp"

namespace rw::sdl {

namespace {

constexpr float kPi = 3.14159265f;
constexpr Color kOuter{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kBand{0.05f, 0.30f, 0.95f, 1.0f};
constexpr Color kInner{0.02f, 0.02f, 0.10f, 1.0f};

// A frame of thickness t just outside the rectangle (cx, cy, w, h). The
// sides reach a pixel into the top and bottom bars, so a scaled picture shows
// no seam at the corners.
void frame(SceneRenderer& r, float cx, float cy, float w, float h, float t, Color c) {
    r.fill(cx, cy - h / 2 - t / 2, w + 2 * t, t, c);  // top
    r.fill(cx, cy + h / 2 + t / 2, w + 2 * t, t, c);  // bottom
    r.fill(cx - w / 2 - t / 2, cy, t, h + 2, c);      // left
    r.fill(cx + w / 2 + t / 2, cy, t, h + 2, c);      // right
}

}  // namespace

float focus_ring_offset(double seconds) {
    float phase = static_cast<float>(std::fmod(seconds, 1.0));
    return 5.0f + 4.0f * (0.5f - 0.5f * std::cos(2.0f * kPi * phase));
}

void draw_focus_ring(SceneRenderer& r, Vec2 centre, Vec2 size, double seconds) {
    float gap = focus_ring_offset(seconds) - 4.0f;  // 1 ... 5 px of the picture stays clear
    // The whole ring stays on the screen: an element at the edge gets it drawn over its rim.
    constexpr float kRing = 5.0f + 15.0f;  // the widest gap and the band's thickness
    float x0 = std::max(centre.x - size.x / 2, kRing), x1 = std::min(centre.x + size.x / 2, kDesignWidth - kRing);
    float y0 = std::max(centre.y - size.y / 2, kRing), y1 = std::min(centre.y + size.y / 2, kDesignHeight - kRing);
    if (x1 <= x0 || y1 <= y0) return;
    centre = {(x0 + x1) / 2, (y0 + y1) / 2};
    float w = x1 - x0 + 2 * gap, h = y1 - y0 + 2 * gap;
    // Outside in, each band a pixel wider inwards than it shows, so that the
    // next one covers the overlap and no seam of the picture shows between them.
    frame(r, centre.x, centre.y, w + 20.0f, h + 20.0f, 5.0f, kOuter);
    frame(r, centre.x, centre.y, w + 4.0f, h + 4.0f, 9.0f, kBand);
    frame(r, centre.x, centre.y, w, h, 3.0f, kInner);
}

}  // namespace rw::sdl
