#pragma once
// Bodies, trigger areas and the physics world (Box2D underneath).
//
// An object with areas and no body is static and may still be moved by code.
// A trigger contact is the start of an overlap between two enabled areas where
// at least one of the two objects has a body; each pair of areas makes its own
// contact, delivered to the scripts of both objects.
//
// Details scripts can rely on:
//   - Overlaps are tested after every step whatever the bodies' types, so
//     kinematic, frozen, resting and code-moved objects all make contacts.
//     Nothing sleeps.
//   - An area on a hidden object, a disabled area and a polygon with zero
//     paths touch nothing. An area switched off and on again (even between
//     two steps) begins its overlaps again; a shape change alone does not.
//   - An area on an object without a Body, under an ancestor with one, moves
//     with that ancestor and counts as the body's area; areas of one body never
//     meet each other.
//   - trigger = false makes a solid area: it collides physically, and makes a
//     contact only with trigger areas.
//   - Polygon paths are in the object's local coordinates, scaled and rotated
//     with it; several paths add up. Concave outlines are split into convex
//     pieces; degenerate outlines (fewer than three distinct points, no area)
//     touch nothing.
//   - Contacts of one step come in scene order of their areas; a is the earlier.
#include <memory>
#include <vector>

#include "platform/engine/object.hpp"

namespace rw {

class PhysicsWorld;

// Length of one physics step in seconds.
inline constexpr float kPhysicsStep = 0.02f;
// World gravity, world units per second squared, pointing down the screen.
inline constexpr float kGravity = -9.81f;

class Body : public Component {
public:
    enum class Type { Dynamic, Kinematic };
    static constexpr std::string_view kType = "Body";
    std::unique_ptr<Component> clone() const override { return std::make_unique<Body>(*this); }
    std::string_view type_name() const override { return kType; }
    Type type = Type::Dynamic;
    float gravity_scale() const { return gravity_scale_; }
    void set_gravity_scale(float g);
    // Freeze all: position and rotation held; gravity, velocity and collisions no
    // longer move it (code still may). Its areas keep their overlaps and contacts.
    bool frozen() const { return frozen_; }
    void set_frozen(bool f);
    Vec2 velocity{};
    unsigned version() const { return version_; }

private:
    float gravity_scale_ = 0.0f;
    bool frozen_ = false;
    unsigned version_ = 0;
};

// A trigger area: a box, or a polygon made of any number of closed paths
// (zero paths touch nothing). Coordinates are local to the object.
class Area : public Component {
public:
    enum class Kind { Box, Polygon };
    static constexpr std::string_view kType = "Area";
    std::unique_ptr<Component> clone() const override { return std::make_unique<Area>(*this); }
    std::string_view type_name() const override { return kType; }
    Kind kind = Kind::Box;
    bool trigger = true;

    // Box
    Vec2 size() const { return size_; }
    void set_size(Vec2 s) { size_ = s; ++version_; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; ++version_; }

    // Polygon. Scene data and the runner give at most kMaxPaths paths.
    static constexpr int kMaxPaths = 1024;
    int path_count() const { return static_cast<int>(paths_.size()); }
    void set_path_count(int n);
    const std::vector<Vec2>& path(int i) const;
    void set_path(int i, std::vector<Vec2> points);

    void set_enabled(bool on) override;
    unsigned version() const { return version_; }
    // How many times the area has been switched off; an overlap that is still
    // there when the area comes back on begins again.
    unsigned switched_off() const { return switched_off_; }

private:
    Vec2 size_{1.0f, 1.0f};
    Vec2 offset_{};
    std::vector<std::vector<Vec2>> paths_;
    unsigned version_ = 0;
    unsigned switched_off_ = 0;
};

// One begin-overlap between two areas (a comes first in scene order).
struct AreaContact {
    Area* a;
    Area* b;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: brings code-moved objects and changed areas into the
    // world, simulates, writes body positions back to their objects, and
    // returns the overlaps that began in this step.
    std::vector<AreaContact> step(const std::vector<Object*>& objects, float h);
    // Forgets an object that is going away (its areas and body).
    void forget(Object* o);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rw
