/*
 * Setters for the physics data of bodies and areas; they raise version_, so a number noted earlier
 * no longer matches after a change.
 */
#include <stdexcept>

#include "platform/engine/physics.hpp"

namespace rw {

void Body::set_gravity_scale(float g) {
    gravity_scale_ = g;
    ++version_;
}

void Body::set_frozen(bool f) {
    frozen_ = f;
    if (f) velocity = {};
    ++version_;
}

void Area::set_path_count(int n) {
    if (n < 0) n = 0;
    paths_.resize(static_cast<std::size_t>(n));
    ++version_;
}

const std::vector<Vec2>& Area::path(int i) const {
    if (i < 0 || i >= path_count()) throw std::out_of_range("polygon path index out of range");
    return paths_[static_cast<std::size_t>(i)];
}

void Area::set_path(int i, std::vector<Vec2> points) {
    if (i < 0) throw std::out_of_range("polygon path index out of range");
    // Index 4 on 2 paths grows the list to 5, leaving paths 2 and 3 empty.
    if (i >= path_count()) paths_.resize(static_cast<std::size_t>(i) + 1);
    paths_[static_cast<std::size_t>(i)] = std::move(points);
    ++version_;
}

void Area::set_enabled(bool on) {
    // Compared before the base call, so repeating the current state raises neither counter.
    if (on != enabled()) {
        ++version_;
        if (!on) ++switched_off_;
    }
    Component::set_enabled(on);
}

}  // namespace rw
