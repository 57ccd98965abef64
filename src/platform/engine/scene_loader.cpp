/*
 * Turns a scene's JSON file into a Scene, in two passes over shared lists. The first pass creates
 * objects and attaches components, expanding prefabs in place, and only queues field values and
 * button actions. The second pass, bind_all, writes the queued values once every object exists, so
 * a reference may point to an object that comes later in the file. Faults travel as LoadError up
 * to load_scene_file, which turns them into its error text and drops the half-built scene.
 * check_scenes runs the same full load on every scene found in the folder and collects the
 * problems.
 */
#include "platform/engine/scene_loader.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "platform/engine/engine.hpp"
#include "platform/json/data_file.hpp"
#include "platform/json/json_checks.hpp"

namespace rw {

namespace {

using json = nlohmann::json;

// Not derived from std::exception, so load_scene_file needs its own catch for it. The text is
// complete as thrown, with the file already named in it.
struct LoadError {
    std::string text;
};

// Scene files nest objects in "children" lists; deeper than this is no scene.
constexpr int kMaxObjectDepth = 64;
// Prefabs inside prefabs inside ...
constexpr std::size_t kMaxPrefabDepth = 16;
// Two JSON levels per object level, and some for components and paths.
constexpr int kMaxSceneJsonDepth = 2 * kMaxObjectDepth + 16;

// Reads and parses one scene or prefab file; every failure leaves as a LoadError that starts with
// the path. The depth limit is tested on the raw text, before a JSON tree is built from it.
json parse_json_file(const std::filesystem::path& p) {
    std::string text, problem;
    if (read_data_file(p, kMaxDataFileBytes, text, problem) != ReadResult::Ok)
        throw LoadError{p.string() + ": cannot read the file: " + problem};
    if (auto deep = json_depth_problem(text, kMaxSceneJsonDepth); !deep.empty())
        throw LoadError{p.string() + ": " + deep};
    try {
        return json::parse(text);
    } catch (const json::out_of_range& e) {
        // A number beyond a double (1e400).
        std::string msg = e.what();
        // Cuts off the JSON library's own prefix and keeps the readable part; if the phrase is not
        // found, the whole message stays.
        if (auto pos = msg.find("number overflow"); pos != std::string::npos) msg = msg.substr(pos);
        throw LoadError{p.string() + ": malformed JSON: " + msg};
    } catch (const json::parse_error& e) {
        std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        int line = 1, col = 1;
        for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
            if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
        }
        std::string msg = e.what();
        if (auto pos = msg.find("syntax error"); pos != std::string::npos) msg = msg.substr(pos);
        throw LoadError{p.string() + ":" + std::to_string(line) + ":" + std::to_string(col) + ": malformed JSON: " + msg};
    }
}

// A value waiting for every object to exist, so references can resolve.
struct PendingField {
    // These raw pointers point into the scene being built, so an entry is usable only while that
    // scene lives.
    Object* object;
    Component* component;
    const TypeInfo* type;
    std::string field;
    // A copy, because the JSON of a prefab file is a local of build_prefab and is gone by the time
    // the value is bound.
    json value;
    // The object that "~" stands for in the value's paths; null for values of objects that belong
    // to no prefab.
    Object* prefab_root;
    // The file the value was written in, which for an override is the including file, so that a
    // fault is blamed on the right place.
    std::string file;
};

// Button actions are kept apart from the fields because they are not set through TypeInfo:
// bind_click checks them against the target's script and its commands.
struct PendingClick {
    Object* object;
    Button* button;
    json actions;
    Object* prefab_root;
    std::string file;
};

// Serves one load: call build_objects for the top-level list, then bind_all once. After a throw it
// must be discarded, since its lists and the prefab stack are left as they were at the fault.
class Builder {
public:
    Builder(Scene& s, std::filesystem::path dir, std::string file)
        : scene_(s), dir_(std::move(dir)), scene_file_(std::move(file)) {}

    // depth: how many objects enclose the list's objects.
    void build_objects(const json& list, Object* parent, Object* prefab_root, const std::string& file,
                       const std::string& where, int depth = 0) {
        if (!list.is_array()) throw LoadError{file + ": " + where + ": expected a list of objects"};
        // The top-level list has depth 0, so objects may stand at depths 0 to 63. The test comes
        // before the loop, so an object at depth 63 may not even have an empty "children" list.
        // Prefabs carry the depth on, so splitting a deep tree over files does not get round the
        // limit.
        if (depth >= kMaxObjectDepth)
            throw LoadError{file + ": " + where + ": objects nested more than " + std::to_string(kMaxObjectDepth) +
                            " deep"};
        for (auto& o : list) build_object(o, parent, prefab_root, file, depth);
    }

