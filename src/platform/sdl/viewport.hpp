#pragma once
// The design resolution (1280 x 720) scaled to fit the window with
// letterboxing: one uniform scale and an offset that centres the picture.
// Drawing maps design pixels to output pixels with it, and pointer input maps
// window positions back, so what is hit is what is drawn.
#include <algorithm>

#include "platform/engine/design_size.hpp"

namespace rw::sdl {

struct Viewport {
    float scale = 1.0f;
    float ox = 0.0f, oy = 0.0f;  // output pixels left of and above the picture

    static Viewport fit(int out_w, int out_h) {
        Viewport v;
        if (out_w <= 0 || out_h <= 0) return v;
        v.scale = std::min(static_cast<float>(out_w) / kDesignWidth, static_cast<float>(out_h) / kDesignHeight);
        v.ox = (static_cast<float>(out_w) - kDesignWidth * v.scale) / 2;
        v.oy = (static_cast<float>(out_h) - kDesignHeight * v.scale) / 2;
        return v;
    }
    Vec2 to_output(Vec2 d) const { return {ox + d.x * scale, oy + d.y * scale}; }
    Vec2 to_design(Vec2 o) const { return {(o.x - ox) / scale, (o.y - oy) / scale}; }
    float width() const { return kDesignWidth * scale; }
    float height() const { return kDesignHeight * scale; }
};

}  // namespace rw::sdl
