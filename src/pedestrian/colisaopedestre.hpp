#pragma once
// Level controller of the crossing levels (pedestrian levels 1 to 4), on the
// pedestrian. Every trigger contact counts as a hit and two hits lose the
// level; the hit count goes back to 0 at the clearance (5.7 s after a
// passing vehicle's trigger, which also turns the six pedestrian lights
// green), at the two scoring tags, and in every frame while both looks are
// done. Reaching the arrival wins and advances the pedestrian track.
#include "pedestrian/controller_base.hpp"

class btcima;
class btbaixo;

class colisaopedestre : public rw::pedestrian::PedestrianController {
    RW_SCRIPT(colisaopedestre)
public:
    using hitBoxes = rw::pedestrian::hitBoxes;

    rw::SpriteAsset vermelho, verde;  // red hand, green figure
    rw::Ref<rw::SpriteDisplay> semaforo1, semaforo2, semaforo3, semaforo4, semaforo5, semaforo6;
    float temposemaforo = 0.0f;  // carried, not used
    rw::Ref<rw::Body> obstaculo1, obstaculo2;
    rw::Ref<rw::Area> obstaculo22;  // carried, not used
    rw::Ref<rw::Body> obstaculo3, obstaculo4, obstaculo5, obstaculo6;
    rw::Ref<btcima> cimascript;   // fetched every frame from scriptolharcima
    rw::Ref<btbaixo> baixoscript; // fetched every frame from scriptolharbaixo
    int pontuacao = 0;

    void start() override;
    void update() override;
    void on_contact(const rw::Contact& c) override;
    // The clearance: lights green, vehicle obstaculo1 frozen, timer and hit count cleared.
    void DisableRagdoll();

protected:
    void clearance() override { DisableRagdoll(); }

private:
    void lights(const rw::SpriteAsset& picture);
    void arrival(int n);
    void fetch_look_scripts();
};
