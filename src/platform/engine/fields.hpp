/*
 * Lets scene files and text commands read and write the C++ members of components by name. A
 * Describe builder turns each member, accessor pair or method into an entry of closures in the
 * kind's TypeInfo; a closure casts the Component back to its real class and hands the value to the
 * FieldTraits of its type. Problems travel back as text, and an empty string means success. A kind
 * has to be registered before it can be looked up or created, and its TypeInfo must outlive the
 * components made from it, since scripts point to it.
 */
#pragma once
// Field and command descriptions: written once per script in describe(),
// used by the scene loader, the headless runner and button click actions.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/object.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/value.hpp"

namespace rw {

// A declaration is enough here, but Script must be a complete type wherever register_script is
// instantiated, because it takes the addresses of its hooks.
class Script;
struct PointerEvent;

// Which pointer hooks a script type overrides: keyboard focus and activation
// treat an object as the pointer would only when one of its scripts listens.
enum PointerHooks : unsigned {
    // Each hook has a bit of its own, so a type that overrides press and drop carries 1 | 16 = 17,
    // and a caller can test for several hooks at once with &.
    kHookPress = 1u << 0,
    kHookRelease = 1u << 1,
    kHookTap = 1u << 2,
    kHookDragBegin = 1u << 3,
    kHookDrop = 1u << 4,
};

// How a text or JSON value names an object: a path, resolved by the caller.
struct BindContext {
    // Resolves an object path (see the scene format); sets err on failure.
    std::function<Object*(std::string_view path, std::string& err)> resolve;
};

using EnumTable = std::vector<std::pair<std::string, int>>;

// Describe::field branches on the kind at compile time: a Ref gets extra accessors for its target,
// the other kinds only print, from_text and from_json.
enum class FieldKind { Bool, Int, Float, String, Color, Vec2, Sprite, Anim, Enum, Ref, RefList };

// Left undefined on purpose of the type check: describing a member whose type has no
// specialisation fails to compile. A specialisation supplies kind, print, from_text and from_json.
// The two readers return "" on success or a problem text; not all of them leave v unchanged on
// failure, so a caller must look at the result before using v.
template <class T>
struct FieldTraits;

std::string json_type_name(const nlohmann::json& j);
// Whether an integer JSON number fits an int.
bool json_fits_int(const nlohmann::json& j);

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string print(bool v) { return to_text(v); }
    static std::string from_text(bool& v, std::string_view s, const BindContext&) {
        auto b = parse_bool(s);
        if (!b) return "expected true or false, got '" + std::string(s) + "'";
        v = *b;
        return {};
    }
    static std::string from_json(bool& v, const nlohmann::json& j, const BindContext&) {
        // Numbers do not pass as bools here: 1 gives "expected a bool, got an int".
        if (!j.is_boolean()) return "expected a bool, got " + json_type_name(j);
        v = j.get<bool>();
        return {};
    }
};

template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string print(int v) { return to_text(v); }
    static std::string from_text(int& v, std::string_view s, const BindContext&) {
        auto i = parse_int(s);
        if (!i) return "expected an int, got '" + std::string(s) + "'";
        v = *i;
        return {};
    }
    static std::string from_json(int& v, const nlohmann::json& j, const BindContext&) {
        // Goes by how the number is written, not by its value: 2.0 is a float in JSON and is
        // refused with "expected an int, got a number".
        if (!j.is_number_integer()) return "expected an int, got " + json_type_name(j);
        // Must come before the read, as get<int> narrows without complaint. 3000000000 is reported
        // as out of range instead of turning into another number.
        if (!json_fits_int(j)) return j.dump() + " is out of range for an int";
        v = j.get<int>();
        return {};
    }
};

