#pragma once
// The sizes the scenes draw their pictures at, for art made ahead of time
// (the browser build rasterises the SVG art at build time): every scene is
// opened and run for a few seconds, and each picture named by a sprite or an
// image, shown or hidden, keeps the largest size it has, in design pixels
// (1280 x 720).
#include <map>
#include <string>

#include "platform/engine/engine.hpp"

namespace rw {

struct ArtSize {
    float w = 0, h = 0;
};

std::map<std::string, ArtSize> art_sizes(Engine& engine, int frames_per_scene);
// {"name": [w, h], ...}, sizes rounded up to whole pixels.
std::string art_sizes_json(const std::map<std::string, ArtSize>& sizes);

}  // namespace rw
