#pragma once
// Keys the game understands, whatever device made them (keyboard, game
// controller, the runner), and the table of direct keys: which key holds
// which control of a level, by script type.
//
// The key table (assets/keys.json) lists entries in priority order:
//   {"script": "Botaoandar", "key": "space"}
//       the key holds the object the script sits on;
//   {"script": "btandarcontra", "key": "up", "button": "btcima"}
//       the key holds the object of the script's reference field btcima;
//   {"script": "btandarcone", "key": "up", "when": {"clique": 1}}
//       only while the script's fields print those values.
// A key goes to the first entry, in table order and then scene order, whose
// script is live and whose target can be pressed (shown, and its button, if
// any, clickable).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

class Object;
class Script;

enum class Key { Space, Return, Up, Down, Left, Right, Tab, Escape, Shift };
inline constexpr int kKeyCount = 9;

// SDL key names, case-insensitive: space, return (enter), up, down, left,
// right, tab, escape, "left shift" / "right shift" (shift).
std::optional<Key> key_from_name(std::string_view name);
std::string_view key_name(Key k);

class KeyTable {
public:
    struct Entry {
        std::string script;  // script type name
        Key key;
        std::string button;  // reference field naming the target; empty: the script's own object
        std::vector<std::pair<std::string, std::string>> when;  // field, printed value
    };

    // Reads the table; returns an error naming the file and entry, or empty.
    // Unknown script types, fields that are not references and bad keys are errors.
    std::string load(const std::filesystem::path& file);
    std::string parse(const std::string& text, const std::string& where);
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

    // The object the key holds now, among the scripts given in scene order; nullptr: none.
    Object* target(Key k, const std::vector<Script*>& scripts) const;
    // Whether some entry for the key has a script among those given (the key
    // belongs to the level's controls, whether one can be pressed now or not).
    bool claims(Key k, const std::vector<Script*>& scripts) const;
    // The objects any entry names for the scripts given (whatever their state).
    std::vector<Object*> targets(const std::vector<Script*>& scripts) const;

private:
    Object* resolve(const Entry& e, Script& s) const;
    std::vector<Entry> entries_;
};

}  // namespace rw