template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string print(float v) { return to_text(v); }
    static std::string from_text(float& v, std::string_view s, const BindContext&) {
        auto f = parse_float(s);
        if (!f) return "expected a float, got '" + std::string(s) + "'";
        if (auto bad = scene_number_problem(*f); !bad.empty()) return bad;
        v = *f;
        return {};
    }
    static std::string from_json(float& v, const nlohmann::json& j, const BindContext&) {
        // Whole numbers are welcome too, so 3 is read as 3.0.
        if (!j.is_number()) return "expected a number, got " + json_type_name(j);
        const double d = j.get<double>();
        // The check sees the full double, before the narrowing below can change a value that does
        // not fit a float.
        if (auto bad = scene_number_problem(d); !bad.empty()) return bad;
        // Parse the literal text as a float so 5.7 in a file is the float nearest 5.7.
        v = static_cast<float>(d);
        return {};
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string print(const std::string& v) { return v; }
    static std::string from_text(std::string& v, std::string_view s, const BindContext&) {
        v = std::string(s);
        return {};
    }
    static std::string from_json(std::string& v, const nlohmann::json& j, const BindContext&) {
        // null is refused here, while sprite, animation and reference fields take it as "nothing".
        if (!j.is_string()) return "expected a string, got " + json_type_name(j);
        v = j.get<std::string>();
        return {};
    }
};

template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static std::string print(const Color& v) { return to_text(v); }
    static std::string from_text(Color& v, std::string_view s, const BindContext&) {
        auto c = parse_color(s);
        if (!c) return "expected a colour r,g,b,a, got '" + std::string(s) + "'";
        // All four channels are checked before v is written, so a colour with one bad channel
        // changes nothing.
        for (float k : {c->r, c->g, c->b, c->a})
            if (auto bad = scene_number_problem(k); !bad.empty()) return bad;
        v = *c;
        return {};
    }
    static std::string from_json(Color& v, const nlohmann::json& j, const BindContext&);
};

template <>
struct FieldTraits<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static std::string print(const Vec2& v) { return to_text(v); }
    static std::string from_text(Vec2& v, std::string_view s, const BindContext&) {
        auto p = parse_vec2(s);
        if (!p) return "expected x,y, got '" + std::string(s) + "'";
        for (float c : {p->x, p->y})
            if (auto bad = scene_number_problem(c); !bad.empty()) return bad;
        v = *p;
        return {};
    }
    static std::string from_json(Vec2& v, const nlohmann::json& j, const BindContext&);
};

template <>
struct FieldTraits<SpriteAsset> {
    static constexpr FieldKind kind = FieldKind::Sprite;
    // An empty name prints as "none" and from_text turns "none" back into an empty name, so a
    // printed value can be fed in again.
    static std::string print(const SpriteAsset& v) { return v.empty() ? "none" : v.name; }
    static std::string from_text(SpriteAsset& v, std::string_view s, const BindContext&) {
        v.name = s == "none" ? "" : std::string(s);
        return {};
    }
    static std::string from_json(SpriteAsset& v, const nlohmann::json& j, const BindContext&) {
        // In JSON null clears the name, while a string is stored as written. Nothing here checks
        // that a sprite of that name exists.
        if (j.is_null()) { v.name.clear(); return {}; }
        if (!j.is_string()) return "expected a sprite name, got " + json_type_name(j);
        v.name = j.get<std::string>();
        return {};
    }
};

// Why an animation controller cannot be used, "" when it can (animation.cpp).
std::string anim_controller_problem(const std::string& name);

