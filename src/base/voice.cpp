/*
 * Keeps a queue of clips and plays them one at a time through a single audio source. say fills the
 * queue, next moves its front line into now_ and starts it once the source is quiet, and update
 * calls next again so that the queue runs on. Each line carries its frame and whether it
 * interrupts, which decides what a later interrupting call drops or keeps.
 */
#include "base/voice.hpp"

#include <algorithm>

#include "base/progress.hpp"
#include "platform/engine/engine.hpp"
#include "platform/prefs/prefs.hpp"

namespace rw::base {

namespace {

bool muted(const Prefs& prefs) { return prefs.get_int(progress::kVolume, 0) == 2; }

bool owned_by(const std::weak_ptr<Object>& owner, const Object* o) {
    auto p = owner.lock();
    return o && p.get() == o;
}

}  // namespace

voz& voz::on(AudioSource& source) {
    source.speech = true;
    Object& o = source.object();
    voz* v = o.get<voz>();
    if (!v) v = &o.add<voz>();
    v->source_ = &source;
    return *v;
}

voz* voz::existing() {
    if (Scene* scene = Engine::current().scene())
        for (auto& o : scene->objects())
            if (!o->destroyed())
                if (voz* v = o->get<voz>()) return v;
    return nullptr;
}

voz& voz::of_scene() {
    if (voz* v = existing()) return *v;
    Engine& e = Engine::current();
    Scene* scene = e.scene();
    if (scene)
        for (auto& o : scene->objects())
            if (!o->destroyed())
                for (auto* a : o->get_all<AudioSource>())
                    if (a->speech) return on(*a);
    Object& o = e.create_object("voz");
    return on(o.add<AudioSource>());
}

// source_ is set only by on(); a voz that came onto its object another way uses the audio source
// beside it.
AudioSource& voz::source() const {
    if (source_) return *source_;
    AudioSource* a = object().get<AudioSource>();
    if (!a) throw MissingReference("'" + object().path() + "' has no Audio for its voice");
    return *a;
}

void voz::show_state() {
    dizendo = source().is_playing() ? now_.clip : std::string();
    fila = static_cast<int>(queue_.size());
}

void voz::next() {
    AudioSource& a = source();
    // A loop, so that a clip that does not start gives way to the next one in the same call.
    while (!a.is_playing() && !queue_.empty()) {
        now_ = std::move(queue_.front());
        queue_.pop_front();
        a.set_clip(now_.clip);  // a clip the game lacks leaves none: play() is then silent
        a.play();
    }
    show_state();
}

void voz::say(const std::vector<std::string>& clips, Object* owner, bool interrupt) {
    if (muted(prefs())) return;
    const long frame = Engine::current().frame_count();
    std::weak_ptr<Object> who;
    if (owner) who = owner->weak_from_this();
    auto at = queue_.end();
    if (interrupt) {
        // What was asked in earlier frames goes; what came up by itself in
        // this frame waits until these lines are said.
        std::erase_if(queue_, [&](const Line& l) { return l.frame != frame; });
        AudioSource& a = source();
        // An interrupting line of this same frame is left to finish. Otherwise, if caption a has
        // just started and b interrupts in the same frame, a returns to the front of the queue and
        // b is then put before it.
        if (a.is_playing() && (now_.frame != frame || !now_.interrupt)) {
            if (now_.frame == frame) queue_.push_front(now_);
            a.stop();
        }
        // Sought only after the edits above, which invalidate deque iterators; interrupting lines
        // of one frame keep the order they were asked in.
        at = std::find_if(queue_.begin(), queue_.end(), [](const Line& l) { return !l.interrupt; });
    }
    std::vector<Line> lines;
    for (const auto& c : clips) lines.push_back(Line{c, who, frame, interrupt});
    queue_.insert(at, lines.begin(), lines.end());
    next();
}

void voz::forget(const Object* owner) {
    std::erase_if(queue_, [&](const Line& l) { return owned_by(l.owner, owner); });
    if (owned_by(now_.owner, owner)) source().stop();
    next();
}

void voz::stop() {
    queue_.clear();
    source().stop();
    show_state();
}

void voz::update() {
    if (muted(prefs())) {
        if (source().is_playing() || !queue_.empty()) stop();
        return;
    }
    next();
}

void voz::describe(Describe<voz>& d) {
    d.field("dizendo", &voz::dizendo).field("fila", &voz::fila).command("stop", &voz::stop);
}

RW_REGISTER_SCRIPT(voz)

}  // namespace rw::base
