#include "pedestrian/traffic.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "level_kit/level_result.hpp"
#include "platform/engine/physics.hpp"

using rw::Vec2;

struct transito::Car {
    rw::Object* o;
    rw::Body* body;
    Vec2 dir;      // the way it faces
    float along;   // its place along that way
    float across;  // its lane, across that way
    float half;    // half its length

    bool same_lane(const Car& b) const {
        return o != b.o && dir.x == b.dir.x && dir.y == b.dir.y && std::fabs(across - b.across) <= 0.5f;
    }
};

namespace {

Vec2 facing(const rw::Object& o) {
    const float a = o.world_rotation() * std::numbers::pi_v<float> / 180.0f;
    return {std::round(-std::sin(a)), std::round(std::cos(a))};
}

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

bool transito::over() const {
    const rw::Object* c = controle.object();
    if (!c) return false;
    for (auto& comp : c->components())
        if (const auto* r = dynamic_cast<const rw::level_kit::LevelResult*>(comp.get())) return r->result_chegou() || r->result_lost() || r->result_fim();
    return false;
}

// How far the car may go along its way this step: up to the car ahead in its
// lane, and up to a crossing where the child is.
float transito::allowed(const Car& c, const std::vector<Car>& all) const {
    float room = std::numeric_limits<float>::max();
    for (const Car& o : all)
        if (c.same_lane(o) && o.along > c.along && o.along <= volta) room = std::min(room, o.along - c.along - o.half - c.half - distancia);
    const Vec2 child = personagem->world_position();
    const Vec2 axis{std::fabs(c.dir.x), std::fabs(c.dir.y)};
    for (auto& f : faixas) {
        const rw::Object* cross = f.object();
        const auto* pic = cross ? cross->get<rw::SpriteDisplay>() : nullptr;
        if (!pic) continue;
        const Vec2 at = cross->world_position();
        const float half_along = dot(pic->size, axis) / 2.0f;
        if (std::fabs(dot(child, axis) - dot(at, axis)) >= half_along + espera) continue;
        const float front = c.along + c.half;
        const float edge = dot(at, c.dir) - half_along - folga;
        if (front <= edge + 1e-4f) room = std::min(room, edge - front);
    }
    return std::max(room, 0.0f);
}

// A car past the far end comes in again at the near one when its lane has
// room there; until then it waits out of sight (where the cars waiting
// behind it do not hold up the others).
bool transito::may_come_round(const Car& c, const std::vector<Car>& all) const {
    const float in = c.along - 2.0f * volta;
    for (const Car& o : all)
        if (c.same_lane(o) && o.along >= in && o.along - in < o.half + c.half + distancia) return false;
    return true;
}

void transito::fixed_update() {
    const float h = rw::kPhysicsStep;
    std::vector<Car> cars;
    for (rw::Object* o : object().children()) {
        if (!o->active_in_hierarchy()) continue;
        const auto* pic = o->get<rw::SpriteDisplay>();
        const Vec2 d = facing(*o);
        const Vec2 p = o->world_position();
        cars.push_back({o, o->get<rw::Body>(), d, dot(p, d), dot(p, {-d.y, d.x}), pic ? pic->size.y / 2.0f : 1.0f});
    }
    const bool stop = over();
    for (Car& c : cars) {
        const bool released = sempre || !c.body || c.body->gravity_scale() != 0.0f;
        if (!released) continue;
        float speed = 0.0f;
        const bool round = c.along > volta;
        if (round && may_come_round(c, cars)) {
            const Vec2 p = c.o->world_position();
            c.o->set_world_position({p.x - c.dir.x * 2.0f * volta, p.y - c.dir.y * 2.0f * volta});
            c.along -= 2.0f * volta;
        } else if (!stop && !round) {
            speed = sempre || !c.body ? velocidade : std::min(std::fabs(dot(c.body->velocity, c.dir)), velocidade);
            speed = std::min(speed, allowed(c, cars) / h);
        }
        if (c.body) {
            c.body->velocity = {c.dir.x * speed, c.dir.y * speed};
            if (stop) c.body->set_frozen(true);
        } else {
            c.o->set_world_position(c.o->world_position() + Vec2{c.dir.x * speed * h, c.dir.y * speed * h});
        }
    }
}

void transito::describe(rw::Describe<transito>& d) {
    d.field("personagem", &transito::personagem)
        .field("controle", &transito::controle)
        .field("faixas", &transito::faixas)
        .field("velocidade", &transito::velocidade)
        .field("distancia", &transito::distancia)
        .field("folga", &transito::folga)
        .field("espera", &transito::espera)
        .field("volta", &transito::volta)
        .field("sempre", &transito::sempre);
}
RW_REGISTER_SCRIPT(transito)