// A controller named by scene data must exist and parse, so a misspelt name
// fails the scene load instead of an animation that never plays.
template <>
struct FieldTraits<AnimAsset> {
    static constexpr FieldKind kind = FieldKind::Anim;
    static std::string print(const AnimAsset& v) { return v.empty() ? "none" : v.name; }
    static std::string from_text(AnimAsset& v, std::string_view s, const BindContext&) {
        // v is written before the controller is checked, so after a failure it holds the rejected
        // name. A field bound straight to a member keeps it; a property works on a copy and does
        // not pass it to its setter.
        v.name = s == "none" ? "" : std::string(s);
        return v.empty() ? std::string() : anim_controller_problem(v.name);
    }
    static std::string from_json(AnimAsset& v, const nlohmann::json& j, const BindContext&) {
        if (j.is_null()) { v.name.clear(); return {}; }
        if (!j.is_string()) return "expected an animation controller name, got " + json_type_name(j);
        v.name = j.get<std::string>();
        // An empty name means no animation and skips the check, so "" loads without a problem.
        return v.empty() ? std::string() : anim_controller_problem(v.name);
    }
};

// Enums: declare `inline const rw::EnumTable& enum_table(MyEnum*)` next to the enum.
template <class E>
    requires std::is_enum_v<E>
struct FieldTraits<E> {
    static constexpr FieldKind kind = FieldKind::Enum;
    // The null pointer only selects the overload for E. It is found through the namespace of E, so
    // enum_table has to be declared in that same namespace.
    static const EnumTable& table() { return enum_table(static_cast<E*>(nullptr)); }
    static std::string print(E v) {
        for (auto& [n, i] : table())
            if (i == static_cast<int>(v)) return n;
        // A value without a name prints as its number, which from_text accepts again through
        // parse_int.
        return to_text(static_cast<int>(v));
    }
    static std::string from_text(E& v, std::string_view s, const BindContext&) {
        for (auto& [n, i] : table())
            if (n == s) { v = static_cast<E>(i); return {}; }
        // Names are tried first, then a plain number. The number is cast without being looked up
        // in the table, so a value no name stands for can come in this way.
        if (auto i = parse_int(s)) { v = static_cast<E>(*i); return {}; }
        std::string names;
        for (auto& [n, i] : table()) names += (names.empty() ? "" : ", ") + n;
        return "expected one of " + names + ", got '" + std::string(s) + "'";
    }
    static std::string from_json(E& v, const nlohmann::json& j, const BindContext& c) {
        if (j.is_number_integer()) {
            // The limit is the range of int, not the entries of the table.
            if (!json_fits_int(j)) return j.dump() + " is out of range";
            v = static_cast<E>(j.get<int>());
            return {};
        }
        if (!j.is_string()) return "expected an enum name, got " + json_type_name(j);
        return from_text(v, j.get<std::string>(), c);
    }
};

// The scene-data name of a referenced kind: "Object", an engine component's
// or a script's kType.
template <class T>
constexpr std::string_view ref_type_name() {
    // The other branch is discarded for Object, which therefore needs no kType.
    if constexpr (std::is_same_v<T, Object>) return "Object";
    else return T::kType;
}

// Binds a reference from an object path; "path#N" picks the Nth component of the kind.
template <class T>
std::string bind_ref(Ref<T>& r, std::string_view text, const BindContext& ctx) {
    // Clearing a reference counts as success, so an optional reference can be left empty in the
    // data.
    if (text == "none" || text.empty()) { r.reset(); return {}; }
    int index = 0;
    std::string_view path = text;
    // The split is at the last '#'. "Panel/Slot#1" gives the path "Panel/Slot" and index 1, the
    // second component of the kind; without a suffix the index stays 0, the first. Text after that
    // '#' that is not a number, or a negative one, is an error, so "A#B" does not bind.
    if (auto hash = text.rfind('#'); hash != std::string_view::npos) {
        auto i = parse_int(text.substr(hash + 1));
        if (!i || *i < 0) return "bad component index in '" + std::string(text) + "'";
        index = *i;
        path = text.substr(0, hash);
    }
    std::string err;
    Object* o = ctx.resolve(path, err);
    // The resolver's own text is preferred; the general message only fills in when it left err
    // empty.
    if (!o) return err.empty() ? "no object '" + std::string(path) + "'" : err;
    if constexpr (std::is_same_v<T, Object>) {
        r.set(o);
    } else {
        auto all = o->get_all<T>();
        // Indices count from 0, so with two components of the kind #1 is the last that binds and
        // #2 is reported as missing. r is set only after this test and keeps its old target on
        // failure.
        if (index >= static_cast<int>(all.size()))
            return "object '" + o->path() + "' has no " + std::string(ref_type_name<T>()) +
                   (index ? " #" + to_text(index) : "");
        r.set(all[static_cast<std::size_t>(index)]);
    }
    return {};
}

