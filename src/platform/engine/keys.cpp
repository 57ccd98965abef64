/*
 * Translates key names to Key values and decides which object a control key holds. KeyTable::load
 * passes the file's text to parse, which checks each entry against the known script types and
 * keeps the good ones while gathering messages about the rest. Later queries match those entries
 * by type name with the scripts the caller supplies; target and targets go through resolve to
 * reach an object, while claims stops at the name match.
 */
#include "platform/engine/keys.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/engine/components.hpp"
#include "platform/engine/fields.hpp"
#include "platform/engine/script.hpp"
#include "platform/json/data_file.hpp"
#include "platform/json/json_checks.hpp"

namespace rw {

namespace {

struct Named {
    std::string_view name;
    Key key;
};
// Names must be lower case, since key_from_name lowers only its input. Order matters as well:
// key_name returns the first match, so Return gives "return" and Shift gives "left shift".
constexpr Named kNames[] = {
    {"space", Key::Space}, {"return", Key::Return},   {"enter", Key::Return},       {"up", Key::Up},
    {"down", Key::Down},   {"left", Key::Left},       {"right", Key::Right},        {"tab", Key::Tab},
    {"escape", Key::Escape}, {"left shift", Key::Shift}, {"right shift", Key::Shift}, {"shift", Key::Shift},
};

std::string lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool can_press(const Object& o) {
    if (o.destroyed() || !o.active_in_hierarchy()) return false;
    // The button alone decides when there is one; an object without a button can be pressed
    // whenever it is shown.
    if (auto* b = o.get<Button>()) return b->clickable();
    return true;
}

}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
    std::string n = lower(name);
    for (auto& k : kNames)
        if (k.name == n) return k.key;
    return std::nullopt;
}

std::string_view key_name(Key k) {
    for (auto& n : kNames)
        if (n.key == k) return n.name;
    return "?";
}

std::string key_names() {
    std::string out;
    for (auto& n : kNames) {
        if (!out.empty()) out += ", ";
        // Names with a space are quoted so that they read as one item in the comma-separated list.
        const bool spaced = n.name.find(' ') != std::string_view::npos;
        out += spaced ? "\"" + std::string(n.name) + "\"" : std::string(n.name);
    }
    return out;
}

bool is_control_key(Key k) {
    return k == Key::Space || k == Key::Up || k == Key::Down || k == Key::Left || k == Key::Right;
}

std::string KeyTable::load(const std::filesystem::path& file) {
    std::string text, problem;
    // A failed read returns before parse, so the entries loaded earlier stay in place.
    if (read_data_file(file, kMaxDataFileBytes, text, problem) != ReadResult::Ok)
        return file.string() + ": " + problem;
    return parse(text, file.string());
}

