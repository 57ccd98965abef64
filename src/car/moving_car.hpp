#pragma once
// What the controllers of the levels whose car always moves share (speed
// bumps and limits: colisaolombada; road works: carrocone; one-way streets:
// carrocontra): the car's trigger area, the driving loop, the score and its
// label, the loss flag `fim`, the arrival flag and the progress fields. Each
// controller describes these fields itself, among its own.
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"
#include "level_kit/level_result.hpp"
#include "level_kit/score_text.hpp"

namespace rw::car {

class MovingCarController : public rw::Script, public rw::level_kit::LevelResult {
public:
    rw::Ref<rw::Area> carro;
    rw::Ref<rw::AudioSource> carroandando, acertousom, passousom;
    float pontuacao = 0.0f;
    rw::Ref<rw::TextLabel> pontos;
    bool fim = false;
    bool chegou = false;
    int level = 0;
    int leveltemporario = 0;

    bool result_chegou() const override { return chegou; }
    bool result_fim() const override { return fim; }

    // Arrival at level n: load mode 2, the driving loop stops, arrived, the
    // arrival sound, "levell" raised to n + 1 when it was n or less,
    // "leveltemp" = n + 1.
    void arrive(int n);

protected:
    // Scene start: load mode 0, `carro` := the trigger area given (added to
    // the car), the driving loop playing.
    void start_driving(rw::Area& area);
    // The score label shows the score in whole points (these levels score halves).
    void show_score() { pontos->text = level_kit::shown_score(pontuacao, level_kit::kHalfPoints); }
};

}  // namespace rw::car