template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr FieldKind kind = FieldKind::Ref;
    // Prints the object's path without a "#N", so references to two components of one object look
    // alike here; ref_component tells them apart.
    static std::string print(const Ref<T>& r) { return r.object() ? r.object()->path() : "none"; }
    static std::string from_text(Ref<T>& r, std::string_view s, const BindContext& c) { return bind_ref(r, s, c); }
    static std::string from_json(Ref<T>& r, const nlohmann::json& j, const BindContext& c) {
        if (j.is_null()) { r.reset(); return {}; }
        if (!j.is_string()) return "expected an object path, got " + json_type_name(j);
        return bind_ref(r, j.get<std::string>(), c);
    }
};

template <class T>
struct FieldTraits<std::vector<Ref<T>>> {
    static constexpr FieldKind kind = FieldKind::RefList;
    static std::string print(const std::vector<Ref<T>>& v) {
        std::string out;
        for (auto& r : v) out += (out.empty() ? "" : ",") + FieldTraits<Ref<T>>::print(r);
        return out.empty() ? "none" : out;
    }
    static std::string from_text(std::vector<Ref<T>>& v, std::string_view s, const BindContext& c) {
        // The old list is gone even if an entry fails later. On an error v holds the entries bound
        // so far plus the one that failed.
        v.clear();
        if (s == "none" || s.empty()) return {};
        while (true) {
            // Each pass binds the text up to the next comma and then drops it with the comma.
            // "A,B#1" binds "A", leaves "B#1", and ends there as no comma is left; "A,none,B"
            // keeps an empty reference in the middle, so positions hold. A path that contains a
            // comma can be given only through a JSON list.
            auto comma = s.find(',');
            v.emplace_back();
            if (auto e = bind_ref(v.back(), s.substr(0, comma), c); !e.empty()) return e;
            if (comma == std::string_view::npos) return {};
            s.remove_prefix(comma + 1);
        }
    }
    static std::string from_json(std::vector<Ref<T>>& v, const nlohmann::json& j, const BindContext& c) {
        // Tested before the clear, so a value that is not a list, null included, leaves v
        // untouched.
        if (!j.is_array()) return "expected a list of object paths, got " + json_type_name(j);
        v.clear();
        for (auto& e : j) {
            v.emplace_back();
            if (auto err = FieldTraits<Ref<T>>::from_json(v.back(), e, c); !err.empty()) return err;
        }
        return {};
    }
};

// One described member with its type erased. The closures cast with static_cast and no check, so
// pass them only components of the kind this entry was registered for. ref_object, ref_component
// and name_refs stay empty functions where they do not apply, so test them before calling, as
// create_component does.
struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::string ref_type;  // for Ref/RefList: the referenced kind
    std::function<std::string(const Component&)> print;
    std::function<std::string(Component&, std::string_view, const BindContext&)> from_text;
    std::function<std::string(Component&, const nlohmann::json&, const BindContext&)> from_json;
    std::function<Object*(const Component&)> ref_object;  // Ref only
    // Ref to a component kind only: the very component referred to (a path
    // "a#1" names the second of its kind on a), or nullptr.
    std::function<Component*(const Component&)> ref_component;
    std::function<void(Component&)> name_refs;            // gives Ref fields their names
};

