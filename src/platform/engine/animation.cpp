/*
 * Turns controller JSON into checked state tables, keeps them in a cache, and plays them on an
 * object by changing its sprite over time. Parsing signals trouble by throwing Problem, which
 * parse_anim_controller converts into an error text, and lookup stores either outcome. Animators
 * hold raw pointers to cached controllers, so cache entries must outlive them. Advancing adds
 * time, shows frames and calls script commands. Such a command may change the animator or destroy
 * its object, so fire tells advance whether it may go on.
 */
#include "platform/engine/animation.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.hpp"
#include "platform/engine/fields.hpp"
#include "platform/json/data_file.hpp"
#include "platform/json/json_checks.hpp"
#include "platform/log/log.hpp"

namespace rw {

namespace {

using json = nlohmann::json;

// At most this many frame changes per advance; a huge frame time with tiny
// frames drops the rest instead of spinning.
constexpr int kMaxStepsPerAdvance = 1000;
// Frame times are floats summed in doubles: a frame of 0.1 s ends after six
// frames of 1/60 s, not seven.
constexpr double kTimeSlack = 1e-6;

struct Problem {
    std::string text;
};

// Rejects unknown keys so that a misspelt optional key is reported: "frame_lenght" would otherwise
// silently leave the default frame length.
void check_keys(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (auto* a : allowed) ok = ok || k == a;
        if (!ok) throw Problem{where + "unknown key '" + k + "'"};
    }
}

// Checks run in dependency order: the name first, so later messages can quote it instead of the
// index, and the frames before the events, whose indices are checked against them.
AnimState parse_state(const json& j, std::size_t index) {
    std::string where = "states[" + std::to_string(index) + "]: ";
    if (!j.is_object()) throw Problem{where + "expected an object"};
    // contains() must come first, because operator[] on a const json needs the key to exist.
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        throw Problem{where + "a state needs a non-empty \"name\""};
    AnimState s;
    s.name = j["name"].get<std::string>();
    where = "state '" + s.name + "': ";
    check_keys(j, {"name", "frames", "frame_length", "next", "events", "comment"}, where);
    const json* frames = j.contains("frames") ? &j["frames"] : nullptr;
    if (!frames || !frames->is_array() || frames->empty()) throw Problem{where + "frames: expected a non-empty list of sprite names"};
    for (auto& f : *frames) {
        if (!f.is_string()) throw Problem{where + "frames: expected sprite names (strings)"};
        s.frames.push_back(f.get<std::string>());
    }
    if (j.contains("frame_length")) {
        const json& fl = j["frame_length"];
        // A zero length would let frames end without time passing, and a negative one would add
        // time at each step.
        if (!fl.is_number() || !(fl.get<double>() > 0.0) || !std::isfinite(fl.get<double>()))
            throw Problem{where + "frame_length: expected a number of seconds above 0"};
        s.frame_length = static_cast<float>(fl.get<double>());
    }
    // An explicit null counts as absent. Whether the named state exists is checked later, once all
    // states are known.
    if (j.contains("next") && !j["next"].is_null()) {
        if (!j["next"].is_string()) throw Problem{where + "next: expected a state name"};
        s.next = j["next"].get<std::string>();
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) throw Problem{where + "events: expected a list"};
        std::size_t i = 0;
        for (auto& e : j["events"]) {
            std::string ew = where + "events[" + std::to_string(i++) + "]: ";
            if (!e.is_object()) throw Problem{ew + "expected an object"};
            check_keys(e, {"frame", "command", "arg", "comment"}, ew);
            AnimEvent ev;
            if (e.contains("frame")) {
                // The fit test precedes get<int>(), which would narrow a larger number without an
                // error.
                if (!e["frame"].is_number_integer() || !json_fits_int(e["frame"]))
                    throw Problem{ew + "frame: expected a frame index"};
                ev.frame = e["frame"].get<int>();
            }
            // Also covers an event without "frame", whose index stays 0. With three frames, 0 to 2
            // pass and 3 is refused.
            if (ev.frame < 0 || ev.frame >= static_cast<int>(s.frames.size()))
                throw Problem{ew + "frame " + std::to_string(ev.frame) + " is outside the state's " +
                              std::to_string(s.frames.size()) + " frame(s)"};
            if (!e.contains("command") || !e["command"].is_string() || e["command"].get<std::string>().empty())
                throw Problem{ew + "an event needs a \"command\""};
            ev.command = e["command"].get<std::string>();
            if (e.contains("arg")) {
                if (!e["arg"].is_string()) throw Problem{ew + "arg: expected text"};
                ev.arg = e["arg"].get<std::string>();
            }
            s.events.push_back(std::move(ev));
        }
    }
    return s;
}

