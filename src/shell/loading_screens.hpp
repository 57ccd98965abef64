#pragma once
// The loading scenes: at scene start each reads one key of the progress
// record and loads the scene it names; the level ones log every frame.
#include <string>

#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::shell {

// "loading": continues the car track at "levell" ("cena1" ... "cena22").
class loadingscreennormal : public rw::Script {
    RW_SCRIPT(loadingscreennormal)
public:
    int level = 0;
    void start() override;
    void update() override;
};

// "loadingtemp": the next car level "leveltemp" ("cena1" ... "cena22", "fim" for 23).
class loadingscreentemp : public rw::Script {
    RW_SCRIPT(loadingscreentemp)
public:
    int leveltemp = 0;
    void start() override;
    void update() override;
};

// "loadingpedestre": continues the pedestrian track at "levelpedestre".
class loadingscreenpedestre : public rw::Script {
    RW_SCRIPT(loadingscreenpedestre)
public:
    int level = 0;
    void start() override;
    void update() override;
};

// "loadingtemppedestre": the next pedestrian level "leveltemppedestre".
class loadingscreenpedtremp : public rw::Script {
    RW_SCRIPT(loadingscreenpedtremp)
public:
    int leveltemp = 0;
    void start() override;
    void update() override;
};

// "loadingatividade" and "loadingatividade2": open the two activity scenes.
class loadingatividade : public rw::Script {
    RW_SCRIPT(loadingatividade)
public:
    void start() override;
};

class loadingatividade2 : public rw::Script {
    RW_SCRIPT(loadingatividade2)
public:
    void start() override;
};

// On the end screen "fim": shows the line of the track just finished (the
// pedestrian one when the load mode is a pedestrian one), hides the other.
class fimtrilha : public rw::Script {
    RW_SCRIPT(fimtrilha)
public:
    rw::Ref<rw::Object> carro, pedestre;  // the two lines
    void start() override;
};

// The level scene a loading scene opens for a stored value; "" for a value it
// does not handle.
std::string car_level_scene(int level, bool end_screen_at_23);
std::string pedestrian_level_scene(int level);

}  // namespace rw::shell
