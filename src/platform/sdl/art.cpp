#include "platform/sdl/art.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/log/log.hpp"

namespace rw::sdl {

namespace {
// The largest picture kept, per side and in all (larger ones are drawn scaled).
constexpr int kMaxSide = 32768;
constexpr long long kMaxArea = 24LL * 1024 * 1024;
// A size wanted this many frames running gets a texture of its own.
constexpr long kSettleFrames = 2;
constexpr double kPi = std::numbers::pi;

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

ArtCache::ArtCache(SDL_Renderer* r, std::filesystem::path art_dir, TextureFormats formats)
    : renderer_(r), formats_(formats), dir_(std::move(art_dir)) {}

ArtCache::~ArtCache() {
    clear();
    for (auto& [k, h] : handles_)
        if (h) g_object_unref(h);
}

RsvgHandle* ArtCache::handle(const std::string& name) {
    auto it = handles_.find(name);
    if (it != handles_.end()) return it->second;
    RsvgHandle* h = nullptr;
    auto file = dir_ / (name + ".svg");
    bool safe = !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
    if (!safe) {
        log("art: sprite name '" + name + "' is not a plain name; drawn as a plain shape");
    } else if (!std::filesystem::exists(file)) {
        log("art: no sprite '" + name + "' (" + file.string() + "); drawn as a plain shape");
    } else {
        GError* err = nullptr;
        h = rsvg_handle_new_from_file(file.c_str(), &err);
        if (!h) {
            log("art: " + file.string() + " cannot be read: " + (err ? err->message : "unknown error") +
                "; drawn as a plain shape");
            if (err) g_error_free(err);
        }
    }
    handles_[name] = h;
    return h;
}

bool ArtCache::exists(const std::string& name) { return handle(name) != nullptr; }

Picture ArtCache::rasterise(RsvgHandle* h, int w, int hp, Look look) {
    double iw = 0, ih = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &iw, &ih) || iw <= 0 || ih <= 0) {
        gboolean has_w, has_h, has_vb;
        RsvgLength lw, lh;
        RsvgRectangle vb;
        rsvg_handle_get_intrinsic_dimensions(h, &has_w, &lw, &has_h, &lh, &has_vb, &vb);
        if (has_vb && vb.width > 0 && vb.height > 0) {
            iw = vb.width;
            ih = vb.height;
        } else {
            iw = ih = 100;
        }
    }
    const int flip = look.flip;
    return from_cairo(w, hp, look.cut, [&](cairo_t* cr) {
        // Mirrored pictures are rasterised mirrored: drawing stays a plain copy.
        if (flip & SDL_FLIP_HORIZONTAL) {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        if (flip & SDL_FLIP_VERTICAL) {
            cairo_translate(cr, 0, hp);
            cairo_scale(cr, 1, -1);
        }
        cairo_scale(cr, w / iw, hp / ih);
        RsvgRectangle vp{0, 0, iw, ih};
        GError* err = nullptr;
        bool ok = rsvg_handle_render_document(h, cr, &vp, &err);
        if (err) g_error_free(err);
        return ok;
    });
}

Picture ArtCache::from_cairo(int w, int hp, Cut cut, const Paint& paint) {
    clamp_size(w, hp);
    auto tiles = std::make_shared<std::vector<Tile>>();
    bool opaque = true;
    for (int y0 = 0; y0 < hp; y0 += kTileSide) {
        for (int x0 = 0; x0 < w; x0 += kTileSide) {
            if (!tile(x0, y0, std::min(kTileSide, w - x0), std::min(kTileSide, hp - y0), cut, paint, *tiles, opaque)) {
                destroy(*tiles);
                return {};
            }
        }
    }
    Picture pic;
    if (tiles->empty()) {
        // Nothing visible: one transparent pixel keeps the picture usable.
        Tile t;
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

// Rasterises the part (x0, y0, tw, th) of the picture into tiles added to
// out (none where it is transparent); false when painting failed.
bool ArtCache::tile(int x0, int y0, int tw, int th, Cut cut, const Paint& paint, std::vector<Tile>& out, bool& opaque) {
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
    cairo_t* cr = cairo_create(cs);
    cairo_translate(cr, -x0, -y0);
    bool ok = paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(cs);
    if (!ok) {
        cairo_surface_destroy(cs);
        return false;
    }
    // Cairo keeps premultiplied alpha; SDL blends straight alpha.
    auto* data = reinterpret_cast<Uint32*>(cairo_image_surface_get_data(cs));
    const int pitch = cairo_image_surface_get_stride(cs) / 4;
    for (int y = 0; y < th; ++y) {
        Uint32* row = data + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < tw; ++x) {
            Uint32 p = row[x];
            Uint32 a = p >> 24;
            if (a == 255) continue;
            opaque = false;
            Uint32 o = 0x00FFFFFF;  // fully transparent white: clean edges when scaled
            if (a) {
                Uint32 r = std::min<Uint32>(255, ((p >> 16) & 0xFF) * 255 / a);
                Uint32 g = std::min<Uint32>(255, ((p >> 8) & 0xFF) * 255 / a);
                Uint32 b = std::min<Uint32>(255, (p & 0xFF) * 255 / a);
                o = (a << 24) | (r << 16) | (g << 8) | b;
            }
            row[x] = o;
        }
    }
    ok = make_tiles(renderer_, formats_, data, pitch, tw, th, x0, y0, cut, out);
    cairo_surface_destroy(cs);
    return ok;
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

namespace {
std::string key_of(std::string key, const Look& look) {
    if (look.flip & SDL_FLIP_HORIZONTAL) key += "#h";
    if (look.flip & SDL_FLIP_VERTICAL) key += "#v";
    if (look.cut == Cut::Faded) key += "#faded";
    if (look.cut == Cut::Whole) key += "#whole";
    return key;
}
}  // namespace

Picture ArtCache::sprite(const std::string& name, int w, int h, Look look) {
    RsvgHandle* hd = handle(name);
    if (!hd) return {};
    clamp_size(w, h);
    Entry* e = nullptr;
    Picture pic = cached(key_of(name, look), w, h, e);
    return pic ? pic : keep(*e, w, h, rasterise(hd, w, h, look));
}

Picture ArtCache::svg(const std::string& key, const std::string& source, int w, int h) {
    std::string k = "#" + key;
    auto it = handles_.find(k);
    RsvgHandle* hd = nullptr;
    if (it == handles_.end()) {
        GError* err = nullptr;
        hd = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(source.data()), source.size(), &err);
        if (err) g_error_free(err);
        handles_[k] = hd;
    } else {
        hd = it->second;
    }
    if (!hd) return {};
    clamp_size(w, h);
    Entry* e = nullptr;
    if (Picture pic = cached(k, w, h, e)) return pic;
    return keep(*e, w, h, rasterise(hd, w, h, {}));
}

Picture ArtCache::rounded(int w, int h, float radius, Look look) {
    clamp_size(w, h);
    int r = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(w, h) / 2);
    look.flip = SDL_FLIP_NONE;
    Entry* e = nullptr;
    if (Picture pic = cached(key_of("#rounded:" + std::to_string(r), look), w, h, e)) return pic;
    return keep(*e, w, h, from_cairo(w, h, look.cut, [&](cairo_t* cr) {
        const double x0 = 1, y0 = 1, x1 = w - 1, y1 = h - 1, rr = std::max(0, r - 1);
        cairo_new_path(cr);
        cairo_arc(cr, x1 - rr, y0 + rr, rr, -kPi / 2, 0);
        cairo_arc(cr, x1 - rr, y1 - rr, rr, 0, kPi / 2);
        cairo_arc(cr, x0 + rr, y1 - rr, rr, kPi / 2, kPi);
        cairo_arc(cr, x0 + rr, y0 + rr, rr, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return true;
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

namespace rw::sdl {

bool save_png(SDL_Renderer* r, const std::filesystem::path& file) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(cs);
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(cs),
                                   cairo_image_surface_get_stride(cs)) == 0;
    cairo_surface_mark_dirty(cs);
    ok = ok && cairo_surface_write_to_png(cs, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(cs);
    return ok;
}

SDL_Surface* svg_surface(const std::filesystem::path& file, int w, int h) {
    GError* err = nullptr;
    RsvgHandle* hd = rsvg_handle_new_from_file(file.c_str(), &err);
    if (err) g_error_free(err);
    if (!hd) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(cs);
        RsvgRectangle vp{0, 0, static_cast<double>(w), static_cast<double>(h)};
        rsvg_handle_render_document(hd, cr, &vp, nullptr);
        cairo_destroy(cr);
        cairo_surface_flush(cs);
        const unsigned char* data = cairo_image_surface_get_data(cs);
        int stride = cairo_image_surface_get_stride(cs);
        for (int y = 0; y < h; ++y) {
            auto* src = reinterpret_cast<const Uint32*>(data + y * stride);
            auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) {
                Uint32 p = src[x], a = p >> 24;
                if (a && a < 255) {
                    Uint32 r = std::min<Uint32>(255, ((p >> 16) & 0xFF) * 255 / a);
                    Uint32 g = std::min<Uint32>(255, ((p >> 8) & 0xFF) * 255 / a);
                    Uint32 b = std::min<Uint32>(255, (p & 0xFF) * 255 / a);
                    p = (a << 24) | (r << 16) | (g << 8) | b;
                }
                dst[x] = p;
            }
        }
        cairo_surface_destroy(cs);
    }
    g_object_unref(hd);
    return s;
}

}  // namespace rw::sdl
