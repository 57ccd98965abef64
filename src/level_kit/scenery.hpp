#pragma once
// Scenery that never runs out and things that move by themselves in the
// levels' world:
// - `repete`: a strip of repeating scenery (road, kerbs, houses, trees). Its
//   picture repeats every `periodo` world units and is wider than the window
//   by more than one period; the strip is put back by whole periods so that it
//   always covers the window. With `segue` set it keeps step with that object
//   (the moving scenery of the level) times `fator`, instead of its own moves.
// - `circula`: goes round an ellipse about its starting place (cars on a
//   roundabout), facing the way it goes.
// - `sommovendo`: plays its object's sound while the object drives up or
//   down the screen near the window (a siren on a released emergency
//   vehicle); the scenery sliding sideways does not count.
#include "platform/engine/components.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::world {

class repete : public rw::Script {
    RW_SCRIPT(repete)
public:
    float periodo = 10.0f;      // world units after which the picture repeats
    rw::Ref<rw::Object> segue;  // optional: the object whose x movement it follows
    float fator = 1.0f;         // share of that movement it takes

    void start() override;
    void update() override;

private:
    float x0_ = 0.0f;        // own local x at scene start
    float segue_x0_ = 0.0f;  // world x of `segue` at scene start
};

class circula : public rw::Script {
    RW_SCRIPT(circula)
public:
    rw::Vec2 raio{3.0f, 1.0f};  // half axes of the ellipse, world units
    float velocidade = 1.0f;    // radians per second; positive goes anticlockwise
    float angulo = 0.0f;        // where on the ellipse it is, radians (0: right end)

    void start() override;
    void update() override;

private:
    rw::Vec2 centro_{};
    float largura_ = 0.0f;  // the picture's width as the scene gives it
};

class sommovendo : public rw::Script {
    RW_SCRIPT(sommovendo)
public:
    float limiar = 0.001f;  // world units a frame up or down that count as driving
    float margem = 4.0f;    // how far outside the window it is still heard

    void start() override;
    void update() override;

private:
    rw::Vec2 antes_{};
    float parado_ = 1.0f;  // seconds since it last moved up or down
};

}  // namespace rw::world
