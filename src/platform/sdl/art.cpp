#include "platform/sdl/art.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/log/log.hpp"

namespace rw::sdl {

namespace {
// The largest picture kept, per side and in all (larger ones are drawn scaled).
constexpr int kMaxSide = 32768;
constexpr long long kMaxArea = 24LL * 1024 * 1024;
// A size wanted this many frames running gets a texture of its own.
constexpr long kSettleFrames = 2;

bool near(int have, int want) { return std::abs(have - want) <= std::max(2, want / 10); }

void clamp_size(int& w, int& h) {
    w = std::clamp(w, 1, kMaxSide);
    h = std::clamp(h, 1, kMaxSide);
    long long area = static_cast<long long>(w) * h;
    if (area > kMaxArea) {
        double k = std::sqrt(static_cast<double>(kMaxArea) / static_cast<double>(area));
        w = std::max(1, static_cast<int>(w * k));
        h = std::max(1, static_cast<int>(h * k));
    }
}

void destroy(Picture& p) {
    if (!p.tiles) return;
    for (const Tile& t : *p.tiles) SDL_DestroyTexture(t.texture);
    p.tiles.reset();
}
}  // namespace

std::uint64_t next_texture_serial() {
    static std::uint64_t n = 0;
    return ++n;
}

ArtCache::ArtCache(SDL_Renderer* r, std::filesystem::path art_dir)
    : renderer_(r), source_(make_picture_source(std::move(art_dir))) {}

ArtCache::~ArtCache() { clear(); }

bool ArtCache::exists(const std::string& name) { return source_->exists(name); }

Picture ArtCache::rasterise(int w, int hp, bool crop, const Paint& paint) {
    clamp_size(w, hp);
    auto tiles = std::make_shared<std::vector<Tile>>();
    bool opaque = true;
    for (int y0 = 0; y0 < hp; y0 += kTileSide) {
        for (int x0 = 0; x0 < w; x0 += kTileSide) {
            PaintArea a{w, hp, x0, y0, std::min(kTileSide, w - x0), std::min(kTileSide, hp - y0)};
            if (!tile(a, crop, paint, *tiles, opaque)) {
                for (const Tile& t : *tiles) SDL_DestroyTexture(t.texture);
                return {};
            }
        }
    }
    Picture pic;
    if (tiles->empty()) {
        // Nothing visible: one transparent pixel keeps the picture usable.
        Tile t;
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (!t.texture) return {};
        Uint32 clear = 0x00FFFFFF;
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

// Rasterises the part a of the picture into tiles added to out
// (none when crop is set and the part is empty); false when painting failed.
bool ArtCache::tile(const PaintArea& a, bool crop, const Paint& paint, std::vector<Tile>& out, bool& opaque) {
    const int x0 = a.x0, y0 = a.y0, tw = a.tw, th = a.th;
    // The source paints premultiplied alpha; SDL blends straight alpha.
    std::vector<Uint32> px(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th), 0);
    if (!paint(a, px.data())) return false;
    int bx0 = tw, by0 = th, bx1 = -1, by1 = -1;
    for (int y = 0; y < th; ++y) {
        Uint32* row = px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(tw);
        for (int x = 0; x < tw; ++x) {
            Uint32 p = row[x];
            Uint32 a = p >> 24;
            Uint32 o = 0x00FFFFFF;  // fully transparent white: clean edges when scaled
            if (a == 255) {
                o = p;
            } else if (a) {
                Uint32 r = std::min<Uint32>(255, ((p >> 16) & 0xFF) * 255 / a);
                Uint32 g = std::min<Uint32>(255, ((p >> 8) & 0xFF) * 255 / a);
                Uint32 b = std::min<Uint32>(255, (p & 0xFF) * 255 / a);
                o = (a << 24) | (r << 16) | (g << 8) | b;
            }
            if (a != 255) opaque = false;
            if (a) {
                bx0 = std::min(bx0, x);
                bx1 = std::max(bx1, x);
                by0 = std::min(by0, y);
                by1 = std::max(by1, y);
            }
            row[x] = o;
        }
    }
    if (!crop) {
        bx0 = by0 = 0;
        bx1 = tw - 1;
        by1 = th - 1;
    } else if (bx1 < 0) {
        return true;  // nothing visible here
    } else {
        // A pixel of margin keeps the edges smooth when drawn scaled.
        bx0 = std::max(0, bx0 - 1);
        by0 = std::max(0, by0 - 1);
        bx1 = std::min(tw - 1, bx1 + 1);
        by1 = std::min(th - 1, by1 + 1);
    }
    // Runs of rows that are opaque all across become tiles of their own,
    // copied without blending (a sky over hills blends only the hills).
    const int cw = bx1 - bx0 + 1;
    auto solid = [&](int y) {
        const Uint32* row = px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(tw);
        for (int x = bx0; x <= bx1; ++x)
            if ((row[x] >> 24) != 255) return false;
        return true;
    };
    constexpr int kMinSolidRows = 32;
    struct Band {
        int y0, y1;
        bool solid;
    };
    std::vector<Band> bands;
    for (int y = by0; y <= by1;) {
        int end = y;
        bool s = solid(y);
        while (end + 1 <= by1 && solid(end + 1) == s) ++end;
        if (s && end - y + 1 < kMinSolidRows && !(y == by0 && end == by1)) s = false;  // short runs: not worth a texture
        if (!bands.empty() && !bands.back().solid && !s) bands.back().y1 = end;
        else bands.push_back({y, end, s});
        y = end + 1;
    }
    for (const Band& b : bands) {
        Tile t;
        const int ch = b.y1 - b.y0 + 1;
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, cw, ch);
        if (!t.texture) return false;
        SDL_UpdateTexture(t.texture, nullptr,
                          px.data() + static_cast<std::size_t>(b.y0) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(bx0),
                          tw * 4);
        SDL_SetTextureBlendMode(t.texture, b.solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        t.serial = next_texture_serial();
        t.x = x0 + bx0;
        t.y = y0 + b.y0;
        t.w = cw;
        t.h = ch;
        t.opaque = b.solid;
        out.push_back(t);
    }
    return true;
}

Picture ArtCache::cached(const std::string& key, int w, int hp, Entry*& entry) {
    Entry& e = textures_[key];
    entry = &e;
    Tex* close = nullptr;
    for (auto& t : e.textures) {
        if (t.w == w && t.h == hp) {
            t.used = frame_;
            return t.pic;
        }
        if (!close && near(t.w, w) && near(t.h, hp)) close = &t;
    }
    if (!close) return {};
    // A size that keeps changing (an animated scale) reuses a near texture;
    // once it holds still it gets one of its own.
    auto ask = std::find_if(e.asks.begin(), e.asks.end(), [&](const Ask& a) { return a.w == w && a.h == hp; });
    if (ask == e.asks.end() || ask->last < frame_ - 1) {
        std::erase_if(e.asks, [&](const Ask& a) { return a.last < frame_ - 1; });
        e.asks.push_back({w, hp, frame_, frame_});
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
    if (pic) e.textures.push_back({w, hp, pic, frame_});
    return pic;
}

Picture ArtCache::sprite(const std::string& name, int w, int h, bool whole, SDL_RendererFlip flip) {
    if (!source_->exists(name)) return {};
    clamp_size(w, h);
    Entry* e = nullptr;
    Picture pic;
    if (!whole && flip == SDL_FLIP_NONE) {
        pic = cached(name, w, h, e);
    } else {
        std::string key = name;
        if (whole) key += "#whole";
        if (flip & SDL_FLIP_HORIZONTAL) key += "#h";
        if (flip & SDL_FLIP_VERTICAL) key += "#v";
        pic = cached(key, w, h, e);
    }
    if (pic) return pic;
    return keep(*e, w, h, rasterise(w, h, !whole, [&](const PaintArea& a, std::uint32_t* px) {
        return source_->paint(name, a, flip, px);
    }));
}

Picture ArtCache::svg(const std::string& key, const std::string& source, int w, int h) {
    std::string k = "#" + key;
    clamp_size(w, h);
    Entry* e = nullptr;
    if (Picture pic = cached(k, w, h, e)) return pic;
    return keep(*e, w, h, rasterise(w, h, false, [&](const PaintArea& a, std::uint32_t* px) {
        return source_->paint_svg(k, source, a, px);
    }));
}

Picture ArtCache::rounded(int w, int h, float radius) {
    clamp_size(w, h);
    int r = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(w, h) / 2);
    Entry* e = nullptr;
    if (Picture pic = cached("#rounded:" + std::to_string(r), w, h, e)) return pic;
    return keep(*e, w, h, rasterise(w, h, false, [&](const PaintArea& a, std::uint32_t* px) {
        return source_->paint_rounded(r, a, px);
    }));
}

void ArtCache::end_frame(long keep) {
    ++frame_;
    for (auto& [k, e] : textures_) {
        std::erase_if(e.textures, [&](Tex& t) {
            if (frame_ - t.used <= keep) return false;
            destroy(t.pic);
            return true;
        });
    }
}

void ArtCache::clear() {
    for (auto& [k, e] : textures_)
        for (auto& t : e.textures) destroy(t.pic);
    textures_.clear();
}

std::size_t ArtCache::texture_count() const {
    std::size_t n = 0;
    for (auto& [k, e] : textures_) n += e.textures.size();
    return n;
}

}  // namespace rw::sdl

