/*
 * Implements the object tree: links between parents and children, shown state, transforms and the
 * attaching of components. World values are not stored but worked out on each call by climbing the
 * parent links, so a change to a parent reaches its descendants without a walk down. The engine is
 * told of activation changes and new components only once the object belongs to a scene.
 */
#include "platform/engine/object.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/engine/script.hpp"

namespace rw {

Object::~Object() = default;

std::string Object::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

void Object::set_active(bool on) {
    if (active_ == on) return;
    bool was = active_in_hierarchy();
    active_ = on;
    // Under a hidden parent the flag flips but the effective state stays false, so the engine
    // hears nothing.
    if (was != active_in_hierarchy() && scene_) engine().object_activation_changed(*this);
}

bool Object::active_in_hierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

bool Object::visible() const {
    if (!active_in_hierarchy()) return false;
    for (auto& c : components_) {
        auto t = c->type_name();
        // The first display component in the list decides; later ones are not looked at.
        if (t == "Sprite" || t == "Image" || t == "Label" || t == "Panel")
            return c->enabled();
    }
    return true;
}

void Object::keep_across_loads() {
    // Only a root object can survive; a child survives with its root.
    Object* root = this;
    while (root->parent_) root = root->parent_;
    root->survives_ = true;
}

void Object::mark_transform_dirty() { ++own_version_; }

unsigned Object::transform_version() const {
    unsigned v = 0;
    // Summing up the chain lets a parent's change alter the result for all its descendants while
    // only one counter is touched.
    for (const Object* o = this; o; o = o->parent_) v += o->own_version_;
    return v;
}

void Object::set_local_position(Vec2 p) {
    local_pos_ = p;
    mark_transform_dirty();
}

void Object::set_local_rotation(float degrees) {
    rotation_ = degrees;
    mark_transform_dirty();
}

float Object::world_rotation() const {
    float r = 0;
    for (const Object* o = this; o; o = o->parent_) r += o->rotation_;
    return r;
}

namespace {
Vec2 rotate(Vec2 v, float degrees) {
    float a = degrees * 3.14159265358979f / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec2 Object::world_position() const {
    if (!parent_) return local_pos_;
    Vec2 scaled{local_pos_.x * parent_->scale_.x, local_pos_.y * parent_->scale_.y};
    return parent_->world_position() + rotate(scaled, parent_->world_rotation());
}

void Object::set_world_position(Vec2 p) {
    if (!parent_) {
        set_local_position(p);
        return;
    }
    // Undoes world_position() in reverse order: offset, rotation, then scale. With an unrotated
    // parent at x 10 and scale 2, world x 14 gives local x 2. A zero scale has no inverse, so that
    // axis becomes 0.
    Vec2 rel = rotate(p - parent_->world_position(), -parent_->world_rotation());
    Vec2 s = parent_->scale_;
    set_local_position({s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0});
}

void Object::translate_local_x(float distance) {
    // Moves in world space so the parent's scale does not stretch the step: at 90 degrees, a
    // distance of 2 moves about 2 up.
    Vec2 d = rotate({distance, 0.0f}, world_rotation());
    set_world_position(world_position() + d);
}

void Object::set_parent(Object* parent, bool keep_world) {
    // Must be read before the links change, as it depends on the old parent.
    Vec2 world = world_position();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep_world) set_world_position(world);
    else mark_transform_dirty();
}

Object* Object::find_child(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

bool Object::is_descendant_of(const Object* other) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == other) return true;
    return false;
}

Component* Object::get_by_type_name(std::string_view type, int index) const {
    // The index drops only on a type match, so 0 means the first of that type and 1 the second.
    for (auto& c : components_)
        if (c->type_name() == type && index-- == 0) return c.get();
    return nullptr;
}

Component& Object::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    if (auto* s = component_cast<Script>(c.get())) scripts_.push_back(s);
    components_.push_back(std::move(c));
    // Comes last, so the engine finds the component already owned and listed.
    if (scene_) engine().component_added(ref);
    return ref;
}

}  // namespace rw
