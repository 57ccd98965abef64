#pragma once
// What a frame draws, where and in which order, in design pixels (1280 x 720,
// y down). The window's scene renderer draws by it and the runner's
// `.onscreen` measures by it, so both tell the same story.
//
// Order: first the world: every enabled Sprite of a shown object without a
// Rect, by the Sprite's drawing order, then scene order. Then the UI, over
// the whole world: every shown object with a Rect, and every shown label on
// a world object (a sign's word), by its canvas's order, then scene order.
#include <optional>
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/design_size.hpp"
#include "platform/engine/engine.hpp"

namespace rw {

struct WorldPicture {
    int order;
    Object* object;
    SpriteDisplay* sprite;
};
// The world's pictures in drawing order (out is cleared first).
void world_draw_order(const Engine& e, std::vector<WorldPicture>& out);

struct UiPicture {
    int order;
    Object* object;
};
// The UI elements in drawing order (out is cleared first).
void ui_draw_order(const Engine& e, std::vector<UiPicture>& out);

// Where a world sprite is drawn: its centre, its size (a negative side is
// mirrored) and its turn, degrees clockwise on screen.
struct DrawnQuad {
    Vec2 centre;
    Vec2 size;
    double angle = 0.0;
};
DrawnQuad world_sprite_quad(const Object& o, const SpriteDisplay& s);

// The rectangle (design pixels, y down) that holds every shown world sprite
// of o and (unless told otherwise) its children, turned ones by their
// corners; none when they draw nothing in the world.
std::optional<Engine::ScreenRect> world_picture_bounds(const Object& o, bool with_children = true);
// Where two such rectangles overlap; none when they do not.
std::optional<Engine::ScreenRect> overlap(const Engine::ScreenRect& a, const Engine::ScreenRect& b);

// The box a UI element is drawn in: its Rect, or for a label on a world
// object a 400-pixel-wide box around its place, 2.5 lines of its font high.
Engine::ScreenRect ui_box(const Engine& e, const Object& o);

// Does a UI element paint something that hides what is under it (a panel's
// fill, an image, a sprite; not a bare label's text)?
bool ui_paints(const Object& o);

// The fraction, 0 to 1, of o's drawn picture (its own and its shown
// children's) that lies inside the window and is not hidden by a UI element
// that paints (a banner, a button, a panel) drawn above it. A hidden object,
// or one that draws nothing, is 0.
float onscreen_fraction(const Engine& e, const Object& o);

}  // namespace rw
