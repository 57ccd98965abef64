#pragma once
// World layers that move together, drawn as one picture.
//
// A level's scenery is many layers (sky, hills, houses, trees, pavements,
// the road), and those that move together are found by watching them: layers
// next to each other in drawing order that have moved by the same amount on
// every frame, for kTogether frames of motion, and never apart. Such a group
// is composed once into a picture of its own, drawn by the renderer itself
// so every pixel is what the layers give: where some layer is opaque, the
// picture holds the final pixel and is copied straight; where one untinted
// translucent layer lies alone, it holds that layer's pixel (blended as the
// layer would be); where several translucent layers lie and nothing opaque
// (what shows through them is not the group's), the layers are drawn as
// themselves. A group drawn first, straight over the background colour, is
// composed over that colour and is opaque throughout.
//
// A group is composed only where its layers fill most of the rectangle they
// span (kDense): a few signs strewn along a level are not worth a picture;
// and a composed picture that would cost more to draw than its layers (by
// the estimate pictures are cut by) is dropped, its group drawn as layers.
// It is composed in slices of rows (kSlicePixels), as many a frame as fit in
// kFrameBudget seconds, the group drawn layer by layer until it is done; it
// is made again when the layers change (another window size makes other
// pictures) and forgotten when no group has used it for kKeepFrames frames.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/engine/value.hpp"
#include "platform/sdl/art.hpp"

namespace rw::sdl {

// One world sprite as a frame draws it.
struct Layer {
    const void* id = nullptr;          // what draws it (its sprite display)
    Picture pic;
    float x = 0, y = 0, w = 0, h = 0;  // where, in output pixels
    double angle = 0;                  // degrees clockwise
    Vec2 shift{0, 0};                  // a scrolled material's offset
    Color colour{1, 1, 1, 1};
    // Copied 1:1 in its pieces, unturned, unscrolled and not faded: it may be composed.
    bool plain() const;
    int left() const;  // its top-left corner when copied 1:1
    int top() const;
};

// A group's composed picture, placed from its first layer's top-left corner.
struct Composite {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<Tile> tiles;      // the pixels some layer makes opaque; transparent elsewhere
    std::vector<SDL_Rect> own;    // where the layers are drawn as themselves
    int built = 0;                // rows composed so far
    long used = 0;
    bool worth = true;            // cheaper to draw than the layers (found when done)
    bool done() const { return built >= h; }
};

class LayerComposer {
public:
    static constexpr int kTogether = 30;
    static constexpr long kSlicePixels = 1L << 15;
    static constexpr double kFrameBudget = 0.001;
    static constexpr double kDense = 0.5;
    static constexpr long kKeepFrames = 120;
    static constexpr long long kMaxComposite = 24LL * 1024 * 1024;  // pixels
    static constexpr int kOwnCell = 16;  // the grid the layers' own places are found in

    LayerComposer(SDL_Renderer* r, TextureFormats formats) : renderer_(r), formats_(formats) {}
    ~LayerComposer() { clear(); }
    LayerComposer(const LayerComposer&) = delete;
    LayerComposer& operator=(const LayerComposer&) = delete;

    // Layers `first` .. `first + count - 1` of this frame drawn as `composite`.
    struct Group {
        std::size_t first = 0, count = 0;
        const Composite* composite = nullptr;
    };
    // Takes this frame's layers, in drawing order, the first of them drawn
    // straight over `backdrop` when that is known; gives the groups that are
    // drawn composed this frame, in order.
    void frame(const std::vector<Layer>& layers, std::optional<SDL_Color> backdrop, std::vector<Group>& groups);
    // Forgets every layer and picture (a new scene, a lost device).
    void clear();
    // How many composed pictures are drawn (done, and cheaper than their layers).
    std::size_t composites() const;

private:
    // A layer as it is known from frame to frame: what draws it, in which picture.
    struct Key {
        const void* id;
        std::uint64_t pic;
        auto operator<=>(const Key&) const = default;
    };
    struct Seen {
        int x, y;
        long frame;
        int moved;  // frames it moved on
    };
    struct Pair {
        int moved = 0;  // frames both moved on, by the same amount
        bool apart = false;
        long frame = 0;
    };
    // What a composite is made of: each layer's picture and colour, and
    // where it lies from the first; the backdrop colour, if any.
    struct Part {
        std::uint64_t pic;
        std::uint32_t colour;
        int dx, dy;
        auto operator<=>(const Part&) const = default;
    };
    using Recipe = std::pair<std::vector<Part>, std::int64_t>;

    Recipe recipe_of(const std::vector<Layer>& layers, std::size_t first, std::size_t count,
                     std::optional<SDL_Color> backdrop) const;
    Composite start_of(const std::vector<Layer>& layers, std::size_t first, std::size_t count) const;
    // Whether drawing c costs less than drawing its layers.
    static bool pays(const Composite& c, const std::vector<Layer>& layers, std::size_t first, std::size_t count);
    // Composes the next slice of rows of c.
    void compose(Composite& c, const std::vector<Layer>& layers, std::size_t first, std::size_t count,
                 std::optional<SDL_Color> backdrop, int rows);

    SDL_Renderer* renderer_;
    TextureFormats formats_;
    long frame_ = 0;
    std::map<Key, Seen> seen_;
    std::map<std::pair<Key, Key>, Pair> pairs_;
    std::map<Recipe, Composite> composites_;
};

}  // namespace rw::sdl
