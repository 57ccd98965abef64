#pragma once
// The score as the HUD shows it: whole points, one for each smallest step the
// level scores in, so a level that scores halves shows 1 for 0.5 and never
// 0.5 or 1.5. The count itself, and the stars from it, stay the controller's.
#include <cmath>
#include <string>

#include "platform/engine/value.hpp"

namespace rw::level_kit {

// A level whose passes score half a point.
inline constexpr float kHalfPoints = 0.5f;

inline std::string shown_score(float points, float step = 1.0f) {
    return to_text(static_cast<int>(std::lround(points / step)));
}

}  // namespace rw::level_kit
