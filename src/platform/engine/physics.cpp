// The physics world on Box2D 2.4.
//
// Every object with a body or with areas owns one Box2D body:
//   - a Body component makes it dynamic or kinematic; a frozen body is turned
//     static, which holds position and rotation against gravity, velocity and
//     collisions alike (code may still move it);
//   - an object with areas and no Body is static and follows its transform
//     (set by code or by a moving parent) through SetTransform.
// Sleeping is switched off for the whole world, so a resting body released
// by a gravity scale, a velocity or a code move always moves at once.
//
// Trigger contacts are not taken from Box2D's contact events: Box2D gives none
// for kinematic or static pairs and none while a pair sleeps. After each step
// the world instead tests every area carried by a body against the areas near
// it (Box2D's broad phase, then an exact shape overlap test) and reports the
// pairs that overlap now and did not at the previous step. Trigger fixtures
// are therefore masked out of Box2D's own contact handling; areas that are not
// triggers are solid fixtures that collide physically and report a contact
// only against a trigger area.
//
// An area on an object without a Body, under an ancestor with one, is carried
// by that ancestor's body: it counts as a body's area, and areas carried by
// the same body never contact each other.
//
// Shapes are validated before they reach Box2D (whose asserts abort the
// process): points are welded, straight and spiky corners dropped, outlines
// turned counter-clockwise, concave outlines and outlines of more than eight
// points split into convex pieces of at most eight points, and slivers too
// thin for Box2D dropped.
#include "platform/engine/physics.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace rw {

namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;
// Points closer than this are one point (Box2D welds at half a linear slop).
constexpr double kWeld = 2.0 * b2_linearSlop;
// A corner turning by less than this (sine of the angle) is a straight line.
constexpr double kStraight = 1e-3;
// Pieces smaller than this (square units) are dropped.
constexpr double kMinArea = 1e-5;

constexpr uint16 kTriggerCategory = 0x0002;
constexpr uint16 kSolidCategory = 0x0001;

// ---------------------------------------------------------------- shapes