    // Within each list the order of queueing is kept. That matters for clicks, where a later entry
    // for the same button replaces an earlier one.
    void bind_all() {
        for (auto& p : fields_) bind_field(p);
        for (auto& c : clicks_) bind_click(c);
    }

private:
    // Turns a misspelt key into a fault instead of silently ignoring it. The value j must already
    // be known to be an object.
    static void check_keys(const json& j, std::initializer_list<const char*> allowed, const std::string& file, const std::string& where) {
        for (auto& [k, v] : j.items()) {
            bool ok = false;
            for (auto* a : allowed) ok = ok || k == a;
            if (!ok) throw LoadError{file + ": " + where + ": unknown key '" + k + "'"};
        }
    }

    // Callers pass a null value when the name is absent, which fails the string test here. The
    // refused characters include those that resolve_from reads as path syntax: a name with "/" in
    // it could never be found by path.
    static std::string valid_name(const json& j, const std::string& file, const std::string& where) {
        if (!j.is_string() || j.get<std::string>().empty()) throw LoadError{file + ": " + where + ": an object needs a non-empty \"name\""};
        std::string n = j.get<std::string>();
        if (n.find_first_of("/.#@: ~") != std::string::npos)
            throw LoadError{file + ": " + where + ": object name '" + n + "' may not contain / . # @ : ~ or blanks"};
        return n;
    }

    // Names must be unique among siblings because references and overrides find objects by name;
    // with two alike, a path would be ambiguous. Root objects are also noted in roots_, where
    // paths without a prefix start.
    Object& new_object(const std::string& name, Object* parent, const std::string& file) {
        const auto& siblings = parent ? parent->children() : roots_;
        for (auto* s : siblings)
            if (s->name() == name)
                throw LoadError{file + ": object '" + (parent ? parent->path() + "/" : "") + name + "': duplicate object name"};
        // Prefabs that include others twice over double at every level: the
        // whole scene is counted, and a scene past the limit is no scene.
        if (++objects_ > kMaxSceneObjects)
            throw LoadError{scene_file_ + ": the scene builds more than " + std::to_string(kMaxSceneObjects) +
                            " objects (the next is '" + (parent ? parent->path() + "/" : "") + name + "' from " +
                            file + ")"};
        Object& o = scene_.create(name, parent);
        if (!parent) roots_.push_back(&o);
        return o;
    }

    // Sets only what the JSON contains and otherwise leaves the object's present value.
    // build_prefab relies on this by calling it twice, first with the prefab's own values and then
    // with the instance's, so an instance that gives just "position" keeps the prefab's scale and
    // rotation.
    void apply_transform(Object& o, const json& j, const std::string& file) {
        std::string where = "object '" + o.path() + "'";
        // Vectors and numbers name no objects, so this context needs no way to look them up.
        BindContext none;
        auto vec = [&](const char* key, Vec2 def) {
            if (!j.contains(key)) return def;
            Vec2 v;
            auto e = FieldTraits<Vec2>::from_json(v, j[key], none);
            if (!e.empty()) throw LoadError{file + ": " + where + ": " + key + ": " + e};
            return v;
        };
        o.set_local_position(vec("position", o.local_position()));
        o.set_local_scale(vec("scale", o.local_scale()));
        if (j.contains("rotation")) {
            float r = 0;
            auto e = FieldTraits<float>::from_json(r, j["rotation"], none);
            if (!e.empty()) throw LoadError{file + ": " + where + ": rotation: " + e};
            o.set_local_rotation(r);
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) throw LoadError{file + ": " + where + ": tag: expected a string"};
            o.set_tag(j["tag"].get<std::string>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) throw LoadError{file + ": " + where + ": active: expected a bool"};
            o.set_active(j["active"].get<bool>());
        }
        if (j.contains("survive")) {
            if (!j["survive"].is_boolean()) throw LoadError{file + ": " + where + ": survive: expected a bool"};
            // Only true has an effect; false leaves the object as it is, so an instance cannot
            // take back a prefab's true.
            if (j["survive"].get<bool>()) o.keep_across_loads();
        }
    }

