#pragma once
// What the three pedestrian level controllers (crossing, crosswalk,
// footbridge) share: the ground hit boxes, the sounds, the hit-box switcher,
// the links to the walk and look objects, the result fields, the loss test
// and the arrival update of the pedestrian track.
#include <string>
#include <vector>

#include "pedestrian/hit_boxes.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/script.hpp"
#include "level_kit/level_result.hpp"
#include "base/describe_base.hpp"

namespace rw::pedestrian {

using base::command_of;
using base::field_of;

class PedestrianController : public Script, public level_kit::LevelResult {
public:
    // Ground hit boxes.
    Ref<Area> hitchao1, hitchao2, hitchao3;
    // Sounds: idle loop, scoring, lose, walking loop, arrival, passing vehicles.
    Ref<AudioSource> carroidle, acertousom, perdeusom, carroandandosom, passou;
    Ref<AudioSource> carropassando1, carropassando2, caminhaopassando;
    // Hit-box switcher: stored shapes, their list, the live polygon and the box.
    Ref<Area> frame2, frame3;
    Ref<Body> frame4;
    std::vector<Ref<Area>> colliders;
    Ref<Area> localCollider;
    Ref<Area> carro;
    Ref<Body> gravidade;
    // Links.
    Ref<Object> btandarscript;
    Ref<Object> semaforoo;
    Ref<Object> scriptolharcima, scriptolharbaixo;
    Ref<Button> btvoltarmenu;
    Ref<Button> olharcima, olharbaixo;
    // Play state.
    bool chegou = false;
    float tempo = 0.0f;  // clearance timer, seconds
    bool timer = false;  // clearance timer running
    bool semaforo = false;
    bool pontoolhar = false;  // look checkpoint, cleared by the look buttons
    float hitcount = 0.0f;    // exactly 2.0 means lost
    Ref<TextLabel> score;
    int level = 0;
    int leveltemporario = 0;
    float maxSize = 0.15f;
    float growFactor = 0.2f;
    float waitTime = 0.15f;
    int foi = 0;
    float timer2 = 0.0f;

    void setHitBox(hitBoxes val);

    bool result_chegou() const override { return chegou; }
    float result_hitcount() const override { return hitcount; }

protected:
    // colliders := [frame2, frame3]; adds the live polygon and the box area.
    void prepare_hit_boxes();
    // Walking sound while moving, idle loop otherwise; a source already
    // playing is left alone.
    void sound_switch(bool moving);
    // The clearance timer: counts while timer is set; at 5.7 s runs clearance()
    // and then clears the timer and the hit count.
    void clearance_timer();
    virtual void clearance() {}
    // The loss: when the hit count is exactly 2.0, the back button goes off,
    // the idle loop stops, the lose sound plays and the timer stops.
    void loss_test();
    // Arrival at pedestrian level n: sound, won, back button off, and the
    // track's keys advanced to next.
    void arrive(int n, int next);
    // Shows or hides an object carrying a button.
    static void show(Ref<Button>& b, bool on) { b->object().set_active(on); }

    template <class D>
    static void describe_sounds_and_hit_boxes(Describe<D>& d);
    template <class D>
    static void describe_links(Describe<D>& d);
    template <class D>
    static void describe_tail(Describe<D>& d);
};

template <class D>
void PedestrianController::describe_sounds_and_hit_boxes(Describe<D>& d) {
    using B = PedestrianController;
    field_of(d, "hitchao1", &B::hitchao1);
    field_of(d, "hitchao2", &B::hitchao2);
    field_of(d, "hitchao3", &B::hitchao3);
    field_of(d, "carroidle", &B::carroidle);
    field_of(d, "acertousom", &B::acertousom);
    field_of(d, "perdeusom", &B::perdeusom);
    field_of(d, "carroandandosom", &B::carroandandosom);
    field_of(d, "passou", &B::passou);
    field_of(d, "carropassando1", &B::carropassando1);
    field_of(d, "carropassando2", &B::carropassando2);
    field_of(d, "caminhaopassando", &B::caminhaopassando);
    field_of(d, "frame2", &B::frame2);
    field_of(d, "frame3", &B::frame3);
    field_of(d, "frame4", &B::frame4);
    field_of(d, "colliders", &B::colliders);
    field_of(d, "localCollider", &B::localCollider);
    field_of(d, "carro", &B::carro);
    field_of(d, "gravidade", &B::gravidade);
    command_of(d, "setHitBox", &B::setHitBox);
}

template <class D>
void PedestrianController::describe_links(Describe<D>& d) {
    using B = PedestrianController;
    field_of(d, "btandarscript", &B::btandarscript);
    field_of(d, "semaforoo", &B::semaforoo);
    field_of(d, "scriptolharcima", &B::scriptolharcima);
    field_of(d, "scriptolharbaixo", &B::scriptolharbaixo);
    field_of(d, "btvoltarmenu", &B::btvoltarmenu);
    field_of(d, "olharcima", &B::olharcima);
    field_of(d, "olharbaixo", &B::olharbaixo);
    field_of(d, "chegou", &B::chegou);
    field_of(d, "tempo", &B::tempo);
    field_of(d, "timer", &B::timer);
    field_of(d, "semaforo", &B::semaforo);
    field_of(d, "pontoolhar", &B::pontoolhar);
    field_of(d, "hitcount", &B::hitcount);
    field_of(d, "score", &B::score);
}

template <class D>
void PedestrianController::describe_tail(Describe<D>& d) {
    using B = PedestrianController;
    field_of(d, "level", &B::level);
    field_of(d, "leveltemporario", &B::leveltemporario);
    field_of(d, "maxSize", &B::maxSize);
    field_of(d, "growFactor", &B::growFactor);
    field_of(d, "waitTime", &B::waitTime);
    field_of(d, "foi", &B::foi);
    field_of(d, "timer2", &B::timer2);
}

}  // namespace rw::pedestrian
