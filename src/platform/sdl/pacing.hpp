#pragma once
// Frame pacing: the frame time handed to the engine and the moment the next
// frame may start.
//
// The frame time is the real time since the previous frame began, capped at
// kMaxFrameTime so a stall (a dragged window, a slow disk) cannot move the
// car through a trigger area in one step; the first frame gets one nominal
// frame. Frames start on a fixed grid of 1/fps (App::target_frame_rate, 60
// while it is unset); a frame that ran late starts the grid again from now
// instead of hurrying to catch up.
namespace rw::sdl {

constexpr float kMaxFrameTime = 0.05f;
constexpr float kStillPeriod = 0.1f;
constexpr int kDefaultFps = 60;

// A still screen wakes every kStillPeriod but still runs the target rate's
// frames: some game counters step a fixed amount per frame (the automatic
// light toys, the quiz's wait), so waking less must not run fewer frames.
// The number of frames that stand for `dt` seconds at `fps`: at least one,
// at most one still period's worth.
int frames_for(float dt, int fps);

class FramePacer {
public:
    // The frame rate the pacer keeps for a target (unset or nonsense: 60).
    static int effective_fps(int target) { return target > 0 && target <= 1000 ? target : kDefaultFps; }

    // A frame begins at `now` (seconds); returns its frame time, at most `cap`.
    float begin(double now, int fps, float cap = kMaxFrameTime);
    // When the frame that began last may be followed by the next (seconds).
    double next_start() const { return next_; }

private:
    bool first_ = true;
    double last_ = 0;
    double next_ = 0;
};

}  // namespace rw::sdl
