/*
 * Polls the logo's animation each frame and, at "logo2", starts a coroutine that opens the menu.
 */
#include "shell/splash.hpp"

#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"

namespace rw::shell {

void splash::describe(Describe<splash>& d) {
    d.field("splashanim", &splash::splashanim).field("inter", &splash::inter);
}

void splash::start() { app().set_target_frame_rate(60); }

void splash::update() {
    if (splashanim->state() == "logo2" && !inter) {
        start_sequence(wait_then_menu());
        // Later frames may still see "logo2"; the flag stops them starting another sequence.
        inter = true;
    }
}

rw::Task splash::wait_then_menu() {
    co_await rw::seconds(3.0f);
    engine().load_scene("menu");
}

RW_REGISTER_SCRIPT(splash)

}  // namespace rw::shell
