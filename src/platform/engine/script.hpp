#pragma once
// Scripts: the game's components. A script declares its fields and commands
// once, in describe(); the scene loader, the headless runner and button click
// actions all go through that description.
//
//   class semaforo : public rw::Script {
//       RW_SCRIPT(semaforo)
//   public:
//       float temposemaforo = 0.0f;
//       rw::Ref<rw::Area> obstaculo11;
//       void update() override;
//   };
//   void semaforo::describe(rw::Describe<semaforo>& d) {
//       d.field("temposemaforo", &semaforo::temposemaforo)
//        .field("obstaculo11", &semaforo::obstaculo11);
//   }
//   RW_REGISTER_SCRIPT(semaforo)
#include <any>
#include <string>
#include <string_view>

#include "platform/engine/fields.hpp"
#include "platform/engine/object.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/sequence.hpp"
#include "platform/engine/value.hpp"

namespace rw {

class Area;
class Prefs;
class App;

// A trigger contact as one script sees it: its own area and the other one.
struct Contact {
    std::string tag;             // the other area's tag (its object's tag)
    Object* other = nullptr;     // the other area's object (none for a contact made by the runner)
    Area* other_area = nullptr;
    Area* own_area = nullptr;
};

struct PointerEvent {
    Vec2 position{};  // screen position in design pixels (1280 x 720, y down)
};

class Script : public Component {
public:
    // Hooks, called by the engine; a hidden object's scripts get none of them.
    virtual void awake() {}         // at creation
    virtual void start() {}         // scene start, before its first frame
    virtual void update() {}        // every frame
    virtual void fixed_update() {}  // every physics step
    virtual void on_contact(const Contact&) {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_press(const PointerEvent&) {}
    virtual void on_release(const PointerEvent&) {}
    virtual void on_tap(const PointerEvent&) {}
    virtual void on_drag_begin(const PointerEvent&) {}
    virtual void on_drag(const PointerEvent&) {}
    virtual void on_drag_end(const PointerEvent&) {}
    virtual void on_drop(const PointerEvent&) {}
    // A named message sent to an object (and, with send_upwards, its ancestors).
    virtual void on_message(std::string_view, std::any&) {}

    const TypeInfo& type_info() const { return *info_; }

    // Services for scripts.
    float dt() const;  // frame time: seconds since the previous frame
    Prefs& prefs() const;  // the preferences store (progress record)
    App& app() const;      // application services
    // The first component of kind T on the object a Ref points at; throws
    // MissingReference when the reference or the component is missing.
    template <class T, class R>
    T& fetch(const Ref<R>& r) const {
        Object* obj = r.object();
        if (!obj) throw MissingReference(std::string("the reference '") + (r.name() ? r.name() : "?") + "' is not assigned");
        T* t = obj->template get<T>();
        if (!t) throw MissingReference("'" + obj->path() + "' has no " + std::string(T::kType));
        return *t;
    }
    void start_sequence(Task t);
    void stop_sequences();

    bool started() const { return started_; }
    bool awoken() const { return awoken_; }

private:
    friend class Engine;
    friend std::unique_ptr<Component> create_component(const TypeInfo&);
    const TypeInfo* info_ = nullptr;
    bool started_ = false;
    bool awoken_ = false;
    bool enabled_called_ = false;
};

}  // namespace rw

#define RW_SCRIPT(T)                                                     \
public:                                                                  \
    static constexpr std::string_view kType = #T;                        \
    std::string_view type_name() const override { return kType; }        \
    static void describe(::rw::Describe<T>& d);                          \
                                                                         \
private:

#define RW_REGISTER_SCRIPT(T) \
    static const bool rw_registered_##T [[maybe_unused]] = ::rw::register_script<T>();
