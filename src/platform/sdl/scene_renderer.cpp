#include "platform/sdl/scene_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/animation.hpp"

namespace rw::sdl {

namespace {

constexpr float kPixelsPerUnit = 64.0f;
constexpr SDL_Color kBars{18, 18, 22, 255};
constexpr Color kBackground{0.90f, 0.95f, 0.98f, 1.0f};
constexpr float kPressedNudge = 3.0f;  // design pixels a pressed button moves down

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

float frac(float v) {
    float f = v - std::floor(v);
    return f >= 1.0f ? 0.0f : f;
}

Color pressed_look(Color c) { return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a}; }
Color dimmed_look(Color c) {
    return {c.r * 0.55f + 0.45f * 0.62f, c.g * 0.55f + 0.45f * 0.62f, c.b * 0.55f + 0.45f * 0.62f, c.a * 0.6f};
}
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Vec2 world_scale(const Object& o) {
    Vec2 s{1, 1};
    for (const Object* p = &o; p; p = p->parent()) s = {s.x * p->local_scale().x, s.y * p->local_scale().y};
    return s;
}

}  // namespace

Color pastel_for(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    float hue = static_cast<float>(h % 360u) / 60.0f;
    const float s = 0.45f, l = 0.80f;
    float c = (1 - std::fabs(2 * l - 1)) * s;
    float x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1));
    float m = l - c / 2;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    return {r + m, g + m, b + m, 1.0f};
}

SceneRenderer::SceneRenderer(SDL_Renderer* r, const std::filesystem::path& art_dir)
    : r_(r),
      art_(std::make_unique<ArtCache>(r, art_dir)),
      fonts_(std::make_unique<TtfFonts>()),
      text_(std::make_unique<TextCache>(r, *fonts_)) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::draw(Engine& engine) {
    render(engine);
    if (before_present) before_present(r_);
    SDL_RenderPresent(r_);
}

void SceneRenderer::reset() {
    art_->clear();
    text_->clear();
}

void SceneRenderer::set_clip_to_picture() {
    SDL_Rect clip{static_cast<int>(std::lround(vp_.ox)), static_cast<int>(std::lround(vp_.oy)),
                  static_cast<int>(std::lround(vp_.width())), static_cast<int>(std::lround(vp_.height()))};
    SDL_RenderSetClipRect(r_, &clip);
}

void SceneRenderer::render(Engine& e) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r_, &ow, &oh);
    vp_ = Viewport::fit(ow, oh);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderClear(r_);
    set_clip_to_picture();
    fill(kDesignW / 2, kDesignH / 2, kDesignW, kDesignH, kBackground);
    if (e.scene()) {
        draw_world(e);
        draw_ui(e);
    } else if (!error_text.empty()) {
        text(&error_text, error_text, kDesignW / 2, kDesignH / 2, kDesignW - 160, kDesignH - 160, 36,
             {0.6f, 0.1f, 0.1f, 1});
    }
    if (overlay) {
        set_clip_to_picture();
        overlay(*this);
    }
    SDL_RenderSetClipRect(r_, nullptr);
    art_->end_frame();
    text_->end_frame();
}

