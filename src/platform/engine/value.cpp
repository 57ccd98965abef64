/*
 * Converts numbers, booleans, colours and vectors to text and back, and says why a number cannot
 * be used in a scene. Writing goes through shortest(), so the text reads back to the same value.
 * Reading is strict: the whole text must match, and failure is an empty optional, not an
 * exception. Colours and vectors are comma-separated floats, built from the float functions in
 * both directions. Nothing here keeps state between calls.
 */
#include "platform/engine/value.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <vector>

namespace rw {

namespace {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// The shortest text that reads back to the same value.
template <class F>
std::string shortest(F v) {
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
// The whole of s as a number, in from_chars' grammar.
template <class F>
bool read_number(std::string_view s, F& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Trailing characters fail the read: "1.5x" stops at the x, short of the end.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
#else
// A standard library without floating-point <charconv> (emscripten 3.1.6's
// libc++): the fewest significant digits that read back the same, and the
// C reader held to from_chars' grammar (no leading space, no hexadecimal).
template <class F>
std::string shortest(F v) {
    char buf[48];
    // 17 significant digits identify any double, so the loop ends with an exact text. For 0.1f one
    // digit is enough: "0.1" cast back to float compares equal.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (static_cast<F>(std::strtod(buf, nullptr)) == v) break;
    }
    return buf;
}
template <class F>
bool read_number(std::string_view s, F& v) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s.front())) || s.find_first_of("xX") != s.npos) return false;
    std::string text(s);
    char* end = nullptr;
    // The C library never resets errno to zero, so a stale ERANGE would make the check below
    // refuse a good number.
    errno = 0;
    if constexpr (std::is_same_v<F, float>) v = std::strtof(text.c_str(), &end);
    else v = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && errno != ERANGE;
}
#endif
}  // namespace

std::string to_text(int v) { return std::to_string(v); }

std::string to_text(float v) {
    // -0 equals 0 in the comparison, so only signbit tells them apart.
    if (v == 0.0f) return std::signbit(v) ? "-0" : "0";
    return shortest(v);
}

std::string to_text(double v) {
    if (v == 0.0) return "0";
    return shortest(v);
}

std::string to_text(bool v) { return v ? "true" : "false"; }

std::string to_text(const Color& c) {
    return to_text(c.r) + "," + to_text(c.g) + "," + to_text(c.b) + "," + to_text(c.a);
}

std::string to_text(const Vec2& v) { return to_text(v.x) + "," + to_text(v.y); }

std::optional<int> parse_int(std::string_view s) {
    int v = 0;
    // from_chars accepts a minus but no plus, so one leading plus is dropped first; a lone "+"
    // then leaves nothing and is refused.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

namespace {
template <class F>
std::string number_problem(F v) {
    // NaN must be tested by itself: it compares false with any limit and would pass the range
    // check below. An empty result means the number is usable.
    if (std::isnan(v)) return "not a number";
    if (std::isinf(v)) return "infinite";
    if (std::fabs(static_cast<double>(v)) > kMaxSceneNumber)
        return to_text(v) + " is out of range (at most " + to_text(kMaxSceneNumber) + " either way)";
    return {};
}
}  // namespace

std::string scene_number_problem(double v) { return number_problem(v); }
std::string scene_number_problem(float v) { return number_problem(v); }

std::optional<float> parse_float(std::string_view s) {
    float v = 0;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || !read_number(s, v)) return std::nullopt;
    return v;
}

std::optional<bool> parse_bool(std::string_view s) {
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

namespace {
std::optional<std::vector<float>> parse_list(std::string_view s) {
    std::vector<float> out;
    while (true) {
        auto comma = s.find(',');
        auto part = s.substr(0, comma);
        auto f = parse_float(part);
        // One bad part refuses the whole list. An empty text or a trailing comma, as in "1,2,",
        // leaves an empty part and fails here.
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
    // Alpha is optional and defaults to 1, so "1,0,0" gives 1, 0, 0, 1.
    Color c{(*l)[0], (*l)[1], (*l)[2], l->size() == 4 ? (*l)[3] : 1.0f};
    return c;
}

std::optional<Vec2> parse_vec2(std::string_view s) {
    auto l = parse_list(s);
    if (!l || l->size() != 2) return std::nullopt;
    return Vec2{(*l)[0], (*l)[1]};
}

}  // namespace rw
