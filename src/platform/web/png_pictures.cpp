// The browser's pictures: the art rasterised at build time (tools/web/art.py)
// as NAME.png at the largest size the scenes draw it and NAME@2x.png at
// twice that. A picture is painted from the smaller one that is big enough,
// resampled to the size asked for (averaged when it shrinks, bilinear when
// it grows), in premultiplied alpha.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/sdl/art.hpp"
#include "platform/sdl/picture_source.hpp"

namespace rw::sdl {

namespace {

// Premultiplied RGBA as floats, one picture decoded.
struct Image {
    int w = 0, h = 0;
    std::vector<float> px;  // r g b a, premultiplied, 0..1
};

bool decode(const std::filesystem::path& file, Image& out) {
    std::ifstream f(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return false;
    out.w = w;
    out.h = h;
    out.px.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < out.px.size(); i += 4) {
        float a = data[i + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) out.px[i + c] = data[i + c] / 255.0f * a;
        out.px[i + 3] = a;
    }
    stbi_image_free(data);
    return true;
}

// The image sampled bilinearly at (x, y) in its pixels (centres at .5), edges clamped.
void sample(const Image& im, float x, float y, float* acc) {
    x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(im.w - 1));
    y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(im.h - 1));
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    int x1 = std::min(x0 + 1, im.w - 1), y1 = std::min(y0 + 1, im.h - 1);
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int px, int py) { return &im.px[(static_cast<std::size_t>(py) * static_cast<std::size_t>(im.w) + static_cast<std::size_t>(px)) * 4]; };
    const float *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
    for (int k = 0; k < 4; ++k)
        acc[k] += (a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (c[k] * (1 - fx) + d[k] * fx) * fy;
}

std::uint32_t pack(const float* v) {
    auto byte = [](float f) { return static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return byte(v[3]) << 24 | byte(v[0]) << 16 | byte(v[1]) << 8 | byte(v[2]);
}

class PngPictures final : public PictureSource {
public:
    explicit PngPictures(std::filesystem::path dir) : dir_(std::move(dir)) {}

    bool exists(const std::string& name) override {
        auto it = known_.find(name);
        if (it != known_.end()) return it->second;
        bool safe = !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
        bool ok = safe && std::filesystem::exists(file(name, false));
        if (!safe) log("art: sprite name '" + name + "' is not a plain name; drawn as a plain shape");
        else if (!ok) log("art: no sprite '" + name + "' (" + file(name, false).string() + "); drawn as a plain shape");
        return known_[name] = ok;
    }

    bool paint(const std::string& name, const PaintArea& a, SDL_RendererFlip flip, std::uint32_t* px) override {
        const Image* im = image(name, a.w, a.h);
        if (!im) return false;
        const float kx = static_cast<float>(im->w) / static_cast<float>(a.w);
        const float ky = static_cast<float>(im->h) / static_cast<float>(a.h);
        // Taps per output pixel and side: one when growing, enough to cover it when shrinking.
        const int nx = std::max(1, static_cast<int>(std::ceil(kx))), ny = std::max(1, static_cast<int>(std::ceil(ky)));
        const float weight = 1.0f / static_cast<float>(nx * ny);
        for (int y = 0; y < a.th; ++y) {
            int oy = a.y0 + y;
            if (flip & SDL_FLIP_VERTICAL) oy = a.h - 1 - oy;
            for (int x = 0; x < a.tw; ++x) {
                int ox = a.x0 + x;
                if (flip & SDL_FLIP_HORIZONTAL) ox = a.w - 1 - ox;
                float acc[4] = {0, 0, 0, 0};
                for (int j = 0; j < ny; ++j)
                    for (int i = 0; i < nx; ++i)
                        sample(*im, (static_cast<float>(ox) + (static_cast<float>(i) + 0.5f) / static_cast<float>(nx)) * kx,
                               (static_cast<float>(oy) + (static_cast<float>(j) + 0.5f) / static_cast<float>(ny)) * ky, acc);
                for (float& v : acc) v *= weight;
                px[static_cast<std::size_t>(y) * static_cast<std::size_t>(a.tw) + static_cast<std::size_t>(x)] = pack(acc);
            }
        }
        return true;
    }

    bool paint_svg(const std::string& key, const std::string&, const PaintArea&, std::uint32_t*) override {
        if (known_.emplace(key, false).second) log("art: '" + key + "' is SVG text, which the browser build does not draw");
        return false;
    }

    // Filled white, a 2-pixel rim of 18 % black on the outline inset by a
    // pixel, both by coverage of the pixel's distance to the outline.
    bool paint_rounded(int r, const PaintArea& a, std::uint32_t* px) override {
        const float hx = static_cast<float>(a.w - 2) / 2, hy = static_cast<float>(a.h - 2) / 2;
        const float rr = static_cast<float>(std::max(0, r - 1));
        for (int y = 0; y < a.th; ++y) {
            for (int x = 0; x < a.tw; ++x) {
                float qx = std::fabs(static_cast<float>(a.x0 + x) + 0.5f - static_cast<float>(a.w) / 2) - (hx - rr);
                float qy = std::fabs(static_cast<float>(a.y0 + y) + 0.5f - static_cast<float>(a.h) / 2) - (hy - rr);
                float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - rr;
                float fill = std::clamp(0.5f - d, 0.0f, 1.0f);
                float rim = 0.18f * std::clamp(1.5f - std::fabs(d), 0.0f, 1.0f);
                float v[4] = {fill * (1 - rim), fill * (1 - rim), fill * (1 - rim), rim + fill * (1 - rim)};
                px[static_cast<std::size_t>(y) * static_cast<std::size_t>(a.tw) + static_cast<std::size_t>(x)] = pack(v);
            }
        }
        return true;
    }

private:
    std::filesystem::path file(const std::string& name, bool dense) const {
        return dir_ / (name + (dense ? "@2x.png" : ".png"));
    }

    // The smaller image of the picture that is big enough for w x h (within
    // 15 %), else the larger; the last one decoded is kept.
    const Image* image(const std::string& name, int w, int h) {
        if (!exists(name)) return nullptr;
        if (!small_.count(name)) {
            Image im;
            int iw = 0, ih = 0, n = 0;
            std::ifstream f(file(name, false), std::ios::binary);
            std::vector<unsigned char> head((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            if (!stbi_info_from_memory(head.data(), static_cast<int>(head.size()), &iw, &ih, &n)) iw = ih = 0;
            small_[name] = {iw, ih};
        }
        auto [sw, sh] = small_[name];
        bool dense = (w > sw * 115 / 100 || h > sh * 115 / 100) && std::filesystem::exists(file(name, true));
        std::string key = name + (dense ? "@2x" : "");
        if (key != last_key_) {
            last_key_.clear();
            if (!decode(file(name, dense), last_)) {
                log("art: " + file(name, dense).string() + " cannot be read; drawn as a plain shape");
                known_[name] = false;
                return nullptr;
            }
            last_key_ = key;
        }
        return &last_;
    }

    std::filesystem::path dir_;
    std::map<std::string, bool> known_;
    std::map<std::string, std::pair<int, int>> small_;  // the 1x image's size
    std::string last_key_;
    Image last_;
};

}  // namespace

std::unique_ptr<PictureSource> make_picture_source(std::filesystem::path art_dir) {
    return std::make_unique<PngPictures>(std::move(art_dir));
}

// The page takes its own screenshots; the icon is the page's.
bool save_png(SDL_Renderer*, const std::filesystem::path&) { return false; }
SDL_Surface* svg_surface(const std::filesystem::path&, int, int) { return nullptr; }

}  // namespace rw::sdl
