#pragma once
// A frame written down before it is drawn: fills and texture copies with
// their rectangles, colour, blending and clip. Two lists are compared to see
// whether a frame changed and where; a list is drawn with what later opaque
// commands cover left out.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/tiles.hpp"

namespace rw::sdl {

// One drawing operation of a frame. Textures are compared by serial, never
// by address.
// A picture copied 1:1 (Pieces) is one command, its tiles placed at dst's
// corner, until it is drawn: then each tile is a Copy (see expand).
struct DrawCmd {
    enum class Kind : std::uint8_t { Fill, Copy, CopyEx, Pieces };
    Kind kind = Kind::Fill;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color colour{255, 255, 255, 255};  // the fill, or the texture's modulation
    SDL_Rect clip{0, 0, 0, 0};             // empty: the whole output
    std::uint64_t serial = 0;              // Pieces: the picture's (its first tile's)
    SDL_Texture* texture = nullptr;
    const std::vector<Tile>* tiles = nullptr;  // Pieces
    SDL_Rect src{0, 0, 0, 0};  // empty: the whole texture
    SDL_FRect dst{0, 0, 0, 0};
    double angle = 0;
    SDL_FPoint centre{0, 0};
    bool same(const DrawCmd& o) const;
};

// What the drawn frames cost the blitters, in output pixels (clipped):
// copies without blending, copies blended per pixel, and fills.
struct DrawStats {
    std::uint64_t frames = 0, commands = 0, copied_px = 0, blended_px = 0, filled_px = 0;
};

// The draw list `in` with each Pieces command turned into a Copy of each of
// its tiles that falls inside its clip and the w x h output, into `out`.
void expand(const std::vector<DrawCmd>& in, int w, int h, std::vector<DrawCmd>& out);

// Finds the part of a draw list that shows: a command wholly under later
// opaque ones (fills and copies without blending) is left out, and a fill or
// 1:1 copy partly under them is clipped to the bands of rows where it shows.
// What is covered is known to the pixel, kept in cells of kCell x kCell.
class Occluder {
public:
    static constexpr int kCell = 8;
    static constexpr int kGap = 4;
    // The commands of `in` (for a w x h output) that show, into `out`.
    void visible(const std::vector<DrawCmd>& in, int w, int h, std::vector<DrawCmd>& out);

private:
    std::vector<std::uint64_t> full_, partly_;
    std::vector<SDL_Rect> open_, next_;  // pieces being found, in cells
};

// Where the output of draw list `now` may differ from that of `before` (for
// a w x h output), into `out`: at most kMaxAreas rectangles covering the
// footprint of every command of one list that the other does not have in the
// same order. False when that is most of the output (draw it all instead).
constexpr std::size_t kMaxAreas = 8;
bool changed_areas(const std::vector<DrawCmd>& before, const std::vector<DrawCmd>& now, int w, int h,
                   std::vector<SDL_Rect>& out);

// The output pixels command c may change, within `output`.
SDL_Rect footprint(const DrawCmd& c, const SDL_Rect& output);
// Draws one command (a Pieces command draws nothing: expand it first).
void run(SDL_Renderer* r, const DrawCmd& c);

bool same_rect(const SDL_Rect& a, const SDL_Rect& b);
SDL_Rect whole_pixels(const SDL_FRect& r);  // as SDL takes a float rectangle
std::uint64_t area_of(const SDL_Rect& r);

}  // namespace rw::sdl