struct CommandInfo {
    std::string name;
    bool has_arg = false;
    // Returns "" once the method has run, or a problem text if the argument could not be read. A
    // command without an argument ignores the text it is given.
    std::function<std::string(Component&, std::string_view arg, const BindContext&)> invoke;
};

// Lookups by name scan the vectors in the order of description and return the first match, so
// names should be unique within a kind.
struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<CommandInfo> commands;
    bool is_script = false;
    unsigned pointer_hooks = 0;  // PointerHooks the script type overrides
    // Makes the bare object only. Go through create_component, which also gives a script its type
    // info and its Ref fields their names.
    std::function<std::unique_ptr<Component>()> create;
    const FieldInfo* field(std::string_view n) const;
    const CommandInfo* command(std::string_view n) const;
};

// Collects the description of S into a TypeInfo. Each call appends one entry and returns the
// builder, so calls can be chained. S must be the very class, or a base of it, that the entry's
// create makes, because the closures cast to S.
template <class S>
class Describe {
public:
    explicit Describe(TypeInfo& info) : info_(info) {}

    template <class F>
    Describe& field(const char* name, F S::*member) {
        using Tr = FieldTraits<F>;
        FieldInfo f;
        f.name = name;
        f.kind = Tr::kind;
        if constexpr (Tr::kind == FieldKind::Ref) f.ref_type = ref_type_name<typename F::element_type>();
        // The closures hold the pointer to member, not a component, so one entry serves every
        // instance of the kind.
        f.print = [member](const Component& s) { return Tr::print(static_cast<const S&>(s).*member); };
        f.from_text = [member](Component& s, std::string_view t, const BindContext& c) {
            return Tr::from_text(static_cast<S&>(s).*member, t, c);
        };
        f.from_json = [member](Component& s, const nlohmann::json& j, const BindContext& c) {
            return Tr::from_json(static_cast<S&>(s).*member, j, c);
        };
        if constexpr (Tr::kind == FieldKind::Ref) {
            f.ref_object = [member](const Component& s) { return (static_cast<const S&>(s).*member).object(); };
            // A reference to a plain Object has no component to report, so ref_component stays
            // empty for it.
            if constexpr (!std::is_same_v<typename F::element_type, Object>)
                f.ref_component = [member](const Component& s) -> Component* {
                    return (static_cast<const S&>(s).*member).raw();
                };
            // The closure keeps this pointer and uses it each time a script is created, so the
            // name must live as long as the registry; a string literal does.
            const char* n = name;
            f.name_refs = [member, n](Component& s) { (static_cast<S&>(s).*member).set_name(n); };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A property read and written through accessors (engine components whose
    // writes have side effects). A setter may return a problem text ("" when
    // the value was taken), which the loader and the runner report.
    template <class F, class Get, class Set>
    Describe& property(const char* name, Get get, Set set) {
        using Tr = FieldTraits<F>;
        FieldInfo f;
        f.name = name;
        f.kind = Tr::kind;
        f.print = [get](const Component& s) { return Tr::print(get(static_cast<const S&>(s))); };
        f.from_text = [get, set](Component& s, std::string_view t, const BindContext& c) {
            // Reading goes into a copy that starts from the current value. The setter, with its
            // side effects, runs only when the whole text was read, so bad input does not reach
            // the component.
            F v = get(static_cast<const S&>(s));
            auto e = Tr::from_text(v, t, c);
            if (e.empty()) e = apply_set(set, static_cast<S&>(s), v);
            return e;
        };
        f.from_json = [get, set](Component& s, const nlohmann::json& j, const BindContext& c) {
            F v = get(static_cast<const S&>(s));
            auto e = Tr::from_json(v, j, c);
            if (e.empty()) e = apply_set(set, static_cast<S&>(s), v);
            return e;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R>
    Describe& command(const char* name, R (S::*fn)()) {
        CommandInfo c;
        c.name = name;
        // Whatever the method returns is dropped; the result only says that it was called.
        c.invoke = [fn](Component& s, std::string_view, const BindContext&) -> std::string {
            (static_cast<S&>(s).*fn)();
            return {};
        };
        info_.commands.push_back(std::move(c));
        return *this;
    }

    template <class R, class A>
    Describe& command(const char* name, R (S::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        // A parameter of type const std::string& becomes a plain std::string, which gives the text
        // a real object to be read into.
        CommandInfo c;
        c.name = name;
        c.has_arg = true;
        c.invoke = [fn](Component& s, std::string_view text, const BindContext& ctx) -> std::string {
            // The argument type must be default constructible. If the text cannot be read, the
            // return below comes before the call, so the method does not run with a half-read
            // value.
            Arg a{};
            if (auto e = FieldTraits<Arg>::from_text(a, text, ctx); !e.empty()) return e;
            (static_cast<S&>(s).*fn)(a);
            return {};
        };
        info_.commands.push_back(std::move(c));
        return *this;
    }

private:
    template <class Set, class F>
    static std::string apply_set(Set& set, S& s, const F& v) {
        // The setter's return type decides. If it converts to std::string it is taken as the
        // problem text; with any other type, such as void or bool, the value counts as accepted
        // and the result is ignored.
        if constexpr (std::is_convertible_v<std::invoke_result_t<Set&, S&, const F&>, std::string>) {
            return set(s, v);
        } else {
            set(s, v);
            return {};
        }
    }
    // Refers to the registry entry itself, so additions are visible there at once and nothing has
    // to be committed at the end.
    TypeInfo& info_;
};

// The registry of component kinds (engine components and scripts), by type name.
const TypeInfo* find_type(std::string_view name);
std::vector<const TypeInfo*> all_types();
// Throws std::logic_error if the name is taken. The new entry can be found at once, but its create
// stays empty until the registering function sets it.
TypeInfo& add_type(std::string name);

// Registers S under S::kType; call it once per kind, as a second call throws from add_type. S must
// provide a static describe that takes a Describe<S>&. The constant result lets the call
// initialise a variable.
template <class S>
bool register_script() {
    TypeInfo& info = add_type(std::string(S::kType));
    info.is_script = true;
    // A hook inherited unchanged from Script has Script as its class.
    using Hook = void (Script::*)(const PointerEvent&);
    // Compares the class inside the member pointer's type. A script that overrides only on_tap
    // gives the mask 4. An override in a class between Script and S counts too, since that class
    // is not Script. on_drag and on_drag_end have no bit.
    auto own = [](auto member) { return !std::is_same_v<decltype(member), Hook>; };
    info.pointer_hooks = (own(&S::on_press) ? kHookPress : 0u) | (own(&S::on_release) ? kHookRelease : 0u) |
                         (own(&S::on_tap) ? kHookTap : 0u) | (own(&S::on_drag_begin) ? kHookDragBegin : 0u) |
                         (own(&S::on_drop) ? kHookDrop : 0u);
    info.create = [] { return std::unique_ptr<Component>(std::make_unique<S>()); };
    Describe<S> d(info);
    S::describe(d);
    return true;
}

// Engine components describe their scene-data properties the same way.
template <class C, class DescribeFn>
bool register_component(DescribeFn fn) {
    // is_script and pointer_hooks keep their defaults, false and 0, so such a kind does not count
    // as listening to the pointer. fn runs right away, once, and is not stored.
    TypeInfo& info = add_type(std::string(C::kType));
    info.create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
    Describe<C> d(info);
    fn(d);
    return true;
}

// Creates a component of a registered kind; a script gets its type info and
// its Ref fields named.
std::unique_ptr<Component> create_component(const TypeInfo& info);
// Throws std::logic_error if the kind is not a script.
std::unique_ptr<Script> create_script(const TypeInfo& info);
// The type info of a live component (scripts carry theirs; engine components by name).
const TypeInfo* type_info_of(const Component& c);

}  // namespace rw
