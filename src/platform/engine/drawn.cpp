/*
 * Works out where pictures land on the design screen, in what order they go and how much of an
 * object stays in view. The two order functions list world sprites and UI elements, and
 * world_sprite_quad and ui_box give each one its place. onscreen_fraction joins them: it sums the
 * full and the visible area of an object's pictures and divides the two. Nothing is cached, so a
 * result holds only until something moves, hides or changes its order.
 */
#include "platform/engine/drawn.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rw {

namespace {

// Multiplies the local scales up the parent chain, side by side; turns between the levels play no
// part. A child at 0.5 under a parent at 2 gives 1, and a negative factor is kept, so the picture
// comes out mirrored.
Vec2 world_scale(const Object& o) {
    Vec2 s{1, 1};
    for (const Object* p = &o; p; p = p->parent()) s = {s.x * p->local_scale().x, s.y * p->local_scale().y};
    return s;
}

// An axis-aligned rectangle in design pixels.
struct Box {
    // The left and top edges belong to the box, the right and bottom ones do not, so a point on a
    // shared edge is in one box, not two.
    float x0, y0, x1, y1;
    float area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
    bool holds(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// A mirrored picture has a negative side; the absolute halves keep x0 <= x1 and y0 <= y1.
Box box_of(Vec2 centre, Vec2 size) {
    Vec2 h{std::fabs(size.x) / 2, std::fabs(size.y) / 2};
    return {centre.x - h.x, centre.y - h.y, centre.x + h.x, centre.y + h.y};
}

// Boxes that lie apart give crossed corners (x1 < x0 or y1 < y0). area() counts those as 0, and
// overlap tests for them.
Box meet(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

constexpr Box kWindow{0.0f, 0.0f, kDesignWidth, kDesignHeight};

bool covered(const std::vector<Box>& covers, float x, float y) {
    for (const Box& c : covers)
        if (c.holds(x, y)) return true;
    return false;
}

// The area of r inside the window and outside every cover: exact, over the
// grid the edges of the covers cut r into.
float visible_area(const Box& r, const std::vector<Box>& covers) {
    Box in = meet(r, kWindow);
    if (in.area() <= 0.0f) return 0.0f;
    // The cuts start with the rectangle's own edges, so without covers the grid is a single cell.
    // Cover edges outside the rectangle cut nothing and are left out.
    std::vector<float> xs{in.x0, in.x1}, ys{in.y0, in.y1};
    for (const Box& c : covers) {
        for (float x : {c.x0, c.x1})
            if (x > in.x0 && x < in.x1) xs.push_back(x);
        for (float y : {c.y0, c.y1})
            if (y > in.y0 && y < in.y1) ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    float area = 0.0f;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
            // Covers that share an edge leave the same cut twice, which makes a cell without width
            // or height.
            if (w <= 0.0f || h <= 0.0f) continue;
            // No cover edge runs through a cell, so its middle speaks for all of it. A 100 x 100
            // box with a cover over its right half is cut at 50 into two cells of 5000; one is
            // covered and 5000 is returned.
            if (!covered(covers, (xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2)) area += w * h;
        }
    }
    return area;
}

// The same for a turned quad, from a grid of samples over it.
float visible_area(const DrawnQuad& q, const std::vector<Box>& covers) {
    constexpr int kSamples = 64;
    const double a = q.angle * std::numbers::pi / 180.0;
    const float ca = static_cast<float>(std::cos(a)), sa = static_cast<float>(std::sin(a));
    const float w = std::fabs(q.size.x), h = std::fabs(q.size.y);
    int seen = 0;
    for (int i = 0; i < kSamples; ++i) {
        for (int j = 0; j < kSamples; ++j) {
            // Samples sit in the middle of their cells, measured from the quad's centre: at w = 64
            // they run from -31.5 to 31.5.
            float lx = (static_cast<float>(i) + 0.5f) / kSamples * w - w / 2;
            float ly = (static_cast<float>(j) + 0.5f) / kSamples * h - h / 2;
            // Clockwise on a screen whose y runs down.
            float x = q.centre.x + lx * ca - ly * sa, y = q.centre.y + lx * sa + ly * ca;
            if (kWindow.holds(x, y) && !covered(covers, x, y)) ++seen;
        }
    }
    // Each of the 4096 samples stands for an equal share of the quad, so 1024 seen samples give a
    // quarter of w * h.
    return w * h * static_cast<float>(seen) / (kSamples * kSamples);
}

// Rounding can leave an angle just under or just over a multiple of 90, so both ends of the
// remainder are tested: 89.9999999 passes as well as 90.
bool axis_aligned(double angle) {
    double r = std::fmod(std::fabs(angle), 90.0);
    return r < 1e-6 || 90.0 - r < 1e-6;
}

// Text counts as something drawn here, although ui_paints does not let a bare label hide what is
// below it.
bool ui_draws(const Object& o) {
    if (ui_paints(o)) return true;
    auto* l = o.get<TextLabel>();
    return l && l->enabled() && !l->text.empty() && l->color.a > 0.0f;
}

}  // namespace

void world_draw_order(const Engine& e, std::vector<WorldPicture>& out) {
    out.clear();
    for (Object* o : e.all_objects()) {
        if (o->get<RectBox>() || !o->active_in_hierarchy()) continue;
        // An object with several enabled sprites gets an entry for each. Sprites with an empty
        // name are listed too, so users of the list test for that themselves.
        for (auto& c : o->components())
            if (auto* s = component_cast<SpriteDisplay>(c.get()); s && s->enabled()) out.push_back({s->order, o, s});
    }
    // The sort must be stable: equal orders keep the order of all_objects, the active scene before
    // the persistent one.
    std::stable_sort(out.begin(), out.end(), [](const WorldPicture& a, const WorldPicture& b) { return a.order < b.order; });
}

void ui_draw_order(const Engine& e, std::vector<UiPicture>& out) {
    out.clear();
    for (Object* o : e.all_objects()) {
        if (!o->active_in_hierarchy()) continue;
        // A label on a world object (a sign's word) is drawn at its place too.
        if (!o->get<RectBox>() && !o->get<TextLabel>()) continue;
        auto* canvas = o->get_in_parents<Canvas>();
        out.push_back({canvas ? canvas->order : 0, o});
    }
    std::stable_sort(out.begin(), out.end(), [](const UiPicture& a, const UiPicture& b) { return a.order < b.order; });
}

// The turn changes sign because y flips between world and screen: a world rotation of 30 becomes
// -30. A 2 x 1 sprite at scale 1 becomes 128 x 64 pixels.
DrawnQuad world_sprite_quad(const Object& o, const SpriteDisplay& s) {
    Vec2 p = o.world_position();
    Vec2 sc = world_scale(o);
    return {design_from_world(p),
            {s.size.x * sc.x * kDesignPixelsPerUnit, s.size.y * sc.y * kDesignPixelsPerUnit},
            -static_cast<double>(o.world_rotation())};
}

namespace {
void add_bounds(const Object& o, std::optional<Box>& out, bool with_children) {
    // Returning here also leaves out the children, so a world sprite below a UI element is not
    // measured.
    if (!o.active_in_hierarchy() || o.get<RectBox>()) return;
    for (auto& c : o.components()) {
        auto* s = component_cast<SpriteDisplay>(c.get());
        if (!s || !s->enabled() || s->sprite.empty()) continue;
        DrawnQuad q = world_sprite_quad(o, *s);
        const double a = q.angle * std::numbers::pi / 180.0;
        const float ca = static_cast<float>(std::fabs(std::cos(a))), sa = static_cast<float>(std::fabs(std::sin(a)));
        const float w = std::fabs(q.size.x), h = std::fabs(q.size.y);
        // The upright box around a turned one: 100 x 50 turned by 90 degrees needs 50 x 100, by 45
        // degrees about 106 x 106.
        Box b = box_of(q.centre, {w * ca + h * sa, w * sa + h * ca});
        out = out ? Box{std::min(out->x0, b.x0), std::min(out->y0, b.y0), std::max(out->x1, b.x1), std::max(out->y1, b.y1)} : b;
    }
    if (with_children)
        for (const Object* c : o.children()) add_bounds(*c, out, true);
}

Engine::ScreenRect rect_of(const Box& b) { return {{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}, {b.x1 - b.x0, b.y1 - b.y0}}; }
}  // namespace

std::optional<Engine::ScreenRect> world_picture_bounds(const Object& o, bool with_children) {
    std::optional<Box> b;
    add_bounds(o, b, with_children);
    if (!b) return std::nullopt;
    return rect_of(*b);
}

std::optional<Engine::ScreenRect> overlap(const Engine::ScreenRect& a, const Engine::ScreenRect& b) {
    Box m = meet(box_of(a.centre, a.size), box_of(b.centre, b.size));
    // Boxes that merely touch along an edge do not overlap.
    if (m.x1 <= m.x0 || m.y1 <= m.y0) return std::nullopt;
    return rect_of(m);
}

Engine::ScreenRect ui_box(const Engine& e, const Object& o) {
    if (auto r = e.screen_rect(o)) return {r->centre, {std::fabs(r->size.x), std::fabs(r->size.y)}};
    auto* l = o.get<TextLabel>();
    return {e.screen_position(o), {400.0f, (l ? l->font_size : 32.0f) * 2.5f}};
}

bool ui_paints(const Object& o) {
    if (auto* p = o.get<Panel>(); p && p->enabled() && p->color.a > 0.0f) return true;
    // An enabled image settles the answer: when it is fully clear, a sprite on the same object is
    // not asked.
    if (auto* img = o.get<UiImage>(); img && img->enabled()) return img->color.a > 0.0f;
    auto* s = o.get<SpriteDisplay>();
    return s && s->enabled() && !s->sprite.empty() && s->color.a > 0.0f && o.get<RectBox>();
}

float onscreen_fraction(const Engine& e, const Object& o) {
    if (!o.visible()) return 0.0f;
    std::vector<UiPicture> ui;
    ui_draw_order(e, ui);
    // The object's own pictures never count as covers, so a panel's children do not hide the
    // panel.
    auto mine = [&o](const Object* p) { return p == &o || p->is_descendant_of(&o); };
    // The painting UI elements from index i on (the world is under all of them).
    auto covers_from = [&](std::size_t i) {
        std::vector<Box> out;
        for (; i < ui.size(); ++i) {
            const Object* c = ui[i].object;
            if (mine(c) || !ui_paints(*c)) continue;
            auto r = ui_box(e, *c);
            out.push_back(box_of(r.centre, r.size));
        }
        return out;
    };
    // Sums of areas, so large pictures weigh more: 100 x 300 in view and 100 x 100 hidden give
    // 0.75.
    double full = 0.0, seen = 0.0;
    std::vector<Box> over_world = covers_from(0);
    std::vector<WorldPicture> world;
    world_draw_order(e, world);
    for (const WorldPicture& w : world) {
        if (!mine(w.object) || w.sprite->sprite.empty() || !w.object->visible()) continue;
        DrawnQuad q = world_sprite_quad(*w.object, *w.sprite);
        if (axis_aligned(q.angle)) {
            // At an odd number of quarter turns the sides swap; -90 gives -1, whose remainder is
            // not 0 either.
            Vec2 size = std::lround(q.angle / 90.0) % 2 ? Vec2{q.size.y, q.size.x} : q.size;
            // The whole is the same box's area, so a picture all in view is exactly 1.
            Box box = box_of(q.centre, size);
            full += box.area();
            seen += visible_area(box, over_world);
        } else {
            full += std::fabs(q.size.x * q.size.y);
            seen += visible_area(q, over_world);
        }
    }
    for (std::size_t i = 0; i < ui.size(); ++i) {
        const Object* u = ui[i].object;
        if (!mine(u) || !u->visible() || !ui_draws(*u)) continue;
        // A world object's label belongs to its picture, which holds it.
        if (!u->get<RectBox>()) continue;
        auto r = ui_box(e, *u);
        Box box = box_of(r.centre, r.size);
        full += box.area();
        // Elements after i in the drawing order lie above it, so the covers are gathered anew for
        // each element.
        seen += visible_area(box, covers_from(i + 1));
    }
    // Nothing drawn, or only pictures without area: this also keeps the division below from
    // dividing by zero.
    if (full <= 0.0) return 0.0f;
    // The pieces of a box cut by the edges of covers that miss it add up to its
    // area only to float rounding: within a millionth it is all in view.
    const double f = seen / full;
    return f >= 1.0 - 1e-6 ? 1.0f : static_cast<float>(std::clamp(f, 0.0, 1.0));
}

}  // namespace rw
