#pragma once
// What the controllers of the traffic-light levels (colisao,
// colisaosemaforo), the emergency-vehicle levels (colisaoemer) and the
// roundabout levels (colisaoemerrota) share: the engine, score, lose and
// arrival sounds, the first three obstacle vehicles, the switchable hit box
// and the car's box area, the links to the drive button, the back-to-menu
// button and the score label, the hit count and the arrival flag, and the
// scene start that prepares them. Each controller describes these fields
// itself, among its own.
#include <vector>

#include "level_kit/hitbox.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"
#include "level_kit/level_result.hpp"

namespace rw::car {

class HitBoxController : public rw::Script, public rw::level_kit::LevelResult {
public:
    using hitBoxes = rw::level_kit::hitBoxes;

    rw::Ref<rw::AudioSource> carroidle, carroandandosom, acertousom, perdeusom, passou;
    rw::Ref<rw::Body> obstaculo1, obstaculo2, obstaculo3;
    rw::Ref<rw::Area> frame2, frame3;
    std::vector<rw::Ref<rw::Area>> colliders;
    rw::Ref<rw::Area> localCollider;
    rw::Ref<rw::Area> carro;
    rw::Ref<rw::Object> btandarscript;
    rw::Ref<rw::Button> btvoltarmenu;
    rw::Ref<rw::TextLabel> score;
    float hitcount = 0.0f;
    bool chegou = false;
    int leveltemporario = 0;

    // The stored shapes [frame2, frame3], the live hit box and the box area
    // added to the car, hit count 0.0, the idle loop playing, not arrived.
    void start() override;
    void setHitBox(hitBoxes val);

    bool result_chegou() const override { return chegou; }
    float result_hitcount() const override { return hitcount; }
};

}  // namespace rw::car