struct P {
    double x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
double cross(P a, P b) { return a.x * b.y - a.y * b.x; }
double len(P a) { return std::sqrt(a.x * a.x + a.y * a.y); }
double turn(P a, P b, P c) { return cross(b - a, c - b); }

// Whether the corner at b is straight (or doubles back on itself).
bool straight(P a, P b, P c) {
    P e1 = b - a, e2 = c - b;
    return std::fabs(cross(e1, e2)) <= kStraight * len(e1) * len(e2);
}

double signed_area(const std::vector<P>& r) {
    double s = 0;
    for (std::size_t i = 0; i < r.size(); ++i) s += cross(r[i], r[(i + 1) % r.size()]);
    return s / 2;
}

// Welds close points and drops straight corners until the ring is stable.
std::vector<P> clean_ring(std::vector<P> r) {
    bool changed = true;
    while (changed && r.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < r.size() && r.size() >= 2;) {
            std::size_t j = (i + 1) % r.size();
            if (len(r[j] - r[i]) < kWeld) {
                r.erase(r.begin() + static_cast<long>(j));
                changed = true;
                if (j < i) --i;
            } else {
                ++i;
            }
        }
        for (std::size_t i = 0; i < r.size() && r.size() >= 3;) {
            std::size_t n = r.size();
            if (straight(r[(i + n - 1) % n], r[i], r[(i + 1) % n])) {
                r.erase(r.begin() + static_cast<long>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    if (r.size() < 3) return {};
    return r;
}

bool in_triangle(P p, P a, P b, P c) {
    return turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
}

// The smallest sine of the triangle's angles: larger is a better-shaped ear.
double ear_quality(P a, P b, P c) {
    double ab = len(b - a), bc = len(c - b), ca = len(a - c);
    double twice = std::fabs(cross(b - a, c - a));
    if (ab == 0 || bc == 0 || ca == 0) return 0;
    return std::min({twice / (ab * ca), twice / (ab * bc), twice / (bc * ca)});
}

// Ear clipping of a counter-clockwise ring into triangles (indices into r).
std::vector<std::vector<int>> triangulate(const std::vector<P>& r) {
    std::vector<std::vector<int>> tris;
    std::vector<int> idx(r.size());
    std::iota(idx.begin(), idx.end(), 0);
    const bool pick_best = r.size() <= 64;
    while (idx.size() > 3) {
        std::size_t m = idx.size();
        long best = -1;
        double best_q = -1;
        for (std::size_t k = 0; k < m; ++k) {
            int a = idx[(k + m - 1) % m], b = idx[k], c = idx[(k + 1) % m];
            if (turn(r[a], r[b], r[c]) <= 0) continue;
            bool blocked = false;
            for (int q : idx) {
                if (q == a || q == b || q == c) continue;
                if (in_triangle(r[q], r[a], r[b], r[c])) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            double quality = ear_quality(r[a], r[b], r[c]);
            if (quality > best_q) {
                best_q = quality;
                best = static_cast<long>(k);
            }
            if (!pick_best) break;
        }
        if (best < 0) {
            // No ear: the outline crosses itself. Clip the sharpest convex
            // corner anyway; stop when none is left.
            double best_turn = 0;
            for (std::size_t k = 0; k < m; ++k) {
                double t = turn(r[idx[(k + m - 1) % m]], r[idx[k]], r[idx[(k + 1) % m]]);
                if (t > best_turn) {
                    best_turn = t;
                    best = static_cast<long>(k);
                }
            }
            if (best < 0) return tris;
        }
        std::size_t k = static_cast<std::size_t>(best);
        tris.push_back({idx[(k + m - 1) % m], idx[k], idx[(k + 1) % m]});
        idx.erase(idx.begin() + best);
    }
    if (turn(r[idx[0]], r[idx[1]], r[idx[2]]) > 0) tris.push_back(idx);
    return tris;
}

// Drops straight corners of a piece; false when it is not convex.
bool tidy_convex(const std::vector<P>& r, std::vector<int>& piece) {
    bool changed = true;
    while (changed && piece.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < piece.size() && piece.size() >= 3; ++i) {
            std::size_t n = piece.size();
            P a = r[piece[(i + n - 1) % n]], b = r[piece[i]], c = r[piece[(i + 1) % n]];
            if (straight(a, b, c)) {
                piece.erase(piece.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
            if (turn(a, b, c) < 0) return false;
        }
    }
    return piece.size() >= 3;
}

// Joins two pieces across the edge u→v of a (v→u of b).
std::vector<int> join(const std::vector<int>& a, std::size_t ia, const std::vector<int>& b, std::size_t ib) {
    // a: ..., a[ia] = u, a[ia+1] = v, ...   b: ..., b[ib] = v, b[ib+1] = u, ...
    std::vector<int> out;
    std::size_t na = a.size(), nb = b.size();
    for (std::size_t k = 0; k < na; ++k) out.push_back(a[(ia + 1 + k) % na]);  // v ... u
    for (std::size_t k = 2; k < nb; ++k) out.push_back(b[(ib + k) % nb]);      // after u ... before v
    return out;
}

// Greedily merges neighbouring convex pieces while they stay convex and
// within Box2D's vertex limit.
void merge_pieces(const std::vector<P>& r, std::vector<std::vector<int>>& pieces) {
    auto edge = [](int u, int v) { return (static_cast<uint64_t>(static_cast<uint32_t>(u)) << 32) | static_cast<uint32_t>(v); };
    std::unordered_map<uint64_t, std::size_t> owner;
    for (;;) {
        owner.clear();
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t k = 0; k < pieces[i].size(); ++k)
                owner[edge(pieces[i][k], pieces[i][(k + 1) % pieces[i].size()])] = i;
        bool merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i) {
            const auto& a = pieces[i];
            for (std::size_t ia = 0; ia < a.size() && !merged; ++ia) {
                int u = a[ia], v = a[(ia + 1) % a.size()];
                auto it = owner.find(edge(v, u));
                if (it == owner.end() || it->second == i) continue;
                std::size_t j = it->second;
                const auto& b = pieces[j];
                if (a.size() + b.size() - 2 > 2 * b2_maxPolygonVertices) continue;
                std::size_t ib = static_cast<std::size_t>(std::find(b.begin(), b.end(), v) - b.begin());
                auto joined = join(a, ia, b, ib);
                if (!tidy_convex(r, joined) || joined.size() > b2_maxPolygonVertices) continue;
                pieces[i] = std::move(joined);
                pieces.erase(pieces.begin() + static_cast<long>(j));
                merged = true;
            }
        }
        if (!merged) return;
    }
}

// Whether Box2D takes this convex counter-clockwise piece as it is.
bool box2d_accepts(const std::vector<b2Vec2>& v) {
    std::size_t n = v.size();
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    for (auto& p : v)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (b2DistanceSquared(v[i], v[j]) < static_cast<float>(kWeld * kWeld)) return false;
    double area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        b2Vec2 a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
        b2Vec2 e1 = b - a, e2 = c - b;
        // Box2D's hull is computed in single precision: the corner must turn there too.
        if (b2Cross(e1, e2) <= static_cast<float>(kStraight) * e1.Length() * e2.Length()) return false;
        area += static_cast<double>(b2Cross(b, c));
    }
    return area / 2 > kMinArea;
}

// Convex pieces (each at most eight points, counter-clockwise) covering one outline.
void outline_pieces(const std::vector<Vec2>& path, Vec2 scale, std::vector<std::vector<b2Vec2>>& out) {
    std::vector<P> r;
    r.reserve(path.size());
    for (auto& q : path) {
        P p{static_cast<double>(q.x) * scale.x, static_cast<double>(q.y) * scale.y};
        if (std::isfinite(p.x) && std::isfinite(p.y)) r.push_back(p);
    }
    r = clean_ring(std::move(r));
    if (r.size() < 3) return;
    double area = signed_area(r);
    if (std::fabs(area) < kMinArea) return;
    if (area < 0) std::reverse(r.begin(), r.end());

    std::vector<std::vector<int>> pieces;
    std::vector<int> whole(r.size());
    std::iota(whole.begin(), whole.end(), 0);
    if (whole.size() <= b2_maxPolygonVertices && tidy_convex(r, whole)) {
        pieces.push_back(std::move(whole));
    } else {
        pieces = triangulate(r);
        merge_pieces(r, pieces);
    }
    for (auto& piece : pieces) {
        std::vector<b2Vec2> v;
        for (int i : piece) v.emplace_back(static_cast<float>(r[i].x), static_cast<float>(r[i].y));
        if (box2d_accepts(v)) out.push_back(std::move(v));
    }
}

// ---------------------------------------------------------------- records

Vec2 world_scale(const Object& o) {
    Vec2 s{1, 1};
    for (const Object* p = &o; p; p = p->parent()) s = {s.x * p->local_scale().x, s.y * p->local_scale().y};
    return s;
}

uint64_t pair_key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

}  // namespace

struct PhysicsWorld::Impl {
    struct ObjRec;

    struct AreaRec {
        Area* area = nullptr;
        ObjRec* owner = nullptr;
        uint32_t id = 0;
        // What the fixtures were built from.
        unsigned version = 0;
        Area::Kind kind = Area::Kind::Box;
        bool trigger = true;
        Vec2 scale{};
        bool built = false;
        bool live = false;  // enabled on a shown object
        unsigned switched_off = 0;
        // Switched off since the last step: its overlaps begin again.
        bool restart = false;
        int order = 0;
        std::vector<b2Fixture*> fixtures;
    };

    struct ObjRec {
        Object* obj = nullptr;
        std::weak_ptr<Object> weak;  // tells a new object at a reused address apart
        bool tracked = false;
        std::size_t component_count = std::numeric_limits<std::size_t>::max();
        Body* body = nullptr;
        std::vector<std::unique_ptr<AreaRec>> areas;
        b2Body* b2 = nullptr;
        unsigned transform_version = 0;
        unsigned body_version = 0;
        Vec2 velocity{};        // the value last given to or read from Box2D
        b2Vec2 written_pos{};   // the pose last written back to the object
        float written_angle = 0;
        Object* carrier = nullptr;  // the object whose body carries these areas
        uint64_t stamp = 0;
    };

    b2World world{b2Vec2(0.0f, kGravity)};
    std::unordered_map<Object*, std::unique_ptr<ObjRec>> recs;
    std::vector<ObjRec*> active;         // objects with physics, in scene order this step
    std::vector<ObjRec*> order;          // every object's record, in the order of the last step's list
    std::vector<AreaRec*> carried;       // live areas carried by a body, in scene order
    std::unordered_set<uint64_t> touching, now;
    uint64_t stamp = 0;
    uint32_t next_id = 1;

    Impl() { world.SetAllowSleeping(false); }

    ObjRec& rec_for(Object* o) {
        auto& slot = recs[o];
        if (slot && slot->tracked && slot->weak.expired()) {
            drop(*slot);
            std::replace(order.begin(), order.end(), slot.get(), static_cast<ObjRec*>(nullptr));
            slot.reset();
        }
        if (!slot) {
            slot = std::make_unique<ObjRec>();
            slot->obj = o;
            slot->weak = o->weak_from_this();
            slot->tracked = !slot->weak.expired();
        }
        return *slot;
    }

    void drop(ObjRec& r) {
        if (r.b2) world.DestroyBody(r.b2);
        r.b2 = nullptr;
        for (auto& a : r.areas) a->fixtures.clear();
    }

    void refresh_components(ObjRec& r) {
        const auto& comps = r.obj->components();
        if (comps.size() == r.component_count) return;
        r.component_count = comps.size();
        Body* body = r.obj->get<Body>();
        if (body != r.body && body) {
            // A body added to a live object: take all its settings at this step.
            r.body_version = ~body->version();
            r.velocity = {std::nanf(""), 0.0f};
        }
        r.body = body;
        for (auto& c : comps) {
            auto* a = component_cast<Area>(c.get());
            if (!a) continue;
            bool known = std::any_of(r.areas.begin(), r.areas.end(), [a](auto& x) { return x->area == a; });
            if (known) continue;
            auto ar = std::make_unique<AreaRec>();
            ar->area = a;
            ar->owner = &r;
            ar->id = next_id++;
            ar->switched_off = a->switched_off();
            r.areas.push_back(std::move(ar));
        }
    }

    b2BodyType wanted_type(const ObjRec& r) const {
        if (!r.body || r.body->frozen()) return b2_staticBody;
        return r.body->type == Body::Type::Kinematic ? b2_kinematicBody : b2_dynamicBody;
    }

    // Box2D 2.4 leaves a dynamic body with no dense fixture (only trigger
    // areas, or none) at zero mass, and gravity then never moves it.
    static void ensure_mass(b2Body* b) {
        if (b->GetType() != b2_dynamicBody || b->GetMass() > 0.0f) return;
        b2MassData md;
        md.mass = 1.0f;
        md.center = b2Vec2(0.0f, 0.0f);
        md.I = 1.0f;
        b->SetMassData(&md);
    }

    Object* find_carrier(const ObjRec& r) {
        if (r.body) return r.obj;
        for (Object* p = r.obj->parent(); p; p = p->parent()) {
            auto it = recs.find(p);
            Body* b = (it != recs.end() && it->second->component_count == p->components().size())
                          ? it->second->body
                          : p->get<Body>();
            if (b) return p;
        }
        return nullptr;
    }

    static b2Vec2 pos_of(const Object& o) {
        Vec2 p = o.world_position();
        return {p.x, p.y};
    }

    void place(ObjRec& r) {
        b2Vec2 p = pos_of(*r.obj);
        float angle = r.obj->world_rotation() / kDegrees;
        r.b2->SetTransform(p, angle);
        if (r.b2->GetType() != b2_staticBody) r.b2->SetAwake(true);
        r.transform_version = r.obj->transform_version();
        r.written_pos = r.b2->GetPosition();
        r.written_angle = r.b2->GetAngle();
    }

    void sync_object(ObjRec& r) {
        Object& o = *r.obj;
        bool shown = o.active_in_hierarchy();
        if (!r.b2) {
            b2BodyDef def;
            def.type = wanted_type(r);
            def.position = pos_of(o);
            def.angle = o.world_rotation() / kDegrees;
            def.gravityScale = r.body ? r.body->gravity_scale() : 0.0f;
            def.enabled = shown;
            if (r.body) def.linearVelocity = b2Vec2(r.body->velocity.x, r.body->velocity.y);
            r.b2 = world.CreateBody(&def);
            r.transform_version = o.transform_version();
            if (r.body) {
                r.body_version = r.body->version();
                r.velocity = r.body->velocity;
            }
            r.written_pos = r.b2->GetPosition();
            r.written_angle = r.b2->GetAngle();
        } else {
            if (r.b2->GetType() != wanted_type(r)) r.b2->SetType(wanted_type(r));
            if (o.transform_version() != r.transform_version) place(r);
            if (r.b2->IsEnabled() != shown) r.b2->SetEnabled(shown);
        }
        if (r.body) {
            if (r.body->version() != r.body_version) {
                r.body_version = r.body->version();
                r.b2->SetGravityScale(r.body->gravity_scale());
                r.b2->SetAwake(true);
            }
            if (!(r.body->velocity == r.velocity)) {
                r.velocity = r.body->velocity;
                r.b2->SetLinearVelocity(b2Vec2(r.velocity.x, r.velocity.y));
            }
        }
        r.carrier = r.areas.empty() ? nullptr : find_carrier(r);
        Vec2 scale = r.areas.empty() ? Vec2{1, 1} : world_scale(o);
        for (auto& a : r.areas) sync_area(r, *a, shown, scale);
        ensure_mass(r.b2);
    }

    void sync_area(ObjRec& r, AreaRec& a, bool shown, Vec2 scale) {
        Area& area = *a.area;
        bool live = shown && area.enabled();
        a.restart = area.switched_off() != a.switched_off;
        a.switched_off = area.switched_off();
        bool same = a.built && a.live == live && a.version == area.version() && a.kind == area.kind &&
                    a.trigger == area.trigger && a.scale == scale;
        if (same) return;
        for (b2Fixture* f : a.fixtures) r.b2->DestroyFixture(f);
        a.fixtures.clear();
        a.built = true;
        a.live = live;
        a.version = area.version();
        a.kind = area.kind;
        a.trigger = area.trigger;
        a.scale = scale;
        if (!live) return;

        std::vector<std::vector<b2Vec2>> pieces;
        if (area.kind == Area::Kind::Box) {
            double hx = std::fabs(static_cast<double>(area.size().x) * scale.x) / 2;
            double hy = std::fabs(static_cast<double>(area.size().y) * scale.y) / 2;
            double cx = static_cast<double>(area.offset().x) * scale.x;
            double cy = static_cast<double>(area.offset().y) * scale.y;
            std::vector<b2Vec2> box{{float(cx - hx), float(cy - hy)}, {float(cx + hx), float(cy - hy)},
                                    {float(cx + hx), float(cy + hy)}, {float(cx - hx), float(cy + hy)}};
            if (box2d_accepts(box)) pieces.push_back(std::move(box));
        } else {
            for (int i = 0; i < area.path_count(); ++i) outline_pieces(area.path(i), scale, pieces);
        }
        for (auto& v : pieces) {
            b2PolygonShape shape;
            shape.Set(v.data(), static_cast<int32>(v.size()));
            b2FixtureDef def;
            def.shape = &shape;
            def.isSensor = a.trigger;
            def.userData.pointer = reinterpret_cast<uintptr_t>(&a);
            if (a.trigger) {
                // Overlaps are tested exactly, without Box2D's skin.
                shape.m_radius = 0.0f;
                def.density = 0.0f;
                def.filter.categoryBits = kTriggerCategory;
                def.filter.maskBits = 0;
            } else {
                def.density = 1.0f;
                def.filter.categoryBits = kSolidCategory;
                def.filter.maskBits = kSolidCategory;
            }
            a.fixtures.push_back(r.b2->CreateFixture(&def));
        }
    }

    void write_back(ObjRec& r) {
        if (!r.body || !r.b2->IsEnabled()) return;
        if (r.b2->GetType() == b2_staticBody) {  // frozen
            r.velocity = {};
            r.body->velocity = {};
            return;
        }
        Object& o = *r.obj;
        b2Vec2 p = r.b2->GetPosition();
        float angle = r.b2->GetAngle();
        if (!(p == r.written_pos)) {
            o.set_world_position({p.x, p.y});
            r.written_pos = p;
        }
        if (angle != r.written_angle) {
            float parent = o.parent() ? o.parent()->world_rotation() : 0.0f;
            o.set_local_rotation(angle * kDegrees - parent);
            r.written_angle = angle;
        }
        r.transform_version = o.transform_version();
        b2Vec2 v = r.b2->GetLinearVelocity();
        r.velocity = {v.x, v.y};
        r.body->velocity = r.velocity;
    }

    struct Query : b2QueryCallback {
        Impl* self = nullptr;
        AreaRec* a = nullptr;
        b2Fixture* fa = nullptr;
        std::vector<AreaContact>* begun = nullptr;
        std::vector<std::pair<int, int>>* begun_order = nullptr;
        bool ReportFixture(b2Fixture* fb) override {
            auto* b = reinterpret_cast<AreaRec*>(fb->GetUserData().pointer);
            if (!b || b == a || b->owner == a->owner) return true;
            if (!a->trigger && !b->trigger) return true;
            Object* cb = b->owner->carrier;
            if (cb == a->owner->carrier) return true;
            // A pair of two carried areas is tested from the earlier one only.
            if (cb && b->order < a->order) return true;
            uint64_t key = pair_key(a->id, b->id);
            if (self->now.count(key)) return true;
            if (!b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, fa->GetBody()->GetTransform(),
                               fb->GetBody()->GetTransform()))
                return true;
            self->now.insert(key);
            if (!self->touching.count(key) || a->restart || b->restart) {
                AreaRec* first = a->order <= b->order ? a : b;
                AreaRec* second = first == a ? b : a;
                begun->push_back({first->area, second->area});
                begun_order->push_back({first->order, second->order});
            }
            return true;
        }
    };

    std::vector<AreaContact> step(const std::vector<Object*>& objects, float h) {
        ++stamp;
        active.clear();
        std::size_t seen = 0;
        for (Object* o : objects) {
            if (!o || o->destroyed()) continue;
            // The list is mostly the same as at the last step: its record
            // from then saves a look-up.
            ObjRec* known = seen < order.size() ? order[seen] : nullptr;
            ObjRec& r = known && known->obj == o && !(known->tracked && known->weak.expired()) ? *known : rec_for(o);
            if (r.stamp == stamp) continue;  // listed twice
            r.stamp = stamp;
            if (seen < order.size()) order[seen] = &r;
            else order.push_back(&r);
            ++seen;
            refresh_components(r);
            if (!r.body && r.areas.empty()) continue;
            sync_object(r);
            active.push_back(&r);
        }
        order.resize(seen);
        if (recs.size() > seen) {
            order.clear();  // records are dropped below
            for (auto it = recs.begin(); it != recs.end();) {
                if (it->second->stamp != stamp) {
                    drop(*it->second);
                    it = recs.erase(it);
                } else {
                    ++it;
                }
            }
        }

        world.Step(h, 8, 3);

        for (ObjRec* r : active) write_back(*r);
        // Areas following a moved parent catch up before overlaps are tested.
        for (ObjRec* r : active)
            if (!r->body && r->obj->transform_version() != r->transform_version) place(*r);

        int order = 0;
        carried.clear();
        for (ObjRec* r : active) {
            for (auto& a : r->areas) {
                a->order = order++;
                if (r->carrier && a->live && !a->fixtures.empty()) carried.push_back(a.get());
            }
        }

        now.clear();
        std::vector<AreaContact> begun;
        std::vector<std::pair<int, int>> begun_order;
        Query q;
        q.self = this;
        q.begun = &begun;
        q.begun_order = &begun_order;
        for (AreaRec* a : carried) {
            q.a = a;
            for (b2Fixture* f : a->fixtures) {
                q.fa = f;
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
                world.QueryAABB(&q, box);
            }
        }
        std::swap(touching, now);

        // Contacts in scene order of their areas.
        std::vector<std::size_t> idx(begun.size());
        std::iota(idx.begin(), idx.end(), 0);
        std::sort(idx.begin(), idx.end(), [&](std::size_t x, std::size_t y) { return begun_order[x] < begun_order[y]; });
        std::vector<AreaContact> out;
        out.reserve(begun.size());
        for (std::size_t i : idx) out.push_back(begun[i]);
        return out;
    }

    void forget(Object* o) {
        auto it = recs.find(o);
        if (it == recs.end()) return;
        drop(*it->second);
        std::replace(order.begin(), order.end(), it->second.get(), static_cast<ObjRec*>(nullptr));
        recs.erase(it);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

std::vector<AreaContact> PhysicsWorld::step(const std::vector<Object*>& objects, float h) {
    return impl_->step(objects, h);
}

void PhysicsWorld::forget(Object* o) { impl_->forget(o); }

}  // namespace rw
