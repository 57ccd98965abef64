#pragma once
// The skeleton shared by the crosswalk and footbridge controllers, where the
// controller and the arrows set the walker's speed and the child walks it
// with the walk button: the walking sound plays while the walker is on the way,
// the score grows in halves, only some tags change the hit count, and the
// loss test runs at the end of every contact.
#include <initializer_list>

#include "pedestrian/controller_base.hpp"
#include "pedestrian/walk.hpp"
#include "level_kit/score_text.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace rw::pedestrian {

template <class Walker>
class SelfWalkingController : public PedestrianController {
public:
    Ref<Body> personagem;    // the pedestrian's body, moved up and down by its gravity scale
    Ref<Object> andarrampa;  // carries the walker whose speed the controller sets
    Ref<Object> cimascript, baixoscript;  // carried, not used
    float pontuacao = 0.0f;

    void update() override {
        log("hitcount:    " + to_text(hitcount));
        sound_switch(fetch<Walker>(btandarscript).walking());
        score->text = level_kit::shown_score(pontuacao, level_kit::kHalfPoints);  // whole points: these levels score halves
        clearance_timer();
    }

protected:
    // Scene start: the given buttons hidden, load mode 0, the hit-box
    // switcher prepared, the idle loop playing, not arrived.
    void start_level(std::initializer_list<Ref<Button>*> hidden) {
        for (auto* b : hidden) show(*b, false);
        prefs().set_int("loading", 0);
        prepare_hit_boxes();
        carroidle->loop = true;
        carroidle->play();
        chegou = false;
    }
    Walker& walker() { return fetch<Walker>(andarrampa); }
    void show_looks() {
        show(olharcima, true);
        show(olharbaixo, true);
    }

    template <class D>
    static void describe_personagem(Describe<D>& d) {
        field_of(d, "personagem", &SelfWalkingController::personagem);
    }
    template <class D>
    static void describe_walker(Describe<D>& d) {
        field_of(d, "andarrampa", &SelfWalkingController::andarrampa);
    }
    template <class D>
    static void describe_score(Describe<D>& d) {
        field_of(d, "cimascript", &SelfWalkingController::cimascript);
        field_of(d, "baixoscript", &SelfWalkingController::baixoscript);
        field_of(d, "pontuacao", &SelfWalkingController::pontuacao);
    }
};

}  // namespace rw::pedestrian
