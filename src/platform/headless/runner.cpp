/*
 * Turns text commands, one per line, into calls on an engine stepped at 60 frames a second, and
 * prints what they read. sim_main parses the options, builds the services and the engine, then
 * hands scenario streams to Sim. There run splits a line into words and execute carries it out;
 * get, set, expect and until go through slot, which turns a dotted path into a text value and
 * perhaps a setter. Problems travel as exceptions up to run, which prints the line number and ends
 * with 1 for an unmet expectation or 2 for an error.
 */
#include "platform/headless/runner.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/ads/ads.hpp"
#include "platform/app/app.hpp"
#include "platform/app/settings.hpp"
#include "platform/engine/drawn.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/scene_loader.hpp"
#include "platform/headless/art_sizes.hpp"
#include "platform/headless/sim_probe.hpp"
#include "platform/json/json_checks.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/prefs/profiles.hpp"

namespace rw {

namespace {

// frames_for and kMaxFrames count with a literal 60, so a change of step has to be made there as
// well or waits will last the wrong time.
constexpr float kFrame = 1.0f / 60.0f;
// The scene the platform opens at launch.
constexpr const char* kSplashScene = "splash";

// A line that cannot be carried out: bad usage, an unknown name, a refused value. It ends the run
// with 2. Neither this nor ScenarioFail derives from std::exception, so run catches them by their
// own types.
struct ScenarioError {
    std::string what;
};
// A well-formed expect or until whose condition did not hold. It ends the run with 1, which lets a
// caller tell a wrong result from a broken scenario.
struct ScenarioFail {
    std::string what;
};

// Splits on white space. A quote counts just at the start of a word, and there are no escapes: "a
// b" is one word and "" an empty one, while x"a b" gives the two words x"a and b". Text right
// after a closing quote starts a new word.
std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string tok;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') tok += line[i++];
            if (i >= line.size()) throw ScenarioError{"unterminated quote"};
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) tok += line[i++];
        }
        out.push_back(tok);
    }
    return out;
}

// What a path names: its text form, its kind and, where settable, a setter.
struct Slot {
    // The value as it was when the path was looked up; calling set changes the object but not this
    // text.
    std::string text;
    // Makes holds compare as numbers. It may be true while the text is "none", as for a missing
    // pref, and holds then compares text.
    bool numeric = false;
    // Read when numeric is true: false lets holds compare whole numbers as ints, with all their
    // digits.
    bool is_float = false;
    // Empty for a read-only path. The setters hold pointers or references to live engine objects,
    // so a Slot is for use at once and not for keeping across frames or scene changes.
    std::function<std::string(const std::string&)> set;  // returns error
};

// Runs scenarios against an engine it does not own: the engine, app, SDK and stream are held by
// reference and must outlive it. It keeps no scenario state of its own, so what one run leaves in
// the engine is there for the next.
class Sim {
public:
    Sim(Engine& e, App& a, ads::Sdk& s, std::ostream& out, ShotWriter shot)
        : engine_(e), app_(a), sdk_(s), out_(out), shot_(std::move(shot)) {}

    // Reads to the end of the stream and returns 0, or stops at the first line that throws and
    // returns 1 or 2; the lines after it are not run. Line numbers start from 1 in each call.
    int run(std::istream& in) {
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            line_ = n;
            auto first = line.find_first_not_of(" \t\r");
            // Blank lines and lines whose first visible character is # are skipped but still
            // counted. A # later in a line is an ordinary word, so a comment cannot follow a
            // command.
            if (first == std::string::npos || line[first] == '#') continue;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            try {
                execute(tokenize(line));
            } catch (const ScenarioError& e) {
                out_ << "error line " << n << ": " << e.what << "\n";
                out_.flush();
                return 2;
            } catch (const ScenarioFail& f) {
                out_ << "FAIL line " << n << ": " << f.what << "\n";
                out_.flush();
                return 1;
            } catch (const std::exception& e) {
                // Whatever a command runs into is that line's error, never an abort.
                out_ << "error line " << n << ": " << e.what() << "\n";
                out_.flush();
                return 2;
            }
        }
        return 0;
    }

