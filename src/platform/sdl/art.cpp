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
constexpr int kMaxSide = 4096;
constexpr double kPi = std::numbers::pi;

bool near(int have, int want) { return std::abs(have - want) <= std::max(2, want / 10); }
}  // namespace

ArtCache::ArtCache(SDL_Renderer* r, std::filesystem::path art_dir) : renderer_(r), dir_(std::move(art_dir)) {}

ArtCache::~ArtCache() {
    for (auto& [k, list] : textures_)
        for (auto& t : list) SDL_DestroyTexture(t.pic.texture);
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

Picture ArtCache::rasterise(RsvgHandle* h, int w, int hp, bool crop) {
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
    return from_cairo(w, hp, crop, [&](cairo_t* cr) {
        cairo_scale(cr, w / iw, hp / ih);
        RsvgRectangle vp{0, 0, iw, ih};
        GError* err = nullptr;
        bool ok = rsvg_handle_render_document(h, cr, &vp, &err);
        if (err) g_error_free(err);
        return ok;
    });
}

Picture ArtCache::from_cairo(int w, int hp, bool crop, const std::function<bool(cairo_t*)>& paint) {
    w = std::clamp(w, 1, kMaxSide);
    hp = std::clamp(hp, 1, kMaxSide);
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hp);
    cairo_t* cr = cairo_create(cs);
    bool ok = paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(cs);
    Picture pic;
    if (ok) {
        // Cairo keeps premultiplied alpha; SDL blends straight alpha.
        const unsigned char* data = cairo_image_surface_get_data(cs);
        int stride = cairo_image_surface_get_stride(cs);
        std::vector<Uint32> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(hp));
        int x0 = w, y0 = hp, x1 = -1, y1 = -1;
        bool opaque = true;
        for (int y = 0; y < hp; ++y) {
            auto* row = reinterpret_cast<const Uint32*>(data + y * stride);
            for (int x = 0; x < w; ++x) {
                Uint32 p = row[x];
                Uint32 a = p >> 24;
                Uint32 out = 0x00FFFFFF;  // fully transparent white: clean edges when scaled
                if (a == 255) {
                    out = p;
                } else if (a) {
                    Uint32 r = std::min<Uint32>(255, ((p >> 16) & 0xFF) * 255 / a);
                    Uint32 g = std::min<Uint32>(255, ((p >> 8) & 0xFF) * 255 / a);
                    Uint32 b = std::min<Uint32>(255, (p & 0xFF) * 255 / a);
                    out = (a << 24) | (r << 16) | (g << 8) | b;
                }
                if (a != 255) opaque = false;
                if (a) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
                px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = out;
            }
        }
        if (x1 < 0) {
            // Nothing visible: one transparent pixel.
            x0 = y0 = x1 = y1 = 0;
        }
        if (!crop) {
            x0 = y0 = 0;
            x1 = w - 1;
            y1 = hp - 1;
        } else {
            // A pixel of margin keeps the edges smooth when drawn scaled.
            x0 = std::max(0, x0 - 1);
            y0 = std::max(0, y0 - 1);
            x1 = std::min(w - 1, x1 + 1);
            y1 = std::min(hp - 1, y1 + 1);
        }
        int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
        pic.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, cw, ch);
        if (pic.texture) {
            SDL_UpdateTexture(pic.texture, nullptr, px.data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x0), w * 4);
            pic.opaque = opaque;
            SDL_SetTextureBlendMode(pic.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            pic.part = {static_cast<float>(x0) / static_cast<float>(w), static_cast<float>(y0) / static_cast<float>(hp),
                        static_cast<float>(cw) / static_cast<float>(w), static_cast<float>(ch) / static_cast<float>(hp)};
        }
    }
    cairo_surface_destroy(cs);
    return pic;
}

Picture ArtCache::cached(const std::string& key, RsvgHandle* h, int w, int hp, bool crop) {
    w = std::clamp(w, 1, kMaxSide);
    hp = std::clamp(hp, 1, kMaxSide);
    auto& list = textures_[crop ? key : key + "#whole"];
    for (auto& t : list) {
        if (near(t.w, w) && near(t.h, hp)) {
            t.used = frame_;
            return t.pic;
        }
    }
    Picture pic = rasterise(h, w, hp, crop);
    if (pic) list.push_back({w, hp, pic, frame_});
    return pic;
}

Picture ArtCache::sprite(const std::string& name, int w, int h, bool whole) {
    RsvgHandle* hd = handle(name);
    if (!hd) return {};
    return cached(name, hd, w, h, !whole);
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
    return cached(k, hd, w, h, false);
}

Picture ArtCache::rounded(int w, int h, float radius) {
    w = std::clamp(w, 1, kMaxSide);
    h = std::clamp(h, 1, kMaxSide);
    int r = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(w, h) / 2);
    std::string key = "#rounded:" + std::to_string(r);
    auto& list = textures_[key];
    for (auto& t : list) {
        if (near(t.w, w) && near(t.h, h)) {
            t.used = frame_;
            return t.pic;
        }
    }
    Picture t = from_cairo(w, h, false, [&](cairo_t* cr) {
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
    });
    if (t) list.push_back({w, h, t, frame_});
    return t;
}

void ArtCache::end_frame(long keep) {
    ++frame_;
    for (auto& [k, list] : textures_) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](Tex& t) {
                                      if (frame_ - t.used <= keep) return false;
                                      SDL_DestroyTexture(t.pic.texture);
                                      return true;
                                  }),
                   list.end());
    }
}

void ArtCache::clear() {
    for (auto& [k, list] : textures_)
        for (auto& t : list) SDL_DestroyTexture(t.pic.texture);
    textures_.clear();
}

std::size_t ArtCache::texture_count() const {
    std::size_t n = 0;
    for (auto& [k, list] : textures_) n += list.size();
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
