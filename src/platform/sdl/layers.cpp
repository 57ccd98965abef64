/*
 * Watches the world layers from frame to frame and replaces runs of neighbours that scroll as one
 * with cached pictures. frame() drives it, once a drawn frame: it compares each plain layer's
 * whole-pixel position with the last one, ties neighbours into runs, looks each run up by its
 * recipe and spends a little time on unfinished pictures. For that, compose() has drawn() render a
 * slice twice and sorts the pixels by how they can be reproduced, and pays() judges the finished
 * picture. The groups handed back point into composites_, so they hold only until the next frame()
 * or clear().
 */
#include "platform/sdl/layers.hpp"

#include <algorithm>
#include <cmath>

namespace rw::sdl {

namespace {

// Clamping before the cast keeps the value in range: 1.2 gives 255, and 0.5 gives 127.5, rounded
// to 128.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A number for comparing colours in a Recipe, not a pixel for a texture: 255, 128, 0, 255 becomes
// 0xFF8000FF.
std::uint32_t packed(SDL_Color c) {
    return std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8 | std::uint32_t{c.a};
}

SDL_Color bytes(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

// How many pixels the layers' tiles hold.
double content(const std::vector<Layer>& layers, std::size_t first, std::size_t count) {
    // Overlapping tiles count each time, so the sum can exceed the area of the rectangle the
    // layers span.
    double n = 0;
    for (std::size_t i = first; i < first + count; ++i)
        for (const Tile& t : *layers[i].pic.tiles) n += static_cast<double>(t.w) * t.h;
    return n;
}

}  // namespace

// A tinted layer may be plain, since drawn() applies the tint, but a faded one may not: drawn()
// sets each tile's alpha to 255.
bool Layer::plain() const {
    return pic && angle == 0.0 && shift.x == 0 && shift.y == 0 && colour.a >= 1.0f && pic.fits(w, h);
}

// Positions are rounded before they are compared or subtracted, so motion and offsets are in whole
// pixels. Halves go away from zero: 10.5 gives 11 and -10.5 gives -11.
int Layer::left() const { return static_cast<int>(std::round(x)); }
int Layer::top() const { return static_cast<int>(std::round(y)); }

// Counts cached pictures, including those no group used this frame, until they are forgotten.
std::size_t LayerComposer::composites() const {
    return static_cast<std::size_t>(
        std::count_if(composites_.begin(), composites_.end(), [](const auto& c) { return c.second.done() && c.second.worth; }));
}

// The tiles are destroyed before the map that holds them is emptied. frame_ runs on, and with
// seen_ empty the next frame finds no motion to judge.
void LayerComposer::clear() {
    for (auto& [k, c] : composites_) destroy(c.tiles);
    composites_.clear();
    seen_.clear();
    pairs_.clear();
}

// Offsets are taken from the first layer, so scrolling the whole group keeps its recipe: layers at
// 100 and 140 give 0 and 40, and so do 90 and 130. A new picture, tint or spacing gives another
// recipe and so another composite.
LayerComposer::Recipe LayerComposer::recipe_of(const std::vector<Layer>& layers, std::size_t first, std::size_t count,
                                               std::optional<SDL_Color> backdrop) const {
    Recipe r;
    const Layer& base = layers[first];
    for (std::size_t i = first; i < first + count; ++i) {
        const Layer& l = layers[i];
        r.first.push_back({l.pic.serial(), packed(bytes(l.colour)), l.left() - base.left(), l.top() - base.top()});
    }
    // -1 stands for no backdrop; it cannot equal a packed colour, which is 0 or more once widened
    // to 64 bits.
    r.second = backdrop ? static_cast<std::int64_t>(packed(*backdrop)) : -1;
    return r;
}

// The corner can be negative, when a later layer starts left of or above the first: 100 x 50 at 0,
// 0 with 60 x 60 at -20, 10 spans 120 x 70 from -20, 0.
Composite LayerComposer::start_of(const std::vector<Layer>& layers, std::size_t first, std::size_t count) const {
    const Layer& base = layers[first];
    SDL_Rect all{0, 0, 0, 0};
    for (std::size_t i = first; i < first + count; ++i) {
        const Layer& l = layers[i];
        SDL_Rect r{l.left() - base.left(), l.top() - base.top(), l.pic.w, l.pic.h};
        if (i == first) all = r;
        else SDL_UnionRect(&all, &r, &all);
    }
    Composite c;
    c.x = all.x;
    c.y = all.y;
    c.w = all.w;
    c.h = all.h;
    c.used = frame_;
    return c;
}

namespace {
// Draws the layers' tiles into a target slice of w x h in `format` cleared
// to `under`, with blending (`blend`) or as plain copies, and reads it back
// as ARGB8888; empty when the renderer cannot.
std::vector<Uint32> drawn(SDL_Renderer* r, Uint32 format, int w, int h, SDL_Color under, bool blend,
                          const std::vector<Layer>& layers, std::size_t first, std::size_t count, int ox, int oy) {
    std::vector<Uint32> px;
    SDL_Texture* slice = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!slice) return px;
    // Only the render target is put back at the end. The draw colour, its blend mode and the
    // tiles' own modes stay as set here, so later drawing cannot count on their old values.
    SDL_Texture* was = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, slice);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, under.r, under.g, under.b, under.a);
    SDL_RenderClear(r);
    const Layer& base = layers[first];
    for (std::size_t i = first; i < first + count; ++i) {
        const Layer& l = layers[i];
        const SDL_Color k = blend ? bytes(l.colour) : SDL_Color{255, 255, 255, 255};
        // ox and oy are the slice's corner measured from the first layer, so this turns a layer's
        // place into slice coordinates.
        const int lx = l.left() - base.left() - ox, ly = l.top() - base.top() - oy;
        for (const Tile& t : *l.pic.tiles) {
            SDL_Rect dst{lx + t.x, ly + t.y, t.w, t.h};
            if (dst.y >= h || dst.y + dst.h <= 0) continue;
            SDL_SetTextureColorMod(t.texture, k.r, k.g, k.b);
            SDL_SetTextureAlphaMod(t.texture, 255);
            // Without blending even translucent tiles are copied whole, so their alpha reaches the
            // target instead of being mixed with what is under them.
            SDL_SetTextureBlendMode(t.texture, t.opaque || !blend ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(r, t.texture, nullptr, &dst);
        }
    }
    px.resize(static_cast<std::size_t>(w) * h);
    // The pixels are read from the current target, so this must come before the old target is
    // restored.
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) px.clear();
    SDL_SetRenderTarget(r, was);
    SDL_DestroyTexture(slice);
    return px;
}
}  // namespace

