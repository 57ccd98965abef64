#pragma once
// Two sign objects with their own switchable hit box (three-value form): the
// stop sign `pare` shows for 3.5 s after something touches it, the hand
// signal `mao` hides for 3.5 s. A contact during a cycle does not restart it.
// `zonapare`, the stop zone before a STOP line, sends the cross traffic on its
// way once the car has stopped in it.
#include <vector>

#include "level_kit/hitbox.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::car {

class SignBase : public rw::Script {
public:
    using hitBoxes = rw::level_kit::SignHitBoxes;

    rw::Ref<rw::Area> frame4, frame5;
    std::vector<rw::Ref<rw::Area>> colliders;
    rw::Ref<rw::Area> localCollider;
    float tempo = 0.0f;
    bool timer = false;

    void on_contact(const rw::Contact& c) override;
    void setHitBox(hitBoxes val);

protected:
    // The stored shapes and the live hit box with no paths.
    void build_hitbox();
    // Shows or hides the sprite display on the sign's own object, looked up again.
    rw::SpriteDisplay& own_display(rw::Ref<rw::SpriteDisplay>& field, bool shown);
    template <class S>
    static void describe_fields(rw::Describe<S>& d);
};

class pare : public SignBase {
    RW_SCRIPT(pare)
public:
    rw::Ref<rw::SpriteDisplay> parar;
    void start() override;
    void update() override;
};

class mao : public SignBase {
    RW_SCRIPT(mao)
public:
    rw::Ref<rw::SpriteDisplay> avancar;
    void start() override;
    void update() override;
};

// The stop zone before a STOP line or a crosswalk (its object stands on the
// line): once the car stands with its front anywhere from `comprimento` units
// before the line up to it, the traffic `veiculos` (each a level_kit::trafego)
// goes on its way, as it does when the car reaches the line, and `som` plays.
// With `esperaparar` off it goes as soon as the car's front is in the zone,
// stopped or not (the cross traffic of a STOP crossing, which comes whether
// the car stops or not). Once a scene.
class zonapare : public rw::Script {
    RW_SCRIPT(zonapare)
public:
    rw::Ref<rw::Object> carro;
    float comprimento = 10.0f;
    bool esperaparar = true;
    std::vector<rw::Ref<rw::Object>> veiculos;
    rw::Ref<rw::AudioSource> som;
    bool soltou = false;

    void start() override;
    void update() override;

private:
    float antes_ = 0.0f;  // the line's world x in the previous frame
};

}  // namespace rw::car
