#pragma once
// The lesson choosers of the level lists: the list's button for level k runs
// fase<k>, which opens the lesson scene of level k, stores k as the track's
// next level and sets the load mode that sends the lesson's play button to
// exactly that level.
#include "platform/engine/script.hpp"

namespace rw::lessons {

class aprenda : public rw::Script {
    RW_SCRIPT(aprenda)
public:
    int level = 0;            // "levell" at scene start (no rule reads it)
    int leveltemporario = 0;  // "leveltemp", read every frame (no rule reads it)
    void start() override;
    void update() override;
    template <int K> void fase();  // fase1 ... fase22
};

class aprendapedestre : public rw::Script {
    RW_SCRIPT(aprendapedestre)
public:
    int level = 0;            // "levelpedestre" at scene start
    int leveltemporario = 0;  // "leveltemppedestre", read and logged every frame
    void start() override;
    void update() override;
    template <int K> void fase();  // fase1 ... fase8
};

}  // namespace rw::lessons
