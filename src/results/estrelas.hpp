#pragma once
// Stars on the win panel.
//
// estrelas sits beside a win panel script and reads the same controller: once
// the level is won it shows one to three stars from the level's score against
// the best score the level allows, and keeps the best under "estrelasN" or
// "estrelaspedestreN" (never lowered).
#include <string>
#include <string_view>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"
#include "results/panels.hpp"

namespace rw::results {

// Stars for a score: three at the best score (or when the level has nothing
// to score), two from half of it, one below (a win always earns one).
int stars_for(float score, float best);

// The best score a level allows: what the controller of `controller` gives
// for every score area (an Area on an object tagged with one of its score
// tags) of the running scene. 0 for a controller that does not score.
float best_score(std::string_view controller);

// The score a controller holds (its `pontuacao` field), 0 when it has none.
float score_of(const rw::Component& controller);

class estrelas : public rw::Script {
    RW_SCRIPT(estrelas)
public:
    rw::Ref<rw::UiImage> estrela1, estrela2, estrela3;  // the three stars, left to right
    float melhor = 0.0f;  // the best score; 0: counted from the scene's score areas at scene start
    int fase = 0;         // the level number; 0: from the scene name ("cenaN", "pedestreN")
    bool pedestre = false;  // the track, when `fase` is given
    int ganhas = 0;       // stars of this win (0 until won)
    float pontos = 0.0f;  // the score they were counted from

    void start() override;
    void update() override;

private:
    void show(bool on);
    WinPanel* panel_ = nullptr;
};

}  // namespace rw::results
