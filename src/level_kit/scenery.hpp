#pragma once
// Scenery that never runs out and things that move by themselves in the
// levels' world:
// - `repete`: a strip of repeating scenery (road, kerbs, houses, trees). Its
//   picture repeats every `periodo` world units and is wider than the window
//   by more than one period; the strip is put back by whole periods so that it
//   always covers the window. With `segue` set it keeps step with that object
//   (the moving scenery of the level) times `fator`, instead of its own moves.
// - `contorna`: a released vehicle of a roundabout level (its body given a
//   gravity scale by the level's rules) drives its route instead of falling:
//   down the far arm of the cross street to the ring, round the ring
//   anticlockwise (seen from above: past the player's entry on the left) and
//   down the near arm off the screen, at a steady speed.
// - `sommovendo`: plays its object's sound while the object drives up or
//   down the screen near the window (a siren on a released emergency
//   vehicle); the scenery sliding sideways does not count.
// - `trafego`: a vehicle or people that a level releases by gravity along a
//   cross street or across the road: drawn in the street's perspective, at
//   a walking or driving pace, standing still where its way ends.
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::level_kit {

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

class contorna : public rw::Script {
    RW_SCRIPT(contorna)
public:
    rw::Vec2 centro{};          // the ring's centre, in the parent's coordinates
    rw::Vec2 raio{2.3f, 1.1f};  // half axes of the lane it drives round
    float velocidade = 3.0f;    // world units a second along the route
    float saida = -8.0f;        // the parent's y where the route ends, below the window
    float percorrido = 0.0f;    // world units driven since the release

    void start() override;
    void update() override;
    // Where the route is `s` units after the start (parent coordinates).
    rw::Vec2 onde(float s) const;

private:
    void plan();

    rw::Vec2 inicio_{};
    float ate_anel_ = 0.0f;     // length of the straight leg down to the ring
    float no_anel_ = 0.0f;      // length of the way round the ring
    float a0_ = 0.0f;           // angle where it joins the ring
    float a1_ = 0.0f;           // angle where it leaves it
    std::vector<float> arco_;   // way round the ring at equal steps of angle
    bool solto_ = false;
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

// The level's rules release the body with a gravity scale; this only draws
// and paces what the body does. With `horizonte` above `referencia` the
// picture has its scene size at y `referencia`, shrinks to nothing at the
// horizon (at most `maior` times the scene size below) and keeps to its
// lane: the line through its scene x at `referencia` and the vanishing point
// `fuga` units to the side (positions in its parent's frame). Its speed up or down the screen stays at most `velocidade` times
// that scale (0: gravity alone); going its way it stops for good at y `ate`
// when `para` is set. `partir()` releases it as the rules do, with `solta`.
class trafego : public rw::Script {
    RW_SCRIPT(trafego)
public:
    float horizonte = 0.0f;
    float referencia = 0.0f;
    float maior = 1.3f;
    float fuga = 0.0f;
    float velocidade = 0.0f;
    bool para = false;
    float ate = 0.0f;
    float solta = 0.0f;

    void start() override;
    void update() override;
    void partir();
    // The share of the scene size it is drawn at when standing at y.
    float escala(float y) const;

private:
    rw::Vec2 tamanho_{};  // the picture's scene size
    float x0_ = 0.0f;     // its scene x: the lane's x at `referencia`
};

}  // namespace rw::level_kit