// Falls back to the source tree's assets when Engine::current() throws std::logic_error.
std::filesystem::path anim_dir() {
    try {
        return Engine::current().assets_dir / "anim";
    } catch (const std::logic_error&) {
        return std::filesystem::path(RW_SOURCE_ASSETS) / "anim";
    }
}

// After a lookup either controller is set or problem says why not. The entry owns the controller
// that animators point to, so erasing or replacing it would leave them dangling.
struct Entry {
    std::unique_ptr<AnimController> controller;
    std::string problem;
    bool logged = false;
};

// Controllers by file path, so a test that points assets_dir elsewhere gets its own.
std::map<std::string, Entry>& cache() {
    static std::map<std::string, Entry> c;
    return c;
}

// Reads and parses a file on its first request; later requests for the same path get the stored
// entry, failures included, so a file corrected on disk is not read again.
Entry& lookup(const std::string& name) {
    static Entry bad_name;
    // The name must stay a single file name inside the anim directory. The ".." test matches
    // anywhere, so "a..b" is refused too.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
        bad_name.problem = "'" + name + "' is not an animation controller name";
        return bad_name;
    }
    auto path = anim_dir() / (name + ".json");
    // One call both finds and inserts. The reference stays valid when more entries are added,
    // because std::map does not move its elements.
    auto [it, fresh] = cache().try_emplace(path.string());
    Entry& e = it->second;
    if (!fresh) return e;
    std::string text, problem;
    if (auto r = read_data_file(path, kMaxDataFileBytes, text, problem); r != ReadResult::Ok) {
        e.problem = r == ReadResult::Missing ? "no animation controller '" + name + "' (no file " + path.string() + ")"
                                             : path.string() + ": " + problem;
        return e;
    }
    std::string error;
    e.controller = parse_anim_controller(name, text, error);
    if (!e.controller) e.problem = path.string() + ": " + error;
    return e;
}

}  // namespace

