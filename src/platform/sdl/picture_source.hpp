#pragma once
// Where sprite pictures come from. The desktop rasterises the SVG art with
// librsvg at whatever size a picture is drawn; the browser reads images made
// at build time (assets/art rasterised at the sizes the scenes draw them, and
// twice that) and resamples the nearest. ArtCache asks a source for pixels
// and keeps the textures.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace rw::sdl {

// The part of a picture drawn at w x h that one texture holds.
struct PaintArea {
    int w = 0, h = 0;    // the whole picture's size
    int x0 = 0, y0 = 0;  // this part's top left, in the picture's pixels
    int tw = 0, th = 0;  // this part's size
};

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // Whether picture `name` (a plain name, no folders) can be drawn; a
    // missing or unreadable one is logged once and is false from then on.
    virtual bool exists(const std::string& name) = 0;
    // Paints part `a` of picture `name` drawn at a.w x a.h, mirrored as
    // `flip` says, into `px`: a.tw x a.th premultiplied ARGB pixels, rows of
    // a.tw, cleared to transparent. False when painting failed.
    virtual bool paint(const std::string& name, const PaintArea& a, SDL_RendererFlip flip, std::uint32_t* px) = 0;
    // The same for SVG source text, cached under `key`; false when this
    // platform cannot draw SVG text.
    virtual bool paint_svg(const std::string& key, const std::string& svg, const PaintArea& a, std::uint32_t* px) = 0;
    // A white rounded rectangle of corner radius r with a faint darker rim.
    virtual bool paint_rounded(int r, const PaintArea& a, std::uint32_t* px) = 0;
};

// This platform's source for the art folder.
std::unique_ptr<PictureSource> make_picture_source(std::filesystem::path art_dir);

}  // namespace rw::sdl
