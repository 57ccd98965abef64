/*
 * Handles the two lesson menus, one for car lessons and one for pedestrian lessons. Each lesson
 * has its own command, made from a template by number, and a press goes through choose(), which
 * requests the lesson's scene and stores the lesson number and the loading mode. The two menus use
 * separate preference keys, so their progress does not mix.
 */
#include "lessons/aprenda.hpp"

#include <array>
#include <string>
#include <utility>

#include "lessons/lesson_scenes.hpp"
#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "base/progress.hpp"

namespace rw::lessons {

namespace {

template <class S, std::size_t... I>
void describe_fases(Describe<S>& d, std::index_sequence<I...>) {
    // The array is static so that the c_str() pointers given to command() stay valid after this
    // returns. Index 0 becomes "fase1" and calls fase<1>.
    static const std::array<std::string, sizeof...(I)> names{("fase" + std::to_string(I + 1))...};
    (d.command(names[I].c_str(), &S::template fase<static_cast<int>(I) + 1>), ...);
}

// The scene loader switches after the command returns, so the two writes
// that follow the request reach the lesson scene.
void choose(const std::string& lesson, const char* next_key, int level, int mode) {
    Engine& e = Engine::current();
    // An empty scene name requests no scene, but the number and mode are still stored.
    if (!lesson.empty()) e.load_scene(lesson);
    Prefs& p = e.service<Prefs>();
    p.set_int(next_key, level);
    p.set_int(progress::kLoading, mode);
}

}  // namespace

void aprenda::describe(Describe<aprenda>& d) {
    d.field("level", &aprenda::level).field("leveltemporario", &aprenda::leveltemporario);
    describe_fases(d, std::make_index_sequence<22>{});
}

void aprenda::start() { level = prefs().get_int(progress::kLevell, 0); }
// Read again on each update because fase() changes this key while the menu is open; level is read
// once at the start.
void aprenda::update() { leveltemporario = prefs().get_int(progress::kLeveltemp, 0); }

template <int K>
void aprenda::fase() {
    choose(car_lesson_scene(K), progress::kLeveltemp, K, progress::kModeNextCar);
}

void aprendapedestre::describe(Describe<aprendapedestre>& d) {
    d.field("level", &aprendapedestre::level).field("leveltemporario", &aprendapedestre::leveltemporario);
    describe_fases(d, std::make_index_sequence<8>{});
}

void aprendapedestre::start() { level = prefs().get_int(progress::kLevelpedestre, 0); }
void aprendapedestre::update() {
    leveltemporario = prefs().get_int(progress::kLeveltemppedestre, 0);
    rw::log("level" + to_text(level));
    rw::log("leveltemp:  " + to_text(leveltemporario));
}

template <int K>
void aprendapedestre::fase() {
    choose(pedestrian_lesson_scene(K), progress::kLeveltemppedestre, K, progress::kModeNextPedestrian);
}

RW_REGISTER_SCRIPT(aprenda)
RW_REGISTER_SCRIPT(aprendapedestre)

}  // namespace rw::lessons