    // The object is created before its components and children, because both need it as owner or
    // parent. Children inherit prefab_root, so "~" means the same object throughout one prefab
    // file.
    void build_object(const json& j, Object* parent, Object* prefab_root, const std::string& file, int depth) {
        if (!j.is_object()) throw LoadError{file + ": " + (parent ? "children of '" + parent->path() + "'" : std::string("objects")) + ": expected an object"};
        // The prefab's root takes the place of this entry, so the depth is passed on unchanged.
        // The surrounding prefab_root is not passed: inside the nested prefab "~" means its own
        // root.
        if (j.contains("prefab")) {
            build_prefab(j, parent, file, depth);
            return;
        }
        std::string where = "object under '" + (parent ? parent->path() : std::string("(root)")) + "'";
        std::string name = valid_name(j.value("name", json()), file, where);
        check_keys(j, {"name", "tag", "active", "position", "rotation", "scale", "survive", "components", "children"}, file,
                   "object '" + name + "'");
        Object& o = new_object(name, parent, file);
        apply_transform(o, j, file);
        if (j.contains("components")) {
            if (!j["components"].is_array()) throw LoadError{file + ": object '" + o.path() + "': components: expected a list"};
            for (auto& c : j["components"]) add_component(o, c, prefab_root, file);
        }
        if (j.contains("children"))
            build_objects(j["children"], &o, prefab_root, file, "object '" + o.path() + "': children", depth + 1);
    }

    // Builds the prefab's object tree under parent and then lays the instance's changes over it.
    // Faults in the prefab's content name the prefab's file, while faults in the instance's keys
    // name the including file.
    void build_prefab(const json& j, Object* parent, const std::string& file, int depth) {
        if (!j["prefab"].is_string()) throw LoadError{file + ": prefab: expected a prefab name"};
        std::string pname = j["prefab"].get<std::string>();
        // The name is a bare file stem, joined below to the prefabs folder, so separators and ".."
        // are refused.
        if (pname.empty() || pname.find("..") != std::string::npos || pname.find('/') != std::string::npos)
            throw LoadError{file + ": prefab '" + pname + "': not a prefab name"};
        // "components" and "children" are not allowed on an instance; it changes the prefab's
        // components through "override" alone.
        check_keys(j, {"prefab", "name", "tag", "active", "position", "rotation", "scale", "survive", "override"}, file,
                   "prefab '" + pname + "'");
        // The instance's own name is the including file's.
        if (j.contains("name")) valid_name(j["name"], file, "prefab '" + pname + "'");
        auto path = dir_ / "prefabs" / (pname + ".json");
        std::string pfile = path.string();
        if (!std::filesystem::exists(path)) throw LoadError{file + ": prefab '" + pname + "': no file " + pfile};
        const std::string pshort = "prefabs/" + pname + ".json";
        // If a includes b and b includes a again, the stack holds a and b when a turns up, and the
        // message reads "prefabs/a.json -> prefabs/b.json -> prefabs/a.json". Files on the stack
        // before the repeated one are not part of the loop and are left out. Using a prefab twice
        // side by side is fine, as the first use has been popped by then.
        if (auto at = std::find(prefab_stack_.begin(), prefab_stack_.end(), pshort); at != prefab_stack_.end()) {
            std::string chain;
            for (auto it = at; it != prefab_stack_.end(); ++it) chain += *it + " -> ";
            throw LoadError{file + ": prefab '" + pname + "': prefabs include each other: " + chain + pshort};
        }
        if (prefab_stack_.size() >= kMaxPrefabDepth)
            throw LoadError{file + ": prefab '" + pname + "': prefabs nested more than " +
                            std::to_string(kMaxPrefabDepth) + " deep"};
        json body = parse_json_file(path);
        // The root of a prefab file may not itself be a prefab instance, though its children may.
        if (!body.is_object() || body.contains("prefab")) throw LoadError{pfile + ": a prefab file holds one object"};
        // Done before the name is checked and the object created, so the sibling test sees the
        // final name. It also lets a prefab file go without a name if the instance supplies one.
        if (j.contains("name")) body["name"] = j["name"];
        // Must come before the children are built, since they are what can include this file
        // again.
        prefab_stack_.push_back(pshort);
        std::string name = valid_name(body.value("name", json()), pfile, "prefab root");
        check_keys(body, {"name", "tag", "active", "position", "rotation", "scale", "survive", "components", "children"}, pfile,
                   "object '" + name + "'");
        Object& root = new_object(name, parent, file);
        apply_transform(root, body, pfile);
        // Comes second so that the instance's values win over the prefab's.
        apply_transform(root, j, file);
        if (body.contains("components")) {
            if (!body["components"].is_array()) throw LoadError{pfile + ": components: expected a list"};
            for (auto& c : body["components"]) add_component(root, c, &root, pfile);
        }
        if (body.contains("children")) build_objects(body["children"], &root, &root, pfile, "children", depth + 1);
        prefab_stack_.pop_back();
        // Runs last because the targets must exist and their values must already be queued to be
        // replaced. Nested instances have finished by now, so an outer file's override wins over
        // an inner one for the same field.
        if (j.contains("override")) apply_overrides(root, j["override"], file);
    }

