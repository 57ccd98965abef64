// The desktop's pictures: the SVG art rasterised by librsvg (through cairo)
// at the size it is drawn; screenshots and the window icon go through cairo too.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <map>
#include <numbers>

#include "platform/json/data_file.hpp"
#include "platform/log/log.hpp"
#include "platform/sdl/art.hpp"
#include "platform/sdl/picture_source.hpp"

namespace rw::sdl {

namespace {

constexpr double kPi = std::numbers::pi;

// Pictures are read as every data file is (read_data_file), then parsed.
RsvgHandle* svg_handle(const std::filesystem::path& file, std::string& problem) {
    // 32 << 20 is 33554432 bytes, or 32 MiB.
    constexpr std::size_t kMaxSvgBytes = std::size_t{32} << 20;
    std::string text;
    if (read_data_file(file, kMaxSvgBytes, text, problem) != ReadResult::Ok) return nullptr;
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err);
    // On failure the reason goes to the caller through problem, and the GError is freed here. A
    // handle that is returned carries a reference the caller must release with g_object_unref.
    if (!h) problem = err ? err->message : "unknown error";
    if (err) g_error_free(err);
    return h;
}

// Paints into premultiplied ARGB pixels with cairo, the area's origin at the
// picture's top left.
template <class Draw>
bool with_cairo(const PaintArea& a, std::uint32_t* px, Draw draw) {
    // Cairo draws straight into px without copying it, so the buffer must hold th rows of tw
    // four-byte pixels with no padding. Nothing is cleared here: whatever px already holds stays
    // under the drawing.
    cairo_surface_t* cs = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px), CAIRO_FORMAT_ARGB32,
                                                              a.tw, a.th, a.tw * 4);
    cairo_t* cr = cairo_create(cs);
    // Shifts the whole picture so that its point (x0, y0) lands on the buffer's first pixel. Draw
    // callbacks can then work in whole-picture coordinates, even when the buffer covers only part
    // of it.
    cairo_translate(cr, -a.x0, -a.y0);
    bool ok = draw(cr);
    cairo_destroy(cr);
    // Finishes pending drawing so that px is complete when the caller reads it.
    cairo_surface_flush(cs);
    cairo_surface_destroy(cs);
    return ok;
}

// Parses each picture once and keeps its handle until destruction, so repeated paints only
// rasterise. Files and inline SVG text share one map, so a paint_svg key must differ from the
// sprite names in use. Failures are kept as null entries, which makes later paints return false
// without another parse. The map has no lock, so calls must not overlap.
class SvgPictures final : public PictureSource {
public:
    explicit SvgPictures(std::filesystem::path dir) : dir_(std::move(dir)) {}
    ~SvgPictures() override {
        // Each non-null entry owns one reference, released here.
        for (auto& [k, h] : handles_)
            if (h) g_object_unref(h);
    }

    bool exists(const std::string& name) override { return handle(name) != nullptr; }

    bool paint(const std::string& name, const PaintArea& a, SDL_RendererFlip flip, std::uint32_t* px) override {
        RsvgHandle* h = handle(name);
        return h && render(h, a, flip, px);
    }

    // The text is parsed only the first time a key is seen. Later calls with that key draw the
    // first document even if svg differs, so changed content needs a new key.
    bool paint_svg(const std::string& key, const std::string& svg, const PaintArea& a, std::uint32_t* px) override {
        auto it = handles_.find(key);
        if (it == handles_.end()) {
            GError* err = nullptr;
            RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
            if (err) g_error_free(err);
            it = handles_.emplace(key, h).first;
        }
        return it->second && render(it->second, a, SDL_FLIP_NONE, px);
    }

    bool paint_rounded(int r, const PaintArea& a, std::uint32_t* px) override {
        return with_cairo(a, px, [&](cairo_t* cr) {
            // The 2-pixel outline is centred on the path, so a 1-pixel inset keeps it inside the
            // picture: at w = 100 the path runs from 1 to 99 and the stroke covers 0 to 100. The
            // radius shrinks by 1 to match, giving an outer corner of radius r.
            const double x0 = 1, y0 = 1, x1 = a.w - 1, y1 = a.h - 1, rr = std::max(0, r - 1);
            cairo_new_path(cr);
            // The corners go clockwise from the top right; cairo_arc joins each start to the
            // previous end with a straight line, which forms the sides.
            cairo_arc(cr, x1 - rr, y0 + rr, rr, -kPi / 2, 0);
            cairo_arc(cr, x1 - rr, y1 - rr, rr, 0, kPi / 2);
            cairo_arc(cr, x0 + rr, y1 - rr, rr, kPi / 2, kPi);
            cairo_arc(cr, x0 + rr, y0 + rr, rr, kPi, 3 * kPi / 2);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            // Keeps the path, which the stroke below still needs.
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            return true;
        });
    }

private:
    RsvgHandle* handle(const std::string& name) {
        auto it = handles_.find(name);
        if (it != handles_.end()) return it->second;
        RsvgHandle* h = nullptr;
        auto file = dir_ / (name + ".svg");
        // Refusing '/' and ".." keeps the lookup inside dir_.
        bool safe = !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
        if (!safe) {
            log("art: sprite name '" + name + "' is not a plain name; drawn as a plain shape");
        } else {
            std::string problem;
            h = svg_handle(file, problem);
            // Depends on the exact text in problem; if that wording changes, a missing file is
            // logged by the branch below instead.
            if (!h && problem == "there is no such file")
                log("art: no sprite '" + name + "' (" + file.string() + "); drawn as a plain shape");
            else if (!h)
                log("art: " + file.string() + " cannot be read: " + problem + "; drawn as a plain shape");
        }
        // Null is stored too, so a bad name is looked up and logged once, not on each frame.
        handles_[name] = h;
        return h;
    }

