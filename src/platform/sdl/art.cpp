/*
 * Turns painted pictures into textures and keeps them by key and pixel size. A request clamps its
 * size, looks for a kept picture and, when there is none to use, rasterises one tile by tile and
 * keeps it. frame_ is the clock behind this: it dates each use, tells when a size or tint has
 * settled and lets end_frame() free what went unused, so end_frame() has to run once per frame.
 */
#include "platform/sdl/art.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "platform/log/log.hpp"

namespace rw::sdl {

namespace {
// The largest picture kept, per side and in all (larger ones are drawn scaled).
constexpr int kMaxSide = 32768;
constexpr long long kMaxArea = 24LL * 1024 * 1024;
// A size wanted this many frames running gets a texture of its own.
constexpr long kSettleFrames = 2;

// The tolerance is a tenth of the wanted size but at least 2 pixels: 180 to 220 will do for 200,
// and 8 to 12 for 10.
bool near(int have, int want) { return std::abs(have - want) <= std::max(2, want / 10); }

void clamp_size(int& w, int& h) {
    w = std::clamp(w, 1, kMaxSide);
    h = std::clamp(h, 1, kMaxSide);
    long long area = static_cast<long long>(w) * h;
    if (area > kMaxArea) {
        // One factor for both sides keeps the shape: 8192 x 8192 is over the limit of 25165824
        // pixels, k is about 0.612 and the result is 5016 x 5016.
        double k = std::sqrt(static_cast<double>(kMaxArea) / static_cast<double>(area));
        w = std::max(1, static_cast<int>(w * k));
        h = std::max(1, static_cast<int>(h * k));
    }
}

// Copies of a Picture share the tile list, so this frees the textures under all of them; a copy
// handed out earlier must not be drawn afterwards.
void destroy(Picture& p) {
    if (!p.tiles) return;
    for (const Tile& t : *p.tiles) SDL_DestroyTexture(t.texture);
    p.tiles.reset();
}
}  // namespace

ArtCache::ArtCache(SDL_Renderer* r, std::filesystem::path art_dir, TextureFormats formats)
    : renderer_(r), formats_(formats), source_(make_picture_source(std::move(art_dir))) {}

// The renderer must still exist here, because SDL frees a renderer's textures along with it.
ArtCache::~ArtCache() { clear(); }

bool ArtCache::exists(const std::string& name) { return source_->exists(name); }

Picture ArtCache::rasterise(int w, int hp, Cut cut, const Paint& paint) {
    clamp_size(w, hp);
    auto tiles = std::make_shared<std::vector<Tile>>();
    bool opaque = true;
    // The last row and column take what is left: a width of 5000 gives tiles of 2048, 2048 and
    // 904.
    for (int y0 = 0; y0 < hp; y0 += kTileSide) {
        for (int x0 = 0; x0 < w; x0 += kTileSide) {
            PaintArea a{w, hp, x0, y0, std::min(kTileSide, w - x0), std::min(kTileSide, hp - y0)};
            if (!tile(a, cut, paint, *tiles, opaque)) {
                // No Picture owns the earlier tiles yet, so they have to be freed here.
                destroy(*tiles);
                return {};
            }
        }
    }
    Picture pic;
    if (tiles->empty()) {
        // Nothing visible: one transparent pixel keeps the picture usable.
        Tile t;
        // With no tiles the Picture would test false, which keep() takes for a failure, and it
        // would be painted again at each request.
        t.texture = SDL_CreateTexture(renderer_, formats_.alpha, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (!t.texture) return {};
        Uint32 clear = 0;
        SDL_UpdateTexture(t.texture, nullptr, &clear, 4);
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        t.serial = next_texture_serial();
        t.w = t.h = 1;
        tiles->push_back(t);
        opaque = false;
    }
    pic.tiles = std::move(tiles);
    pic.w = w;
    pic.h = hp;
    pic.opaque = opaque;
    return pic;
}

// Rasterises the part a of the picture into tiles added to out (none where
// it is transparent); false when painting failed.
bool ArtCache::tile(const PaintArea& a, Cut cut, const Paint& paint, std::vector<Tile>& out, bool& opaque) {
    // The source paints premultiplied alpha; SDL blends straight alpha.
    std::vector<Uint32> px(static_cast<std::size_t>(a.tw) * static_cast<std::size_t>(a.th), 0);
    if (!paint(a, px.data())) return false;
    for (Uint32& p : px) {
        const Uint32 alpha = p >> 24;
        if (alpha == 255) continue;
        opaque = false;
        Uint32 o = 0x00FFFFFF;  // fully transparent white: clean edges when scaled
        if (alpha) {
            // Divides the alpha back out: 64 at alpha 128 becomes 127. The cap stops a channel
            // larger than its alpha from spilling into the neighbouring bits.
            Uint32 r = std::min<Uint32>(255, ((p >> 16) & 0xFF) * 255 / alpha);
            Uint32 g = std::min<Uint32>(255, ((p >> 8) & 0xFF) * 255 / alpha);
            Uint32 b = std::min<Uint32>(255, (p & 0xFF) * 255 / alpha);
            o = (alpha << 24) | (r << 16) | (g << 8) | b;
        }
        p = o;
    }
    return make_tiles(renderer_, formats_, px.data(), a.tw, a.tw, a.th, a.x0, a.y0, cut, out);
}

Picture ArtCache::cached(const std::string& key, int w, int hp, Entry*& entry) {
    // A std::map never moves its elements, so this pointer stays good until the entry is erased.
    entry = &textures_[key];
    return cached(*entry, w, hp);
}

Picture ArtCache::cached(Entry& e, int w, int hp) {
    Tex* close = nullptr;
    for (auto& t : e.textures) {
        if (t.w == w && t.h == hp) {
            t.used = frame_;
            return t.pic;
        }
        if (!close && near(t.w, w) && near(t.h, hp)) close = &t;
    }
    // With nothing near to lend, the size is made at once, without settling.
    if (!close) return {};
    // A size that keeps changing (an animated scale) reuses a near texture;
    // once it holds still it gets one of its own.
    auto ask = std::find_if(e.asks.begin(), e.asks.end(), [&](const Ask& a) { return a.w == w && a.h == hp; });
    // A new size first asked for in frame 10 borrows the near texture in frames 10 and 11 and gets
    // its own in frame 12. A frame without the request starts the count again.
    if (ask == e.asks.end() || ask->last < frame_ - 1) {
        std::erase_if(e.asks, [&](const Ask& a) { return a.last < frame_ - 1; });
        e.asks.push_back({w, hp, frame_, frame_});
        // Lending counts as use, or end_frame() could free the texture while it is still being
        // drawn.
        close->used = frame_;
        return close->pic;
    }
    ask->last = frame_;
    if (frame_ - ask->since < kSettleFrames) {
        close->used = frame_;
        return close->pic;
    }
    e.asks.erase(ask);
    return {};
}

Picture ArtCache::keep(Entry& e, int w, int hp, Picture pic) {
    // A failed picture is not kept, so the next request tries again.
    if (pic) e.textures.push_back({w, hp, pic, frame_});
    return pic;
}

namespace {
bool white(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

std::string key_of(std::string key, const Look& look) {
    if (look.flip & SDL_FLIP_HORIZONTAL) key += "#h";
    if (look.flip & SDL_FLIP_VERTICAL) key += "#v";
    if (look.cut == Cut::Faded) key += "#faded";
    if (look.cut == Cut::Whole) key += "#whole";
    if (!white(look.tint)) {
        // Its four bytes as they are: a key is looked up every frame.
        key += "#tint";
        // Given as a list of four chars, so a zero byte is kept and does not end the key.
        key.append({static_cast<char>(look.tint.r), static_cast<char>(look.tint.g), static_cast<char>(look.tint.b),
                    static_cast<char>(look.tint.a)});
    }
    return key;
}

// Premultiplied pixels times a colour (as the blitters modulate: every
// channel by its part of the colour, the colour channels by its alpha too).
void tint(std::uint32_t* px, std::size_t n, SDL_Color c) {
    // Premultiplied colours take the tint's alpha too, hence the division by 255 * 255: a red of
    // 200 under a tint with red 128 and alpha 128 becomes 50.
    const std::uint32_t ka = c.a, kr = c.r * ka, kg = c.g * ka, kb = c.b * ka;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t p = px[i];
        const std::uint32_t a = (p >> 24) * ka / 255, r = ((p >> 16) & 0xFF) * kr / 65025,
                            g = ((p >> 8) & 0xFF) * kg / 65025, b = (p & 0xFF) * kb / 65025;
        px[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}
}  // namespace

Picture ArtCache::get(const std::string& key, int w, int hp, Look look, const Paint& paint) {
    Entry* e = nullptr;
    const SDL_Color k = look.tint;
    if (!white(k)) {
        // Baked: its alpha is in the pixels, so it is cut like any picture.
        Look baked = look;
        if (baked.cut == Cut::Faded) baked.cut = Cut::Pieces;
        Entry& t = textures_[key_of(key, baked)];
        // Several requests in one frame count once, and a skipped frame restarts the run. The
        // initial tint_last of -2 makes even frame 0 start one.
        if (t.tint_last != frame_) {
            if (t.tint_last < frame_ - 1) t.tint_since = frame_;
            t.tint_last = frame_;
        }
        // A tint that already has a baked picture uses it straight away, even after a pause.
        if (!t.textures.empty() || frame_ - t.tint_since >= kSettleFrames) {
            Picture pic = cached(t, w, hp);
            if (!pic) pic = keep(t, w, hp, rasterise(w, hp, baked.cut, [&](const PaintArea& a, std::uint32_t* px) {
                if (!paint(a, px)) return false;
                tint(px, static_cast<std::size_t>(a.tw) * static_cast<std::size_t>(a.th), k);
                return true;
            }));
            // Marks only the copy returned; the kept one has no such mark, so this is set at each
            // request.
            pic.tinted = static_cast<bool>(pic);
            if (pic) return pic;
        }
        // White drops the tint from the key, so all unsettled colours share one untinted picture
        // that the caller tints.
        look.tint = {255, 255, 255, 255};
    }
    if (Picture pic = cached(key_of(key, look), w, hp, e)) return pic;
    return keep(*e, w, hp, rasterise(w, hp, look.cut, paint));
}

Picture ArtCache::sprite(const std::string& name, int w, int h, Look look) {
    if (!source_->exists(name)) return {};
    clamp_size(w, h);
    return get(name, w, h, look, [&](const PaintArea& a, std::uint32_t* px) {
        return source_->paint(name, a, look.flip, px);
    });
}

Picture ArtCache::svg(const std::string& key, const std::string& source, int w, int h) {
    // The source text is not part of the key: new text under the same key and size still gets the
    // old picture.
    std::string k = "#" + key;
    clamp_size(w, h);
    Entry* e = nullptr;
    if (Picture pic = cached(k, w, h, e)) return pic;
    return keep(*e, w, h, rasterise(w, h, Cut::Pieces, [&](const PaintArea& a, std::uint32_t* px) {
        return source_->paint_svg(k, source, a, px);
    }));
}

Picture ArtCache::rounded(int w, int h, float radius, Look look) {
    clamp_size(w, h);
    // At most half the shorter side: 100 x 40 allows a radius of 20.
    int r = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(w, h) / 2);
    // The painter takes no flip, so mirrored requests would only make identical textures under
    // other keys.
    look.flip = SDL_FLIP_NONE;
    return get("#rounded:" + std::to_string(r), w, h, look, [&](const PaintArea& a, std::uint32_t* px) {
        return source_->paint_rounded(r, a, px);
    });
}

void ArtCache::end_frame(long keep) {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Entry& e = it->second;
        // With keep at 300, a texture last used in frame 10 goes when frame_ reaches 311.
        std::erase_if(e.textures, [&](Tex& t) {
            if (frame_ - t.used <= keep) return false;
            destroy(t.pic);
            return true;
        });
        // Looks no longer asked for (a tint that kept changing) are forgotten.
        const bool gone = e.textures.empty() && e.asks.empty() && e.tint_last < frame_ - 1;
        // erase() returns the next element, which is why the loop's header does not advance.
        it = gone ? textures_.erase(it) : std::next(it);
    }
}

void ArtCache::clear() {
    for (auto& [k, e] : textures_)
        for (auto& t : e.textures) destroy(t.pic);
    textures_.clear();
}

// Counts kept pictures, not SDL textures: one cut into four tiles adds 1.
std::size_t ArtCache::texture_count() const {
    std::size_t n = 0;
    for (auto& [k, e] : textures_) n += e.textures.size();
    return n;
}

}  // namespace rw::sdl

