/*
 * Runs the game's objects: it opens and tears down scenes, calls the scripts' hooks and carries
 * out one frame at a time. Pointer input, key presses and load_scene requests are only noted when
 * they arrive; frame() acts on them, input after the starts and a scene change at the very end.
 * Destroying an object marks it and runs its hooks at once, while doomed_ keeps its memory until
 * the frame ends. Hooks can add or destroy objects in mid-loop, so the loops walk copies or fixed
 * counts and test the destroyed and shown state again before they call a script.
 */
#include "platform/engine/engine.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/animation.hpp"
#include "platform/engine/drawn.hpp"
#include "platform/engine/each_script.hpp"
#include "platform/engine/scene_loader.hpp"
#include "platform/json/data_file.hpp"
#include "platform/log/log.hpp"

namespace rw {

namespace {
// The engine built last. The destructor clears it only if it still points to that engine, so an
// older one going away does not unset a newer one.
Engine* g_current = nullptr;

// Sources marked to play on start play each time their object becomes shown.
void play_on_show(Object& o) {
    // The hooks that run just before this call may have hidden or destroyed the object, so its
    // state is tested again.
    if (o.destroyed() || !o.active_in_hierarchy()) return;
    for (auto* a : o.get_all<AudioSource>())
        if (a->enabled() && a->play_on_start) a->play();
}
}  // namespace

// ---------------------------------------------------------------- Scene

Scene::~Scene() = default;

// The list holds objects by shared pointer, so the returned reference stays good when the list
// grows.
Object& Scene::create(std::string name, Object* parent) {
    auto o = std::make_shared<Object>(std::move(name));
    o->scene_ = this;
    if (parent) o->set_parent(parent, false);
    objects_.push_back(o);
    return *o;
}

// A slash makes it a comparison of whole paths, otherwise of bare names. The first live match in
// list order wins: "door" finds the first door under any parent, "room/door" one with exactly that
// path.
Object* Scene::find(std::string_view name_or_path) const {
    bool is_path = name_or_path.find('/') != std::string_view::npos;
    for (auto& o : objects_) {
        if (o->destroyed()) continue;
        if (is_path ? o->path() == name_or_path : o->name() == name_or_path) return o.get();
    }
    return nullptr;
}

// Made on first use. teardown drops it, so a scene that never steps needs none.
PhysicsWorld& Scene::physics() {
    if (!physics_) physics_ = std::make_unique<PhysicsWorld>();
    return *physics_;
}

// ---------------------------------------------------------------- ClipLibrary

void ClipLibrary::add(std::string name, float length, std::filesystem::path file) {
    // A name that is already known gets the new length and file.
    clips_[std::move(name)] = Clip{length, std::move(file)};
}

// An unknown clip has length 0, and file() gives an empty path for it.
float ClipLibrary::length(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0f : it->second.length;
}

std::filesystem::path ClipLibrary::file(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? std::filesystem::path{} : it->second.file;
}

// Adds to the clips already held; a missing or unreadable manifest leaves them as they are. File
// names are taken relative to the manifest's folder.
void ClipLibrary::load_manifest(const std::filesystem::path& manifest) {
    nlohmann::json j;
    ReadResult how = ReadResult::Ok;
    // {"clip": {"length": ..., "file": ...}} nests two levels deep.
    if (auto bad = read_json_file(manifest, kMaxDataFileBytes, 8, "clip manifest", j, &how); !bad.empty()) {
        if (how == ReadResult::Missing) log("audio: no clip manifest at " + manifest.string() + "; every sound is silent");
        else log("audio: clip manifest " + manifest.string() + " is broken: " + bad + "; every sound is silent");
        return;
    }
    // An entry without a length or a file ends the loading, but the clips added before it stay.
    try {
        for (auto& [name, v] : j.items())
            add(name, v.at("length").get<float>(), manifest.parent_path() / v.at("file").get<std::string>());
    } catch (const std::exception& e) {
        log("audio: clip manifest " + manifest.string() + " is broken: " + e.what());
    }
}

// ---------------------------------------------------------------- Engine

Engine::Engine() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) { g_current = this; }

