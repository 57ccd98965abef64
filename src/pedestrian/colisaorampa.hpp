#pragma once
// Footbridge levels (pedestrian levels 5 and 6). The pedestrian walks on its
// own and stops where the footbridge begins; an arrow button sends it up
// onto the footbridge (gravity scale -1) or straight on (gravity scale 1).
// Triggers set groups of vehicles moving; "obstaculo2" loses at once, each
// "obstaculo62" is one hit; the arrival wins.
#include "pedestrian/self_walking.hpp"

class colisaorampa : public rw::pedestrian::SelfWalkingController<andarrampa> {
    RW_SCRIPT(colisaorampa)
public:
    using hitBoxes = rw::pedestrian::hitBoxes;

    rw::Ref<rw::Button> botacima, botabaixo;  // arrow buttons: up onto the footbridge, straight on
    rw::Ref<rw::Body> obstaculo1, obstaculo2;
    rw::Ref<rw::Area> obstaculo22;  // carried, not used
    rw::Ref<rw::Body> obstaculo3, obstaculo4, obstaculo5, obstaculo6, obstaculo7, obstaculo8, obstaculo9,
        obstaculo10, obstaculo11, obstaculo12, obstaculo13, obstaculo14, obstaculo15, obstaculo16,
        obstaculo17, obstaculo18;

    void start() override;
    void on_contact(const rw::Contact& c) override;

protected:
    // The clearance also freezes vehicle obstaculo1.
    void clearance() override { obstaculo1->set_frozen(true); }

private:
    void release(std::initializer_list<rw::Ref<rw::Body>*> vehicles, float gravity);
};

// The footbridge's arrow buttons: btcima (up onto the footbridge) and
// andarreto (straight on); both resume walking.
class btcimarampa : public rw::Script {
    RW_SCRIPT(btcimarampa)
public:
    rw::Ref<rw::Body> gravidade;     // the pedestrian's body
    rw::Ref<rw::Object> andarspeed;  // carries the walker
    rw::Ref<rw::Button> botacima, botabaixo;

    void btcima();
    void andarreto();

private:
    void go(float gravity);
};
