#pragma once
// Ref<T>: a reference that scene data supplies. Using an empty or destroyed
// reference throws MissingReference; the engine catches it around the hook,
// logs the fault and runs the hook again next time.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/object.hpp"

namespace rw {

class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

template <class T>
class Ref {
public:
    using element_type = T;
    Ref() = default;
    explicit Ref(T* t) { set(t); }

    void set(T* t) {
        comp_ = t;
        if constexpr (std::is_same_v<T, Object>)
            obj_ = t ? t->weak_from_this() : std::weak_ptr<Object>{};
        else
            obj_ = t ? t->object().weak_from_this() : std::weak_ptr<Object>{};
    }
    void reset() { set(nullptr); }
    // The field name, used in the fault message.
    void set_name(const char* n) { name_ = n; }
    const char* name() const { return name_; }

    bool valid() const {
        auto o = obj_.lock();
        return comp_ && o && !o->destroyed();
    }
    explicit operator bool() const { return valid(); }

    T& get() const {
        if (!valid()) throw MissingReference(std::string("the reference '") + (name_ ? name_ : "?") + "' is not assigned");
        return *comp_;
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    // The object referred to, or nullptr.
    Object* object() const {
        if (!valid()) return nullptr;
        if constexpr (std::is_same_v<T, Object>) return comp_;
        else return &comp_->object();
    }
    T* raw() const { return valid() ? comp_ : nullptr; }

private:
    std::weak_ptr<Object> obj_;
    T* comp_ = nullptr;
    const char* name_ = nullptr;
};

// Throws MissingReference when p is null; for lookups the game expects to succeed.
template <class T>
T& need(T* p, const char* what) {
    if (!p) throw MissingReference(std::string(what) + " is missing");
    return *p;
}

}  // namespace rw
