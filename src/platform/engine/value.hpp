#pragma once
// Small value types shared by the engine and the game, and their text forms.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Vec2&, const Vec2&) = default;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float k) const { return {x * k, y * k}; }
};

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

// A sprite picture by resource name (an SVG under assets/art); empty is none.
struct SpriteAsset {
    std::string name;
    friend bool operator==(const SpriteAsset&, const SpriteAsset&) = default;
    bool empty() const { return name.empty(); }
};

// An animation controller by resource name (assets/anim/NAME.json); empty is none.
struct AnimAsset {
    std::string name;
    friend bool operator==(const AnimAsset&, const AnimAsset&) = default;
    bool empty() const { return name.empty(); }
};

// Text forms used everywhere the game or the runner prints a value:
// ints in decimal, floats in shortest round-trip form (2, 0.5, 5.7, -0.3),
// bools true/false, colours r,g,b,a.
std::string to_text(int v);
std::string to_text(float v);
std::string to_text(double v);
std::string to_text(bool v);
std::string to_text(const Color& c);
std::string to_text(const Vec2& v);

// The largest magnitude a number from scene data or the runner may have
// (positions, sizes, vertices, speeds, gravity scales, times): far beyond any
// level, and far inside what the physics can step without losing its footing.
inline constexpr double kMaxSceneNumber = 1e6;
// "" for a finite number within kMaxSceneNumber, else the problem.
std::string scene_number_problem(double v);
std::string scene_number_problem(float v);  // printed as the float it is

std::optional<int> parse_int(std::string_view s);
std::optional<float> parse_float(std::string_view s);
std::optional<bool> parse_bool(std::string_view s);
std::optional<Color> parse_color(std::string_view s);  // "r,g,b,a" or "r,g,b"
std::optional<Vec2> parse_vec2(std::string_view s);    // "x,y"

}  // namespace rw