// Linear search; the result points into states and is invalidated if that vector grows.
const AnimState* AnimController::state(const std::string& n) const {
    for (auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

// Builds the controller privately and hands it over only when every check has passed. On failure
// the partial one is discarded; on success error is left untouched.
std::unique_ptr<AnimController> parse_anim_controller(const std::string& name, const std::string& text, std::string& error) {
    auto c = std::make_unique<AnimController>();
    c->name = name;
    try {
        json j;
        // Depth is checked on the raw text, before the parser builds any nested values from it.
        if (auto deep = json_depth_problem(text); !deep.empty()) throw Problem{deep};
        try {
            j = json::parse(text);
        } catch (const json::exception& e) {  // syntax, and numbers beyond a double
            std::string msg = e.what();
            // Drops the library's exception prefix where the text "syntax error" occurs; other
            // messages are kept whole.
            if (auto pos = msg.find("syntax error"); pos != std::string::npos) msg = msg.substr(pos);
            throw Problem{"malformed JSON: " + msg};
        }
        if (!j.is_object()) throw Problem{"a controller is {\"states\": [...]}"};
        check_keys(j, {"initial", "states", "comment"}, "");
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
            throw Problem{"states: expected a non-empty list of states"};
        std::size_t i = 0;
        for (auto& s : j["states"]) {
            AnimState st = parse_state(s, i++);
            if (c->state(st.name)) throw Problem{"state '" + st.name + "': duplicate state name"};
            c->states.push_back(std::move(st));
        }
        // Needs a second pass, since a state may name one that comes later in the list, or itself.
        for (auto& s : c->states)
            if (!s.next.empty() && !c->state(s.next))
                throw Problem{"state '" + s.name + "': next: no state '" + s.next + "'"};
        c->initial = c->states.front().name;
        if (j.contains("initial")) {
            if (!j["initial"].is_string()) throw Problem{"initial: expected a state name"};
            c->initial = j["initial"].get<std::string>();
            if (!c->state(c->initial)) throw Problem{"initial: no state '" + c->initial + "'"};
        }
    } catch (const Problem& p) {
        error = p.text;
        return nullptr;
    }
    return c;
}

// The logged flag lives in the cached entry, so asking for the same broken file every frame writes
// one line.
const AnimController* find_anim_controller(const std::string& name) {
    Entry& e = lookup(name);
    if (!e.controller && !e.logged) {
        e.logged = true;
        log("animation: " + e.problem);
    }
    return e.controller.get();
}

std::string anim_controller_problem(const std::string& name) {
    Entry& e = lookup(name);
    return e.controller ? std::string() : e.problem;
}

// ---------------------------------------------------------------- Animator

const AnimState* Animator::current() const { return ctl_ ? ctl_->state(state_) : nullptr; }

void Animator::set_controller(const std::string& name) {
    auto problem = change_controller(name);
    if (!problem.empty() && reported_.insert("controller " + name).second)
        log("Animator on '" + object().path() + "': " + problem);
}

// The name is stored before the lookup, so assigning the same unusable name again returns early
// with no problem. The generation is bumped even when stopping, which ends an event loop that is
// running at that moment.
std::string Animator::change_controller(const std::string& name) {
    if (name == controller_) return {};
    controller_ = name;
    ctl_ = nullptr;
    state_.clear();
    frame_ = 0;
    time_ = 0.0;
    pending_ = false;
    ++generation_;
    if (name.empty()) return {};
    Entry& e = lookup(name);
    if (!e.controller) return e.problem;
    ctl_ = e.controller.get();
    // Parsing guarantees that initial names an existing state, so the pointer is not null here.
    enter(*ctl_->state(ctl_->initial));
    return {};
}

std::string Animator::play(const std::string& state) {
    if (!ctl_) return "no animation controller is playing";
    const AnimState* s = ctl_->state(state);
    if (!s) return "controller '" + controller_ + "' has no state '" + state + "'";
    enter(*s);
    return {};
}

std::string Animator::current_sprite() const {
    const AnimState* s = current();
    if (!s) return {};
    // In range because states have at least one frame, enter starts at 0, and advance increments
    // only before the last frame.
    return s->frames[static_cast<std::size_t>(frame_)];
}

// Shows frame 0 at once but leaves its events pending. The new generation tells a running fire
// that its state was left, even when the same state is entered again.
void Animator::enter(const AnimState& s) {
    state_ = s.name;
    frame_ = 0;
    time_ = 0.0;
    pending_ = true;
    ++generation_;
    show_frame();
}

void Animator::show_frame() {
    std::string sprite = current_sprite();
    if (auto* d = object().get<SpriteDisplay>()) d->sprite.name = sprite;
    if (auto* i = object().get<UiImage>()) i->sprite.name = sprite;
}

// Generation and a weak reference are taken before any command runs, to be compared afterwards.
bool Animator::fire(const AnimState& s, int f) {
    unsigned gen = generation_;
    auto self = object().weak_from_this();
    for (const AnimEvent& ev : s.events) {
        if (ev.frame != f) continue;
        Script* target = nullptr;
        for (auto& c : object().components()) {
            auto* sc = dynamic_cast<Script*>(c.get());
            if (sc && sc->type_info().command(ev.command)) {
                target = sc;
                break;
            }
        }
        std::string problem;
        if (!target) {
            problem = "no script has the command '" + ev.command + "'";
        } else {
            problem = engine().call_command(*target, ev.command, ev.arg);
            // Must come before any further member access: the command may have destroyed the
            // object, and this animator with it.
            auto alive = self.lock();
            if (!alive || alive->destroyed()) return false;
        }
        // The key omits frame and state, so a command failing in several places is logged once.
        // The "event " prefix keeps it apart from controller names in the same set.
        if (!problem.empty() && reported_.insert("event " + ev.command).second)
            log("Animator on '" + object().path() + "': animation event at frame " + std::to_string(f) + " of state '" +
                s.name + "' (controller '" + controller_ + "'): " + problem);
        if (generation_ != gen) return false;
    }
    return true;
}

void Animator::advance(float dt) {
    if (!ctl_ || object().destroyed()) return;
    const AnimState* s = current();
    if (!s) return;
    if (pending_) {
        // Cleared before firing, because a command that plays a state sets it again, and that
        // request must survive.
        pending_ = false;
        if (!fire(*s, 0)) return;
    }
    time_ += dt;
    // Each round ends at most one frame, so a long dt passes through the skipped frames and fires
    // their events in order.
    for (int steps = 0;; ++steps) {
        s = current();
        if (!s) return;
        double length = s->frame_length;
        if (time_ + kTimeSlack < length) return;
        // With frames of 0.0005 s and a dt of 1 s, about 2000 frames are due; 1000 changes happen
        // and the remaining half second is dropped.
        if (steps == kMaxStepsPerAdvance) {
            time_ = 0.0;
            return;
        }
        bool last = frame_ + 1 >= static_cast<int>(s->frames.size());
        if (!last) {
            // The slack can end a frame slightly early, which would make the difference negative,
            // hence the clamp.
            time_ = std::max(0.0, time_ - length);
            ++frame_;
            show_frame();
            if (!fire(*s, frame_)) return;
        } else if (s->next.empty()) {
            // Pinning the time keeps it from growing while the frame is held; the next advance
            // lands here again without firing events.
            time_ = length;  // held on its last frame for good
            return;
        } else {
            // Leftover time carries over: at 0.75 s in a 0.5 s frame, the next state starts with
            // 0.25 s. It is saved first because enter resets the time.
            double rest = std::max(0.0, time_ - length);
            enter(*ctl_->state(s->next));
            time_ = rest;
            // enter has marked frame 0 as pending, but its events fire right below; leaving the
            // flag set would fire them again on the next advance.
            pending_ = false;
            if (!fire(*current(), 0)) return;
        }
    }
}

}  // namespace rw
