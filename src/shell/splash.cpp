/*
 * Polls the logo animation each frame until it reports "logo2", then starts one timed sequence
 * that waits and picks the next scene.
 */
#include "shell/splash.hpp"

#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"
#include "platform/prefs/profiles.hpp"

namespace rw::shell {

void splash::describe(Describe<splash>& d) {
    d.field("splashanim", &splash::splashanim).field("inter", &splash::inter);
}

void splash::start() { app().set_target_frame_rate(60); }

void splash::update() {
    // The state can hold for many frames; `inter` keeps later ones from starting a second
    // sequence.
    if (splashanim->state() == "logo2" && !inter) {
        start_sequence(wait_then_menu());
        inter = true;
    }
}

rw::Task splash::wait_then_menu() {
    co_await rw::seconds(3.0f);
    // The children pick who plays unless one profile is already playing.
    const Profiles* store = engine().try_service<Profiles>();
    engine().load_scene(store && !store->chosen() ? "perfis" : "menu");
}

RW_REGISTER_SCRIPT(splash)

}  // namespace rw::shell
