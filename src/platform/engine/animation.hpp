#pragma once
// Animation controllers and the Animator that plays them.
//
// A controller is a data file, assets/anim/NAME.json (found under
// Engine::current().assets_dir / "anim"):
//
//   {"comment": "optional text",
//    "initial": "logo1",                     // optional; default: the first state
//    "states": [
//      {"name": "logo1",
//       "frames": ["splash_logo1", "splash_logo1b"],  // sprite names, at least one
//       "frame_length": 0.5,                 // seconds each frame shows (> 0; default 0.1)
//       "next": "logo2",                     // state after the last frame
//       "events": [{"frame": 1, "command": "setHitBox", "arg": "frame2box"}]},
//      {"name": "logo2", "frames": ["splash_logo2"]}   // no "next": hold the last frame
//    ]}
//
// "next": another state's name goes there after the last frame; the state's
// own name loops; leaving it out (or null) holds the last frame for good.
//
// Events. An event fires each time its frame starts showing (frame 0 when the
// state is entered, on the first advance after that), looping states fire
// again every round. It calls `command` with the text `arg` (default "") on
// the first script of the animated object that has that command, through
// Engine::call_command, so the missing-reference rule applies. A command that
// no script of the object has, or a call that fails (a bad argument), is
// written to the log once per animator and command.
//
// The Animator advances only while its object is shown (the engine calls
// advance() every frame after the scripts' update). On every frame change it
// writes the frame's sprite name into the object's Sprite and Image, if any.
//
// A file that is missing or broken (malformed JSON, unknown key, a state
// without frames, a "next" or "initial" naming no state, an event frame out
// of range) makes the controller unusable: scene data naming it fails to load
// with the file and the problem, and a script that swaps to it gets one log
// line and an animator that plays nothing.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/object.hpp"

namespace rw {

struct AnimEvent {
    int frame = 0;         // fires when this frame starts showing
    std::string command;   // a command of a script on the animated object
    std::string arg;
};

struct AnimState {
    std::string name;
    std::vector<std::string> frames;  // sprite names
    float frame_length = 0.1f;        // seconds per frame
    std::string next;                 // state after the last frame; empty: hold the last frame; same name: loop
    std::vector<AnimEvent> events;
};

struct AnimController {
    std::string name;
    std::string initial;
    std::vector<AnimState> states;
    const AnimState* state(const std::string& n) const;
};

// Loads (and caches) a controller by name; nullptr and one log line if it is missing or broken.
const AnimController* find_anim_controller(const std::string& name);
// Why the controller NAME cannot be used ("" when it can); logs nothing.
std::string anim_controller_problem(const std::string& name);
// Parses controller text (the file format above); sets error and returns nullptr on a problem.
std::unique_ptr<AnimController> parse_anim_controller(const std::string& name, const std::string& text, std::string& error);

class Animator : public Component {
public:
    static constexpr std::string_view kType = "Animator";
    std::string_view type_name() const override { return kType; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Animator>(*this); }

    // The controller's name. Swapping to another controller starts its initial
    // state; giving the one already set changes nothing (scripts assign it
    // every frame). An empty name stops the animator. A controller that cannot
    // be used is logged once and leaves the animator playing nothing.
    const std::string& controller() const { return controller_; }
    void set_controller(const std::string& name);
    // The same, returning the problem instead of logging it ("" on success).
    std::string change_controller(const std::string& name);
    // The state playing on the first layer ("" without a controller).
    const std::string& state() const { return state_; }
    // Plays a state of the controller from its first frame (again, if it is
    // the current one). Returns the problem, "" on success; an unknown state
    // keeps the current one.
    std::string play(const std::string& state);
    // The frame index within the state and the sprite it shows ("" without one).
    int frame() const { return frame_; }
    std::string current_sprite() const;
    // Advances by dt; fires frame events; called by the engine every frame.
    void advance(float dt);

private:
    const AnimState* current() const;
    void enter(const AnimState& s);
    void show_frame();
    // Fires the events of frame f of s; false when the animator was changed or
    // its object destroyed by a command, so the caller stops.
    bool fire(const AnimState& s, int f);
    std::string controller_;
    const AnimController* ctl_ = nullptr;
    std::string state_;
    int frame_ = 0;
    double time_ = 0.0;
    bool pending_ = false;     // frame 0's events wait for the next advance
    unsigned generation_ = 0;  // bumped on every controller or state entry
    std::set<std::string> reported_;
};

}  // namespace rw
