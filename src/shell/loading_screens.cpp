/*
 * Moves the player on from a loading scene: start reads a stored level number, turns it into a
 * scene name and has the engine load that scene. The mapping functions return an empty string for
 * a number outside their track, and go then does nothing, so the loading scene stays up. The
 * activity loaders use fixed names instead of the record, and fimtrilha loads nothing but picks
 * which of two objects is visible.
 */
#include "shell/loading_screens.hpp"

#include <string>

#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "base/progress.hpp"

namespace rw::shell {

// 22 gives "cena22"; 23 gives "fim" only when end_screen_at_23 is set, and otherwise an empty
// string like 0 or 24.
std::string car_level_scene(int level, bool end_screen_at_23) {
    if (level >= 1 && level <= 22) return "cena" + std::to_string(level);
    if (level == 23 && end_screen_at_23) return "fim";
    return {};
}

std::string pedestrian_level_scene(int level) {
    if (level >= 1 && level <= 8) return "pedestre" + std::to_string(level);
    return {};
}

namespace {
void go(const std::string& scene) {
    // Each number read below defaults to 0, which maps to an empty name, so a record without the
    // key loads nothing.
    if (!scene.empty()) Engine::current().load_scene(scene);
}
void log_temp(int value) {
    rw::log("LOADDDINNGGGG TEMPPPPP");
    rw::log("leveltemppppppp:" + to_text(value));
}
}  // namespace

void loadingscreennormal::describe(Describe<loadingscreennormal>& d) { d.field("level", &loadingscreennormal::level); }
void loadingscreennormal::start() {
    level = prefs().get_int(progress::kLevell, 0);
    // Passing false means a stored 23 opens no scene here, while loadingscreentemp goes to "fim"
    // for it.
    go(car_level_scene(level, false));
}
void loadingscreennormal::update() { rw::log("LOADDDINNGGGG NOOORMAALL"); }

void loadingscreentemp::describe(Describe<loadingscreentemp>& d) { d.field("leveltemp", &loadingscreentemp::leveltemp); }
void loadingscreentemp::start() {
    leveltemp = prefs().get_int(progress::kLeveltemp, 0);
    go(car_level_scene(leveltemp, true));
}
void loadingscreentemp::update() { log_temp(leveltemp); }

void loadingscreenpedestre::describe(Describe<loadingscreenpedestre>& d) { d.field("level", &loadingscreenpedestre::level); }
void loadingscreenpedestre::start() {
    level = prefs().get_int(progress::kLevelpedestre, 0);
    go(pedestrian_level_scene(level));
}
void loadingscreenpedestre::update() { rw::log("LOADDDINNGGGG NOOORMAALL"); }

void loadingscreenpedtremp::describe(Describe<loadingscreenpedtremp>& d) { d.field("leveltemp", &loadingscreenpedtremp::leveltemp); }
void loadingscreenpedtremp::start() {
    leveltemp = prefs().get_int(progress::kLeveltemppedestre, 0);
    go(pedestrian_level_scene(leveltemp));
}
void loadingscreenpedtremp::update() { log_temp(leveltemp); }

void loadingatividade::describe(Describe<loadingatividade>&) {}
void loadingatividade::start() { go("atividade1"); }

void loadingatividade2::describe(Describe<loadingatividade2>&) {}
void loadingatividade2::start() { go("atividade2"); }

void fimtrilha::describe(Describe<fimtrilha>& d) { d.field("carro", &fimtrilha::carro).field("pedestre", &fimtrilha::pedestre); }
void fimtrilha::start() {
    // Both objects are set from this one test, so exactly one of them is left active; the scene
    // has to supply both references.
    const bool walked = progress::pedestrian_mode(prefs().get_int(progress::kLoading, 0));
    carro->set_active(!walked);
    pedestre->set_active(walked);
}

RW_REGISTER_SCRIPT(loadingscreennormal)
RW_REGISTER_SCRIPT(loadingscreentemp)
RW_REGISTER_SCRIPT(loadingscreenpedestre)
RW_REGISTER_SCRIPT(loadingscreenpedtremp)
RW_REGISTER_SCRIPT(loadingatividade)
RW_REGISTER_SCRIPT(loadingatividade2)
RW_REGISTER_SCRIPT(fimtrilha)

}  // namespace rw::shell
