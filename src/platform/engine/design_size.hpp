#pragma once
// The design size. Every screen is laid out on 1280 x 720 design pixels (y
// down, 0,0 at the top left), whatever the window's size; the window scales
// that picture to fit. The world is drawn at 64 design pixels a world unit
// (y up, 0,0 at the screen's centre), so the screen shows 20 x 11.25 units
// of it. Drawing, hit tests, the keyboard focus, the runner's measures and
// the frame shots all go by these.
#include "platform/engine/value.hpp"

namespace rw {

inline constexpr float kDesignWidth = 1280.0f;
inline constexpr float kDesignHeight = 720.0f;
inline constexpr Vec2 kDesignCentre{kDesignWidth / 2, kDesignHeight / 2};
inline constexpr float kDesignPixelsPerUnit = 64.0f;

// The world the screen shows, in world units: 20 x 11.25.
inline constexpr float kShownWorldWidth = kDesignWidth / kDesignPixelsPerUnit;
inline constexpr float kShownWorldHeight = kDesignHeight / kDesignPixelsPerUnit;

// A world point (units, y up, 0,0 at the screen's centre) in design pixels,
// and back.
inline Vec2 design_from_world(Vec2 w) {
    return {kDesignWidth / 2 + w.x * kDesignPixelsPerUnit, kDesignHeight / 2 - w.y * kDesignPixelsPerUnit};
}
inline Vec2 world_from_design(Vec2 p) {
    return {(p.x - kDesignWidth / 2) / kDesignPixelsPerUnit, (kDesignHeight / 2 - p.y) / kDesignPixelsPerUnit};
}

}  // namespace rw
