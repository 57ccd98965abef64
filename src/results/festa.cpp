#include "results/festa.hpp"

#include <cmath>

#include "platform/engine/engine.hpp"
#include "results/panels.hpp"
#include "base/progress.hpp"

namespace rw::results {

namespace {
constexpr float kTop = -420.0f;     // design pixels above the centre where a piece starts over
constexpr float kBottom = 420.0f;   // and below it where it leaves
constexpr float kWidth = 1240.0f;
}  // namespace

void festa::start() {
    if (fase == 0) {
        // The scene name is used only while fase is 0, and it then replaces pedestre too. If the
        // name gives no level, fase stays 0, matches neither last level, and update does nothing.
        if (auto id = progress::level_of_scene(engine().active_scene_name())) {
            fase = id->level;
            pedestre = id->pedestrian;
        }
    }
    ultima = fase == (pedestre ? progress::kLastPedestrianLevel : progress::kLastCarLevel);
    final->set_active(false);
}

void festa::begin() {
    festejando = true;
    final->set_active(true);
    // Spread the pieces over the width and above the panel, each with its own
    // fall speed and sway, the same every time.
    int i = 0;
    for (Object* c : confete->children()) {
        float k = static_cast<float>(i);
        pieces_.push_back(Piece{c, -kWidth / 2 + std::fmod(k * 337.0f, kWidth), kTop - std::fmod(k * 97.0f, 500.0f),
                                140.0f + std::fmod(k * 53.0f, 120.0f), 20.0f + std::fmod(k * 13.0f, 30.0f), k * 0.9f});
        ++i;
    }
}

void festa::update() {
    if (!ultima) return;
    if (!festejando) {
        WinPanel* panel = painel->get<WinPanel>();
        if (!panel) return;
        if (!controller_on(panel->telaperdeu, panel->kind().controller).result_chegou()) return;
        begin();
    }
    time_ += dt();
    for (auto& p : pieces_) {
        p.y += p.speed * dt();
        // y grows downwards. A piece past the bottom restarts exactly at kTop; the deeper starting
        // spread is used once.
        if (p.y > kBottom) p.y = kTop;
        p.object->set_local_position({p.x + p.sway * std::sin(time_ * 2.0f + p.phase), p.y});
        p.object->set_local_rotation(std::sin(time_ * 3.0f + p.phase) * 40.0f);
    }
}

void festa::describe(Describe<festa>& d) {
    d.field("painel", &festa::painel)
        .field("final", &festa::final)
        .field("confete", &festa::confete)
        .field("fase", &festa::fase)
        .field("pedestre", &festa::pedestre)
        .field("ultima", &festa::ultima)
        .field("festejando", &festa::festejando);
}

RW_REGISTER_SCRIPT(festa)

}  // namespace rw::results