    // The keys are paths below the prefab's root: "." becomes "~", the root itself, and "Arm/Hand"
    // becomes "~/Arm/Hand". An override changes components the prefab already has; it cannot add
    // objects or components.
    void apply_overrides(Object& root, const json& ov, const std::string& file) {
        if (!ov.is_object()) throw LoadError{file + ": prefab '" + root.path() + "': override: expected an object"};
        for (auto& [path, types] : ov.items()) {
            // An override addresses the prefab's own objects: ".." does not leave it.
            Object* target = path.find("..") != std::string::npos
                                 ? nullptr
                                 : resolve_from(&root, path == "." ? "~" : "~/" + path, &root);
            if (!target) throw LoadError{file + ": prefab '" + root.path() + "': override: no object '" + path + "' in the prefab"};
            if (!types.is_object()) throw LoadError{file + ": override '" + path + "': expected {TYPE: {field: value}}"};
            for (auto& [type, fields] : types.items()) {
                Component* comp = target->get_by_type_name(type);
                if (!comp) throw LoadError{file + ": override '" + path + "': object '" + target->path() + "' has no " + type};
                if (!fields.is_object()) throw LoadError{file + ": override '" + path + "': " + type + ": expected an object"};
                const TypeInfo* info = type_info_of(*comp);
                for (auto& [fname, value] : fields.items()) {
                    // The prefab's own entry is not removed from the queue as it is for fields.
                    // This one is queued later, and bind_click empties the button's list before
                    // filling it, so the override's actions are the ones that remain.
                    if (fname == "onClick" && type == "Button") {
                        clicks_.push_back({target, static_cast<Button*>(comp), value, &root, file});
                        continue;
                    }
                    if (!info->field(fname))
                        throw LoadError{file + ": object '" + target->path() + "': " + type + ": unknown field '" + fname + "'"};
                    // Overrides replace the prefab's own value.
                    const std::string& field = fname;  // clang 14 cannot capture a structured binding
                    std::erase_if(fields_, [&](const PendingField& p) { return p.component == comp && p.field == field; });
                    // The prefab's root is the one being overridden, even though the value stands
                    // in the including file: "~" in it means that root, and "." means the target
                    // object.
                    fields_.push_back({target, comp, info, fname, value, &root, file});
                }
            }
        }
    }

    // Attaches the component at once, so that references from elsewhere can find it, but queues
    // its fields. Field names are checked here, which lets bind_field use the lookup's result
    // without testing it.
    void add_component(Object& o, const json& c, Object* prefab_root, const std::string& file) {
        std::string where = file + ": object '" + o.path() + "'";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            throw LoadError{where + ": a component needs a \"type\""};
        std::string type = c["type"].get<std::string>();
        const TypeInfo* info = find_type(type);
        if (!info) throw LoadError{where + ": unknown component or script '" + type + "'"};
        Component& comp = o.attach(create_component(*info));
        for (auto& [k, v] : c.items()) {
            if (k == "type") continue;
            if (k == "onClick" && type == "Button") {
                clicks_.push_back({&o, static_cast<Button*>(&comp), v, prefab_root, file});
                continue;
            }
            // Outlines hold only numbers and no references, so they are set right away instead of
            // being queued.
            if (k == "paths" && type == "Area") {
                set_paths(static_cast<Area&>(comp), v, where);
                continue;
            }
            if (!info->field(k)) throw LoadError{where + ": " + type + ": unknown field '" + k + "'"};
            fields_.push_back({&o, &comp, info, k, v, prefab_root, file});
        }
    }

