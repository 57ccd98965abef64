#pragma once
// The engine: scenes, the frame loop, scene loading, timed sequences, input
// delivery and the services scripts reach through it.
//
// One frame: sequences of scripts not yet started get start(); pointer and key
// events; the physics steps due (fixed step, contacts delivered after each);
// every shown script's update() in scene order; timed sequences; the keyboard
// focus follows what is on screen; draw;
// end-of-frame sequences; a requested scene change is applied.
#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/keys.hpp"
#include "platform/engine/object.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/script.hpp"

namespace rw {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    // Every object, parents before children, in scene order.
    const std::vector<std::shared_ptr<Object>>& objects() const { return objects_; }
    Object& create(std::string name, Object* parent = nullptr);
    Object* find(std::string_view name_or_path) const;
    PhysicsWorld& physics();

private:
    friend class Engine;
    std::string name_;
    std::vector<std::shared_ptr<Object>> objects_;
    std::unique_ptr<PhysicsWorld> physics_;
};

// Audio resources by name, with their lengths (seconds).
class ClipLibrary {
public:
    void add(std::string name, float length, std::filesystem::path file = {});
    bool has(const std::string& name) const { return clips_.count(name) != 0; }
    float length(const std::string& name) const;
    std::filesystem::path file(const std::string& name) const;
    // Reads a clips.json manifest: {"name": {"file": "x.ogg", "length": 1.5}}.
    void load_manifest(const std::filesystem::path& manifest);

private:
    struct Clip {
        float length;
        std::filesystem::path file;
    };
    std::map<std::string, Clip> clips_;
};

// The global audio listener: volume and pause over every source, kept across scenes.
struct Listener {
    float volume = 1.0f;
    bool paused = false;
};

