#pragma once
// Animation controllers are data (assets/anim/NAME.json): named states with
// sprite frames, a frame length and the next state, and events at frames that
// call a script command of the animated object with an argument.
#include <map>
#include <memory>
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

// Loads (and caches) a controller by name; nullptr and a log line if it is missing or broken.
const AnimController* find_anim_controller(const std::string& name);

class Animator : public Component {
public:
    static constexpr std::string_view kType = "Animator";
    std::string_view type_name() const override { return kType; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Animator>(*this); }

    // The controller's name; swapping it starts the new controller's initial state.
    const std::string& controller() const { return controller_; }
    void set_controller(const std::string& name);
    // The state playing on the first layer ("" without a controller).
    const std::string& state() const { return state_; }
    void play(const std::string& state);
    // The sprite of the current frame ("" without one).
    std::string current_sprite() const;
    // Advances by dt; fires frame events; called by the engine every frame.
    void advance(float dt);

private:
    void enter(const AnimState& s);
    void fire(const AnimState& s, int frame);
    std::string controller_;
    std::string state_;
    int frame_ = 0;
    float time_ = 0.0f;
    bool started_ = false;
};

}  // namespace rw
