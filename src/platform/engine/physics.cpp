// Placeholder world until the Box2D world lands: no contacts.
#include "platform/engine/physics.hpp"

namespace rw {
struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
std::vector<AreaContact> PhysicsWorld::step(const std::vector<Object*>&, float) { return {}; }
void PhysicsWorld::forget(Object*) {}
}  // namespace rw
