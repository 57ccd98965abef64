#pragma once
// Crosswalk levels (pedestrian levels 7 and 8). The pedestrian walks on its
// own; at some triggers it stops and arrow buttons appear: cross downwards,
// upwards (by the body's gravity scale 0.5 / -0.5) or walk on. Reaching the
// far side scores half a point; "obstaculo2" and "obs5" lose at once, each
// "obstaculo62" is one hit; the arrival wins.
#include "pedestrian/self_walking.hpp"

class colisaofaixa : public rw::pedestrian::SelfWalkingController<andarfaixa> {
    RW_SCRIPT(colisaofaixa)
public:
    using hitBoxes = rw::pedestrian::hitBoxes;

    rw::Ref<rw::Button> setacima, setabaixo, setalado;  // arrow buttons up, down, sideways

    void start() override;
    void on_contact(const rw::Contact& c) override;

private:
    void arrival(int n);
};

// The crosswalk's arrow buttons: btbaixo (down), btcima (up), btlado (walk on).
class btbaixofaixa : public rw::Script {
    RW_SCRIPT(btbaixofaixa)
public:
    rw::Ref<rw::Body> personagem;    // the pedestrian's body
    rw::Ref<rw::Object> andarrampa;  // carries the walker
    rw::Ref<rw::Button> setacima, setabaixo, setalado;

    void btbaixo();
    void btcima();
    void btlado();

private:
    void hide_arrows();
};
