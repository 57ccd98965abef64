#pragma once
// Two sign objects with their own switchable hit box (three-value form): the
// stop sign `pare` shows for 3.5 s after something touches it, the hand
// signal `mao` hides for 3.5 s. A contact during a cycle does not restart it.
#include <vector>

#include "level_kit/hitbox.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::car {

class SignBase : public rw::Script {
public:
    using hitBoxes = rw::car::SignHitBoxes;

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

}  // namespace rw::car
