#pragma once
// Objects and components: the scene graph the game scripts live in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/value.hpp"

namespace rw {

class Object;
class Scene;
class Engine;
class Script;

// A part of an object: an engine component (sprite, button, area, ...) or a script.
class Component {
public:
    virtual ~Component() = default;
    // The name scene data and the runner use for this kind ("Button", "colisao").
    virtual std::string_view type_name() const = 0;
    Object& object() const { return *owner_; }
    Engine& engine() const;

    // The component's own enabled switch (a disabled button ignores clicks,
    // a disabled display draws nothing, a disabled area touches nothing).
    bool enabled() const { return enabled_; }
    virtual void set_enabled(bool on) { enabled_ = on; }
    // A copy of this component's data for a copied object (nullptr: not copyable).
    virtual std::unique_ptr<Component> clone() const { return nullptr; }

private:
    friend class Object;
    Object* owner_ = nullptr;
    bool enabled_ = true;
};

// dynamic_cast<T*>(c) for components, answered from a small cache of what
// each component class casts to (the frame asks "is this a Script?" for
// every component of every object many times a frame, and a dynamic_cast
// compares type names).
template <class T>
T* component_cast(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
        struct Slot {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = kNone;
        };
        thread_local std::array<Slot, 128> cache{};
        const std::type_info* dyn = &typeid(*c);
        Slot& slot = cache[(reinterpret_cast<std::uintptr_t>(dyn) >> 4) % cache.size()];
        if (slot.type != dyn) {
            T* t = dynamic_cast<T*>(c);
            slot = {dyn, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNone};
            return t;
        }
        return slot.offset == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
    }
}

class Object : public std::enable_shared_from_this<Object> {
public:
    explicit Object(std::string name) : name_(std::move(name)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    // Path from the root: "parent/child".
    std::string path() const;

    // The object's own shown flag; shown_in_hierarchy() also needs every parent shown.
    bool active() const { return active_; }
    void set_active(bool on);
    bool active_in_hierarchy() const;
    // What the player sees: shown in the hierarchy and the display component, if any, enabled.
    bool visible() const;

    // Kept across scene loads (the music keeper, the banner holder).
    bool survives() const { return survives_; }
    void keep_across_loads();
    bool destroyed() const { return destroyed_; }

    // Transform. Positions are in world units, y up; rotation in degrees.
    Vec2 local_position() const { return local_pos_; }
    void set_local_position(Vec2 p);
    Vec2 world_position() const;
    void set_world_position(Vec2 p);
    float local_rotation() const { return rotation_; }
    void set_local_rotation(float degrees);
    float world_rotation() const;
    Vec2 local_scale() const { return scale_; }
    void set_local_scale(Vec2 s) { scale_ = s; }
    // Moves along the object's own x axis (rotation turns the direction, scale does not).
    void translate_local_x(float distance);
    // Incremented every time the transform of this object or a parent changes.
    unsigned transform_version() const;

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    // Re-parents; keep_world keeps the world position, otherwise the local position stays.
    void set_parent(Object* parent, bool keep_world);
    Object* find_child(std::string_view name) const;
    bool is_descendant_of(const Object* other) const;

    Scene* scene() const { return scene_; }
    Engine& engine() const;

    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = component_cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_all() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = component_cast<T>(c.get())) out.push_back(t);
        return out;
    }
    // The first component of T on this object or its descendants (depth first).
    template <class T>
    T* get_in_children() const {
        if (auto* t = get<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->get_in_children<T>()) return t;
        return nullptr;
    }
    // The nearest component of T on this object or its ancestors.
    template <class T>
    T* get_in_parents() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    Component* get_by_type_name(std::string_view type, int index = 0) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Adds a component; when the object is already live in a running scene,
    // a script added this way gets its creation hooks at once.
    template <class T, class... A>
    T& add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> c);
    // The scripts among the components, in order.
    const std::vector<Script*>& scripts() const { return scripts_; }

private:
    friend class Scene;
    friend class Engine;
    void mark_transform_dirty();

    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool survives_ = false;
    bool destroyed_ = false;
    Vec2 local_pos_{};
    float rotation_ = 0.0f;
    Vec2 scale_{1.0f, 1.0f};
    unsigned own_version_ = 0;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Script*> scripts_;
    Scene* scene_ = nullptr;
    // The engine's notes for its frame loop: how many of the scripts have
    // started (all of them: nothing to start), and which per-frame
    // components there are among the first kinds_seen_ components.
    std::size_t scripts_started_ = 0;
    std::size_t kinds_seen_ = 0;
    std::uint8_t kinds_ = 0;
};

}  // namespace rw
