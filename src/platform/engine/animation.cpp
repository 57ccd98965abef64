// Placeholder until the animation player lands.
#include "platform/engine/animation.hpp"

namespace rw {
const AnimState* AnimController::state(const std::string& n) const {
    for (auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}
const AnimController* find_anim_controller(const std::string&) { return nullptr; }
void Animator::set_controller(const std::string& name) { controller_ = name; }
void Animator::play(const std::string& state) { state_ = state; }
std::string Animator::current_sprite() const { return {}; }
void Animator::advance(float) {}
void Animator::enter(const AnimState&) {}
void Animator::fire(const AnimState&, int) {}
}  // namespace rw
