#pragma once
// The design resolution (1280 x 720) scaled to fit the window with
// letterboxing: one uniform scale and an offset that centres the picture.
// Drawing maps design pixels to output pixels with it, and pointer input maps
// window positions back, so what is hit is what is drawn.
#include <algorithm>

#include "platform/engine/value.hpp"

namespace rw::sdl {

constexpr float kDesignW = 1280.0f;
constexpr float kDesignH = 720.0f;

struct Viewport {
    float scale = 1.0f;
    float ox = 0.0f, oy = 0.0f;  // output pixels left of and above the picture

    static Viewport fit(int out_w, int out_h) {
        Viewport v;
        if (out_w <= 0 || out_h <= 0) return v;
        v.scale = std::min(static_cast<float>(out_w) / kDesignW, static_cast<float>(out_h) / kDesignH);
        v.ox = (static_cast<float>(out_w) - kDesignW * v.scale) / 2;
        v.oy = (static_cast<float>(out_h) - kDesignH * v.scale) / 2;
        return v;
    }
    Vec2 to_output(Vec2 d) const { return {ox + d.x * scale, oy + d.y * scale}; }
    Vec2 to_design(Vec2 o) const { return {(o.x - ox) / scale, (o.y - oy) / scale}; }
    float width() const { return kDesignW * scale; }
    float height() const { return kDesignH * scale; }
};

}  // namespace rw::sdl
