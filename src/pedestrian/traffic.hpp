#pragma once
// Traffic on a pedestrian level's roads (transito), on the parent of the
// vehicles. Each vehicle drives the way its picture faces (rotation 0 up the
// screen, 180 down, 90 left, -90 right) at `velocidade` world units a
// second, keeps `distancia` behind the vehicle ahead in its lane, and goes
// round: one that has gone `volta` units past the scene's centre along its
// way comes back in at the other end, as soon as its lane has room there
// (it waits out of sight until then). With `sempre` they drive from the
// start; otherwise each drives once a level rule has released it (a gravity
// scale that is not 0) and speeds up under that gravity to `velocidade`.
// At the crosswalks of `faixas` the vehicles give way while the child is at
// one (its x within `espera` of the crossing's sides, on either pavement or
// on the road), stopping `folga` short of it; one already on it drives on.
// Everything stops when the level is over.
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

class transito : public rw::Script {
    RW_SCRIPT(transito)
public:
    rw::Ref<rw::Object> personagem;  // the child
    rw::Ref<rw::Object> controle;    // carries the level controller
    std::vector<rw::Ref<rw::Object>> faixas;
    float velocidade = 3.0f;
    float distancia = 0.8f;
    float folga = 0.3f;
    float espera = 3.5f;
    float volta = 12.0f;
    bool sempre = false;

    void fixed_update() override;

private:
    struct Car;
    bool over() const;
    float allowed(const Car& c, const std::vector<Car>& all) const;
    bool may_come_round(const Car& c, const std::vector<Car>& all) const;
};
