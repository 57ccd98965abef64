/*
 * Turns ARGB pixels into placed textures and estimates what drawing them costs. Alpha values are
 * first reduced to flags per 8 x 8 cell; the flags are combined into a grid for each candidate
 * size, equal cells are joined into rectangles, and the cheapest list is trimmed and uploaded. The
 * rectangles returned by covering come from the same grid steps, with no renderer involved. The
 * estimates made before cutting and for finished tiles use the same two constants, so their
 * results are in one unit. Textures belong to the list they were added to until destroy frees
 * them.
 */
#include "platform/sdl/tiles.hpp"

#include <algorithm>

namespace rw::sdl {

namespace {

// A cell's pixels: any fully transparent, any fully opaque, any in between.
enum : std::uint8_t { kClear = 1, kSolid = 2, kSoft = 4 };
enum class Kind : std::uint8_t { Empty, Opaque, Blended };

// Only a cell with a single flag is uniform. Clear and solid pixels together (1 | 2 = 3) need
// blending just as soft ones do.
Kind kind_of(std::uint8_t flags) {
    if (flags == kClear) return Kind::Empty;
    if (flags == kSolid) return Kind::Opaque;
    return Kind::Blended;
}

// The smallest cell, and the sizes tried (multiples of it).
constexpr int kBaseCell = 8;
constexpr int kCellSizes[] = {8, 16, 32, 64};
// Estimated cost of drawing, in blended pixels: one copy call (the renderer
// queues it, clips it, picks a blitter) and one pixel copied straight.
constexpr double kCallCost = 512.0;
// With these values one more piece pays off when it saves over 512 blended pixels, or turns about
// 569 of them into copied ones (512 / 0.9).
constexpr double kCopyCost = 0.1;

// Measured in the picture's pixels, not in cells.
struct Piece {
    int x, y, w, h;
    Kind kind;
};

// Flags of every kBaseCell cell.
std::vector<std::uint8_t> base_cells(const Uint32* px, int pitch, int w, int h, int gw, int gh) {
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
    for (int y = 0; y < h; ++y) {
        const Uint32* row = px + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint8_t* line = cells.data() + static_cast<std::size_t>(y / kBaseCell) * static_cast<std::size_t>(gw);
        for (int cx = 0; cx < gw; ++cx) {
            std::uint8_t f = 0;
            // The last column may be narrower than a cell: at w = 20 the third one covers x 16 to
            // 19.
            const int x1 = std::min(w, (cx + 1) * kBaseCell);
            for (int x = cx * kBaseCell; x < x1; ++x) {
                const Uint32 a = row[x] >> 24;
                f |= a == 0 ? kClear : a == 255 ? kSolid : kSoft;
            }
            // Up to eight pixel rows fall on the same row of cells, so each adds its flags to
            // those already there.
            line[cx] |= f;
        }
    }
    return cells;
}

// The pieces of a grid of cells `cell` pixels wide: runs of one kind along a
// row of cells, and runs that repeat exactly in the next rows, become one.
std::vector<Piece> pieces_of(const std::vector<std::uint8_t>& base, int bw, int bh, int cell, int w, int h) {
    // The cell must be a multiple of kBaseCell and not 0, or k would be 0 and the divisions below
    // fail. At 32, k is 4: a grid cell combines 4 x 4 base cells, fewer at the right and bottom
    // edges.
    const int k = cell / kBaseCell;
    const int gw = (bw + k - 1) / k, gh = (bh + k - 1) / k;
    std::vector<Kind> kinds(static_cast<std::size_t>(gw));
    // open holds the pieces that reach down to the row above, next those that reach the current
    // row. Both stay sorted by x because rows are walked left to right, so one index passes
    // through open once per row.
    std::vector<Piece> done, open, next;
    for (int gy = 0; gy < gh; ++gy) {
        for (int gx = 0; gx < gw; ++gx) {
            std::uint8_t f = 0;
            for (int by = gy * k; by < std::min(bh, (gy + 1) * k); ++by)
                for (int bx = gx * k; bx < std::min(bw, (gx + 1) * k); ++bx)
                    f |= base[static_cast<std::size_t>(by) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(bx)];
            kinds[static_cast<std::size_t>(gx)] = kind_of(f);
        }
        const int y0 = gy * cell, y1 = std::min(h, y0 + cell);
        next.clear();
        std::size_t o = 0;
        for (int gx = 0; gx < gw;) {
            const Kind kd = kinds[static_cast<std::size_t>(gx)];
            int end = gx + 1;
            while (end < gw && kinds[static_cast<std::size_t>(end)] == kd) ++end;
            if (kd != Kind::Empty) {
                const int x0 = gx * cell, x1 = std::min(w, end * cell);
                while (o < open.size() && open[o].x < x0) done.push_back(open[o++]);
                // A piece grows only if start, width and kind all match. One that starts here but
                // differs is left for a later run, or the loop after the row, to move to done.
                if (o < open.size() && open[o].x == x0 && open[o].w == x1 - x0 && open[o].kind == kd) {
                    Piece p = open[o++];
                    // Measured from the piece's own top, so a run repeated over two rows of 16
                    // goes from height 16 to 32.
                    p.h = y1 - p.y;
                    next.push_back(p);
                } else {
                    next.push_back({x0, y0, x1 - x0, y1 - y0, kd});
                }
            }
            gx = end;
        }
        while (o < open.size()) done.push_back(open[o++]);
        std::swap(open, next);
    }
    // Pieces reaching the bottom row have no row after them to close them.
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

double cost_of(const std::vector<Piece>& pieces) {
    double c = 0;
    for (const Piece& p : pieces)
        c += kCallCost + static_cast<double>(p.w) * p.h * (p.kind == Kind::Opaque ? kCopyCost : 1.0);
    return c;
}

bool clear_rows(const Uint32* px, int pitch, int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (px[static_cast<std::ptrdiff_t>(y) * pitch + x] >> 24) return false;
    return true;
}

// A blended piece shrinks to what it shows, and keeps one transparent pixel
// around that where there is one, so its edges stay soft when drawn scaled.
void trim(Piece& p, const Uint32* px, int pitch, int w, int h) {
    int x0 = p.x, y0 = p.y, x1 = p.x + p.w, y1 = p.y + p.h;
    while (y0 < y1 && clear_rows(px, pitch, x0, x1, y0, y0 + 1)) ++y0;
    while (y1 > y0 && clear_rows(px, pitch, x0, x1, y1 - 1, y1)) --y1;
    while (x0 < x1 && clear_rows(px, pitch, x0, x0 + 1, y0, y1)) ++x0;
    while (x1 > x0 && clear_rows(px, pitch, x1 - 1, x1, y0, y1)) --x1;
    // The sides grow first, and the row checks below use the widened span, so the corners are
    // clear too. The border may reach past the piece's cells; its pixels are transparent and
    // blending them over a neighbour changes nothing.
    if (x0 > 0 && clear_rows(px, pitch, x0 - 1, x0, y0, y1)) --x0;
    if (x1 < w && clear_rows(px, pitch, x1, x1 + 1, y0, y1)) ++x1;
    if (y0 > 0 && clear_rows(px, pitch, x0, x1, y0 - 1, y0)) --y0;
    if (y1 < h && clear_rows(px, pitch, x0, x1, y1, y1 + 1)) ++y1;
    p = {x0, y0, x1 - x0, y1 - y0, p.kind};
}

// Keeps the output's channel order and turns its unused byte into alpha. A 32-bit format that
// already has alpha is returned as it is; the rest fall back to ARGB8888.
Uint32 with_alpha(Uint32 f) {
    switch (f) {
        case SDL_PIXELFORMAT_RGB888: return SDL_PIXELFORMAT_ARGB8888;
        case SDL_PIXELFORMAT_BGR888: return SDL_PIXELFORMAT_ABGR8888;
        case SDL_PIXELFORMAT_RGBX8888: return SDL_PIXELFORMAT_RGBA8888;
        case SDL_PIXELFORMAT_BGRX8888: return SDL_PIXELFORMAT_BGRA8888;
        default: return SDL_ISPIXELFORMAT_ALPHA(f) && SDL_BYTESPERPIXEL(f) == 4 ? f : Uint32{SDL_PIXELFORMAT_ARGB8888};
    }
}

}  // namespace

// Counting starts at 1, so the 0 of a default Tile matches no texture made.
std::uint64_t next_texture_serial() {
    static std::uint64_t n = 0;
    return ++n;
}

std::vector<SDL_Rect> covering(const Uint32* px, int pitch, int w, int h, int cell) {
    std::vector<SDL_Rect> out;
    if (w <= 0 || h <= 0) return out;
    const int bw = (w + kBaseCell - 1) / kBaseCell, bh = (h + kBaseCell - 1) / kBaseCell;
    // Any non-empty cell is one kind here: runs join whatever their pixels.
    std::vector<std::uint8_t> base = base_cells(px, pitch, w, h, bw, bh);
    for (std::uint8_t& f : base) f = f == kClear ? kClear : kSolid;
    // Rounds the cell down to a multiple of 8, but not below 8: 20 becomes 16, and 5 becomes 8.
    for (const Piece& p : pieces_of(base, bw, bh, std::max(kBaseCell, cell / kBaseCell * kBaseCell), w, h))
        out.push_back({p.x, p.y, p.w, p.h});
    return out;
}

double draw_cost(const std::vector<Tile>& tiles, int x, int y, const SDL_Rect* within) {
    double c = 0;
    for (const Tile& t : tiles) {
        SDL_Rect r{x + t.x, y + t.y, t.w, t.h};
        // Tiles outside the area cost nothing, not even the call; others count only their visible
        // part. An opaque 64 x 64 tile half inside costs 512 + 32 * 64 * 0.1 = 716.8.
        if (within && !SDL_IntersectRect(&r, within, &r)) continue;
        c += kCallCost + static_cast<double>(r.w) * r.h * (t.opaque ? kCopyCost : 1.0);
    }
    return c;
}

void destroy(std::vector<Tile>& tiles) {
    for (const Tile& t : tiles) SDL_DestroyTexture(t.texture);
    tiles.clear();
}

TextureFormats TextureFormats::for_output(SDL_Renderer* r, Uint32 output) {
    // A renderer without a window leaves the format unknown, and the ARGB8888 defaults are
    // returned.
    if (output == SDL_PIXELFORMAT_UNKNOWN)
        if (SDL_Window* w = SDL_RenderGetWindow(r)) output = SDL_GetWindowPixelFormat(w);
    TextureFormats f;
    // Only 32-bit outputs: art keeps its full colour depth.
    if (output == SDL_PIXELFORMAT_UNKNOWN || SDL_BYTESPERPIXEL(output) != 4) return f;
    f.opaque = output;
    f.alpha = with_alpha(output);
    return f;
}

bool make_tiles(SDL_Renderer* r, const TextureFormats& formats, const Uint32* px, int pitch, int w, int h, int ox,
                int oy, Cut cut, std::vector<Tile>& out) {
    if (w <= 0 || h <= 0) return true;
    std::vector<Piece> best;
    bool all_opaque = true;
    if (cut == Cut::Whole) {
        for (int y = 0; y < h && all_opaque; ++y)
            for (int x = 0; x < w && all_opaque; ++x) all_opaque = (px[static_cast<std::ptrdiff_t>(y) * pitch + x] >> 24) == 255;
        // Marked blended even when all_opaque is true, so that it gets the alpha format; the blend
        // mode is decided separately below.
        best.push_back({0, 0, w, h, Kind::Blended});
    } else {
        const int bw = (w + kBaseCell - 1) / kBaseCell, bh = (h + kBaseCell - 1) / kBaseCell;
        const std::vector<std::uint8_t> base = base_cells(px, pitch, w, h, bw, bh);
        double best_cost = 0;
        for (int cell : kCellSizes) {
            std::vector<Piece> p = pieces_of(base, bw, bh, cell, w, h);
            // Changed after cutting but before the estimate, so the grid is chosen with every
            // pixel at the blended price.
            if (cut == Cut::Faded)
                for (Piece& q : p) q.kind = Kind::Blended;
            const double c = cost_of(p);
            // On equal cost the smaller cell stays. If nothing in the picture shows, every list is
            // empty and no tile is made.
            if (best.empty() || c < best_cost) {
                best = std::move(p);
                best_cost = c;
            }
        }
    }
    std::vector<Uint32> converted;
    for (Piece& p : best) {
        if (p.kind == Kind::Blended) trim(p, px, pitch, w, h);
        if (p.w <= 0 || p.h <= 0) continue;
        // A whole opaque picture keeps its alpha channel: turning it needs one.
        const bool opaque = p.kind == Kind::Opaque || (cut == Cut::Whole && all_opaque);
        const Uint32 format = p.kind == Kind::Opaque ? formats.opaque : formats.alpha;
        Tile t;
        t.texture = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, p.w, p.h);
        // Tiles added before the failure stay in out, for the caller to free.
        if (!t.texture) return false;
        const Uint32* from = px + static_cast<std::ptrdiff_t>(p.y) * pitch + p.x;
        // ARGB8888 is also RGB888 with its unused byte set.
        if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
            // SDL wants the row length in bytes, while pitch counts pixels of four bytes.
            SDL_UpdateTexture(t.texture, nullptr, from, pitch * 4);
        } else {
            // The converted rows are packed without gaps, hence p.w * 4 as their length; the
            // buffer is reused from piece to piece.
            converted.resize(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h));
            SDL_ConvertPixels(p.w, p.h, SDL_PIXELFORMAT_ARGB8888, from, pitch * 4, format, converted.data(), p.w * 4);
            SDL_UpdateTexture(t.texture, nullptr, converted.data(), p.w * 4);
        }
        SDL_SetTextureBlendMode(t.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        t.serial = next_texture_serial();
        t.x = ox + p.x;
        t.y = oy + p.y;
        t.w = p.w;
        t.h = p.h;
        t.opaque = opaque;
        out.push_back(t);
    }
    return true;
}

}  // namespace rw::sdl