void LayerComposer::compose(Composite& c, const std::vector<Layer>& layers, std::size_t first, std::size_t count,
                            std::optional<SDL_Color> backdrop, int rows) {
    // The last slice takes what is left: 100 rows in slices of 32 go as 32, 32, 32 and 4.
    const int y0 = c.built, h = std::min(rows, c.h - y0), w = c.w;
    c.built += h;
    // The layers drawn in turn into the output's own format by the renderer
    // itself (the very pixels it would draw on the screen), and each layer's
    // own pixels as they are (with their alpha, where only one layer lies).
    const std::vector<Uint32> blended = drawn(renderer_, formats_.opaque, w, h, backdrop.value_or(SDL_Color{0, 0, 0, 255}),
                                              true, layers, first, count, c.x, c.y + y0);
    const std::vector<Uint32> alone = drawn(renderer_, formats_.alpha, w, h, SDL_Color{0, 0, 0, 0}, false, layers,
                                            first, count, c.x, c.y + y0);
    if (blended.empty() || alone.empty()) return;
    // Per pixel: under an opaque tile (or the backdrop) it is the group's
    // own; under one untinted layer only it is that layer's; under more it is
    // drawn as the layers there. (A layer's tiles may share a transparent
    // pixel of margin: counted twice there, it is drawn as the layers, which
    // is as right.)
    std::vector<std::uint8_t> solid(blended.size(), backdrop ? 1 : 0), on(blended.size(), 0), tinted(blended.size(), 0);
    const Layer& base = layers[first];
    for (std::size_t i = first; i < first + count; ++i) {
        const Layer& l = layers[i];
        const SDL_Color k = bytes(l.colour);
        const bool tint = k.r != 255 || k.g != 255 || k.b != 255;
        const int lx = l.left() - base.left() - c.x, ly = l.top() - base.top() - c.y - y0;
        for (const Tile& t : *l.pic.tiles) {
            SDL_Rect at{lx + t.x, ly + t.y, t.w, t.h};
            const SDL_Rect all{0, 0, w, h};
            if (!SDL_IntersectRect(&at, &all, &at)) continue;
            for (int y = at.y; y < at.y + at.h; ++y) {
                const std::size_t row = static_cast<std::size_t>(y) * w;
                for (int x = at.x; x < at.x + at.w; ++x) {
                    // Counting stops at 2, as only none, one and several need telling apart.
                    on[row + x] = static_cast<std::uint8_t>(std::min(2, on[row + x] + 1));
                    if (t.opaque) solid[row + x] = 1;
                    // A lone tinted pixel cannot come from the second drawing, which ignores
                    // tints, so it is left to its layer.
                    if (tint) tinted[row + x] = 1;
                }
            }
        }
    }
    std::vector<Uint32> px(blended.size(), 0), own(blended.size(), 0);
    for (std::size_t p = 0; p < px.size(); ++p) {
        if (solid[p]) px[p] = blended[p] | 0xFF000000u;
        else if (on[p] == 1 && !tinted[p]) px[p] = alone[p];
        else if (on[p]) own[p] = 0xFF000000u;
    }
    // Where the layers are drawn as themselves, the picture keeps only what
    // overwrites them (blending a translucent pixel again would darken it).
    for (SDL_Rect r : covering(own.data(), w, w, h, kOwnCell)) {
        // These rectangles follow a grid and can also take in pixels where one layer lies alone.
        // Those are cleared too, as the layer draws them itself there: a half-transparent pixel
        // drawn twice would cover 75% instead of 50%.
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const std::size_t p = static_cast<std::size_t>(y) * w + x;
                if (!solid[p]) px[p] = 0;
            }
        // From slice rows to rows of the whole composite, the coordinates pays() uses.
        r.y += y0;
        c.own.push_back(r);
    }
    make_tiles(renderer_, formats_, px.data(), w, w, h, 0, y0, Cut::Pieces, c.tiles);
}