private:
    // The record in use: the profile's, which changes when another is chosen.
    Prefs& prefs() const { return engine_.service<Prefs>(); }

    // min and max count the arguments after the command word, hence the + 1: "open SCENE" passes 1
    // and 1 and needs two words.
    void need_args(const std::vector<std::string>& t, std::size_t min, std::size_t max, const char* usage) {
        if (t.size() < min + 1 || t.size() > max + 1) throw ScenarioError{std::string("usage: ") + usage};
    }

    void frames(long n) {
        for (long i = 0; i < n; ++i) engine_.frame(kFrame);
    }

    // The longest a wait, an until or a frame count may run: an hour of frames.
    static constexpr double kMaxSeconds = 3600.0;
    // 3600 * 60 = 216000, which fits an int, so the cast in the frame command's message loses
    // nothing.
    static constexpr long kMaxFrames = static_cast<long>(kMaxSeconds * 60.0);

    static double parse_seconds(const std::string& s) {
        auto v = parse_float(s);
        // !(*v >= 0) refuses NaN as well as negatives, and the upper bound keeps frames_for well
        // inside the range of long.
        if (!v || !(*v >= 0) || *v > kMaxSeconds)
            throw ScenarioError{"expected seconds from 0 to " + to_text(kMaxSeconds) + ", got '" + s + "'"};
        return *v;
    }

    // Rounds up, so a wait covers at least the time asked for, less a tiny slack for float error.
    // 0.1 is read as a float slightly above 0.1, giving 6.00000009 frames; without the slack that
    // would round to 7 instead of 6. 0.01 seconds gives one frame and 0 gives none.
    static long frames_for(double seconds) { return static_cast<long>(std::ceil(seconds * 60.0 - 1e-6)); }

    // Carries out one command or throws. Pointer, drag and key commands run one frame after the
    // input, so the next line sees its effect; back, call, contact, set and ad run none, and a
    // scenario that needs time to pass must follow them with frame or wait.
    void execute(const std::vector<std::string>& t) {
        const std::string& c = t[0];
        if (c == "start") {
            need_args(t, 0, 0, "start");
            if (!engine_.open_scene_now(kSplashScene)) throw ScenarioError{"the splash scene cannot be opened"};
        } else if (c == "open") {
            need_args(t, 1, 1, "open SCENE");
            if (!engine_.open_scene_now(t[1])) throw ScenarioError{"scene '" + t[1] + "' cannot be opened"};
        } else if (c == "frame") {
            need_args(t, 0, 1, "frame [N]");
            long n = 1;
            if (t.size() == 2) {
                auto v = parse_int(t[1]);
                if (!v || *v < 0 || *v > kMaxFrames)
                    throw ScenarioError{"expected a frame count from 0 to " + to_text(static_cast<int>(kMaxFrames)) +
                                        ", got '" + t[1] + "'"};
                n = *v;
            }
            frames(n);
        } else if (c == "wait") {
            need_args(t, 1, 1, "wait SECONDS");
            frames(frames_for(parse_seconds(t[1])));
        } else if (c == "until") {
            if (t.size() != 4 && t.size() != 6) throw ScenarioError{"usage: until PATH OP VALUE [within SECONDS]"};
            // Without "within" the condition has 60 simulated seconds, or 3600 frames.
            double limit = 60.0;
            if (t.size() == 6) {
                if (t[4] != "within") throw ScenarioError{"usage: until PATH OP VALUE [within SECONDS]"};
                limit = parse_seconds(t[5]);
            }
            long max = frames_for(limit);
            // Checks before stepping, so a condition that already holds costs no frame. With a
            // limit of 1 second there are up to 60 frames and 61 checks, the last one after the
            // final frame; "within 0" checks once. The loop ends by the break or by fail, which
            // throws.
            for (long i = 0;; ++i) {
                if (holds(t[1], t[2], t[3])) break;
                if (i >= max) fail(t[1], t[2], t[3]);
                engine_.frame(kFrame);
            }
        } else if (c == "press" || c == "release" || c == "click" || c == "tap") {
            need_args(t, 1, 1, "press|release|click|tap TARGET");
            // target throws when it finds nothing, so obj can be dereferenced here and in the
            // commands below without a check.
            Object& o = *target(t[1]).obj;
            if (c == "press") engine_.press(o, engine_.screen_position(o));
            else if (c == "release") engine_.release(o, engine_.screen_position(o));
            else if (c == "tap") engine_.tap(o, engine_.screen_position(o));
            else {
                // click is for objects with a Button; press, release and tap go to the object as
                // it is, at its own screen position.
                if (!o.get<Button>()) throw ScenarioError{"'" + o.path() + "' has no Button"};
                engine_.click(o);
            }
            frames(1);
        } else if (c == "drag") {
            need_args(t, 2, 2, "drag ITEM CELL");
            engine_.drag(*target(t[1]).obj, *target(t[2]).obj);
            frames(1);
        } else if (c == "back") {
            need_args(t, 0, 0, "back");
            engine_.back_key();
        } else if (c == "key") {
            need_args(t, 2, 2, "key NAME down|up");
            auto k = key_from_name(t[1]);
            if (!k) throw ScenarioError{"unknown key '" + t[1] + "' (" + key_names() + ")"};
            if (t[2] == "down") engine_.key_down(*k);
            else if (t[2] == "up") engine_.key_up(*k);
            else throw ScenarioError{"usage: key NAME down|up"};
            frames(1);
        } else if (c == "call") {
            need_args(t, 2, 3, "call TARGET COMMAND [ARG]");
            auto tg = target(t[1]);
            Script* s = tg.script;
            // A target written as a script type or @NAME:TYPE has already picked its script. With
            // a bare @NAME the object's scripts are searched for one that has the command, and
            // where several have it the last in component order is used.
            if (!s) {
                for (auto& comp : tg.obj->components())
                    if (auto* sc = dynamic_cast<Script*>(comp.get()); sc && sc->type_info().command(t[2])) s = sc;
            }
            if (!s) throw ScenarioError{"no script on '" + tg.obj->path() + "' has a command '" + t[2] + "'"};
            // The argument may be $PATH, replaced by that path's current text. Leaving it out
            // passes an empty string.
            auto err = engine_.call_command(*s, t[2], t.size() == 4 ? resolve_value(t[3]) : "");
            if (!err.empty()) throw ScenarioError{err};
        } else if (c == "contact") {
            need_args(t, 2, 2, "contact TARGET TAG");
            engine_.deliver_contact(*target(t[1]).obj, t[2]);
        } else if (c == "get") {
            need_args(t, 1, 1, "get PATH");
            out_ << t[1] << " = " << slot(t[1]).text << "\n";
        } else if (c == "set") {
            need_args(t, 2, 2, "set PATH VALUE");
            Slot s = slot(t[1]);
            if (!s.set) throw ScenarioError{"'" + t[1] + "' cannot be set"};
            // The value goes to the setter as written. $PATH is not resolved here, unlike in call,
            // expect and until.
            if (auto err = s.set(t[2]); !err.empty()) throw ScenarioError{t[1] + ": " + err};
        } else if (c == "expect") {
            need_args(t, 3, 3, "expect PATH OP VALUE");
            if (!holds(t[1], t[2], t[3])) fail(t[1], t[2], t[3]);
        } else if (c == "pref") {
            need_args(t, 1, 1, "pref KEY");
            out_ << "pref " << t[1] << " = " << pref_text(t[1]) << "\n";
        } else if (c == "pref.set") {
            need_args(t, 3, 3, "pref.set KEY int|float VALUE");
            if (!valid_utf8(t[1])) throw ScenarioError{"the key is not valid UTF-8"};
            if (t[2] == "int") {
                auto v = parse_int(t[3]);
                if (!v) throw ScenarioError{"expected an int, got '" + t[3] + "'"};
                prefs().set_int(t[1], *v);
            } else if (t[2] == "float") {
                auto v = parse_float(t[3]);
                if (!v) throw ScenarioError{"expected a float, got '" + t[3] + "'"};
                prefs().set_float(t[1], *v);
            } else {
                throw ScenarioError{"usage: pref.set KEY int|float VALUE"};
            }
        } else if (c == "prefs") {
            need_args(t, 0, 0, "prefs");
            for (auto& e : prefs().entries()) out_ << "pref " << e.key << " = " << (e.is_float ? to_text(e.f) : to_text(e.i)) << "\n";
        } else if (c == "scene") {
            need_args(t, 0, 0, "scene");
            out_ << "scene = " << engine_.active_scene_name() << "\n";
        } else if (c == "objects") {
            need_args(t, 0, 0, "objects");
            for (Object* o : engine_.all_objects()) {
                // One line an object: path, shown or hidden, then the component types joined by
                // commas, or "-" so that the last column is not blank.
                out_ << o->path() << " " << (o->visible() ? "shown" : "hidden");
                std::string comps;
                for (auto& comp : o->components()) comps += (comps.empty() ? "" : ",") + std::string(comp->type_name());
                out_ << " " << (comps.empty() ? "-" : comps) << "\n";
            }
        } else if (c == "shot") {
            need_args(t, 1, 1, "shot FILE");
            // The writer is handed in by the caller of sim_main and may be empty, in which case
            // shot is an error on its line and the rest of the commands still work.
            if (!shot_) throw ScenarioError{"shot: this runner was built without the window's renderer"};
            if (auto err = shot_(engine_, t[1]); !err.empty()) throw ScenarioError{"shot " + t[1] + ": " + err};
        } else if (c == "ad") {
            need_args(t, 1, 1, "ad close|fail");
            if (t[1] == "close") {
                if (!sdk_.player_close()) throw ScenarioError{"no interstitial is shown"};
            } else if (t[1] == "fail") {
                if (!sdk_.fail_show()) throw ScenarioError{"no interstitial is shown"};
            } else {
                throw ScenarioError{"usage: ad close|fail"};
            }
        } else {
            throw ScenarioError{"unknown command '" + c + "'"};
        }
        // Lets a program that feeds commands through a pipe read the answer to one before it sends
        // the next.
        out_.flush();
    }

    // What the first word of a path or command refers to. obj is set whenever target returns;
    // script is set when the word names a script type, and is null for a bare @NAME.
    struct Target {
        Object* obj = nullptr;
        Script* script = nullptr;
    };

    // Accepts @NAME, @NAME:TYPE or a script's type name. A type name picks the first object in the
    // engine's order that carries it, so where several do, @NAME:TYPE is the way to reach a
    // particular one.
    Target target(const std::string& word) {
        Target t;
        if (!word.empty() && word[0] == '@') {
            std::string name = word.substr(1), type;
            // The first colon divides: "@door:opener" gives name "door" and type "opener".
            // "@door:" leaves the type empty and acts like "@door".
            if (auto colon = name.find(':'); colon != std::string::npos) {
                type = name.substr(colon + 1);
                name = name.substr(0, colon);
            }
            t.obj = engine_.find_object(name);
            if (!t.obj) throw ScenarioError{"no object '" + name + "'"};
            if (!type.empty()) {
                t.script = dynamic_cast<Script*>(t.obj->get_by_type_name(type));
                if (!t.script) throw ScenarioError{"object '" + name + "' has no script " + type};
            }
            return t;
        }
        for (Object* o : engine_.all_objects()) {
            // The cast drops components that are not scripts, so the type name of a plain
            // component does not work as a bare target.
            if (auto* s = dynamic_cast<Script*>(o->get_by_type_name(word))) {
                t.obj = o;
                t.script = s;
                return t;
            }
        }
        // Tells a misspelt type from a known one that no object in the scene carries as a script.
        if (!find_type(word)) throw ScenarioError{"unknown target '" + word + "'"};
        throw ScenarioError{"no object carries a " + word};
    }

    std::string pref_text(const std::string& key) {
        auto e = prefs().find(key);
        if (!e) return "none";
        return e->is_float ? to_text(e->f) : to_text(e->i);
    }

    // Keeps empty pieces, so "a..b" gives "a", "" and "b"; slot relies on this to refuse malformed
    // paths. There is no escape for a dot inside a name.
    static std::vector<std::string> split_dots(const std::string& path) {
        std::vector<std::string> out;
        std::string cur;
        for (char ch : path) {
            if (ch == '.') {
                out.push_back(cur);
                cur.clear();
            } else {
                cur += ch;
            }
        }
        out.push_back(cur);
        return out;
    }

    // A number a scenario sets: finite and within the scene range; out is
    // left as it was on a problem.
    static std::string read_number(const std::string& v, float& out) {
        auto f = parse_float(v);
        if (!f) return "expected a number";
        if (auto bad = scene_number_problem(*f); !bad.empty()) return bad;
        out = *f;
        return {};
    }

    // The text is printed now, but the setter works later through pointers to the component and
    // its field description, so both must still exist when it is called. The bind context is
    // fetched at that moment too.
    Slot field_slot(Component& comp, const FieldInfo& f) {
        Slot s;
        s.text = f.print(comp);
        s.numeric = f.kind == FieldKind::Int || f.kind == FieldKind::Float;
        s.is_float = f.kind == FieldKind::Float;
        auto* cp = &comp;
        auto* fp = &f;
        s.set = [this, cp, fp](const std::string& v) { return fp->from_text(*cp, v, engine_.bind_context()); };
        return s;
    }

    // The properties every object has (object_property answers each), read
    // after a script too when the script has no field of that name.
    static bool is_object_property(const std::string& p) {
        // Keep this in step with the branches of object_property. A name handled there but absent
        // here would be refused after a script as an unknown field.
        static constexpr std::string_view kNames[] = {"shown",   "onscreen", "active", "x",   "y",
                                                      "screenx", "screeny",  "tag",    "name"};
        return std::find(std::begin(kNames), std::end(kNames), p) != std::end(kNames);
    }

    Slot object_property(Object& o, const std::string& p) {
        Slot s;
        Object* op = &o;
        // Both `shown` and `active` are set through the object's own flag.
        auto set_active = [op](const std::string& v) -> std::string {
            auto b = parse_bool(v);
            if (!b) return "expected true or false";
            op->set_active(*b);
            return {};
        };
        if (p == "shown") {
            s.text = to_text(o.visible());
            s.set = set_active;
        } else if (p == "onscreen") {
            // The simulated interstitial covers the whole window while it shows.
            s.text = to_text(sdk_.showing() ? 0.0f : onscreen_fraction(engine_, o));
            s.numeric = s.is_float = true;
        } else if (p == "active") {
            s.text = to_text(o.active());
            s.set = set_active;
        } else if (p == "x" || p == "y") {
            // World coordinates, not ones relative to a parent or the screen.
            bool is_x = p == "x";
            s.text = to_text(is_x ? o.world_position().x : o.world_position().y);
            s.numeric = s.is_float = true;
            s.set = [op, is_x](const std::string& v) -> std::string {
                // Reads the position again when the value is set and replaces one axis of it: with
                // the object at (3, 4), setting x to 7 moves it to (7, 4). A refused number
                // returns before the object is touched.
                Vec2 w = op->world_position();
                if (auto bad = read_number(v, is_x ? w.x : w.y); !bad.empty()) return bad;
                op->set_world_position(w);
                return {};
            };
        } else if (p == "screenx" || p == "screeny") {
            // Screen position can be read but has no setter, so the set command refuses it, as it
            // does onscreen and name.
            Vec2 c = engine_.screen_position(o);
            s.text = to_text(p == "screenx" ? c.x : c.y);
            s.numeric = s.is_float = true;
        } else if (p == "tag") {
            s.text = o.tag();
            s.set = [op](const std::string& v) -> std::string {
                op->set_tag(v);
                return {};
            };
        } else if (p == "name") {
            s.text = o.name();
        } else {
            throw ScenarioError{"'" + o.path() + "' has no property, component or script '" + p + "'"};
        }
        return s;
    }

    // Answers the paths that belong to the engine, the app or the services and not to an object.
    // Things that may be absent read as "none", so a scenario can test for that with == none.
    Slot special(const std::vector<std::string>& seg) {
        const std::string& head = seg[0];
        Slot s;
        if (head == "scene" && seg.size() == 1) {
            s.text = engine_.active_scene_name();
        } else if (head == "focus" && seg.size() == 1) {
            Object* f = engine_.focused();
            s.text = f ? f->path() : "none";
        } else if (head == "carried" && seg.size() == 1) {
            Object* c = engine_.carried();
            s.text = c ? c->path() : "none";
        } else if (head == "profile" && seg.size() == 1) {
            const Profiles* p = engine_.try_service<Profiles>();
            // With --prefs there is no store of profiles, so this reads "none", as it does before
            // a profile is chosen.
            s.text = p && p->chosen() ? p->current() : "none";
        } else if (head == "pref" && seg.size() == 2) {
            s.text = pref_text(seg[1]);
            auto e = prefs().find(seg[1]);
            // Numeric even when the key is missing. The text is then "none" and holds falls back
            // to comparing text, so "expect pref.KEY == none" works. A key with a dot in it makes
            // more than two segments and is not reachable here; the pref command takes the key
            // whole.
            s.numeric = true;
            s.is_float = e && e->is_float;
        } else if (head == "voice" && seg.size() == 1) {
            const AudioSource* a = engine_.speaking();
            s.text = a ? a->clip : "none";
        } else if (head == "listener" && seg.size() == 2 && seg[1] == "volume") {
            s.text = to_text(engine_.listener.volume);
            s.numeric = s.is_float = true;
            s.set = [this](const std::string& v) { return read_number(v, engine_.listener.volume); };
        } else if (head == "listener" && seg.size() == 2 && seg[1] == "paused") {
            s.text = to_text(engine_.listener.paused);
            s.set = [this](const std::string& v) -> std::string {
                auto b = parse_bool(v);
                if (!b) return "expected true or false";
                engine_.listener.paused = *b;
                return {};
            };
        } else if (head == "app" && seg.size() == 2 && seg[1] == "fps") {
            s.text = to_text(app_.target_frame_rate());
            s.numeric = true;
        } else if (head == "app" && seg.size() == 2 && seg[1] == "sleep") {
            s.text = app_.screen_never_sleeps() ? "never" : "system";
        } else if (head == "app" && seg.size() == 2 && seg[1] == "quit") {
            s.text = to_text(app_.quit_requested());
        } else if (head == "app" && seg.size() == 2 && seg[1] == "url") {
            s.text = app_.url().empty() ? "none" : app_.url();
        } else if (head == "hearts" && seg.size() == 1) {
            // The level's `batida` draws the hearts and counts the full ones it shows.
            s.text = "none";
            s.numeric = true;
            // Stops at the first object whose component has the field; one without it is passed
            // over. If there is none, as in a scene without hearts, the text stays "none".
            for (Object* o : engine_.all_objects()) {
                Component* b = o->get_by_type_name("batida");
                const TypeInfo* info = b ? type_info_of(*b) : nullptr;
                if (const FieldInfo* f = info ? info->field("cheios") : nullptr) {
                    s.text = f->print(*b);
                    break;
                }
            }
        } else if (head == "ads" && seg.size() == 2 && seg[1] == "calls") {
            std::string calls;
            // Joined in the order the SDK lists them, so an expectation has to match the whole
            // list and not a single call.
            for (auto& w : sdk_.calls()) calls += (calls.empty() ? "" : ",") + w;
            s.text = calls.empty() ? "none" : calls;
        } else {
            throw ScenarioError{"unknown path '" + head + "'"};
        }
        return s;
    }

    // Walks a dotted path from left to right, keeping a current object and perhaps a current
    // component. A segment is tried as a field of that component, then as a component on the
    // object, then, if last, as an object property. In "@door:opener.lamp.x", lamp must be a
    // reference field of opener; the walk moves to the object it refers to, and x is that
    // component's own field if it has one, else the object's position.
    Slot slot(const std::string& path) {
        auto seg = split_dots(path);
        for (auto& s : seg)
            if (s.empty()) throw ScenarioError{"malformed path '" + path + "'"};
        const std::string& head = seg[0];
        // pref, listener, app, ads and hearts are reserved whatever follows them. scene, focus,
        // carried, voice and profile are reserved when they stand alone; with more segments, as in
        // "voice.clip", the first word is looked up as a target.
        if (head == "scene" || head == "pref" || head == "listener" || head == "app" || head == "ads" || head == "hearts" ||
            ((head == "focus" || head == "carried" || head == "voice" || head == "profile") && seg.size() == 1)) {
            if (head != "scene" || seg.size() == 1) return special(seg);
        }
        Target t = target(head);
        Object* obj = t.obj;
        Component* comp = t.script;
        for (std::size_t i = 1; i < seg.size(); ++i) {
            const std::string& name = seg[i];
            bool last = i + 1 == seg.size();
            if (comp) {
                const TypeInfo* info = type_info_of(*comp);
                // Fields come first, so a script's own field named x hides the object's position
                // x.
                if (const FieldInfo* f = info ? info->field(name) : nullptr) {
                    if (last) return field_slot(*comp, *f);
                    if (f->kind != FieldKind::Ref || !f->ref_object)
                        throw ScenarioError{"'" + name + "' of " + info->name + " is not a reference"};
                    Object* next = f->ref_object(*comp);
                    if (!next) throw ScenarioError{"'" + name + "' of " + info->name + " is none"};
                    // Continue from the very component referred to, not the first of its kind.
                    Component* referred = f->ref_component ? f->ref_component(*comp) : nullptr;
                    obj = next;
                    // A reference to a plain object leaves no current component, so the next
                    // segment is looked up on the object itself. Where the exact component is not
                    // known, the first one of the reference's type on that object is used.
                    comp = f->ref_type == "Object" ? nullptr : referred ? referred : next->get_by_type_name(f->ref_type);
                    continue;
                }
                // A script that lacks the name gets an error that says which script was asked.
                // Names of sibling components and object properties are let through to the lookups
                // below, and components that are not scripts skip this check.
                if (info && info->is_script && !obj->get_by_type_name(name) && !is_object_property(name))
                    throw ScenarioError{info->name + " has no field '" + name + "'"};
            }
            // Moves to another component of the same object; obj stays as it is. As the last
            // segment it yields the object's path, which shows that the component is there.
            if (Component* c = obj->get_by_type_name(name)) {
                comp = c;
                if (last) {
                    Slot s;
                    s.text = obj->path();
                    return s;
                }
                continue;
            }
            if (!last) throw ScenarioError{"'" + obj->path() + "' has no component or script '" + name + "'"};
            return object_property(*obj, name);
        }
        // Reached when the path is a target alone, since the loop returns or throws at the last
        // segment.
        if (comp) {
            // A reference or target on its own prints the object's path.
            Slot s;
            s.text = obj->path();
            return s;
        }
        Slot s;
        s.text = obj->path();
        return s;
    }

    // $PATH is read at the moment of the call. In until that is once a frame, so both sides of the
    // comparison may change while it waits.
    std::string resolve_value(const std::string& v) {
        if (!v.empty() && v[0] == '$') return slot(v.substr(1)).text;
        return v;
    }

    bool holds(const std::string& path, const std::string& op, const std::string& value) {
        static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
        bool known = false;
        for (auto* o : ops) known = known || op == o;
        // Checked before the path is read, so a mistyped operator is an error with exit code 2 and
        // not a failed expectation.
        if (!known) throw ScenarioError{"unknown operator '" + op + "'"};
        Slot s = slot(path);
        std::string rhs = resolve_value(value);
        // If either side is "none", the comparison is by text: == and != work, while < and the
        // like end in the error below.
        if (s.numeric && s.text != "none" && rhs != "none") {
            auto l = parse_float(s.text);
            auto r = parse_float(rhs);
            // A numeric path against a word that is not a number can still be equal or different
            // as text, but it has no order.
            if (!l || !r) {
                if (op == "==") return s.text == rhs;
                if (op == "!=") return s.text != rhs;
                throw ScenarioError{"'" + rhs + "' is not a number"};
            }
            // Both sides were parsed as floats, so "0.10" equals a value printed as 0.1. The
            // comparison is exact, with no tolerance.
            double a = *l, b = *r;
            // A float cannot hold every int: 16777217 and 16777216 become the same float but
            // differ as ints. If either side is not an int, the float values stand.
            if (!s.is_float) {
                auto li = parse_int(s.text);
                auto ri = parse_int(rhs);
                if (li && ri) { a = *li; b = *ri; }
            }
            if (op == "==") return a == b;
            if (op == "!=") return a != b;
            if (op == "<") return a < b;
            if (op == "<=") return a <= b;
            if (op == ">") return a > b;
            return a >= b;
        }
        if (op == "==") return s.text == rhs;
        if (op == "!=") return s.text != rhs;
        throw ScenarioError{"'" + path + "' is not a number; use == or !="};
    }

    // Looks the path up again to show its present value. The expected side is printed as written,
    // so a $PATH appears by name and not by value.
    [[noreturn]] void fail(const std::string& path, const std::string& op, const std::string& value) {
        throw ScenarioFail{path + " = " + slot(path).text + ", expected " + op + " " + value};
    }

    Engine& engine_;
    App& app_;
    ads::Sdk& sdk_;
    std::ostream& out_;
    ShotWriter shot_;
    int line_ = 0;
};

