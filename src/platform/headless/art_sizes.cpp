/*
 * Steps each scene that opens through the given number of frames and folds the size of its
 * pictures into one map after each frame. The map keeps width and height maxima apart, so the two
 * may come from different frames, objects or scenes, and the JSON form rounds them up.
 */
#include "platform/headless/art_sizes.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/components.hpp"
#include "platform/engine/drawn.hpp"
#include "platform/engine/scene_loader.hpp"

namespace rw {

namespace {

void keep(std::map<std::string, ArtSize>& sizes, const std::string& name, float w, float h) {
    // Written as negated comparisons so that NaN is turned away too; w <= 0.5f would let it
    // through.
    if (name.empty() || !(w > 0.5f) || !(h > 0.5f)) return;
    ArtSize& s = sizes[name];
    s.w = std::max(s.w, w);
    s.h = std::max(s.h, h);
}

void measure(Engine& e, std::map<std::string, ArtSize>& sizes) {
    for (Object* o : e.all_objects()) {
        auto rect = e.screen_rect(*o);
        for (auto& c : o->components()) {
            if (auto* s = component_cast<SpriteDisplay>(c.get())) {
                // Without a screen rect the size comes from the object's quad in the world. The
                // sign is dropped because keep would refuse a negative extent.
                Vec2 size = rect ? rect->size : world_sprite_quad(*o, *s).size;
                keep(sizes, s->sprite.name, std::fabs(size.x), std::fabs(size.y));
            } else if (auto* img = component_cast<UiImage>(c.get()); img && rect) {
                keep(sizes, img->sprite.name, std::fabs(rect->size.x), std::fabs(rect->size.y));
            }
        }
    }
}

}  // namespace

std::map<std::string, ArtSize> art_sizes(Engine& engine, int frames_per_scene) {
    std::map<std::string, ArtSize> sizes;
    for (const std::string& scene : scene_names(engine)) {
        if (!engine.open_scene_now(scene)) continue;
        for (int i = 0; i < frames_per_scene; ++i) {
            engine.frame(1.0f / 60.0f);
            measure(engine, sizes);
        }
    }
    return sizes;
}

std::string art_sizes_json(const std::map<std::string, ArtSize>& sizes) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [name, s] : sizes) j[name] = {static_cast<int>(std::ceil(s.w)), static_cast<int>(std::ceil(s.h))};
    return j.dump(1) + "\n";
}

}  // namespace rw
