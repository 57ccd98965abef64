#pragma once
// splash: the first scene at launch. Sets the frame rate, waits for the logo
// animation to reach "logo2", then 3 s more, and opens the menu, or the
// profile screen ("perfis") when no profile plays yet (several children, or
// the only one played in another window).
#include "platform/engine/animation.hpp"
#include "platform/engine/script.hpp"

namespace rw::shell {

class splash : public rw::Script {
    RW_SCRIPT(splash)
public:
    rw::Ref<rw::Animator> splashanim;  // the logo's animation controller
    bool inter = false;                // the timed sequence has been started

    void start() override;
    void update() override;

private:
    rw::Task wait_then_menu();
};

}  // namespace rw::shell
