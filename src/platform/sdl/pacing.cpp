/*
 * Turns clock readings into a frame time and a next start time, and a frame time into a whole
 * count of frames.
 */
#include "platform/sdl/pacing.hpp"

#include <algorithm>
#include <cmath>

namespace rw::sdl {

int frames_for(float dt, int fps) {
    const int most = static_cast<int>(std::lround(kStillPeriod * fps));
    // At 60 fps, 0.05 s gives 3 frames; at 4 fps `most` is 0, and the max keeps the clamp's range
    // valid.
    return std::clamp(static_cast<int>(std::lround(dt * fps)), 1, std::max(1, most));
}

float FramePacer::begin(double now, int fps, float cap) {
    double period = 1.0 / effective_fps(fps);
    float dt;
    if (first_) {
        first_ = false;
        dt = static_cast<float>(period);
        next_ = now;
    } else {
        dt = static_cast<float>(std::clamp(now - last_, 0.0, static_cast<double>(cap)));
    }
    last_ = now;
    next_ += period;
    if (next_ < now) next_ = now + period;  // fell behind: a fresh grid
    return dt;
}

}  // namespace rw::sdl
