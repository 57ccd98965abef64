#pragma once
// Background scrollers: `movimento` shifts its material's texture on every
// physics step by 0.001 x velocidade texture widths; `Move` shifts it by 0.001
// widths every frame and once more on each click of its test button. The
// `camera` script has no behaviour.
#include "platform/engine/components.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::car {

class movimento : public rw::Script {
    RW_SCRIPT(movimento)
public:
    rw::Ref<rw::Material> materialAtual;
    float velocidade = 0.0f;
    float offset = 0.0f;

    void start() override;
    void fixed_update() override;
};

class Move : public rw::Script {
    RW_SCRIPT(Move)
public:
    rw::Ref<rw::Material> materialAtual;
    float offset = 0.0f;
    rw::Ref<rw::Button> teste;

    void start() override;
    void update() override { step(); }
    void step();
};

class camera : public rw::Script {
    RW_SCRIPT(camera)
};

}  // namespace rw::car
