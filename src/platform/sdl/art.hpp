#pragma once
// Sprite art: SVG files (assets/art/NAME.svg) rasterised by librsvg at the
// size they are drawn at and kept as textures. A texture within 10 % of the
// wanted size is reused (scaled), so a sprite that grows or shrinks slowly
// is not rasterised every frame; textures unused for a while are freed.
//
// A sprite name with no file (or a file librsvg cannot read) is reported on
// the log once; sprite() returns null for it and the caller draws a plain
// shape instead, so scenes stay usable without art.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

typedef struct _RsvgHandle RsvgHandle;
typedef struct _cairo cairo_t;

namespace rw::sdl {

// Saves what the renderer has drawn (before present) as a PNG file.
bool save_png(SDL_Renderer* r, const std::filesystem::path& file);
// An SVG file rasterised into a w x h surface (the window icon); null on failure.
SDL_Surface* svg_surface(const std::filesystem::path& file, int w, int h);

// A rasterised picture: its texture holds the part `part` (fractions of the
// whole picture, x y w h) of it; sprites keep only their non-transparent part
// so wide, mostly empty layers cost little to draw. An opaque texture is
// drawn without blending.
struct Picture {
    SDL_Texture* texture = nullptr;
    SDL_FRect part{0, 0, 1, 1};
    bool opaque = false;
    explicit operator bool() const { return texture != nullptr; }
};

class ArtCache {
public:
    ArtCache(SDL_Renderer* r, std::filesystem::path art_dir);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The sprite drawn at about w x h output pixels; empty when there is no
    // usable SVG. `whole` keeps the transparent margins (scrolled materials).
    Picture sprite(const std::string& name, int w, int h, bool whole = false);
    bool exists(const std::string& name);
    // A white rounded rectangle (tint it with colour mod) with a faint darker rim.
    Picture rounded(int w, int h, float radius);
    // A texture from SVG source text, cached under key.
    Picture svg(const std::string& key, const std::string& source, int w, int h);
    // Frees textures not drawn during the last `keep` frames.
    void end_frame(long keep = 300);
    std::size_t texture_count() const;
    void clear();

private:
    struct Tex {
        int w, h;
        Picture pic;
        long used;
    };
    RsvgHandle* handle(const std::string& name);
    Picture cached(const std::string& key, RsvgHandle* h, int w, int h_px, bool crop);
    Picture rasterise(RsvgHandle* h, int w, int h_px, bool crop);
    Picture from_cairo(int w, int h, bool crop, const std::function<bool(cairo_t*)>& paint);

    SDL_Renderer* renderer_;
    std::filesystem::path dir_;
    std::map<std::string, RsvgHandle*> handles_;  // null: missing or broken
    std::map<std::string, std::vector<Tex>> textures_;
    long frame_ = 0;
};

}  // namespace rw::sdl
