/*
 * Holds the single registry of component kinds, plus the checks that turn scene JSON into ints,
 * colours and vectors. Kinds come in through add_type; find_type and all_types first make sure the
 * engine's own components are registered, so a lookup needs no set-up call. A component is built
 * from its registry entry, and a script also keeps a pointer to that entry, which type_info_of
 * reads back. Entries are not removed, so those pointers stay valid.
 */
#include "platform/engine/fields.hpp"

#include <climits>
#include <cstdint>
#include <map>

#include "platform/engine/script.hpp"

namespace rw {

void register_engine_components();  // components_describe.cpp

std::string json_type_name(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an int";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        default: return "a value";
    }
}

bool json_fits_int(const nlohmann::json& j) {
    // Tested first because the JSON library counts unsigned values as integers too, and one above
    // the int64 range would wrap in the signed read below. 3000000000 is over 2147483647 and gives
    // false.
    if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (!j.is_number_integer()) return false;
    const auto n = j.get<std::int64_t>();
    return n >= INT_MIN && n <= INT_MAX;
}

std::string FieldTraits<Color>::from_json(Color& v, const nlohmann::json& j, const BindContext& c) {
    if (j.is_string()) return from_text(v, j.get<std::string>(), c);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return "expected a colour [r, g, b, a], got " + json_type_name(j);
    for (auto& e : j) {
        if (!e.is_number()) return "expected numbers in the colour";
        if (auto bad = scene_number_problem(e.get<double>()); !bad.empty()) return bad;
    }
    // Reached only when each element has passed, so a bad colour leaves v as it was. [1, 0, 0]
    // gets alpha 1.
    v = Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return {};
}

std::string FieldTraits<Vec2>::from_json(Vec2& v, const nlohmann::json& j, const BindContext&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return "expected [x, y], got " + json_type_name(j);
    for (int i = 0; i < 2; ++i)
        if (auto bad = scene_number_problem(j[i].get<double>()); !bad.empty()) return (i ? "y: " : "x: ") + bad;
    v = Vec2{j[0].get<float>(), j[1].get<float>()};
    return {};
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const CommandInfo* TypeInfo::command(std::string_view n) const {
    for (auto& c : commands)
        if (c.name == n) return &c;
    return nullptr;
}

namespace {
std::map<std::string, TypeInfo, std::less<>>& registry() {
    static std::map<std::string, TypeInfo, std::less<>> r;
    return r;
}
void ensure_engine_components() {
    static bool done = false;
    if (!done) {
        // Set before the call, so a find_type made during registration does not start it a second
        // time.
        done = true;
        register_engine_components();
    }
}
}  // namespace

TypeInfo& add_type(std::string name) {
    auto& r = registry();
    // A std::map does not move its entries, so the returned reference and pointers to the entry
    // survive later registrations.
    auto [it, fresh] = r.try_emplace(name);
    if (!fresh) throw std::logic_error("component kind registered twice: " + name);
    it->second.name = std::move(name);
    return it->second;
}

const TypeInfo* find_type(std::string_view name) {
    ensure_engine_components();
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> all_types() {
    ensure_engine_components();
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : registry()) out.push_back(&t);
    return out;
}

std::unique_ptr<Component> create_component(const TypeInfo& info) {
    auto c = info.create();
    if (auto* s = dynamic_cast<Script*>(c.get())) {
        // Only scripts carry their info; type_info_of looks the other kinds up by type name.
        s->info_ = &info;
        for (auto& f : info.fields)
            if (f.name_refs) f.name_refs(*s);
    }
    return c;
}

std::unique_ptr<Script> create_script(const TypeInfo& info) {
    auto c = create_component(info);
    auto* s = dynamic_cast<Script*>(c.get());
    if (!s) throw std::logic_error(info.name + " is not a script");
    // Released only after the cast succeeded. When it fails, c still owns the component and frees
    // it as the exception leaves.
    c.release();
    return std::unique_ptr<Script>(s);
}

const TypeInfo* type_info_of(const Component& c) {
    if (auto* s = dynamic_cast<const Script*>(&c)) return &s->type_info();
    return find_type(c.type_name());
}

}  // namespace rw