    static bool render(RsvgHandle* h, const PaintArea& a, SDL_RendererFlip flip, std::uint32_t* px) {
        // The natural size comes from the document's pixel size, else its viewBox, else a 100 by
        // 100 square. It must be positive because the scale below divides by it.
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
        return with_cairo(a, px, [&](cairo_t* cr) {
            // Mirrored pictures are rasterised mirrored: drawing stays a plain copy.
            if (flip & SDL_FLIP_HORIZONTAL) {
                // Maps x to w - x. Without the shift, the negative scale would put the picture
                // left of the area. It uses the full width, not the buffer's, so partial areas of
                // a mirrored picture still line up.
                cairo_translate(cr, a.w, 0);
                cairo_scale(cr, -1, 1);
            }
            if (flip & SDL_FLIP_VERTICAL) {
                cairo_translate(cr, 0, a.h);
                cairo_scale(cr, 1, -1);
            }
            // Stretches each axis on its own to fill the area: a 200 by 100 picture drawn at 50 by
            // 50 is scaled by 0.25 and 0.5. The viewport keeps the natural size, so librsvg adds
            // no margins to preserve the proportions.
            cairo_scale(cr, a.w / iw, a.h / ih);
            RsvgRectangle vp{0, 0, iw, ih};
            GError* err = nullptr;
            bool ok = rsvg_handle_render_document(h, cr, &vp, &err);
            if (err) g_error_free(err);
            return ok;
        });
    }

    std::filesystem::path dir_;
    std::map<std::string, RsvgHandle*> handles_;  // null: missing or broken
};

}  // namespace

std::unique_ptr<PictureSource> make_picture_source(std::filesystem::path art_dir) {
    return std::make_unique<SvgPictures>(std::move(art_dir));
}
// Reads back the renderer's current target, so call it after drawing and before SDL_RenderPresent,
// which invalidates the back buffer.
bool save_png(SDL_Renderer* r, const std::filesystem::path& file) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // RGB24 also takes 32 bits per pixel but ignores the top byte, so ARGB8888 data fits and the
    // PNG comes out opaque.
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(cs);
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(cs),
                                   cairo_image_surface_get_stride(cs)) == 0;
    // Tells cairo that the pixels were changed behind its back; the flush above is the matching
    // step before direct access.
    cairo_surface_mark_dirty(cs);
    ok = ok && cairo_surface_write_to_png(cs, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(cs);
    return ok;
}

// Returns a surface the caller must free with SDL_FreeSurface, or null when the file cannot be
// read or parsed or the surface cannot be created.
SDL_Surface* svg_surface(const std::filesystem::path& file, int w, int h) {
    std::string problem;
    RsvgHandle* hd = svg_handle(file, problem);
    if (!hd) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(cs);
        // Here the viewport is the target size, so librsvg fits the picture inside it with its
        // proportions kept.
        RsvgRectangle vp{0, 0, static_cast<double>(w), static_cast<double>(h)};
        rsvg_handle_render_document(hd, cr, &vp, nullptr);
        cairo_destroy(cr);
        cairo_surface_flush(cs);
        const unsigned char* data = cairo_image_surface_get_data(cs);
        int stride = cairo_image_surface_get_stride(cs);
        for (int y = 0; y < h; ++y) {
            // Rows are addressed through stride and pitch separately, since cairo and SDL may pad
            // them differently.
            auto* src = reinterpret_cast<const Uint32*>(data + y * stride);
            auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) {
                Uint32 p = src[x], a = p >> 24;
                // Cairo stores colours multiplied by alpha and SDL expects them plain, so they are
                // divided back: alpha 128 with red 64 gives 64 * 255 / 128 = 127. Alpha 0 would
                // divide by zero and 255 needs no change, so both are copied as they are.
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