    // Giving "paths" makes the area a polygon, even when the list is empty; such an area touches
    // nothing.
    static void set_paths(Area& a, const json& v, const std::string& where) {
        if (!v.is_array()) throw LoadError{where + ": Area: paths: expected a list of paths"};
        a.kind = Area::Kind::Polygon;
        a.set_path_count(0);
        int i = 0;
        if (v.size() > static_cast<std::size_t>(Area::kMaxPaths))
            throw LoadError{where + ": Area: paths: at most " + std::to_string(Area::kMaxPaths) + " paths"};
        for (auto& path : v) {
            std::vector<Vec2> pts;
            if (!path.is_array()) throw LoadError{where + ": Area: paths[" + std::to_string(i) + "]: expected a list of points"};
            for (auto& p : path) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                    throw LoadError{where + ": Area: paths[" + std::to_string(i) + "]: expected points [x, y]"};
                // The number is tested as a double, before it is narrowed to the float that the
                // point stores.
                for (int k = 0; k < 2; ++k)
                    if (auto bad = scene_number_problem(p[k].get<double>()); !bad.empty())
                        throw LoadError{where + ": Area: paths[" + std::to_string(i) + "]: " + bad};
                pts.push_back({p[0].get<float>(), p[1].get<float>()});
            }
            // Only the count is tested: three points that coincide pass here and give an outline
            // without area.
            if (pts.size() < 3) throw LoadError{where + ": Area: paths[" + std::to_string(i) + "]: a path needs at least 3 points"};
            a.set_path(i++, std::move(pts));
        }
    }

    // Finds an object by path, or returns null. "." is self, "~" the prefab's root, and "./" or
    // "~/" starts the walk there. Without a prefix the first part names a root object: "Hud/Score"
    // finds the root Hud, then its child Score. A path that begins with a bare ".." has no
    // starting object and finds nothing, whereas "./../Door" finds a sibling of self.
    Object* resolve_from(Object* self, std::string_view path, Object* prefab_root) {
        if (path == ".") return self;
        Object* base = nullptr;
        if (path == "~") return prefab_root;
        if (path.substr(0, 2) == "~/") {
            if (!prefab_root) return nullptr;
            base = prefab_root;
            path.remove_prefix(2);
        } else if (path.substr(0, 2) == "./") {
            base = self;
            path.remove_prefix(2);
        }
        std::size_t start = 0;
        Object* cur = base;
        // The start may equal the size, so an empty path or a trailing slash still gives one empty
        // part, which is looked up as a name like the others.
        while (start <= path.size()) {
            auto slash = path.find('/', start);
            auto part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            Object* next = nullptr;
            if (part == "..") {
                next = cur ? cur->parent() : nullptr;  // a root object has no parent
            } else if (cur) {
                next = cur->find_child(part);
            } else {
                for (auto* r : roots_)
                    if (r->name() == part) next = r;
            }
            if (!next) return nullptr;
            cur = next;
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        return cur;
    }

    // The returned function holds this builder and both objects by pointer, so it may be used only
    // while the builder and its scene live.
    BindContext context(Object* self, Object* prefab_root) {
        return BindContext{[this, self, prefab_root](std::string_view path, std::string& err) -> Object* {
            Object* o = resolve_from(self, path, prefab_root);
            if (!o) err = "dangling reference: no object '" + std::string(path) + "'";
            return o;
        }};
    }

    // Converts one queued value and writes it to its component. References are resolved from the
    // object that owns the component, and a path that leads nowhere comes back as error text.
    void bind_field(PendingField& p) {
        const FieldInfo* f = p.type->field(p.field);
        auto err = f->from_json(*p.component, p.value, context(p.object, p.prefab_root));
        if (err.empty()) return;
        const std::string where = "object '" + p.object->path() + "': " + p.type->name + "." + p.field;
        // A problem inside another file the value names (a broken animation
        // controller) starts with that file: it is blamed first.
        if (auto end = err.find(".json: "); end != std::string::npos) {
            // The 5 covers ".json" itself: with "scenes/a.json: bad" the match is at 8 and the
            // first 13 characters are "scenes/a.json".
            const std::string other = err.substr(0, end + 5);
            std::error_code ec;
            // Error text may contain ".json: " without starting with a path, so the part before it
            // counts as a file only if it exists. The error code form keeps a failed file lookup
            // from throwing here.
            if (other != p.file && std::filesystem::is_regular_file(other, ec))
                throw LoadError{err + " (named by " + p.file + ": " + where + ")"};
        }
        throw LoadError{p.file + ": " + where + ": " + err};
    }

    // Checks the target, script, command and needed argument while loading, so a wrong name fails
    // the load and not a later click. The button keeps a weak pointer to the target object plus
    // the names, so it does not keep the target alive.
    void bind_click(PendingClick& c) {
        std::string where = c.file + ": object '" + c.object->path() + "': Button.onClick";
        if (!c.actions.is_array()) throw LoadError{where + ": expected a list of actions"};
        c.button->on_click.clear();
        for (auto& a : c.actions) {
            if (!a.is_object() || !a.contains("script") || !a.contains("command") || !a["script"].is_string() ||
                !a["command"].is_string() || (a.contains("target") && !a["target"].is_string()) ||
                (a.contains("arg") && !a["arg"].is_string()))
                throw LoadError{where + ": an action needs \"script\" and \"command\" (and \"target\", default \".\"), as text"};
            std::string target = a.value("target", std::string("."));
            Object* t = resolve_from(c.object, target, c.prefab_root);
            if (!t) throw LoadError{where + ": dangling reference: no object '" + target + "'"};
            std::string script = a["script"].get<std::string>();
            std::string command = a["command"].get<std::string>();
            Component* s = t->get_by_type_name(script);
            // The lookup by type name can also find plain engine components such as Body; the cast
            // refuses those, since only scripts are asked for commands below.
            if (!s || !dynamic_cast<Script*>(s)) throw LoadError{where + ": object '" + t->path() + "' has no script " + script};
            const CommandInfo* cmd = static_cast<Script*>(s)->type_info().command(command);
            if (!cmd) throw LoadError{where + ": " + script + " has no command '" + command + "'"};
            std::string arg = a.value("arg", std::string());
            // A missing "arg" was read as empty text, so leaving it out and giving "" are the same
            // fault.
            if (cmd->has_arg && arg.empty()) throw LoadError{where + ": " + script + "." + command + " needs an \"arg\""};
            c.button->on_click.push_back(ClickAction{t->weak_from_this(), script, command, arg, {}});
        }
    }

    Scene& scene_;
    std::filesystem::path dir_;
    std::string scene_file_;
    // Root objects made by this load, used for the duplicate-name test and as the start of paths
    // without a prefix.
    std::vector<Object*> roots_;
    std::vector<PendingField> fields_;
    std::vector<PendingClick> clicks_;
    std::vector<std::string> prefab_stack_;  // the prefab files being built, outermost first
    std::size_t objects_ = 0;                 // objects built so far
};

}  // namespace