// The on_disable and on_destroy hooks run in here and may ask for Engine::current(), so g_current
// is cleared last. Sequences still listed after the teardown are freed by hand, since the list
// owns their coroutine frames.
Engine::~Engine() {
    if (scene_) teardown(*scene_);
    teardown(*persistent_);
    for (auto& s : sequences_) s.h.destroy();
    sequences_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

// Returns a reference, so the case without a scene needs an empty string that outlives the call.
const std::string& Engine::active_scene_name() const {
    static const std::string none;
    return scene_ ? scene_->name() : none;
}

// A later request in the same frame replaces an earlier one. Outside a frame the request waits for
// the end of the next one.
void Engine::load_scene(const std::string& name) { requested_ = name; }

void Engine::reload_scene() {
    if (scene_) requested_ = scene_->name();
}

// The new scene is loaded in full before the old one is touched, so a refused scene leaves the
// current one running.
bool Engine::open_scene_now(const std::string& name) {
    std::string err;
    auto s = load_scene_file(*this, name, err);
    if (!s) {
        log("scene '" + name + "' refused: " + err);
        return false;
    }
    open_scene(std::move(s));
    return true;
}

void Engine::open_scene(std::unique_ptr<Scene> next) {
    // Drops an older request first. One made by a hook during the opening is kept and acted on at
    // the end of a later frame.
    requested_.reset();
    if (scene_) {
        // Survivors move to the persistent set before the old scene goes.
        auto& objs = scene_->objects_;
        std::vector<std::shared_ptr<Object>> keep;
        for (auto& o : objs) {
            // The root decides for its whole tree: a survives_ mark on a child alone does not save
            // it, and a marked root takes its live children along.
            Object* root = o.get();
            while (root->parent_) root = root->parent_;
            if (root->survives_ && !o->destroyed_) keep.push_back(o);
        }
        for (auto& o : keep) {
            // The old physics world must let go of the object before it changes scene, as that
            // world is about to be freed.
            if (scene_->physics_) scene_->physics_->forget(o.get());
            o->scene_ = persistent_.get();
            persistent_->objects_.push_back(o);
            objs.erase(std::remove(objs.begin(), objs.end(), o), objs.end());
        }
        teardown(*scene_);
    }
    // The new scene must be in place before its hooks run: live() and find_object() go by scene_.
    scene_ = std::move(next);
    reset_keys_for_scene();
    for (auto& o : scene_->objects_) o->scene_ = scene_.get();
    // awake() may create objects and so grow the list; the copy keeps this loop steady.
    auto snapshot = scene_->objects_;
    for (auto& o : snapshot) {
        if (o->destroyed_) continue;
        create_hooks(*o);
        play_on_show(*o);
    }
    // By now awake() and on_enable() have run for the shown objects, while start() waits for a
    // frame.
    if (on_scene_start) on_scene_start(scene_->name());
}

// The copy keeps the objects alive while their hooks run. Physics goes last, because destroy_now
// still asks it to forget each object.
void Engine::teardown(Scene& s) {
    auto snapshot = s.objects_;
    for (auto& o : snapshot)
        if (!o->destroyed_) destroy_now(*o);
    s.objects_.clear();
    s.physics_.reset();
}

// The active scene comes first, then the persistent one. The pointers stay good for the rest of a
// frame, even for objects destroyed after the call, because doomed_ holds those; a loop that runs
// hooks must therefore test for destroyed ones itself.
std::vector<Object*> Engine::all_objects() const {
    std::vector<Object*> out;
    out.reserve((scene_ ? scene_->objects_.size() : 0) + persistent_->objects_.size());
    if (scene_)
        for (auto& o : scene_->objects_)
            if (!o->destroyed_) out.push_back(o.get());
    for (auto& o : persistent_->objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

// With a paused listener nothing counts as speaking. Otherwise the first playing speech source in
// scene order is the answer.
const AudioSource* Engine::speaking() const {
    if (listener.paused) return nullptr;
    for (Object* o : all_objects())
        for (auto* a : o->get_all<AudioSource>())
            if (a->speech && a->is_playing()) return a;
    return nullptr;
}

// The active scene is searched first, so its object hides a persistent one of the same name.
Object* Engine::find_object(std::string_view name_or_path) const {
    if (scene_)
        if (auto* o = scene_->find(name_or_path)) return o;
    return persistent_->find(name_or_path);
}

std::vector<Script*> Engine::scripts_of(const Object& o) const { return o.scripts(); }

namespace {
// The scripts an object had when the loop began (a hook may add more), without a copy.
template <class F>
void each_script_of(const Object& o, F f) {
    // Indexing stays valid when an added script moves the list's storage, which an iterator would
    // not. The count is fixed at the start, so f may add scripts but must not shorten the list.
    const auto& list = o.scripts();
    for (std::size_t i = 0, n = list.size(); i < n; ++i) f(list[i]);
}
}  // namespace

bool Engine::shown_script(const Script& s) const {
    return s.enabled() && !s.object().destroyed() && s.object().active_in_hierarchy();
}

// ---------------------------------------------------------------- hooks

void Engine::call_guarded(const std::function<void()>& fn, const std::string& where) {
    // Only a missing reference is logged and swallowed, so that one script's gone object does not
    // stop the rest; other exceptions pass on to the caller.
    try {
        fn();
    } catch (const MissingReference& e) {
        log("MissingReferenceException: " + std::string(e.what()) + " (" + where + ")");
    }
}

void Engine::call_hook(Script& s, const std::function<void()>& fn) {
    // The same as call_guarded, naming the script only when it is needed.
    try {
        fn();
    } catch (const MissingReference& e) {
        log("MissingReferenceException: " + std::string(e.what()) + " (" + std::string(s.type_name()) + " on '" +
            s.object().path() + "')");
    }
}

// May be called again for the same object: the flags let awake() run once in a script's life and
// on_enable() once each time it is shown. They are set before the call, so a hook that adds a
// component and comes back here does not run twice. A disabled script still gets awake(), and a
// hidden object's scripts wait until it is shown.
void Engine::create_hooks(Object& o) {
    if (!o.active_in_hierarchy()) return;
    for (Script* s : scripts_of(o)) {
        if (o.destroyed_) return;
        if (!s->awoken_) {
            s->awoken_ = true;
            call_hook(*s, [s] { s->awake(); });
        }
        if (o.destroyed_) return;
        if (s->enabled() && !s->enabled_called_) {
            s->enabled_called_ = true;
            call_hook(*s, [s] { s->on_enable(); });
        }
    }
}

// False for an object in a scene that is still being loaded; its hooks then wait for open_scene.
bool Engine::live(const Object& o) const {
    return o.scene_ && (o.scene_ == scene_.get() || o.scene_ == persistent_.get());
}

void Engine::component_added(Component& c) {
    auto* s = component_cast<Script>(&c);
    if (!s) return;
    if (!s->info_) {
        // A script added by code (Object::add) rather than made from its type.
        const TypeInfo* info = find_type(s->type_name());
        // The type's fields are needed later, by instantiate among others, so an unregistered
        // script is refused at once.
        if (!info) throw std::logic_error("script " + std::string(s->type_name()) + " is not registered (RW_REGISTER_SCRIPT)");
        s->info_ = info;
        for (auto& f : info->fields)
            if (f.name_refs) f.name_refs(*s);
    }
    if (!live(c.object())) return;
    // Goes over all the object's scripts, but the flags let those that had their hooks pass by.
    if (c.object().active_in_hierarchy()) create_hooks(c.object());
}

void Engine::enable_hooks(Object& o, bool on) {
    // o and its descendants changed shown state.
    std::vector<Object*> tree{&o};
    // The list grows while it is walked, which gathers the tree level by level, parents before
    // children. Indexing is needed because push_back can move the storage.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (auto* c : tree[i]->children_) tree.push_back(c);
    for (Object* t : tree) {
        if (on) {
            // A child that is switched off itself stays hidden when its parent is shown, so it is
            // skipped.
            if (t->active_in_hierarchy()) {
                create_hooks(*t);
                play_on_show(*t);
            }
        } else {
            for (Script* s : scripts_of(*t)) {
                // Only scripts that had on_enable() get on_disable(), so the two stay paired. The
                // sequences stop first and do not go on when the object is shown again; start() is
                // not repeated either.
                if (s->enabled_called_) {
                    s->enabled_called_ = false;
                    stop_sequences(*s);
                    call_hook(*s, [s] { s->on_disable(); });
                }
            }
            // A hidden object's sounds stop, as they do on the phone.
            for (auto* a : t->get_all<AudioSource>()) a->stop();
        }
    }
}

void Engine::object_activation_changed(Object& o) {
    if (live(o)) enable_hooks(o, o.active_in_hierarchy());
}

// A child goes into its parent's scene, so a child of a persistent object is persistent too.
// Without a parent it goes to the active scene, or to the persistent one when none is open.
Object& Engine::create_object(std::string name, Object* parent) {
    Scene& s = scene_ ? *scene_ : *persistent_;
    Scene& home = (parent && parent->scene_) ? *parent->scene_ : s;
    return home.create(std::move(name), parent);
}

Object& Engine::instantiate(const Object& original, Object* parent) {
    Object& copy = create_object(original.name(), parent);
    copy.set_tag(original.tag());
    // Written straight into the fields, so no activation hooks run for it. The position is the
    // local one: under another parent the copy can show at another place in the world.
    copy.active_ = original.active_;
    copy.local_pos_ = original.local_pos_;
    copy.rotation_ = original.rotation_;
    copy.scale_ = original.scale_;
    BindContext ctx = bind_context();
    for (auto& c : original.components()) {
        if (auto* s = component_cast<Script>(c.get())) {
            auto fresh = create_script(s->type_info());
            // Script fields travel as text, printed from the original and parsed into the new
            // script, with ctx there to look up object references. Other components are cloned,
            // and one that yields no clone is left out.
            for (auto& f : s->type_info().fields) {
                auto err = f.from_text(*fresh, f.print(*s), ctx);
                (void)err;  // a reference to a gone object stays empty
            }
            fresh->set_enabled(s->enabled());
            copy.attach(std::move(fresh));
        } else if (auto cl = c->clone()) {
            cl->set_enabled(c->enabled());
            copy.attach(std::move(cl));
        }
    }
    for (auto* child : original.children()) instantiate(*child, &copy);
    return copy;
}

void Engine::destroy(Object& o) {
    if (o.destroyed_) return;
    // The hooks run while the object still hangs on its parent, so they can reach it; the link is
    // cut afterwards.
    destroy_now(o);
    if (o.parent_) {
        auto& sib = o.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
        o.parent_ = nullptr;
    }
}

void Engine::destroy_now(Object& o) {
    // Children first are marked too; hooks run for the whole tree.
    std::vector<Object*> tree{&o};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (auto* c : tree[i]->children_) tree.push_back(c);
    for (Object* t : tree) {
        if (t->destroyed_) continue;
        // Set before the hooks, so a hook that destroys the same object again changes nothing.
        // Each script then has its sequences stopped, gets on_disable() if it had on_enable(), and
        // on_destroy() if it had awake().
        t->destroyed_ = true;
        for (Script* s : scripts_of(*t)) {
            stop_sequences(*s);
            if (s->enabled_called_) {
                s->enabled_called_ = false;
                call_hook(*s, [s] { s->on_disable(); });
            }
            if (s->awoken_) call_hook(*s, [s] { s->on_destroy(); });
        }
        if (t->scene_ && t->scene_->physics_) t->scene_->physics_->forget(t);
        if (t->scene_) {
            auto& objs = t->scene_->objects_;
            auto it = std::find_if(objs.begin(), objs.end(), [t](auto& p) { return p.get() == t; });
            // Shares the ownership and leaves the scene's list alone, since a caller may be
            // walking that list right now.
            if (it != objs.end()) doomed_.push_back(*it);
        }
    }
}

// ---------------------------------------------------------------- frame

void Engine::frame(float dt) {
    in_frame_ = true;
    dt_ = dt;
    time_ += dt;
    // The sequences' stamps are made from this count, so it must move on before any script of the
    // frame runs.
    ++frames_;
    for (auto& fn : frame_start_) fn(dt);
    // Starts come before input, so scripts that are shown when the frame begins have had start()
    // when the first press reaches them.
    run_starts();
    deliver_input();
    physics_steps();
    run_updates();
    // By index over the components there were: a hook may add more.
    constexpr std::uint8_t kAnimator = 1, kAudio = 2;
    // Remembers per object whether it ever had an animator or a sound, so most objects can be
    // passed over quickly. Only components past kinds_seen_ are looked at, which relies on new
    // ones joining at the end. A bit is not cleared again; the cast in the loops below has the
    // last word.
    auto kinds = [](Object* o) {
        const auto& cs = o->components_;
        for (; o->kinds_seen_ < cs.size(); ++o->kinds_seen_) {
            Component* c = cs[o->kinds_seen_].get();
            if (component_cast<Animator>(c)) o->kinds_ |= kAnimator;
            if (component_cast<AudioSource>(c)) o->kinds_ |= kAudio;
        }
        return o->kinds_;
    };
    auto each = [](Object* o, auto f) {
        const auto& cs = o->components();
        for (std::size_t i = 0, n = cs.size(); i < n; ++i) f(cs[i].get());
    };
    // Animators advance after the updates, so what a script sets in update() already shows in this
    // frame's picture.
    for (Object* o : all_objects())
        if ((kinds(o) & kAnimator) && o->active_in_hierarchy())
            each(o, [dt](Component* c) {
                if (auto* a = component_cast<Animator>(c); a && a->enabled()) a->advance(dt);
            });
    run_sequences(false);
    // Sounds stand still while the listener is paused. No shown test is needed for a sound that
    // was playing when its object was hidden, as enable_hooks stopped it.
    if (!listener.paused)
        for (Object* o : all_objects())
            if (kinds(o) & kAudio)
                each(o, [dt](Component* c) {
                    if (auto* a = component_cast<AudioSource>(c)) a->advance(dt);
                });
    update_focus();
    // Drawn after the updates and before the end-of-frame sequences, which therefore run once the
    // picture is made.
    if (renderer) renderer->draw(*this);
    run_sequences(true);
    // Objects destroyed during the frame leave the scene lists now.
    for (auto& d : doomed_) {
        // doomed_ does not say which scene an object was in, so both lists are searched.
        for (Scene* s : {scene_.get(), persistent_.get()}) {
            if (!s) continue;
            auto& objs = s->objects_;
            objs.erase(std::remove(objs.begin(), objs.end(), d), objs.end());
        }
    }
    doomed_.clear();
    back_this_frame_ = false;
    in_frame_ = false;
    // Comes last, when no script of this frame is still running, because it may tear down the
    // whole scene.
    apply_scene_change();
}

// scripts_started_ lets an object whose scripts have all started be skipped at once. With three
// scripts, one of them disabled, the count stays at 2 and the object is looked at each frame until
// the third starts; a script added later makes the numbers differ again.
void Engine::run_starts() {
    for (Object* o : all_objects()) {
        // A hidden object's scripts wait: they start when it is shown.
        if (o->scripts_started_ == o->scripts_.size() || !o->active_in_hierarchy()) continue;
        std::size_t started = 0;
        each_script_of(*o, [&](Script* s) {
            if (!s->started_ && shown_script(*s)) {
                s->started_ = true;
                call_hook(*s, [s] { s->start(); });
            }
            if (s->started_) ++started;
        });
        o->scripts_started_ = started;
    }
}

void Engine::deliver_input() {
    // The back key is true for exactly one frame: taken over here and cleared at the end of
    // frame().
    back_this_frame_ = back_queued_;
    back_queued_ = false;
    // The queue is moved out first, so input that a handler adds waits for the next frame.
    auto queued = std::move(input_);
    input_.clear();
    for (auto& fn : queued) fn();
}

void Engine::physics_steps() {
    if (!scene_) return;
    // Frame time is saved up and spent in whole steps: a frame of 2.5 steps runs two and carries
    // half a step over, so some frames run none. The 1e-9 lets a step that rounding left a hair
    // short count as whole.
    physics_acc_ += dt_;
    while (physics_acc_ >= kPhysicsStep - 1e-9) {
        physics_acc_ -= kPhysicsStep;
        for (Object* o : all_objects())
            each_script_of(*o, [&](Script* s) {
                if (shown_script(*s) && s->started_) call_hook(*s, [s] { s->fixed_update(); });
            });
        if (!scene_) return;
        // The step takes the active scene's objects alone; persistent ones get fixed_update()
        // above but do not take part in contacts.
        std::vector<Object*> objs;
        for (auto& o : scene_->objects_)
            if (!o->destroyed_) objs.push_back(o.get());
        auto contacts = scene_->physics().step(objs, kPhysicsStep);
        // A handler may destroy an object; its later contacts of the step are dropped.
        for (auto& c : contacts)
            if (!c.a->object().destroyed() && !c.b->object().destroyed()) deliver_pair(*c.a, *c.b);
    }
}

// Both sides are told, a's scripts first, each with the other's tag and area. The weak pointers
// are taken beforehand because a's handlers may destroy either object, and then b hears nothing.
void Engine::deliver_pair(Area& a, Area& b) {
    auto weak_a = a.object().weak_from_this();
    auto weak_b = b.object().weak_from_this();
    auto send = [this](Area& own, Area& other) {
        Contact c{other.object().tag(), &other.object(), &other, &own};
        for (Script* s : scripts_of(own.object()))
            if (shown_script(*s)) call_hook(*s, [s, &c] { s->on_contact(c); });
    };
    send(a, b);
    auto oa = weak_a.lock();
    auto ob = weak_b.lock();
    if (oa && ob && !oa->destroyed_ && !ob->destroyed_) send(b, a);
}

// A contact by tag alone: the other object and area are null, so on_contact() must not count on
// them.
void Engine::deliver_contact(Object& target, const std::string& tag) {
    Contact c{tag, nullptr, nullptr, target.get<Area>()};
    for (Script* s : scripts_of(target))
        if (shown_script(*s)) call_hook(*s, [s, &c] { s->on_contact(c); });
}

void Engine::run_updates() {
    for (Object* o : all_objects()) {
        each_script_of(*o, [&](Script* s) {
            if (!shown_script(*s)) return;
            // A script that appeared after run_starts, say from an input handler, gets start()
            // right before its first update(). start() may disable or destroy it, hence the second
            // test.
            if (!s->started_) {
                s->started_ = true;
                call_hook(*s, [s] { s->start(); });
                if (!shown_script(*s)) return;
            }
            call_hook(*s, [s] { s->update(); });
        });
    }
}

// ---------------------------------------------------------------- sequences

void Engine::start_sequence(Script& owner, Task t) {
    // From here on the engine owns the coroutine frame and must destroy it; an empty handle means
    // there is nothing to run.
    auto h = t.release();
    if (!h) return;
    sequences_.push_back(Sequence{&owner, h, true});
    // Runs at once up to its first wait.
    Sequence seq = sequences_.back();
    // Passes a copy, since the body may start more sequences and move the list's storage.
    resume(seq);
}

void Engine::resume(Sequence& seq) {
    auto h = seq.h;
    auto& p = h.promise();
    // Cleared so that the last wait is not mistaken for the one the body sets next.
    p.wait = {};
    h.resume();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const MissingReference& e) {
            log("MissingReferenceException: " + std::string(e.what()) + " (sequence of " +
                std::string(seq.owner->type_name()) + " on '" + seq.owner->object().path() + "')");
        }
        p.error = nullptr;
    }
    // A finished sequence leaves the list before its frame is freed, so no entry holds a dead
    // handle. It is found again by handle because the body may have changed the list.
    if (h.done()) {
        auto it = std::find_if(sequences_.begin(), sequences_.end(), [h](auto& s) { return s.h == h; });
        if (it != sequences_.end()) sequences_.erase(it);
        h.destroy();
        return;
    }
    // Counted from the current frame's time: 0.5 seconds asked for at 2.0 are over at 2.5, in the
    // first frame that reaches it.
    if (p.wait.kind == WaitKind::Seconds) p.wait.until = time_ + p.wait.seconds;
    // Marks when it was suspended so the same phase does not resume it again.
    p.wait.stamp = static_cast<double>(frames_) * 2.0 + (in_eof_ ? 1.0 : 0.0);
}

void Engine::run_sequences(bool end_of_frame) {
    in_eof_ = end_of_frame;
    // Frame f has stamp 2f in its main phase and 2f + 1 at its end. A next-frame wait set in
    // update() of frame 10 has stamp 20, is passed over in that frame's main phase and goes on at
    // 22. An end-of-frame wait set there goes on at 21, but one set during the end phase of frame
    // 10 waits until 23.
    double stamp = static_cast<double>(frames_) * 2.0 + (end_of_frame ? 1.0 : 0.0);
    // The due handles are gathered first, because resuming a sequence can add to the list or
    // remove from it.
    std::vector<Task::Handle> due;
    for (auto& s : sequences_) {
        auto& w = s.h.promise().wait;
        bool same_phase = w.stamp == stamp;
        if (end_of_frame) {
            if (w.kind == WaitKind::EndOfFrame && !same_phase) due.push_back(s.h);
        } else if (!same_phase && w.stamp < stamp) {
            if (w.kind == WaitKind::NextFrame) due.push_back(s.h);
            if (w.kind == WaitKind::Seconds && time_ + 1e-9 >= w.until) due.push_back(s.h);
        }
    }
    for (auto h : due) {
        auto it = std::find_if(sequences_.begin(), sequences_.end(), [h](auto& s) { return s.h == h; });
        if (it == sequences_.end()) continue;  // stopped by an earlier one
        Sequence seq = *it;
        resume(seq);
    }
    in_eof_ = false;
}

// Each entry is taken off the list before its frame is destroyed, so the list never holds a freed
// handle.
void Engine::stop_sequences(Script& owner) {
    for (auto it = sequences_.begin(); it != sequences_.end();) {
        if (it->owner == &owner) {
            auto h = it->h;
            it = sequences_.erase(it);
            h.destroy();
        } else {
            ++it;
        }
    }
}

void Engine::apply_scene_change() {
    if (!requested_) return;
    std::string name = *requested_;
    // Cleared before the opening, so a scene that is refused is not tried again each frame.
    requested_.reset();
    open_scene_now(name);
}

// ---------------------------------------------------------------- commands

BindContext Engine::bind_context() const {
    // A leading '@' is optional: "@door" and "door" find the same object. The context holds this
    // engine's address and must not outlive it.
    return BindContext{[this](std::string_view path, std::string& err) -> Object* {
        std::string_view p = path;
        if (!p.empty() && p.front() == '@') p.remove_prefix(1);
        Object* o = find_object(p);
        if (!o) err = "no object '" + std::string(p) + "'";
        return o;
    }};
}

// Returns an empty string on success, otherwise the reason. A missing reference inside the command
// is logged by call_hook and also gives an empty string.
std::string Engine::call_command(Script& s, std::string_view command, std::string_view arg) {
    const CommandInfo* c = s.type_info().command(command);
    if (!c) return std::string(s.type_name()) + " has no command '" + std::string(command) + "'";
    if (c->has_arg && arg.empty()) return "command '" + std::string(command) + "' needs an argument";
    std::string err;
    call_hook(s, [&] { err = c->invoke(s, arg, bind_context()); });
    return err;
}

// With upwards set, the message climbs through all parents; a hidden object's scripts are passed
// over but the climb goes on. The scripts share one arg, so one can leave something in it for the
// next or for the caller.
void Engine::send_message(Object& o, std::string_view name, std::any& arg, bool upwards) {
    for (Object* t = &o; t; t = upwards ? t->parent_ : nullptr) {
        for (Script* s : scripts_of(*t))
            if (shown_script(*s)) call_hook(*s, [&] { s->on_message(name, arg); });
        if (!upwards) break;
    }
}

// ---------------------------------------------------------------- input


unsigned& Engine::hold_bits(Object& o) {
    // Entries of freed objects and of ended holds are swept out first. The returned reference
    // points into holds_, so it must not be used after another call or after a hook has run.
    holds_.erase(std::remove_if(holds_.begin(), holds_.end(), [](auto& h) { return h.first.expired() || h.second == 0; }),
                 holds_.end());
    for (auto& h : holds_)
        if (h.first.lock().get() == &o) return h.second;
    holds_.emplace_back(o.weak_from_this(), 0u);
    return holds_.back().second;
}

// Each holder has its own bit. If the pointer is 1 and another holder has set 2, the pointer's
// press makes it 3 and sends nothing; from 0 or 1 the press is sent.
void Engine::begin_hold(Object& o, unsigned who, Vec2 pos) {
    unsigned& bits = hold_bits(o);
    // Already held by another holder: it is pressed; the pointer alone presses again as it always did.
    bool deliver = (bits & ~who) == 0;
    bits |= who;
    if (!deliver) return;
    if (auto* b = o.get<Button>(); b && b->clickable()) b->pressed = true;
    each_script(o, [&](Script& s) { call_hook(s, [&] { s.on_press(PointerEvent{pos}); }); });
}

void Engine::end_hold(Object& o, unsigned who, Vec2 pos, bool click) {
    unsigned& bits = hold_bits(o);
    bits &= ~who;
    if (bits != 0) return;  // another holder keeps it down
    auto* b = o.get<Button>();
    if (b) b->pressed = false;
    // The release goes out before the click. Its handler may destroy the object, which then gets
    // no click. A button takes the click itself; on_tap() is for objects without one.
    each_script(o, [&](Script& s) { call_hook(s, [&] { s.on_release(PointerEvent{pos}); }); });
    if (!click || o.destroyed()) return;
    if (b) b->click();
    else each_script(o, [&](Script& s) { call_hook(s, [&] { s.on_tap(PointerEvent{pos}); }); });
}

void Engine::press(Object& o, Vec2 pos) {
    // The queue runs later, when the object may be gone; the weak pointer then makes the entry do
    // nothing.
    auto w = o.weak_from_this();
    input_.push_back([this, w, pos] {
        auto obj = w.lock();
        if (!obj) return;
        focus_shown_ = false;
        begin_hold(*obj, kPointerHolder, pos);
    });
}

void Engine::release(Object& o, Vec2 pos) {
    auto w = o.weak_from_this();
    input_.push_back([this, w, pos] {
        auto obj = w.lock();
        if (!obj) return;
        end_hold(*obj, kPointerHolder, pos, false);
    });
}

// Sends on_tap() alone, without a press or a release and without touching a Button.
void Engine::tap(Object& o, Vec2 pos) {
    auto w = o.weak_from_this();
    input_.push_back([this, w, pos] {
        auto obj = w.lock();
        if (!obj) return;
        each_script(*obj, [&](Script& s) { call_hook(s, [&] { s.on_tap(PointerEvent{pos}); }); });
    });
}

// Queues a press, a release and the button's click, in that order. release() asks for no click, so
// the button is clicked once. An object without a button gets just the press and the release.
void Engine::click(Object& o) {
    Vec2 pos = screen_position(o);
    press(o, pos);
    auto w = o.weak_from_this();
    release(o, pos);
    input_.push_back([w] {
        auto obj = w.lock();
        if (!obj || obj->destroyed()) return;
        if (auto* b = obj->get<Button>()) b->click();
    });
}

// Plays a whole drag from one queue entry: begin, a single move, drop, end. Both places are
// measured when it is called, not when it runs. The destroyed state is tested between the steps,
// since each handler may end the item.
void Engine::drag(Object& item, Object& target) {
    auto wi = item.weak_from_this();
    auto wt = target.weak_from_this();
    Vec2 from = screen_position(item);
    Vec2 to = screen_position(target);
    input_.push_back([this, wi, wt, from, to] {
        auto it = wi.lock();
        auto tg = wt.lock();
        if (!it || !tg || it->destroyed() || !it->active_in_hierarchy()) return;
        each_script(*it, [&](Script& s) { call_hook(s, [&] { s.on_drag_begin(PointerEvent{from}); }); });
        if (!it->destroyed())
            each_script(*it, [&](Script& s) { call_hook(s, [&] { s.on_drag(PointerEvent{to}); }); });
        // The drop goes to the target before the drag end goes to the item.
        Object* receiver = tg.get();
        while (receiver && scripts_of(*receiver).empty()) receiver = receiver->parent_;
        if (receiver && !receiver->destroyed())
            each_script(*receiver, [&](Script& s) { call_hook(s, [&] { s.on_drop(PointerEvent{to}); }); });
        if (!it->destroyed())
            each_script(*it, [&](Script& s) { call_hook(s, [&] { s.on_drag_end(PointerEvent{to}); }); });
    });
}

void Engine::back_key() { back_queued_ = true; }

// ---------------------------------------------------------------- screen space

std::optional<Engine::ScreenRect> Engine::screen_rect(const Object& o) const {
    // An element's place is its local position added to the centre of its nearest parent with a
    // Rect, or to the screen's centre. A child at (10, 20) in a top-level parent at (100, 0) has
    // its centre at (750, 380). Parent scales enlarge the size but not this offset.
    auto* r = o.get<RectBox>();
    if (!r) return std::nullopt;
    Vec2 centre = kDesignCentre;
    Vec2 scale{1, 1};
    for (const Object* p = o.parent(); p; p = p->parent()) {
        if (p->get<RectBox>()) {
            auto pr = screen_rect(*p);
            centre = pr->centre;
            break;
        }
    }
    for (const Object* p = &o; p; p = p->parent()) scale = {scale.x * p->local_scale().x, scale.y * p->local_scale().y};
    Vec2 lp = o.local_position();
    // Flips this element's own offset only; a parent's flip arrives through its centre.
    if (r->mirror_rtl && right_to_left()) lp.x = -lp.x;
    return ScreenRect{{centre.x + lp.x, centre.y + lp.y}, {r->size.x * scale.x, r->size.y * scale.y}};
}

Vec2 Engine::screen_position(const Object& o) const {
    if (auto r = screen_rect(o)) return r->centre;
    return design_from_world(o.world_position());
}

Object* Engine::hit_test(Vec2 pos) const {
    // Drawing order: each root in scene order followed by its children depth
    // first, so a child (also one re-parented at run time) is over its parent.
    std::vector<Object*> drawn;
    // A destroyed object is left out together with everything below it.
    std::function<void(Object*)> walk = [&](Object* o) {
        if (o->destroyed()) return;
        drawn.push_back(o);
        for (Object* c : o->children()) walk(c);
    };
    for (Object* o : all_objects())
        if (!o->parent()) walk(o);
    Object* best = nullptr;
    int best_order = -1000000;
    for (Object* o : drawn) {
        if (!o->active_in_hierarchy()) continue;
        auto* img = o->get<UiImage>();
        if (!img || !img->enabled() || !img->raycast) continue;
        auto r = screen_rect(*o);
        if (!r) continue;
        // The edges count as inside: a rectangle 40 wide at x = 100 takes 80 to 120.
        if (std::fabs(pos.x - r->centre.x) > r->size.x / 2 || std::fabs(pos.y - r->centre.y) > r->size.y / 2) continue;
        auto* canvas = o->get_in_parents<Canvas>();
        int order = canvas ? canvas->order : 0;
        if (order >= best_order) {  // later in drawing order is on top
            best_order = order;
            best = o;
        }
    }
    return best;
}

void Engine::pointer_down(Vec2 pos) {
    input_.push_back([this, pos] {
        focus_shown_ = false;
        cancel_carry();
        pointer_is_down_ = true;
        dragging_ = false;
        pointer_down_pos_ = pos;
        Object* hit = hit_test(pos);
        while (hit && !hit->get<Button>() && scripts_of(*hit).empty()) hit = hit->parent_;
        // The nearest object upwards with a button or a script takes the press, so a plain image
        // inside a button presses the button. It stays the target until pointer_up; without one,
        // moves and the release do nothing.
        pointer_target_ = hit;
        if (!hit) return;
        begin_hold(*hit, kPointerHolder, pos);
    });
}

void Engine::pointer_move(Vec2 pos) {
    input_.push_back([this, pos] {
        if (!pointer_is_down_ || !pointer_target_ || pointer_target_->destroyed()) return;
        Object* t = pointer_target_;
        Vec2 d = pos - pointer_down_pos_;
        // A drag begins 10 design pixels from the press: a move of (6, 8) is enough, (6, 7) is
        // not. A button never starts one, so a slip of the finger on it stays a press.
        if (!dragging_ && d.x * d.x + d.y * d.y >= 10.0f * 10.0f && !t->get<Button>()) {
            dragging_ = true;
            drag_item_ = t;
            each_script(*t, [&](Script& s) { call_hook(s, [&] { s.on_drag_begin(PointerEvent{pointer_down_pos_}); }); });
        }
        if (dragging_ && drag_item_ && !drag_item_->destroyed())
            each_script(*drag_item_, [&](Script& s) { call_hook(s, [&] { s.on_drag(PointerEvent{pos}); }); });
    });
}

void Engine::pointer_up(Vec2 pos) {
    input_.push_back([this, pos] {
        if (!pointer_is_down_) return;
        pointer_is_down_ = false;
        Object* t = pointer_target_;
        // The pointer's state is reset before any hook runs, so the handlers find it already
        // released.
        pointer_target_ = nullptr;
        if (dragging_) {
            dragging_ = false;
            Object* item = drag_item_;
            drag_item_ = nullptr;
            // The dragged item's own image takes part in this test while its raycast is on, and
            // can then be what is hit.
            Object* receiver = hit_test(pos);
            while (receiver && scripts_of(*receiver).empty()) receiver = receiver->parent_;
            if (receiver)
                each_script(*receiver, [&](Script& s) { call_hook(s, [&] { s.on_drop(PointerEvent{pos}); }); });
            if (item && !item->destroyed())
                each_script(*item, [&](Script& s) { call_hook(s, [&] { s.on_drag_end(PointerEvent{pos}); }); });
            // A drag ends the hold without a click.
            if (t && !t->destroyed()) end_hold(*t, kPointerHolder, pos, false);
            return;
        }
        if (!t || t->destroyed()) return;
        Object* under = hit_test(pos);
        // It is a click only if the pointer is let go over the pressed object's own tree; sliding
        // off first releases it without one.
        end_hold(*t, kPointerHolder, pos, under && under->is_descendant_of(t));
    });
}

}  // namespace rw