// Written by hand beside the option loop in sim_main; a new option or mode has to be added in both
// places.
const char* kUsage =
    "usage: roadwise-sim [--prefs FILE | [--data-dir DIR] [--profile NAME]] [--lang TAG]\n"
    "                    [--seed N] [--ads fill|none|slow|fail-show]\n"
    "                    [--platform desktop|phone] [--scenes DIR] [--check-scenes] [--art-sizes]\n"
    "                    [SCENARIO ...]\n";

}  // namespace

// Returns 0 when all went well, 1 for a failed expectation or a scene problem, and 2 for bad
// options, a profile that cannot be started, an unreadable scenario or an error in a line. The
// locals are destroyed in reverse order, so their order of declaration matters: whatever the
// engine uses while it is torn down must be declared before it.
int sim_main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, ShotWriter shot) {
    link_sim_probe();
    std::optional<std::filesystem::path> prefs_file, data_dir;
    std::optional<std::string> profile;
    std::string lang = "en";
    std::uint32_t seed = 1;
    ads::Fill fill = ads::Fill::Fill;
    // Like its simulated ads SDK, the runner stands in for a phone unless told otherwise.
    Platform platform = Platform::Phone;
    std::optional<std::filesystem::path> scenes;
    bool check = false;
    bool sizes = false;
    // Run in the order given. If none is named, commands are read from in.
    std::vector<std::string> scenarios;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument, whatever it looks like, and moves i past it: "--lang --seed"
        // sets the language to "--seed". A lambda cannot return from sim_main, so a missing value
        // throws the exit code, caught at the end of the loop body.
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= args.size()) {
                out << "roadwise-sim: " << name << " needs a value\n" << kUsage;
                throw 2;
            }
            return args[++i];
        };
        try {
            if (a == "--prefs") prefs_file = value("--prefs");
            else if (a == "--data-dir") data_dir = value("--data-dir");
            else if (a == "--profile") profile = value("--profile");
            else if (a == "--lang") lang = value("--lang");
            else if (a == "--seed") {
                auto v = value("--seed");
                auto n = parse_int(v);
                // Negatives are refused because the cast to an unsigned type would turn -1 into
                // 4294967295.
                if (!n || *n < 0) { out << "roadwise-sim: --seed needs a number\n"; return 2; }
                seed = static_cast<std::uint32_t>(*n);
            } else if (a == "--ads") {
                auto v = value("--ads");
                if (v == "fill") fill = ads::Fill::Fill;
                else if (v == "none") fill = ads::Fill::None;
                else if (v == "slow") fill = ads::Fill::Slow;
                else if (v == "fail-show") fill = ads::Fill::FailShow;
                else { out << "roadwise-sim: unknown --ads mode '" << v << "'\n" << kUsage; return 2; }
            } else if (a == "--platform") {
                auto v = value("--platform");
                if (v == "desktop") platform = Platform::Desktop;
                else if (v == "phone") platform = Platform::Phone;
                else { out << "roadwise-sim: unknown --platform '" << v << "'\n" << kUsage; return 2; }
            } else if (a == "--scenes") scenes = value("--scenes");
            else if (a == "--check-scenes") check = true;
            else if (a == "--art-sizes") sizes = true;
            else if (a == "--help" || a == "-h") { out << kUsage; return 0; }
            else if (!a.empty() && a[0] == '-') { out << "roadwise-sim: unknown option " << a << "\n" << kUsage; return 2; }
            else scenarios.push_back(a);
        } catch (int code) {
            return code;
        }
    }

    if (prefs_file && (data_dir || profile)) {
        out << "roadwise-sim: --prefs is one record; --data-dir and --profile are a store of profiles: give one or the other\n"
            << kUsage;
        return 2;
    }

    int sink = attach_log_sink([&out](std::string_view line) { out << "log: " << line << "\n"; });
    // Takes the log sink down on every way out, early returns included. id can change because
    // --art-sizes swaps the sink and must leave the new one's id here.
    struct Detach {
        int id;
        ~Detach() { detach_log_sink(id); }
    } detach{sink};

    // One record (--prefs), or a store of profiles: on disk (--data-dir) or in memory.
    std::unique_ptr<Prefs> record = prefs_file ? Prefs::open_file(*prefs_file) : nullptr;
    std::unique_ptr<Profiles> profiles;
    if (!record) profiles = data_dir ? Profiles::open_dir(*data_dir) : Profiles::in_memory();
    // Headless runs record store addresses and never start a desktop program.
    App app([](const std::string&) { return true; });
    app.set_system_language(lang);
    app.set_platform(platform);
    app.seed(seed);
    ads::Sdk sdk(fill);

    // Services outlive the engine: its teardown still runs scripts' last hooks.
    Settings settings = Settings::load(std::filesystem::path(RW_SOURCE_ASSETS) / "settings.json");
    Engine engine;
    if (scenes) engine.scenes_dir = *scenes;
    engine.clips.load_manifest(engine.build_assets_dir / "audio" / "clips.json");
    if (record) engine.provide<Prefs>(record.get());
    if (profiles) {
        engine.provide<Profiles>(profiles.get());
        // Set before start, so a switch made while starting already reaches the engine.
        profiles->on_switch = [&engine](Prefs& p) { engine.provide<Prefs>(&p); };
        if (auto problem = profiles->start(profile); !problem.empty()) {
            out << "roadwise-sim: --profile: " << problem << "\n";
            return 2;
        }
        // Provided outright as well, so the engine has a Prefs whether or not start called
        // on_switch.
        engine.provide<Prefs>(&profiles->prefs());
    }
    engine.provide<App>(&app);
    engine.provide<ads::Sdk>(&sdk);
    engine.provide<Settings>(&settings);
    // The simulated ads move on with the frame's own step, so their timing follows the frames a
    // scenario runs and not the clock.
    engine.on_frame_start([&sdk](float dt) { sdk.update(dt); });
    engine.on_scene_start = [&out](const std::string& name) { out << "scene: " << name << "\n"; };

    // Runs before any scenario, and problems end the program with 1. If the scenes load and no
    // scenario is named it stops there and does not wait for commands on in.
    if (check) {
        auto problems = check_scenes(engine);
        for (auto& p : problems) out << p << "\n";
        if (!problems.empty()) {
            out << "check-scenes: " << problems.size() << " problem(s)\n";
            return 1;
        }
        out << "check-scenes: " << scene_names(engine).size() << " scenes load\n";
        if (scenarios.empty()) return 0;
    }

    if (sizes) {
        // Only the sizes go out: the scenes' log and scene lines would spoil them.
        std::ostringstream quiet;
        engine.on_scene_start = nullptr;
        detach_log_sink(sink);
        detach.id = attach_log_sink([&quiet](std::string_view line) { quiet << line << "\n"; });
        // 300 frames at 1/60 second is 5 seconds a scene. Scenarios named alongside --art-sizes
        // are not run.
        out << art_sizes_json(art_sizes(engine, 300));
        return 0;
    }

    // One Sim and one engine serve all the files, so a later scenario starts in the scene, with
    // the prefs and ad calls, that the earlier one left.
    Sim sim(engine, app, sdk, out, std::move(shot));
    if (scenarios.empty()) return sim.run(in);
    for (auto& path : scenarios) {
        std::ifstream f(path);
        // A file is opened when its turn comes, so the ones before an unreadable path have already
        // run.
        if (!f) {
            out << "roadwise-sim: cannot read scenario " << path << "\n";
            return 2;
        }
        int rc = sim.run(f);
        if (rc != 0) return rc;
    }
    return 0;
}

}  // namespace rw