// Returns the finished scene, or null with the reason in error; on success error is left
// untouched. Loading stops at the first fault.
std::unique_ptr<Scene> load_scene_file(Engine& engine, const std::string& name, std::string& error) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        error = "'" + name + "' is not a scene name";
        return nullptr;
    }
    auto path = engine.scenes_dir / (name + ".json");
    if (!std::filesystem::exists(path)) {
        error = "no scene file " + path.string();
        return nullptr;
    }
    // Declared outside the try block so that it outlives the builder, which holds pointers into
    // it. Each failing return destroys whatever was built so far.
    auto scene = std::make_unique<Scene>(name);
    try {
        json j = parse_json_file(path);
        std::string file = path.string();
        if (!j.is_object() || !j.contains("objects")) throw LoadError{file + ": a scene file is {\"objects\": [...]}"};
        for (auto& [k, v] : j.items())
            if (k != "objects" && k != "comment") throw LoadError{file + ": unknown key '" + k + "'"};
        Builder b(*scene, engine.scenes_dir, file);
        b.build_objects(j["objects"], nullptr, nullptr, file, "objects");
        // Must follow build_objects for the whole list, or references to later objects would be
        // reported as dangling.
        b.bind_all();
    } catch (const LoadError& e) {
        error = e.text;
        return nullptr;
    } catch (const std::exception& e) {
        // Exceptions from the libraries need not name the scene, so its path is put in front.
        error = path.string() + ": " + e.what();
        return nullptr;
    }
    return scene;
}

// Lists the scene files directly in the folder, without their extension; subfolders are not
// entered, so prefabs do not appear. A folder that cannot be opened gives an empty list. Sorting
// is needed because directory order is unspecified.
std::vector<std::string> scene_names(const Engine& engine) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(engine.scenes_dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Each scene is built and bound in full and then thrown away. A scene adds at most one problem,
// its first, so another may show once that is mended. A folder without scenes counts as a problem
// too.
std::vector<std::string> check_scenes(Engine& engine) {
    std::vector<std::string> problems;
    auto names = scene_names(engine);
    if (names.empty()) problems.push_back("no scene files in " + engine.scenes_dir.string());
    for (auto& n : names) {
        std::string err;
        auto s = load_scene_file(engine, n, err);
        if (!s) problems.push_back(err);
    }
    return problems;
}

}  // namespace rw
