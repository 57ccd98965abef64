#pragma once
// The five-lamp traffic light of the traffic-light levels (colisao,
// colisaosemaforo) and the emergency-vehicle levels (colisaoemer): five lamp
// displays and five stop areas that follow the light timer `temposemaforo`,
// which runs while `semaforo` is set. The controllers run the timer and turn
// the light green, each in its own way.
#include "platform/engine/components.hpp"
#include "platform/engine/fields.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/ref.hpp"
#include "base/describe_base.hpp"

namespace rw::car {

struct FiveLampLight {
    rw::SpriteAsset vermelho, amarelo, verde;
    rw::Ref<rw::SpriteDisplay> semaforo1, semaforo2, semaforo3, semaforo4, semaforo5;
    float temposemaforo = 0.0f;
    bool semaforo = false;
    rw::Ref<rw::Area> obstaculosemaforo1, obstaculosemaforo2, obstaculosemaforo3, obstaculosemaforo4,
        obstaculosemaforo5;

    // The light before green on the timer t: all five lamps yellow when
    // t <= 1.0, then red when t >= 1.0 (at exactly 1.0 red); the stop areas
    // on when t <= stops_on_until. Returns whether t has reached green
    // (5.0), where the caller shows `verde` and switches the stop areas off.
    bool show_before_green(float stops_on_until);
    void show_lamps(const rw::SpriteAsset& lamp);
    void enable_stops(bool on);

protected:
    // The light's fields, in the order above.
    template <class S>
    static void describe_light(rw::Describe<S>& d) {
        using L = FiveLampLight;
        base::field_of(d, "vermelho", &L::vermelho);
        base::field_of(d, "amarelo", &L::amarelo);
        base::field_of(d, "verde", &L::verde);
        base::field_of(d, "semaforo1", &L::semaforo1);
        base::field_of(d, "semaforo2", &L::semaforo2);
        base::field_of(d, "semaforo3", &L::semaforo3);
        base::field_of(d, "semaforo4", &L::semaforo4);
        base::field_of(d, "semaforo5", &L::semaforo5);
        base::field_of(d, "temposemaforo", &L::temposemaforo);
        base::field_of(d, "semaforo", &L::semaforo);
        base::field_of(d, "obstaculosemaforo1", &L::obstaculosemaforo1);
        base::field_of(d, "obstaculosemaforo2", &L::obstaculosemaforo2);
        base::field_of(d, "obstaculosemaforo3", &L::obstaculosemaforo3);
        base::field_of(d, "obstaculosemaforo4", &L::obstaculosemaforo4);
        base::field_of(d, "obstaculosemaforo5", &L::obstaculosemaforo5);
    }
};

}  // namespace rw::car
