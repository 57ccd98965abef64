#pragma once
// festa: the celebration on the win panel of a track's last level (car level
// 22, pedestrian level 8). It sits beside the win panel and keeps the object
// `final` hidden until the win: then `final` shows, confetti fall over the
// panel and the line shows (its speaker, a fala, says it). Where the panel's
// buttons lead does not change.
#include <string>
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace rw::results {

class festa : public rw::Script {
    RW_SCRIPT(festa)
public:
    rw::Ref<rw::Object> painel;   // the win panel (carries its ganhou member)
    rw::Ref<rw::Object> final;    // what shows: confetti, the line
    rw::Ref<rw::Object> confete;  // the confetti pieces are its children
    int fase = 0;                 // the level number; 0: from the scene name
    bool pedestre = false;        // the track, when `fase` is given
    bool ultima = false;          // this is the last level of its track
    bool festejando = false;      // the celebration is on

    void start() override;
    void update() override;

private:
    struct Piece {
        Object* object;
        float x, y, speed, sway, phase;
    };
    void begin();
    std::vector<Piece> pieces_;
    float time_ = 0.0f;
};

}  // namespace rw::results
