/*
 * Turns ints, floats, bools, colours and vectors into text and back. Floats go through to_chars
 * and from_chars, which ignore the locale, so a printed float parses back to the same value.
 * Parsing is strict: one bad character fails the whole value. Range is a separate question,
 * answered by number_problem when a caller asks.
 */
#include "platform/engine/value.hpp"

#include <cmath>
#include <vector>

namespace rw {

std::string to_text(int v) { return std::to_string(v); }

std::string to_text(float v) {
    // Zero is written by hand to keep its sign; the double form below drops it.
    if (v == 0.0f) return std::signbit(v) ? "-0" : "0";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string to_text(double v) {
    if (v == 0.0) return "0";
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string to_text(bool v) { return v ? "true" : "false"; }

std::string to_text(const Color& c) {
    return to_text(c.r) + "," + to_text(c.g) + "," + to_text(c.b) + "," + to_text(c.a);
}

std::string to_text(const Vec2& v) { return to_text(v.x) + "," + to_text(v.y); }

// from_chars refuses a leading plus, so it is dropped first. The end pointer check rejects
// trailing text: "12px" stops at the p and gives nullopt.
std::optional<int> parse_int(std::string_view s) {
    int v = 0;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

namespace {
template <class F>
std::string number_problem(F v) {
    if (std::isnan(v)) return "not a number";
    if (std::isinf(v)) return "infinite";
    // For 2000000 the text is "2e+06 is out of range (at most 1e+06 either way)", as the shortest
    // form is scientific here.
    if (std::fabs(static_cast<double>(v)) > kMaxSceneNumber)
        return to_text(v) + " is out of range (at most " + to_text(kMaxSceneNumber) + " either way)";
    return {};
}
}  // namespace

std::string scene_number_problem(double v) { return number_problem(v); }
std::string scene_number_problem(float v) { return number_problem(v); }

// Accepts "inf" and "nan" as from_chars does, so callers that need a finite value must check it.
std::optional<float> parse_float(std::string_view s) {
    float v = 0;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<bool> parse_bool(std::string_view s) {
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

namespace {
// An empty part fails the list, so "1,2," is refused.
std::optional<std::vector<float>> parse_list(std::string_view s) {
    std::vector<float> out;
    while (true) {
        auto comma = s.find(',');
        auto part = s.substr(0, comma);
        auto f = parse_float(part);
        if (!f) return std::nullopt;
        out.push_back(*f);
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    return out;
}
}  // namespace

std::optional<Color> parse_color(std::string_view s) {
    auto l = parse_list(s);
    if (!l || (l->size() != 3 && l->size() != 4)) return std::nullopt;
    Color c{(*l)[0], (*l)[1], (*l)[2], l->size() == 4 ? (*l)[3] : 1.0f};
    return c;
}

std::optional<Vec2> parse_vec2(std::string_view s) {
    auto l = parse_list(s);
    if (!l || l->size() != 2) return std::nullopt;
    return Vec2{(*l)[0], (*l)[1]};
}

}  // namespace rw
