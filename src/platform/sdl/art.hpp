#pragma once
// Sprite art: pictures from the platform's PictureSource (the SVG files in
// assets/art rasterised by librsvg on the desktop) made at the size they are
// drawn at and kept as textures, so drawing is a 1:1 copy. A
// size asked for in three frames running gets its own texture; until then
// (a sprite that grows or shrinks) a texture within 10 % of it is reused,
// scaled. A picture wider or taller than kTileSide is kept as tiles of at
// most kTileSide pixels (long roads). Textures unused for a while are freed.
//
// A sprite name with no picture (or one that cannot be read) is reported on
// the log once; sprite() returns null for it and the caller draws a plain
// shape instead, so scenes stay usable without art.
#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/picture_source.hpp"
#include "platform/sdl/tiles.hpp"

namespace rw::sdl {

// Saves what the renderer has drawn (before present) as a PNG file.
bool save_png(SDL_Renderer* r, const std::filesystem::path& file);
// An SVG file rasterised into a w x h surface (the window icon); null on
// failure. Both are the platform's, beside its PictureSource.
SDL_Surface* svg_surface(const std::filesystem::path& file, int w, int h);

constexpr int kTileSide = 2048;

// A picture rasterised at w x h pixels, held as tiles (see tiles.hpp): its
// transparent parts are left out, its opaque parts copied straight.
// `opaque`: every pixel of the picture is.
struct Picture {
    std::shared_ptr<const std::vector<Tile>> tiles;
    int w = 0, h = 0;
    bool opaque = false;
    bool tinted = false;  // the look's tint is in its pixels: draw it untinted
    explicit operator bool() const { return tiles && !tiles->empty(); }
    // The picture's own number (its first texture's serial; 0: none).
    std::uint64_t serial() const { return *this ? tiles->front().serial : 0; }
    // Is it drawn over w x h output pixels copied 1:1 (within a pixel)?
    bool fits(float w, float h) const {
        return std::fabs(w - static_cast<float>(this->w)) <= 1.0f && std::fabs(h - static_cast<float>(this->h)) <= 1.0f;
    }
};

// How a picture is drawn, which decides how it is kept.
struct Look {
    SDL_RendererFlip flip = SDL_FLIP_NONE;  // mirrored
    Cut cut = Cut::Pieces;
    // The colour it is drawn with (a button's pressed or dimmed look). Once
    // the same colour has been asked for a few frames running it is baked
    // into a picture of its own (Picture::tinted), so it is copied and
    // blended as it is instead of through the blitters' slow colour path.
    SDL_Color tint{255, 255, 255, 255};
};

class ArtCache {
public:
    ArtCache(SDL_Renderer* r, std::filesystem::path art_dir, TextureFormats formats = {});
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The sprite drawn at about w x h output pixels; empty when there is no
    // usable picture.
    Picture sprite(const std::string& name, int w, int h, Look look = {});
    bool exists(const std::string& name);
    // A white rounded rectangle (tint it with colour mod) with a faint darker rim.
    Picture rounded(int w, int h, float radius, Look look = {});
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
    // A size asked for without a texture of exactly that size: since which frame.
    struct Ask {
        int w, h;
        long since, last;
    };
    struct Entry {
        std::vector<Tex> textures;
        std::vector<Ask> asks;
        long tint_since = -1, tint_last = -2;  // a tinted look: the frames it has been asked for
    };
    // Paints part of the picture into premultiplied ARGB pixels.
    using Paint = std::function<bool(const PaintArea&, std::uint32_t*)>;
    // The kept picture for key at w x h (or one near it while the size is
    // settling); empty when it must be made (then keep() it in *entry).
    Picture cached(const std::string& key, int w, int h_px, Entry*& entry);
    Picture cached(Entry& e, int w, int h_px);
    // The picture under key (its look's tint baked in once it has settled,
    // else the untinted one, which the caller tints), made by paint if need be.
    Picture get(const std::string& key, int w, int h_px, Look look, const Paint& paint);
    Picture keep(Entry& e, int w, int h_px, Picture pic);
    Picture rasterise(int w, int h_px, Cut cut, const Paint& paint);
    bool tile(const PaintArea& a, Cut cut, const Paint& paint, std::vector<Tile>& out, bool& opaque);

    SDL_Renderer* renderer_;
    TextureFormats formats_;
    std::unique_ptr<PictureSource> source_;
    std::map<std::string, Entry> textures_;
    long frame_ = 0;
};

}  // namespace rw::sdl