// Needs a finished composite, since tiles and own grow slice by slice. The picture must save more
// than a fifth: against layers costing 100, one of 75 is kept and one of 85 is not.
bool LayerComposer::pays(const Composite& c, const std::vector<Layer>& layers, std::size_t first, std::size_t count) {
    constexpr double kMustSave = 0.8;
    const Layer& base = layers[first];
    double apart = 0, composed = draw_cost(c.tiles);
    for (std::size_t i = first; i < first + count; ++i) {
        const Layer& l = layers[i];
        const int lx = l.left() - base.left() - c.x, ly = l.top() - base.top() - c.y;
        apart += draw_cost(*l.pic.tiles);
        // Each layer is charged again for its part in each rectangle left to the layers, so many
        // such places can outweigh the saving.
        for (const SDL_Rect& r : c.own) composed += draw_cost(*l.pic.tiles, lx, ly, &r);
    }
    return composed < kMustSave * apart;
}

void LayerComposer::frame(const std::vector<Layer>& layers, std::optional<SDL_Color> backdrop, std::vector<Group>& groups) {
    ++frame_;
    groups.clear();
    // How each plain layer moved since the last frame.
    std::vector<Key> keys(layers.size());
    std::vector<std::optional<std::pair<int, int>>> moved(layers.size());
    std::map<Key, Seen> seen;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Layer& l = layers[i];
        if (!l.plain()) continue;
        keys[i] = {l.id, l.pic.serial()};
        Seen s{l.left(), l.top(), frame_, 0};
        // A layer not seen in the last frame has no motion yet: moved stays empty, which counts
        // neither for nor against its pairs.
        if (auto it = seen_.find(keys[i]); it != seen_.end() && it->second.frame == frame_ - 1) {
            moved[i] = std::pair{s.x - it->second.x, s.y - it->second.y};
            s.moved = it->second.moved + (*moved[i] != std::pair{0, 0});
        }
        seen[keys[i]] = s;
    }
    // From here seen_ describes this frame, and layers that were absent from it are dropped with
    // their counts.
    seen_.swap(seen);
    // Neighbours that have moved together, and never apart.
    std::vector<bool> linked(layers.size(), false);
    for (std::size_t i = 1; i < layers.size(); ++i) {
        if (!layers[i - 1].plain() || !layers[i].plain()) continue;
        Pair& p = pairs_[{keys[i - 1], keys[i]}];
        p.frame = frame_;
        if (moved[i - 1] && moved[i]) {
            // One differing frame parts the two for as long as the pair is remembered, even if
            // only rounding differs: 10.4 to 10.7 moves a pixel (10 to 11), while 20.6 to 20.9
            // stays at 21. Frames on which both stand still change nothing.
            if (*moved[i - 1] != *moved[i]) p.apart = true;
            else if (*moved[i] != std::pair{0, 0}) ++p.moved;
        }
        linked[i] = !p.apart && p.moved >= kTogether;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    // One allowance for all groups of the frame. It is checked before each slice, so the last
    // slice may run over, and a group that gets no time goes on in a later frame.
    const auto budget = static_cast<Uint64>(kFrameBudget * static_cast<double>(SDL_GetPerformanceFrequency()));
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Takes in the whole run of linked layers: links of no, yes, yes, no give a group of three
        // from layer 0 and then layer 3 alone.
        const std::size_t first = i;
        while (i + 1 < layers.size() && linked[i + 1]) ++i;
        const std::size_t count = i - first + 1;
        // Only a group that starts at the first layer lies straight on the backdrop; under the
        // others earlier layers may show.
        const std::optional<SDL_Color> under = first == 0 ? backdrop : std::nullopt;
        // One layer alone is worth composing only over the backdrop, when it has translucent parts.
        if (count == 1 && !(under && layers[first].plain() && !layers[first].pic.opaque &&
                            seen_[keys[first]].moved >= kTogether))
            continue;
        Recipe r = recipe_of(layers, first, count, under);
        auto it = composites_.find(r);
        if (it == composites_.end()) {
            Composite c = start_of(layers, first, count);
            const double area = static_cast<double>(c.w) * c.h;
            // Refused groups are not stored, so they are tested again each frame. A span of
            // 1,000,000 pixels whose tiles hold 400,000 is under kDense and stays as layers.
            if (area > static_cast<double>(kMaxComposite) || content(layers, first, count) < kDense * area) continue;
            it = composites_.emplace(std::move(r), std::move(c)).first;
        }
        Composite& c = it->second;
        c.used = frame_;
        while (!c.done() && SDL_GetPerformanceCounter() - start < budget) {
            // A composite 1024 wide gets 32 rows a slice; one wider than kSlicePixels still gets
            // one row, so the loop moves on.
            compose(c, layers, first, count, under, static_cast<int>(std::max(1L, kSlicePixels / std::max(1, c.w))));
            if (c.done() && !pays(c, layers, first, count)) {
                // The entry stays in the map without its tiles, so the same recipe is not composed
                // and rejected again each frame.
                c.worth = false;
                destroy(c.tiles);
                c.own.clear();
            }
        }
        if (c.done() && c.worth) groups.push_back({first, count, &c});
    }
    // Groups given out this frame have used equal to frame_, so their composites survive this. One
    // last used on frame 100 goes on frame 221.
    for (auto it = composites_.begin(); it != composites_.end();) {
        if (frame_ - it->second.used > kKeepFrames) {
            destroy(it->second.tiles);
            it = composites_.erase(it);
        } else {
            ++it;
        }
    }
    // Forgetting a pair also forgets that it moved apart, so the two can be linked if they become
    // neighbours again.
    std::erase_if(pairs_, [&](const auto& p) { return frame_ - p.second.frame > kKeepFrames; });
}

}  // namespace rw::sdl
