/*
 * Finds where keyboard focus can rest by asking what a pointer press would reach. focus_candidates
 * collects the images that take pointer hits, maps each to the object that would answer, probes
 * points of its rectangle against that same list, and has sort_reading_order arrange the
 * survivors. focus_toward then steps through such a list by index, so an index is meaningful only
 * for the list it came from.
 */
#include "platform/engine/focus.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/design_size.hpp"
#include "platform/engine/engine.hpp"

namespace rw {

namespace {

struct Hittable {
    Object* object;
    Vec2 centre, half;
    int order;
};

// Pointer-hit images in drawing order (as Engine::hit_test sees them).
std::vector<Hittable> hittables(const Engine& e) {
    std::vector<Object*> drawn;
    // A destroyed object ends the walk for its whole subtree. Parents are listed before their
    // children, so a later entry is drawn on top.
    std::function<void(Object*)> walk = [&](Object* o) {
        if (o->destroyed()) return;
        drawn.push_back(o);
        for (Object* c : o->children()) walk(c);
    };
    for (Object* o : e.all_objects())
        if (!o->parent()) walk(o);
    std::vector<Hittable> out;
    for (Object* o : drawn) {
        if (!o->active_in_hierarchy()) continue;
        auto* img = o->get<UiImage>();
        if (!img || !img->enabled() || !img->raycast) continue;
        auto r = e.screen_rect(*o);
        if (!r) continue;
        auto* canvas = o->get_in_parents<Canvas>();
        // Sizes are made non-negative because a negative half extent would make the test in reach
        // fail for any point. Without a canvas the order is 0.
        out.push_back({o, r->centre, {std::fabs(r->size.x) / 2, std::fabs(r->size.y) / 2}, canvas ? canvas->order : 0});
    }
    return out;
}

// The element a press on image o goes to: o or the first of its parents with
// a button or a script.
Object* element_of(Object* o) {
    // Disabled scripts count here too: one still stops the climb, although pointer_hooks_of then
    // leaves out its hooks.
    auto has_script = [](Object* x) {
        for (auto& c : x->components())
            if (dynamic_cast<Script*>(c.get())) return true;
        return false;
    };
    while (o && !o->get<Button>() && !has_script(o)) o = o->parent();
    return o;
}

// What a press at p reaches: the element of the topmost image there.
Object* reach(const std::vector<Hittable>& hs, Vec2 p) {
    const Hittable* best = nullptr;
    for (auto& h : hs) {
        if (std::fabs(p.x - h.centre.x) > h.half.x || std::fabs(p.y - h.centre.y) > h.half.y) continue;
        // On equal order the later image wins: with orders 0, 1, 1 the third is taken.
        if (!best || h.order >= best->order) best = &h;
    }
    return element_of(best ? best->object : nullptr);
}

bool answers(const Object& o, bool carrying) {
    unsigned h = pointer_hooks_of(o);
    if (carrying) return (h & kHookDrop) != 0;
    if (auto* b = o.get<Button>(); b && b->clickable()) return true;
    return (h & (kHookPress | kHookTap | kHookDragBegin)) != 0;
}

}  // namespace

unsigned pointer_hooks_of(const Object& o) {
    unsigned h = 0;
    for (auto& c : o.components())
        if (auto* s = dynamic_cast<Script*>(c.get()); s && s->enabled()) h |= s->type_info().pointer_hooks;
    return h;
}

std::vector<FocusItem> focus_candidates(const Engine& e, bool carrying, bool rtl) {
    auto hs = hittables(e);
    std::vector<FocusItem> out;
    std::vector<Object*> seen;
    for (auto& h : hs) {
        Object* el = element_of(h.object);
        if (!el || std::find(seen.begin(), seen.end(), el) != seen.end()) continue;
        // Marked before the checks below, so an element with several images is judged once, by its
        // own rectangle rather than an image's.
        seen.push_back(el);
        if (!answers(*el, carrying)) continue;
        auto r = e.screen_rect(*el);
        if (!r) continue;
        Vec2 c = r->centre, sz{std::fabs(r->size.x), std::fabs(r->size.y)};
        if (c.x < 0 || c.x > kDesignWidth || c.y < 0 || c.y > kDesignHeight) continue;
        // 0.5 leads so that the centre is tried first. A centre of (200, 100) with size 100 x 40
        // gives (200, 100), (170, 100), (230, 100), then the points at y = 88.
        static constexpr float kGrid[] = {0.5f, 0.2f, 0.8f};
        bool found = false;
        Vec2 hit{};
        for (float fy : kGrid) {
            for (float fx : kGrid) {
                Vec2 p{c.x - sz.x / 2 + fx * sz.x, c.y - sz.y / 2 + fy * sz.y};
                if (p.x < 0 || p.x > kDesignWidth || p.y < 0 || p.y > kDesignHeight) continue;
                Object* got = reach(hs, p);
                if (got == el) {
                    hit = p;
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
        if (!found) continue;
        auto* canvas = el->get_in_parents<Canvas>();
        out.push_back({el, c, sz, hit, canvas ? canvas->order : 0});
    }
    sort_reading_order(out, rtl);
    return out;
}

void sort_reading_order(std::vector<FocusItem>& items, bool rtl) {
    std::stable_sort(items.begin(), items.end(), [](const FocusItem& a, const FocusItem& b) { return a.centre.y < b.centre.y; });
    std::vector<FocusItem> out;
    std::size_t i = 0;
    while (i < items.size()) {
        const FocusItem& first = items[i];
        std::size_t j = i + 1;
        // Rows are measured from their first element and do not chain: with heights of 40 and
        // centres at y = 100, 115 and 130, the second joins (15 <= 20) and the third starts a new
        // row (30 > 20).
        while (j < items.size() &&
               items[j].centre.y - first.centre.y <= 0.5f * std::min(first.size.y, items[j].size.y))
            ++j;
        std::stable_sort(items.begin() + static_cast<long>(i), items.begin() + static_cast<long>(j),
                         [rtl](const FocusItem& a, const FocusItem& b) {
                             return rtl ? a.centre.x > b.centre.x : a.centre.x < b.centre.x;
                         });
        i = j;
    }
}

int focus_toward(const std::vector<FocusItem>& items, int from, Key k, bool rtl) {
    int n = static_cast<int>(items.size());
    if (n == 0) return -1;
    // An index outside the list, -1 included, leads to the first element.
    if (from < 0 || from >= n) return 0;
    Vec2 d{0, 0};
    if (k == Key::Up) d = {0, -1};
    else if (k == Key::Down) d = {0, 1};
    else if (k == Key::Left) d = {-1, 0};
    else if (k == Key::Right) d = {1, 0};
    const FocusItem& at = items[static_cast<std::size_t>(from)];
    // Sideways the focus keeps to its row (rectangles that share some height)
    // and only then looks into other groups, within a narrow cone.
    for (int pass = 0; pass < 2; ++pass) {
        int best = -1;
        float best_score = 0;
        for (int j = 0; j < n; ++j) {
            if (j == from) continue;
            const FocusItem& it = items[static_cast<std::size_t>(j)];
            Vec2 v{it.centre.x - at.centre.x, it.centre.y - at.centre.y};
            float along = v.x * d.x + v.y * d.y;
            // Drops elements behind or level with the start; a key that is no arrow leaves d at
            // zero, so nothing passes.
            if (along < 1.0f) continue;
            float across = std::fabs(v.x * d.y - v.y * d.x);
            if (d.x != 0) {
                bool same_row = std::fabs(v.y) < (at.size.y + it.size.y) / 2;
                bool other_group = it.object->parent() != at.object->parent();
                if (pass == 0 ? !same_row : (!other_group || across > 0.5f * along)) continue;
            }
            // 100 along and 10 across scores 120 and beats 90 along and 20 across, which scores
            // 130. A tie keeps the earlier index.
            float score = along + 2.0f * across;
            if (best < 0 || score < best_score) {
                best = j;
                best_score = score;
            }
        }
        if (best >= 0) return best;
        // Up and Down use no row or group filter, so a second pass would only repeat the first.
        if (d.x == 0) break;
    }
    bool forward = k == Key::Down || (k == Key::Right) != rtl;
    // Adding n - 1 steps back without going negative: with n = 5, index 0 goes to 4. A single
    // element leads to itself.
    return (from + (forward ? 1 : n - 1)) % n;
}

}  // namespace rw