std::string KeyTable::parse(const std::string& text, const std::string& where) {
    // Cleared before any check, so text that fails to parse leaves the table empty. Errors in
    // single entries drop only those entries, and a non-empty result can therefore come with a
    // partly filled table.
    entries_.clear();
    nlohmann::json j;
    // A key table nests four levels deep: {"keys": [{"when": {...}}]}.
    if (auto bad = parse_json_text(text, 8, "key table", j); !bad.empty()) return where + ": " + bad;
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array()) return where + ": expected {\"keys\": [...]}";
    std::string errors;
    auto problem = [&](std::size_t i, const std::string& why) {
        errors += (errors.empty() ? "" : "; ") + where + " entry " + std::to_string(i + 1) + ": " + why;
    };
    for (std::size_t i = 0; i < j["keys"].size(); ++i) {
        const auto& e = j["keys"][i];
        if (!e.is_object() || !e.contains("script") || !e["script"].is_string() || !e.contains("key") ||
            !e["key"].is_string()) {
            problem(i, "needs \"script\" and \"key\" strings");
            continue;
        }
        // A flag rather than an early exit, so that each unknown field of the entry is reported
        // before it is skipped.
        bool known = true;
        for (auto& [field, value] : e.items())
            if (field != "script" && field != "key" && field != "button" && field != "when") {
                problem(i, "unknown field '" + field + "' (script, key, button, when)");
                known = false;
            }
        if (!known) continue;
        Entry out;
        out.script = e["script"].get<std::string>();
        const TypeInfo* info = find_type(out.script);
        if (!info || !info->is_script) {
            problem(i, "no script type '" + out.script + "'");
            continue;
        }
        auto k = key_from_name(e["key"].get<std::string>());
        if (!k || !is_control_key(*k)) {
            problem(i, "'" + e["key"].get<std::string>() + "' is not a key a control can take (space, up, down, left, right)");
            continue;
        }
        out.key = *k;
        // Problems in "button" and "when" are both collected before the entry is dropped, so one
        // run can report them together.
        bool ok = true;
        if (e.contains("button")) {
            const FieldInfo* f = e["button"].is_string() ? info->field(e["button"].get<std::string>()) : nullptr;
            if (!f || f->kind != FieldKind::Ref) {
                problem(i, out.script + " has no reference field '" + (e["button"].is_string() ? e["button"].get<std::string>() : "?") + "'");
                ok = false;
            } else {
                out.button = f->name;
            }
        }
        if (e.contains("when")) {
            if (!e["when"].is_object()) {
                problem(i, "\"when\" must map fields to values");
                ok = false;
            } else {
                for (auto& [field, value] : e["when"].items()) {
                    if (!info->field(field)) {
                        problem(i, out.script + " has no field '" + field + "'");
                        ok = false;
                    } else if (value.is_structured() || value.is_null()) {
                        problem(i, "\"when\" value of '" + field + "' must be a number, text or true/false");
                        ok = false;
                    } else {
                        // Values are kept as text because resolve compares them with the field's
                        // printed form, character by character. A number 1 becomes "1" and true
                        // becomes "true"; strings are taken directly, since dump would add quotes.
                        out.when.emplace_back(field, value.is_string() ? value.get<std::string>() : value.dump());
                    }
                }
            }
        }
        if (ok) entries_.push_back(std::move(out));
    }
    return errors;
}

// Expects a script of the entry's type; callers check the name first. All "when" pairs must match,
// and an empty list passes. A null result means that a condition failed or that the reference
// gives no object.
Object* KeyTable::resolve(const Entry& e, Script& s) const {
    const TypeInfo& info = s.type_info();
    for (auto& [field, value] : e.when) {
        const FieldInfo* f = info.field(field);
        if (!f || f->print(s) != value) return nullptr;
    }
    if (e.button.empty()) return &s.object();
    const FieldInfo* f = info.field(e.button);
    return f && f->ref_object ? f->ref_object(s) : nullptr;
}

Object* KeyTable::target(Key k, const std::vector<Script*>& scripts) const {
    for (auto& e : entries_) {
        if (e.key != k) continue;
        for (Script* s : scripts) {
            if (s->type_name() != e.script) continue;
            Object* t = resolve(e, *s);
            // A target that is missing or cannot be pressed does not end the search. If two
            // entries share a key and the first one's button is not clickable, the second entry
            // can still receive the key.
            if (t && can_press(*t)) return t;
        }
    }
    return nullptr;
}

// Skips resolve, so an entry claims its key even while its "when" values do not match or its
// target is hidden.
bool KeyTable::claims(Key k, const std::vector<Script*>& scripts) const {
    for (auto& e : entries_)
        if (e.key == k)
            for (Script* s : scripts)
                if (s->type_name() == e.script) return true;
    return false;
}

std::vector<Object*> KeyTable::targets(const std::vector<Script*>& scripts) const {
    std::vector<Object*> out;
    for (auto& e : entries_)
        for (Script* s : scripts)
            if (s->type_name() == e.script)
                if (Object* t = resolve(e, *s); t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    return out;
}

}  // namespace rw