void SceneRenderer::draw_world(Engine& e) {
    struct Item {
        int order;
        Object* o;
        SpriteDisplay* s;
    };
    std::vector<Item> items;
    for (Object* o : e.all_objects()) {
        if (o->get<RectBox>() || !o->active_in_hierarchy()) continue;
        for (auto* s : o->get_all<SpriteDisplay>())
            if (s->enabled()) items.push_back({s->order, o, s});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (auto& it : items) draw_sprite(*it.o, *it.s);
}

void SceneRenderer::draw_sprite(Object& o, SpriteDisplay& s) {
    if (s.sprite.empty()) return;
    Vec2 p = o.world_position();
    Vec2 sc = world_scale(o);
    float w = std::fabs(s.size.x * sc.x) * kPixelsPerUnit * vp_.scale;
    float h = std::fabs(s.size.y * sc.y) * kPixelsPerUnit * vp_.scale;
    if (w < 0.5f || h < 0.5f) return;
    Vec2 c = vp_.to_output({kDesignW / 2 + p.x * kPixelsPerUnit, kDesignH / 2 - p.y * kPixelsPerUnit});
    int flip = SDL_FLIP_NONE;
    if (s.size.x * sc.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (s.size.y * sc.y < 0) flip |= SDL_FLIP_VERTICAL;
    const Vec2* uv = nullptr;
    if (auto* m = o.get<Material>()) uv = &m->offset;
    double angle = -o.world_rotation();
    int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    if (Picture t = art_->sprite(s.sprite.name, iw, ih, uv != nullptr)) {
        quad(t, c.x - w / 2, c.y - h / 2, w, h, angle, static_cast<SDL_RendererFlip>(flip), uv, s.color);
    } else if (Picture t = art_->rounded(iw, ih, std::min(w, h) * 0.18f)) {
        quad(t, c.x - w / 2, c.y - h / 2, w, h, angle, SDL_FLIP_NONE, nullptr, times(pastel_for(s.sprite.name), s.color));
    }
}

void SceneRenderer::draw_ui(Engine& e) {
    struct Item {
        int order;
        Object* o;
    };
    std::vector<Item> items;
    for (Object* o : e.all_objects()) {
        if (!o->active_in_hierarchy()) continue;
        bool ui = o->get<RectBox>() != nullptr;
        if (!ui) {
            // A label on a world object (a sign's word) is drawn at its place too.
            if (!o->get<TextLabel>()) continue;
        }
        auto* canvas = o->get_in_parents<Canvas>();
        items.push_back({canvas ? canvas->order : 0, o});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (auto& it : items) draw_ui_object(e, *it.o);
}

void SceneRenderer::draw_ui_object(Engine& e, Object& o) {
    Vec2 c, sz;
    if (auto r = e.screen_rect(o)) {
        c = r->centre;
        sz = {std::fabs(r->size.x), std::fabs(r->size.y)};
    } else {
        auto* l = o.get<TextLabel>();
        c = e.screen_position(o);
        sz = {400.0f, (l ? l->font_size : 32.0f) * 2.5f};
    }
    if (sz.x < 0.5f || sz.y < 0.5f) return;
    Button* own = o.get<Button>();
    Button* near = o.get_in_parents<Button>();
    bool pressed = near && near->pressed && near->clickable();
    bool dimmed = near && (!near->interactable || !near->enabled());
    if (pressed) c.y += kPressedNudge;

    if (auto* p = o.get<Panel>(); p && p->enabled() && p->color.a > 0) fill(c.x, c.y, sz.x, sz.y, p->color);

    auto picture = [&](const std::string& name, Color col, bool round_plain) {
        if (own == near && own) {
            if (dimmed) col = dimmed_look(col);
            else if (pressed) col = pressed_look(col);
        } else if (dimmed) {
            col.a *= 0.6f;
        }
        Vec2 tl = vp_.to_output({c.x - sz.x / 2, c.y - sz.y / 2});
        float w = sz.x * vp_.scale, h = sz.y * vp_.scale;
        int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
        const Vec2* uv = nullptr;
        if (auto* m = o.get<Material>()) uv = &m->offset;
        if (name.empty()) {
            if (round_plain) {
                if (Picture t = art_->rounded(iw, ih, std::min(w, h) * 0.25f))
                    quad(t, tl.x, tl.y, w, h, 0, SDL_FLIP_NONE, nullptr, col);
            } else {
                fill(c.x, c.y, sz.x, sz.y, col);
            }
        } else if (Picture t = art_->sprite(name, iw, ih, uv != nullptr)) {
            quad(t, tl.x, tl.y, w, h, 0, SDL_FLIP_NONE, uv, col);
        } else if (Picture t = art_->rounded(iw, ih, std::min(w, h) * 0.25f)) {
            quad(t, tl.x, tl.y, w, h, 0, SDL_FLIP_NONE, nullptr, times(pastel_for(name), col));
        }
    };
    if (auto* img = o.get<UiImage>(); img && img->enabled()) {
        picture(img->sprite.name, img->color, own != nullptr);
    } else if (auto* s = o.get<SpriteDisplay>(); s && s->enabled() && !s->sprite.empty() && o.get<RectBox>()) {
        picture(s->sprite.name, s->color, false);
    }

    if (auto* l = o.get<TextLabel>(); l && l->enabled() && !l->text.empty()) {
        Color col = l->color;
        if (dimmed) col.a *= 0.5f;
        text(l, l->text, c.x, c.y, sz.x, sz.y, l->font_size, col, parse_align(l->align));
    }
}

void SceneRenderer::quad(const Picture& p, float x, float y, float w, float h, double angle, SDL_RendererFlip flip,
                         const Vec2* uv, Color c) {
    SDL_Texture* t = p.texture;
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
    SDL_SetTextureBlendMode(t, p.opaque && c.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    float u = uv ? frac(uv->x) : 0.0f, v = uv ? frac(uv->y) : 0.0f;
    if (u == 0.0f && v == 0.0f) {
        // The texture may hold only the visible part of the picture.
        float px0 = p.part.x, py0 = p.part.y;
        if (flip & SDL_FLIP_HORIZONTAL) px0 = 1 - p.part.x - p.part.w;
        if (flip & SDL_FLIP_VERTICAL) py0 = 1 - p.part.y - p.part.h;
        float sx = x + px0 * w, sy = y + py0 * h, sw = p.part.w * w, sh = p.part.h * h;
        if (angle == 0.0 && flip == SDL_FLIP_NONE) {
            // Whole pixels: a texture made at its drawn size is copied, not rescaled.
            int x0 = static_cast<int>(std::lround(sx)), y0 = static_cast<int>(std::lround(sy));
            SDL_Rect dst{x0, y0, static_cast<int>(std::lround(sx + sw)) - x0, static_cast<int>(std::lround(sy + sh)) - y0};
            SDL_RenderCopy(r_, t, nullptr, &dst);
            return;
        }
        SDL_FRect dst{sx, sy, sw, sh};
        SDL_FPoint centre{x + w / 2 - sx, y + h / 2 - sy};
        SDL_RenderCopyExF(r_, t, nullptr, &dst, angle, &centre, flip);
        return;
    }
    // The picture wraps: up to four pieces, each turned about the quad's centre.
    struct Span {
        float s0, s1, d0, d1;  // texture and quad fractions
    };
    std::vector<Span> xs, ys;
    if (u == 0.0f) xs.push_back({0, 1, 0, 1});
    else xs = {{u, 1, 0, 1 - u}, {0, u, 1 - u, 1}};
    // The offset's v runs upwards; texture rows run down.
    if (v == 0.0f) ys.push_back({0, 1, 0, 1});
    else ys = {{0, 1 - v, v, 1}, {1 - v, 1, 0, v}};
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    for (auto& sx : xs) {
        for (auto& sy : ys) {
            int x0 = static_cast<int>(std::lround(sx.s0 * tw)), x1 = static_cast<int>(std::lround(sx.s1 * tw));
            int y0 = static_cast<int>(std::lround(sy.s0 * th)), y1 = static_cast<int>(std::lround(sy.s1 * th));
            if (x1 <= x0 || y1 <= y0) continue;
            SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
            float dx0 = sx.d0, dx1 = sx.d1, dy0 = sy.d0, dy1 = sy.d1;
            if (flip & SDL_FLIP_HORIZONTAL) std::tie(dx0, dx1) = std::pair{1 - dx1, 1 - dx0};
            if (flip & SDL_FLIP_VERTICAL) std::tie(dy0, dy1) = std::pair{1 - dy1, 1 - dy0};
            SDL_FRect dst{x + dx0 * w, y + dy0 * h, (dx1 - dx0) * w, (dy1 - dy0) * h};
            SDL_FPoint centre{x + w / 2 - dst.x, y + h / 2 - dst.y};
            SDL_RenderCopyExF(r_, t, &src, &dst, angle, &centre, flip);
        }
    }
}

void SceneRenderer::fill(float cx, float cy, float w, float h, Color c) {
    if (c.a <= 0) return;
    Vec2 tl = vp_.to_output({cx - w / 2, cy - h / 2});
    SDL_FRect r{tl.x, tl.y, w * vp_.scale, h * vp_.scale};
    SDL_SetRenderDrawBlendMode(r_, c.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_RenderFillRectF(r_, &r);
}

void SceneRenderer::rounded(float cx, float cy, float w, float h, float radius, Color c) {
    Vec2 tl = vp_.to_output({cx - w / 2, cy - h / 2});
    float ow = w * vp_.scale, oh = h * vp_.scale;
    if (Picture t = art_->rounded(static_cast<int>(std::lround(ow)), static_cast<int>(std::lround(oh)),
                                       radius * vp_.scale))
        quad(t, tl.x, tl.y, ow, oh, 0, SDL_FLIP_NONE, nullptr, c);
}

void SceneRenderer::texture(const Picture& t, float cx, float cy, float w, float h, Color c) {
    if (!t) return;
    Vec2 tl = vp_.to_output({cx - w / 2, cy - h / 2});
    quad(t, tl.x, tl.y, w * vp_.scale, h * vp_.scale, 0, SDL_FLIP_NONE, nullptr, c);
}

void SceneRenderer::text(const void* owner, const std::string& s, float cx, float cy, float w, float h,
                         float font_size, Color c, Align align) {
    if (s.empty() || c.a <= 0) return;
    int bw = static_cast<int>(std::lround(w * vp_.scale)), bh = static_cast<int>(std::lround(h * vp_.scale));
    int px = std::max(1, static_cast<int>(std::lround(font_size * vp_.scale)));
    if (bw < 1 || bh < 1) return;
    const TextImage& img = text_->get(owner, s, bw, bh, px, align);
    if (!img.texture) return;
    Vec2 tl = vp_.to_output({cx - w / 2, cy - h / 2});
    tl = {std::round(tl.x), std::round(tl.y)};
    SDL_SetTextureColorMod(img.texture, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(img.texture, byte(c.a));
    SDL_Rect dst{static_cast<int>(std::lround(tl.x + img.x)), static_cast<int>(std::lround(tl.y + img.y)), img.w, img.h};
    // Nothing leaves the box: glyph overhangs, or text that overflows even at the smallest size.
    SDL_Rect pic{static_cast<int>(std::lround(vp_.ox)), static_cast<int>(std::lround(vp_.oy)),
                 static_cast<int>(std::lround(vp_.width())), static_cast<int>(std::lround(vp_.height()))};
    SDL_Rect box{static_cast<int>(tl.x), static_cast<int>(tl.y), bw, bh}, both;
    if (SDL_IntersectRect(&pic, &box, &both)) {
        SDL_RenderSetClipRect(r_, &both);
        SDL_RenderCopy(r_, img.texture, nullptr, &dst);
    }
    set_clip_to_picture();
}

}  // namespace rw::sdl