// A drawn frame: the window backend implements this; headless draws nothing.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void draw(Engine& engine) = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running on this thread (one per process in the game and runner).
    static Engine& current();

    // --- assets
    std::filesystem::path scenes_dir = std::filesystem::path(RW_SOURCE_ASSETS) / "scenes";
    std::filesystem::path assets_dir = RW_SOURCE_ASSETS;
    std::filesystem::path build_assets_dir = RW_BUILD_ASSETS;
    ClipLibrary clips;

    // --- services, provided by the program that runs the engine
    template <class T>
    void provide(T* service) { services_[std::type_index(typeid(T))] = service; }
    template <class T>
    T& service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end() || !it->second) throw std::logic_error("engine service missing");
        return *static_cast<T*>(it->second);
    }
    template <class T>
    T* try_service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Called at the start of every frame with the frame time (the ads SDK's call-backs).
    void on_frame_start(std::function<void(float)> fn) { frame_start_.push_back(std::move(fn)); }

    Listener listener;
    Renderer* renderer = nullptr;
    // The speech source (AudioSource::speech) playing now, the first in scene
    // order; none while the listener is paused or nothing is said.
    const AudioSource* speaking() const;

    // --- scenes
    // Requests a scene by name; applied at the end of the frame. The last request wins.
    void load_scene(const std::string& name);
    void reload_scene();
    const std::string& active_scene_name() const;
    // Loads a scene now (outside a frame: the runner's open, the game's launch).
    // Returns false and logs the problem when the scene cannot be loaded; the running scene stays.
    bool open_scene_now(const std::string& name);
    // Replaces the active scene with one built by code (tests).
    void open_scene(std::unique_ptr<Scene> scene);
    Scene* scene() const { return scene_.get(); }
    // Called each time a scene starts, with its name.
    std::function<void(const std::string&)> on_scene_start;

    // Objects kept across loads, in the order they were marked.
    const std::vector<std::shared_ptr<Object>>& survivors() const { return persistent_->objects(); }
    // Every live object: the active scene's in scene order, then the survivors.
    std::vector<Object*> all_objects() const;
    Object* find_object(std::string_view name_or_path) const;
    template <class T>
    T* find_first() const {
        for (Object* o : all_objects())
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }

    // Creates an object in the active scene at run time; its scripts get their creation hooks.
    Object& create_object(std::string name, Object* parent = nullptr);
    // A copy of an object tree (with its components and field values), placed under parent.
    Object& instantiate(const Object& original, Object* parent);
    // Destroys an object and its children at the end of the frame; hooks run now.
    void destroy(Object& o);
    // Called when an object becomes shown or hidden.
    void object_activation_changed(Object& o);
    void component_added(Component& c);

    // --- time
    float dt() const { return dt_; }
    double time() const { return time_; }
    long frame_count() const { return frames_; }

    // --- one frame
    void frame(float dt);

    // --- input, delivered in the next frame's event phase
    void press(Object& o, Vec2 screen_pos = {});
    void release(Object& o, Vec2 screen_pos = {});
    void tap(Object& o, Vec2 screen_pos = {});
    // Click on a button: down and up; the actions run if the button is clickable.
    void click(Object& o);
    // A whole drag: begin on item, move over target, drop on target, end on item.
    void drag(Object& item, Object& target);
    void back_key();
    // Whether the back key went down during this frame.
    bool back_pressed() const { return back_this_frame_; }
    // Pointer as the window delivers it (screen position, design pixels).
    void pointer_down(Vec2 pos);
    void pointer_move(Vec2 pos);
    void pointer_up(Vec2 pos);
    // Keys, from any device, delivered in the next frame's event phase (see
    // engine_keys.cpp): Tab, Shift+Tab and the arrows move the focus; Space and
    // Return hold the focused element as a finger would (a tap or click when
    // let go); the key table's direct keys hold a level's controls; Escape is
    // the back key (or puts a carried item back).
    void key_down(Key k);
    void key_up(Key k);
    // Every held key lets go without a click (the window lost the keyboard).
    void release_keys();
    // The focused element while the focus is shown (after a key, until the pointer is used).
    Object* focused() const;
    struct ScreenRect { Vec2 centre; Vec2 size; };
    std::optional<ScreenRect> focus_rect() const { return focus_rect_; }
    // The item carried by keyboard between pick-up and drop.
    Object* carried() const { return carried_.lock().get(); }
    KeyTable& key_table();
    // Whether the shown language reads right to left: the focus order, the
    // places of elements marked mirror_rtl and pictures marked flip_rtl are mirrored.
    bool right_to_left() const;
    // The topmost shown UI element under pos whose pointer-hit flag is set.
    Object* hit_test(Vec2 pos) const;
    // Screen rectangle (design pixels, y down) of a UI element: centre and size,
    // with the right-to-left mirroring of its place and its parents'.
    std::optional<ScreenRect> screen_rect(const Object& o) const;
    Vec2 screen_position(const Object& o) const;

    // One trigger contact delivered at once to the scripts on target (the runner's contact).
    void deliver_contact(Object& target, const std::string& tag);

    // --- script calls, guarded by the missing-reference rule
    void call_hook(Script& s, const std::function<void()>& fn);
    void call_guarded(const std::function<void()>& fn, const std::string& where);
    // Runs a command of a script by name; returns an error text or empty.
    std::string call_command(Script& s, std::string_view command, std::string_view arg);
    // Sends a named message to the scripts of o (and its ancestors when upwards).
    void send_message(Object& o, std::string_view name, std::any& arg, bool upwards);

    // Sequences
    void start_sequence(Script& owner, Task t);
    void stop_sequences(Script& owner);

    BindContext bind_context() const;

private:
    struct Pending;
    struct Sequence {
        Script* owner;
        Task::Handle h;
        bool fresh;  // registered during the current phase
    };
    void run_starts();
    void deliver_input();
    void physics_steps();
    void run_updates();
    void run_sequences(bool end_of_frame);
    void apply_scene_change();
    void create_hooks(Object& o);
    static constexpr unsigned kPointerHolder = 1u;
    static constexpr unsigned kCarryHolder = 1u << 30;
    static unsigned key_holder(Key k) { return 2u << static_cast<int>(k); }
    // Holding: an element stays pressed while the pointer or any key holds it;
    // it gets its press when the first holder takes it and its release (and,
    // with click, its click or tap) when the last one lets go.
    void begin_hold(Object& o, unsigned who, Vec2 pos);
    void end_hold(Object& o, unsigned who, Vec2 pos, bool click);
    unsigned& hold_bits(Object& o);
    void on_key_down(Key k);
    void on_key_up(Key k);
    void activate_focused(Key k);
    void move_focus(Key k);
    void drop_carried(Object& cell, Vec2 pos);
    void cancel_carry();
    void show_focus();
    void update_focus();
    void reset_keys_for_scene();
    std::vector<Script*> live_scripts() const;
    void enable_hooks(Object& o, bool on);
    void destroy_now(Object& o);
    void teardown(Scene& s);
    void resume(Sequence& seq);
    void deliver_pair(Area& a, Area& b);
    bool shown_script(const Script& s) const;
    bool live(const Object& o) const;
    std::vector<Script*> scripts_of(const Object& o) const;

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;  // holds survivors' physics and ownership
    std::map<std::type_index, void*> services_;
    std::vector<std::function<void(float)>> frame_start_;
    std::optional<std::string> requested_;
    std::vector<Sequence> sequences_;
    std::vector<std::function<void()>> input_;
    std::vector<std::shared_ptr<Object>> doomed_;
    float dt_ = 0.0f;
    double time_ = 0.0;
    double physics_acc_ = 0.0;
    long frames_ = 0;
    bool back_queued_ = false;
    bool back_this_frame_ = false;
    bool in_frame_ = false;
    bool in_eof_ = false;
    // Pointer state for window input.
    Object* pointer_target_ = nullptr;
    Object* drag_item_ = nullptr;
    Vec2 pointer_down_pos_{};
    bool pointer_is_down_ = false;
    bool dragging_ = false;
    // Keys and focus.
    std::vector<std::pair<std::weak_ptr<Object>, unsigned>> holds_;
    bool key_is_down_[kKeyCount] = {};
    std::weak_ptr<Object> key_target_[kKeyCount];
    Vec2 key_pos_[kKeyCount] = {};
    bool key_by_focus_[kKeyCount] = {};  // the key holds the element the focus was on, not a direct-key control
    std::weak_ptr<Object> focused_;
    std::weak_ptr<Object> carried_;
    bool focus_shown_ = false;
    std::vector<std::weak_ptr<Object>> last_items_;  // the elements that could take the focus last frame
    bool last_carrying_ = false;
    Vec2 last_centre_{};  // where the focus was
    bool has_last_centre_ = false;
    bool focus_popped_ = false;  // elements that came up took the focus: the direct keys wait
    std::weak_ptr<Object> logged_focus_;
    std::optional<ScreenRect> focus_rect_;
    std::unique_ptr<KeyTable> keys_;
};

// Scripts reach the engine through their object.
inline Engine& Component::engine() const { return Engine::current(); }
inline Engine& Object::engine() const { return Engine::current(); }

}  // namespace rw
