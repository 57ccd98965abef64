#pragma once
// Checks the game runs on JSON text from outside (progress, settings, scene,
// animation and caption files) before or beside nlohmann's parser.
//
// Nesting. The parser itself copes with any depth, but the code that walks,
// prints or destroys a document recurses once per level, so a file of a
// hundred thousand nested lists would overflow the stack. Every reader of
// outside files refuses a text nested deeper than it needs.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace rw {

// Nesting more than any of our files needs, and far less than the stack allows.
inline constexpr int kMaxJsonDepth = 64;

// Calls at(i) for the index of every byte of a JSON text outside its
// strings (the quotes included); at returns the index to go on from, i + 1
// or more (past a number it has read, say).
template <class At>
void scan_outside_strings(std::string_view text, At at) {
    bool in_string = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            ++i;
            continue;
        }
        if (c == '"') in_string = true;
        i = at(i);
    }
}

// The deepest nesting of [ and { in a JSON text, ignoring brackets inside
// strings. Text that is not JSON gives some number too; the parser reports
// what is wrong with it.
inline int json_nesting_depth(std::string_view text) {
    int depth = 0, deepest = 0;
    scan_outside_strings(text, [&](std::size_t i) {
        const char c = text[i];
        if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
        return i + 1;
    });
    return deepest;
}

// "" when the text nests no deeper than max_depth, else the problem.
inline std::string json_depth_problem(std::string_view text, int max_depth = kMaxJsonDepth) {
    const int d = json_nesting_depth(text);
    if (d <= max_depth) return {};
    return "nested " + std::to_string(d) + " levels deep; at most " + std::to_string(max_depth) + " are allowed";
}

// Parses the text of a `kind` file ("progress", "settings") into out, refusing
// nesting deeper than max_depth. "" on success, else the problem: "not a
// <kind> file: nested ..." or "not valid JSON (...)" (syntax errors, and
// numbers too large for a double such as 1e400).
inline std::string parse_json_text(std::string_view text, int max_depth, std::string_view kind, nlohmann::json& out) {
    if (auto deep = json_depth_problem(text, max_depth); !deep.empty())
        return "not a " + std::string(kind) + " file: " + deep;
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return std::string("not valid JSON (") + e.what() + ")";
    }
    return {};
}

// Whether s is well-formed UTF-8 (no overlong forms, surrogates or code
// points above U+10FFFF), as the JSON writer requires of every string.
inline bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        unsigned cp = 0;
        if (c < 0x80) { ++i; continue; }
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1Fu; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0Fu; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07u; }
        else return false;
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace rw
