#pragma once
// Pictures cut into textures that SDL's software renderer draws cheaply.
//
// The software renderer copies a texture straight (a memcpy per row) only
// when it is in the output's own pixel format and is not blended; any other
// copy converts or blends every pixel, every frame. So a picture is cut along
// a grid into rectangles: fully transparent parts are left out, fully opaque
// parts become textures in the output's format copied without blending, and
// only the rest (edges, soft shadows, glass) is kept with its alpha and
// blended. The grid's cell size is chosen per picture by an estimate of the
// drawing cost (fewer, larger pieces blend more pixels; smaller ones cost a
// copy call each).
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace rw::sdl {

// A number for every texture made, never reused: two textures with the same
// serial are the same picture even when SDL hands out a freed address again.
std::uint64_t next_texture_serial();

// One texture of a picture, placed at (x, y) in the picture's pixels.
struct Tile {
    SDL_Texture* texture = nullptr;
    std::uint64_t serial = 0;
    int x = 0, y = 0, w = 0, h = 0;
    bool opaque = false;  // every pixel: copied without blending
};

// The formats textures are made in: `opaque` is the output's own (where the
// renderer can make it), `alpha` the output's layout with an alpha channel.
struct TextureFormats {
    Uint32 opaque = SDL_PIXELFORMAT_ARGB8888;
    Uint32 alpha = SDL_PIXELFORMAT_ARGB8888;
    // For a renderer drawing into pixels of `output` (unknown: its window's
    // format, else ARGB8888).
    static TextureFormats for_output(SDL_Renderer* r, Uint32 output = SDL_PIXELFORMAT_UNKNOWN);
};

// The estimated cost of drawing tiles, in blended pixels (see make_tiles),
// of those parts of them inside `within` (all of them when it is null).
double draw_cost(const std::vector<Tile>& tiles, int x = 0, int y = 0, const SDL_Rect* within = nullptr);

// Frees the tiles' textures and empties the list.
void destroy(std::vector<Tile>& tiles);

// How a picture is cut.
enum class Cut : std::uint8_t {
    Pieces,  // opaque parts copied straight, the rest blended, transparent parts left out
    Faded,   // the same pieces, all with alpha (drawn with an alpha below one, every pixel blends)
    Whole,   // one texture of what shows (drawn turned or scaled: pieces would show seams)
};

// Makes the tiles of straight-alpha ARGB pixels (`w` x `h`, rows `pitch`
// pixels apart), placed at (ox, oy) plus their place in the pixels, and adds
// them to `out`. False when a texture could not be made.
bool make_tiles(SDL_Renderer* r, const TextureFormats& formats, const Uint32* px, int pitch, int w, int h, int ox,
                int oy, Cut cut, std::vector<Tile>& out);

// Rectangles along a grid of `cell`-pixel cells (a multiple of 8) that
// together cover every pixel whose alpha is not zero, and lie on no cell
// without one.
std::vector<SDL_Rect> covering(const Uint32* px, int pitch, int w, int h, int cell);

}  // namespace rw::sdl
