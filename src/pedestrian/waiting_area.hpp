#pragma once
// The yellow waiting area before a street of the crossing levels. Stepping
// into it is what sets the cars coming and the light changing (its trigger
// lies exactly under the picture), so a child who stands still before it has
// nothing to wait for: after `espera` seconds standing there the area blinks
// until the child walks again, to say "come and wait here".
#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

class areaespera : public rw::Script {
    RW_SCRIPT(areaespera)
public:
    rw::Ref<rw::Object> personagem;  // the child, carrying the crossing controller
    float desde = 1000.0f;           // this area is the next one ahead while the child's x is below this
    float espera = 1.5f;             // seconds standing still before the area blinks

    void update() override;

private:
    float parado_ = 0.0f;  // how long the child has stood still before the area
    float tempo_ = 0.0f;   // blinking time
};
