/*
 * Turns the engine's scene into a list of draw commands in output pixels, and sends that list to
 * SDL when it differs from the last one presented. build() first sets the viewport and picture
 * rectangle. The world, UI, overlay and letterbox bars then append commands in that order, ending
 * in push(), which stamps the current clip_ on each. execute() expands the list, drops what is
 * covered and runs the rest, over the whole output or only the changed areas. The design-pixel
 * helpers draw nothing themselves, so an overlay must call them from inside its callback, while
 * the list is being built.
 */
#include "platform/sdl/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/animation.hpp"
#include "platform/engine/drawn.hpp"

namespace rw::sdl {

namespace {

constexpr SDL_Color kBars{18, 18, 22, 255};
constexpr Color kBackground{0.90f, 0.95f, 0.98f, 1.0f};
constexpr float kPressedNudge = 3.0f;  // design pixels a pressed button moves down

// Clamped before scaling, so an out-of-range colour saturates instead of wrapping round in the
// narrow type: 1.2 gives 255, and 0.5 gives 127.5, rounded to 128.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Wraps into 0 up to but not including 1, for negatives too: -0.25 gives 0.75. A tiny negative
// plus one can round to exactly 1.0f, hence the second test.
float frac(float v) {
    float f = v - std::floor(v);
    return f >= 1.0f ? 0.0f : f;
}

SDL_Color colour_bytes(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

Color pressed_look(Color c) { return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a}; }
Color dimmed_look(Color c) {
    return {c.r * 0.55f + 0.45f * 0.62f, c.g * 0.55f + 0.45f * 0.62f, c.b * 0.55f + 0.45f * 0.62f, c.a * 0.6f};
}
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The picture `get` gives for drawing over w x h output pixels turned by
// `angle`, mirrored by `flip`, with an alpha of `alpha`: pieces when copied
// 1:1 or scaled (an animated size: each piece is stretched to whole output
// pixels, so neighbours meet without a seam and its opaque middle is copied,
// not blended), all with alpha when faded, and whole when turned, since
// pieces turned apart would show seams. A tint other than white may come
// baked in (Picture::tinted).
template <class Get>
Picture pick(Get get, double angle, float alpha, SDL_RendererFlip flip = SDL_FLIP_NONE,
             SDL_Color tint = {255, 255, 255, 255}) {
    // The angle is tested first, so a picture both turned and faded is asked for whole.
    return get(Look{flip, angle != 0.0 ? Cut::Whole : alpha < 1.0f ? Cut::Faded : Cut::Pieces, tint});
}

// The colour a picture is drawn with: none when it has its tint in its pixels.
Color drawn_with(const Picture& p, Color c) { return p.tinted ? Color{1, 1, 1, 1} : c; }

}  // namespace

// Hashes the name's bytes (FNV-1a) to a hue and converts it from HSL at fixed saturation and
// lightness. The bytes are read as unsigned so the result does not depend on whether char is
// signed. Here c is 0.18 and m is 0.71, so channels stay within 0.71 to 0.89: a hue of 90 degrees
// gives sector 1.5, x = 0.09 and the colour (0.80, 0.89, 0.71).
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

// Members are initialised in the order the class declares them, and the caches rely on it:
// formats_ comes before art_ and text_, which take it, and fonts_ before text_, which is built on
// *fonts_ and is destroyed before it.
SceneRenderer::SceneRenderer(SDL_Renderer* r, const std::filesystem::path& art_dir, Uint32 output)
    : r_(r),
      formats_(TextureFormats::for_output(r, output)),
      art_(std::make_unique<ArtCache>(r, art_dir, formats_)),
      fonts_(std::make_unique<TtfFonts>()),
      text_(std::make_unique<TextCache>(r, *fonts_, formats_)) {
    SDL_RendererInfo info{};
    // When the renderer's info cannot be read this stays false: every changed frame is then drawn
    // whole, and composer_ stays null, which is why its users test it first.
    keeps_picture_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Composing layers pays where every pixel is the processor's work.
    if (keeps_picture_) composer_ = std::make_unique<LayerComposer>(r, formats_);
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::draw(Engine& engine) {
    build(engine);
    // The length test must come before std::equal, which reads as many entries of last_ as cmds_
    // has.
    bool same = !dirty_ && out_w_ == last_w_ && out_h_ == last_h_ && cmds_.size() == last_.size() &&
                std::equal(cmds_.begin(), cmds_.end(), last_.begin(), [](const DrawCmd& a, const DrawCmd& b) { return a.same(b); });
    if (!same) {
        SDL_Window* window = SDL_RenderGetWindow(r_);
        // Drawing only parts relies on the old pixels still being there and valid, so a dirty
        // frame or a new output size rules it out. changed_ is meaningful only when this ends up
        // true.
        const bool part = keeps_picture_ && !dirty_ && out_w_ == last_w_ && out_h_ == last_h_ &&
                          changed_areas(last_, cmds_, out_w_, out_h_, changed_);
        execute(part ? &changed_ : nullptr);
        if (before_present) before_present(r_);
        if (part && window) {
            // SDL queues render commands; they have to reach the window's surface before its
            // rectangles are copied to the screen.
            SDL_RenderFlush(r_);
            SDL_UpdateWindowSurfaceRects(window, changed_.data(), static_cast<int>(changed_.size()));
        } else {
            SDL_RenderPresent(r_);
        }
        ++presented_;
        // The list just shown becomes the one to compare with, and the older vector's storage is
        // reused by the next build().
        std::swap(cmds_, last_);
        last_w_ = out_w_;
        last_h_ = out_h_;
        dirty_ = false;
    }
    // Comes after execute(), since commands hold addresses of tile lists rather than copies. It
    // also runs for a frame that was not drawn, because build() asked the caches for its pictures
    // all the same.
    art_->end_frame();
    text_->end_frame();
}

// Leaves last_, the last size and dirty_ alone, so the next draw() still compares with the frame
// it last presented.
void SceneRenderer::render(Engine& engine) {
    build(engine);
    execute();
    art_->end_frame();
    text_->end_frame();
}

void SceneRenderer::reset() {
    if (composer_) composer_->clear();
    art_->clear();
    text_->clear();
    // The old commands refer to textures that have just been dropped; with dirty_ set, the next
    // frame is drawn in full.
    last_.clear();
    dirty_ = true;
}

void SceneRenderer::set_clip_to_picture() { clip_ = picture_; }

// Overwrites any clip the caller put in the command. A helper that narrows clip_ must therefore
// set it back, or everything pushed later is cut to the same area.
void SceneRenderer::push(DrawCmd c) {
    c.clip = clip_;
    cmds_.push_back(c);
}

void SceneRenderer::build(Engine& e) {
    cmds_.clear();
    SDL_GetRendererOutputSize(r_, &out_w_, &out_h_);
    vp_ = Viewport::fit(out_w_, out_h_);
    picture_ = {static_cast<int>(std::lround(vp_.ox)), static_cast<int>(std::lround(vp_.oy)),
                static_cast<int>(std::lround(vp_.width())), static_cast<int>(std::lround(vp_.height()))};
    set_clip_to_picture();
    // Opaque and as large as the picture, so nothing of an earlier frame shows through.
    // draw_world() gives the composer the same colour as its backdrop.
    fill(kDesignWidth / 2, kDesignHeight / 2, kDesignWidth, kDesignHeight, kBackground);
    if (e.scene()) {
        draw_world(e);
        draw_ui(e);
    } else if (!error_text.empty()) {
        text(&error_text, error_text, kDesignWidth / 2, kDesignHeight / 2, kDesignWidth - 160, kDesignHeight - 160, 36,
             {0.6f, 0.1f, 0.1f, 1});
    }
    if (overlay) {
        set_clip_to_picture();
        overlay(*this);
    }
    // The letterbox bars, where there are any: the picture covers the rest.
    const SDL_Rect& p = picture_;
    // A clip of zero width means unclipped. The bars lie outside the picture, so its clip would
    // cut them away entirely.
    clip_ = {0, 0, 0, 0};
    // For a picture of {0, 60, 1920, 1080} in a 1920 x 1200 output, this gives bars of 60 rows at
    // y = 0 and y = 1140, while both side bars have no width and are skipped.
    SDL_Rect bars[] = {{0, 0, out_w_, p.y},
                       {0, p.y + p.h, out_w_, out_h_ - p.y - p.h},
                       {0, p.y, p.x, p.h},
                       {p.x + p.w, p.y, out_w_ - p.x - p.w, p.h}};
    for (const SDL_Rect& b : bars) {
        if (b.w <= 0 || b.h <= 0) continue;
        DrawCmd c;
        c.colour = kBars;
        c.dst = {static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.w), static_cast<float>(b.h)};
        push(c);
    }
}

void SceneRenderer::execute(const std::vector<SDL_Rect>* areas) {
    // What later opaque drawing covers is not drawn.
    expand(cmds_, out_w_, out_h_, expanded_);
    occluder_.visible(expanded_, out_w_, out_h_, shown_);
    ++stats_.frames;
    const SDL_Rect output{0, 0, out_w_, out_h_};
    const std::vector<SDL_Rect> everything{output};
    // A rectangle no command can have, so the first command always sets SDL's clip.
    SDL_Rect clip{-1, -1, -1, -1};
    for (const SDL_Rect& part : areas ? *areas : everything) {
        for (const DrawCmd& command : shown_) {
            // Worked on as a copy: its clip is narrowed to this area, and the same command may be
            // needed again for the next one.
            DrawCmd c = command;
            SDL_Rect shown;
            // Narrows the command's clip to the area: a clip of {120, 0, 1000, 720} and an area of
            // {100, 100, 50, 50} leave {120, 100, 30, 50}. A command with nothing left is skipped.
            if (!SDL_IntersectRect(&part, c.clip.w > 0 ? &c.clip : &output, &c.clip)) continue;
            const SDL_Rect f = footprint(command, output);
            if (!SDL_IntersectRect(&f, &part, &shown)) continue;
            // A clip of the whole output is written as no clip, so such commands and unclipped
            // ones do not cause needless clip changes between them.
            if (same_rect(c.clip, output)) c.clip = {0, 0, 0, 0};
            ++stats_.commands;
            auto px = area_of(shown);
            if (c.kind == DrawCmd::Kind::Fill) stats_.filled_px += px;
            else if (c.blend == SDL_BLENDMODE_NONE) stats_.copied_px += px;
            else stats_.blended_px += px;
            if (!same_rect(c.clip, clip)) {
                clip = c.clip;
                SDL_RenderSetClipRect(r_, clip.w > 0 ? &clip : nullptr);
            }
            run(r_, c);
        }
    }
    // Leaves the renderer unclipped for before_present, which draws next in draw().
    SDL_RenderSetClipRect(r_, nullptr);
}

void SceneRenderer::draw_world(Engine& e) {
    world_draw_order(e, world_items_);
    layers_.clear();
    for (auto& it : world_items_) add_layer(*it.object, *it.sprite);
    groups_.clear();
    if (composer_) {
        // composed_scene_ is only compared, never followed, so the scene it points to may already
        // be gone.
        if (e.scene() != composed_scene_) composer_->clear();
        composed_scene_ = e.scene();
        // The world is drawn straight over the background fill.
        composer_->frame(layers_, colour_bytes(kBackground), groups_);
    }
    auto group = groups_.begin();
    // Layers and groups are walked together, so groups must come in ascending order of their first
    // layer and each cover consecutive layers. For first = 2 and count = 3 the group is drawn at i
    // = 2, i becomes 4, and the loop goes on with layer 5.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (group != groups_.end() && group->first == i) {
            draw_group(*group);
            i += group->count - 1;
            ++group;
            continue;
        }
        const Layer& l = layers_[i];
        quad(l.pic, l.x, l.y, l.w, l.h, l.angle, l.shift, l.colour);
    }
}

void SceneRenderer::draw_group(const LayerComposer::Group& g) {
    const Composite& c = *g.composite;
    const Layer& base = layers_[g.first];
    // A composite's coordinates are relative to the top left of the group's first layer, so a
    // group that moves as one only changes ox and oy.
    const int ox = base.left() + c.x, oy = base.top() + c.y;
    // Where only translucent layers lie, they are drawn as themselves...
    for (const SDL_Rect& r : c.own) {
        SDL_Rect place{ox + r.x, oy + r.y, r.w, r.h};
        if (!SDL_IntersectRect(&place, &picture_, &clip_)) continue;
        // Bottom to top, as translucent layers must blend in drawing order. The clip keeps each
        // layer inside this rectangle. The layers' own angle and shift are not passed on, so a
        // group may only hold upright, unscrolled layers.
        for (std::size_t i = g.first; i < g.first + g.count; ++i) {
            const Layer& l = layers_[i];
            const SDL_Rect lr{l.left(), l.top(), l.pic.w, l.pic.h};
            if (SDL_HasIntersection(&lr, &clip_)) quad(l.pic, l.x, l.y, l.w, l.h, 0, {0, 0}, l.colour);
        }
    }
    // Without this the composed picture would be cut to the last rectangle above.
    set_clip_to_picture();
    // ...and everywhere else the composed picture holds the final pixels.
    if (!c.tiles.empty()) pieces(c.tiles, c.tiles.front().serial, ox, oy, c.w, c.h, {255, 255, 255, 255});
}

void SceneRenderer::add_layer(Object& o, SpriteDisplay& s) {
    if (s.sprite.empty()) return;
    DrawnQuad q = world_sprite_quad(o, s);
    float w = std::fabs(q.size.x) * vp_.scale;
    float h = std::fabs(q.size.y) * vp_.scale;
    // Anything smaller would round to a picture of zero pixels. Mirroring shows as a negative
    // size, which is why the absolute size is tested and the sign becomes a flip.
    if (w < 0.5f || h < 0.5f) return;
    Vec2 c = vp_.to_output(q.centre);
    int flip = SDL_FLIP_NONE;
    if (q.size.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (q.size.y < 0) flip |= SDL_FLIP_VERTICAL;
    auto* m = o.get<Material>();
    // A mirrored picture scrolls the other way in its mirrored texture.
    Vec2 shift{0, 0};
    if (m) shift = {frac((flip & SDL_FLIP_HORIZONTAL) ? -m->offset.x : m->offset.x),
                    frac((flip & SDL_FLIP_VERTICAL) ? -m->offset.y : m->offset.y)};
    // A turn that moves no corner by half an output pixel (a body's angle a
    // hair off level) draws the same picture upright, without the blitters'
    // costly turning.
    double angle = q.angle;
    // The corner's path is the angle in radians times half the diagonal. For 200 x 150 pixels that
    // is 125 times the angle: 0.2 degrees moves it 0.44 pixels and is levelled, 0.3 degrees moves
    // it 0.65 and stays.
    if (std::fabs(angle) * std::numbers::pi / 180.0 * std::hypot(w, h) / 2 < 0.5) angle = 0;
    int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    // The picture is fetched only once pick() has chosen how it should be cut.
    auto art = [&](Look look) { return art_->sprite(s.sprite.name, iw, ih, look); };
    auto plain = [&](Look look) { return art_->rounded(iw, ih, std::min(w, h) * 0.18f, look); };
    Layer l{&s, {}, c.x - w / 2, c.y - h / 2, w, h, angle, shift, s.color};
    if ((l.pic = pick(art, angle, s.color.a, static_cast<SDL_RendererFlip>(flip)))) {
        layers_.push_back(l);
    } else if ((l.pic = pick(plain, angle, s.color.a))) {
        l.shift = {0, 0};
        l.colour = times(pastel_for(s.sprite.name), s.color);
        layers_.push_back(l);
    }
}

void SceneRenderer::draw_ui(Engine& e) {
    ui_draw_order(e, ui_items_);
    for (auto& it : ui_items_) draw_ui_object(e, *it.object);
}

void SceneRenderer::draw_ui_object(Engine& e, Object& o) {
    auto box = ui_box(e, o);
    Vec2 c = box.centre, sz = box.size;
    if (sz.x < 0.5f || sz.y < 0.5f) return;
    Button* own = o.get<Button>();
    // The button that governs this object's look, which may sit on a parent. That is how a label
    // or icon on a button moves and fades along with it.
    Button* near = o.get_in_parents<Button>();
    bool pressed = near && near->pressed && near->clickable();
    bool dimmed = near && (!near->interactable || !near->enabled());
    // Done before anything is drawn, so panel, picture and label all shift together.
    if (pressed) c.y += kPressedNudge;

    if (auto* p = o.get<Panel>(); p && p->enabled() && p->color.a > 0) fill(c.x, c.y, sz.x, sz.y, p->color);

    auto picture = [&](const std::string& name, Color col, bool round_plain, bool flip = false) {
        // Only the button's own picture is greyed or darkened; other pictures on a dimmed button
        // just lose alpha.
        if (own == near && own) {
            if (dimmed) col = dimmed_look(col);
            else if (pressed) col = pressed_look(col);
        } else if (dimmed) {
            col.a *= 0.6f;
        }
        Vec2 tl = vp_.to_output({c.x - sz.x / 2, c.y - sz.y / 2});
        float w = sz.x * vp_.scale, h = sz.y * vp_.scale;
        int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
        auto* m = o.get<Material>();
        Vec2 shift = m ? Vec2{frac(m->offset.x), frac(m->offset.y)} : Vec2{0, 0};
        auto art = [&](Look look) { return art_->sprite(name, iw, ih, look); };
        auto plain = [&](Look look) { return art_->rounded(iw, ih, std::min(w, h) * 0.25f, look); };
        // Taken after the dimmed or pressed look is applied, since it may be baked into the
        // pixels. drawn_with() then gives white, as tinting twice would turn a 0.5 grey into 0.25.
        const SDL_Color tint = colour_bytes(col);
        if (name.empty()) {
            if (round_plain) {
                if (Picture t = pick(plain, 0, col.a, SDL_FLIP_NONE, tint)) quad(t, tl.x, tl.y, w, h, 0, {0, 0}, drawn_with(t, col));
            } else {
                fill(c.x, c.y, sz.x, sz.y, col);
            }
        } else if (Picture t = pick(art, 0, col.a, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE, tint)) {
            quad(t, tl.x, tl.y, w, h, 0, shift, drawn_with(t, col));
        } else if (Picture t = pick(plain, 0, col.a)) {
            // This picture was asked for without a tint, so the pastel and the tint are both
            // applied while drawing.
            quad(t, tl.x, tl.y, w, h, 0, {0, 0}, times(pastel_for(name), col));
        }
    };
    if (auto* img = o.get<UiImage>(); img && img->enabled()) {
        picture(img->sprite.name, img->color, own != nullptr, img->flip_rtl && e.right_to_left());
    } else if (auto* s = o.get<SpriteDisplay>(); s && s->enabled() && !s->sprite.empty() && o.get<RectBox>()) {
        picture(s->sprite.name, s->color, false);
    }

    if (auto* l = o.get<TextLabel>(); l && l->enabled() && !l->text.empty()) {
        Color col = l->color;
        if (dimmed) col.a *= 0.5f;
        text(l, l->text, c.x, c.y, sz.x, sz.y, l->font_size, col, parse_align(l->align));
    }
}

// Records the whole picture as one command that points at the tile list; execute() expands it into
// tiles later. The list must stay in place until then.
void SceneRenderer::pieces(const std::vector<Tile>& tiles, std::uint64_t serial, int x, int y, int w, int h, SDL_Color c) {
    const SDL_Rect at{x, y, w, h};
    if (clip_.w > 0 && !SDL_HasIntersection(&at, &clip_)) return;  // out of sight
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Pieces;
    cmd.tiles = &tiles;
    cmd.serial = serial;
    cmd.colour = c;
    cmd.dst = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    push(cmd);
}

void SceneRenderer::quad(const Picture& p, float x, float y, float w, float h, double angle, Vec2 shift, Color c) {
    // A size within a pixel of the texture's is the texture's: copied, not rescaled.
    if (p.fits(w, h)) {
        x = std::round(x);
        y = std::round(y);
        w = static_cast<float>(p.w);
        h = static_cast<float>(p.h);
        if (angle == 0.0 && shift.x == 0 && shift.y == 0) {
            pieces(*p.tiles, p.serial(), static_cast<int>(x), static_cast<int>(y), p.w, p.h, colour_bytes(c));
            return;
        }
    }
    const float kx = w / static_cast<float>(p.w), ky = h / static_cast<float>(p.h);
    // The shift in whole picture pixels: output column q shows picture column q + sx.
    const int sx = static_cast<int>(std::lround(shift.x * static_cast<float>(p.w))) % p.w;
    // The modulo matters because a fraction just below 1 can round up to the full height, which is
    // the same as no shift.
    const int sy = static_cast<int>(std::lround(shift.y * static_cast<float>(p.h))) % p.h;
    // A shifted picture is laid down twice, the second copy filling the gap. With a width of 100
    // and sx = 25, columns 0 to 74 show picture columns 25 to 99, and 75 to 99 show 0 to 24.
    // Vertically the sign is reversed: with a height of 100 and sy = 25, the top 25 rows show the
    // picture's bottom 25.
    const int xs[2] = {-sx, p.w - sx}, ys[2] = {sy - p.h, sy};
    const int nx = sx ? 2 : 1, ny = sy ? 2 : 1;
    DrawCmd cmd;
    cmd.colour = colour_bytes(c);
    for (const Tile& t : *p.tiles) {
        cmd.blend = t.opaque && c.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        for (int ix = 0; ix < nx; ++ix) {
            const int ox = sx ? xs[ix] : 0;
            // The tile's span after the shift, cut to the picture. A tile at 0 of width 64 in a
            // picture 100 wide with sx = 25 covers 0 to 39 in the first copy, from its column 25,
            // and 75 to 100 in the second, from its column 0.
            const int a0 = std::max(0, t.x + ox), a1 = std::min(p.w, t.x + t.w + ox);
            if (a1 <= a0) continue;
            for (int iy = 0; iy < ny; ++iy) {
                const int oy = sy ? ys[iy] : 0;
                const int b0 = std::max(0, t.y + oy), b1 = std::min(p.h, t.y + t.h + oy);
                if (b1 <= b0) continue;
                cmd.texture = t.texture;
                cmd.serial = t.serial;
                const bool whole = a0 - ox == t.x && b0 - oy == t.y && a1 - a0 == t.w && b1 - b0 == t.h;
                cmd.src = whole ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{a0 - ox - t.x, b0 - oy - t.y, a1 - a0, b1 - b0};
                // Edges are computed rather than widths, so one piece's right edge and its
                // neighbour's left edge are the same number and round alike. At a scale of 1.5,
                // pieces 0 to 3 and 3 to 5 have edges 0, 5 and 8.
                const float fx0 = x + static_cast<float>(a0) * kx, fx1 = x + static_cast<float>(a1) * kx;
                const float fy0 = y + static_cast<float>(b0) * ky, fy1 = y + static_cast<float>(b1) * ky;
                if (angle == 0.0) {
                    // Whole pixels, so neighbouring pieces meet without a seam.
                    cmd.kind = DrawCmd::Kind::Copy;
                    const float x0 = std::round(fx0), y0 = std::round(fy0);
                    cmd.dst = {x0, y0, std::round(fx1) - x0, std::round(fy1) - y0};
                    cmd.angle = 0;
                    cmd.centre = {0, 0};
                } else {
                    cmd.kind = DrawCmd::Kind::CopyEx;
                    cmd.dst = {fx0, fy0, fx1 - fx0, fy1 - fy0};
                    cmd.angle = angle;
                    // Measured from this piece's own corner, so all pieces turn about the
                    // picture's centre. It may lie outside the piece: at 60 in a picture 100 wide,
                    // it is -10.
                    cmd.centre = {x + w / 2 - fx0, y + h / 2 - fy0};
                }
                // A thin piece scaled down can round to nothing. The visibility test after this is
                // for upright pieces only, since a turned piece's dst is its place before turning.
                if (cmd.dst.w <= 0 || cmd.dst.h <= 0) continue;
                // Pieces out of sight (most of a long road) are left out.
                if (angle == 0.0 && clip_.w > 0 &&
                    (cmd.dst.x >= static_cast<float>(clip_.x + clip_.w) || cmd.dst.y >= static_cast<float>(clip_.y + clip_.h) ||
                     cmd.dst.x + cmd.dst.w <= static_cast<float>(clip_.x) || cmd.dst.y + cmd.dst.h <= static_cast<float>(clip_.y)))
                    continue;
                push(cmd);
            }
        }
    }
}

void SceneRenderer::fill(float cx, float cy, float w, float h, Color c) {
    if (c.a <= 0) return;
    Vec2 tl = vp_.to_output({cx - w / 2, cy - h / 2});
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Fill;
    cmd.dst = {tl.x, tl.y, w * vp_.scale, h * vp_.scale};
    // An opaque fill replaces what is below it, so it needs no blending.
    cmd.blend = c.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    cmd.colour = colour_bytes(c);
    push(cmd);
}

void SceneRenderer::rounded(float cx, float cy, float w, float h, float radius, Color c) {
    Vec2 tl = vp_.to_output({cx - w / 2, cy - h / 2});
    float ow = w * vp_.scale, oh = h * vp_.scale;
    auto plain = [&](Look look) {
        return art_->rounded(static_cast<int>(std::lround(ow)), static_cast<int>(std::lround(oh)), radius * vp_.scale, look);
    };
    if (Picture t = pick(plain, 0, c.a)) quad(t, tl.x, tl.y, ow, oh, 0, {0, 0}, c);
}

void SceneRenderer::texture(const Picture& t, float cx, float cy, float w, float h, Color c) {
    if (!t) return;
    Vec2 tl = vp_.to_output({cx - w / 2, cy - h / 2});
    quad(t, tl.x, tl.y, w * vp_.scale, h * vp_.scale, 0, {0, 0}, c);
}

void SceneRenderer::text(const void* owner, const std::string& s, float cx, float cy, float w, float h,
                         float font_size, Color c, Align align) {
    if (s.empty() || c.a <= 0) return;
    const LabelSize size = label_size(w, h, font_size, vp_.scale);
    const int bw = size.box_w, bh = size.box_h;
    if (bw < 1 || bh < 1) return;
    // The colour is in the texture: a plain copy, no modulation.
    const TextImage& img = text_->get(owner, s, size, align, colour_bytes(c));
    // Also guards the front() call below, which needs at least one tile.
    if (img.tiles.empty()) return;
    Vec2 tl = vp_.to_output({cx - w / 2, cy - h / 2});
    // The box is snapped to whole pixels first, so the clip and the text inside it are placed from
    // the same corner.
    tl = {std::round(tl.x), std::round(tl.y)};
    // Nothing leaves the box: glyph overhangs, or text that overflows even at the smallest size.
    SDL_Rect box{static_cast<int>(tl.x), static_cast<int>(tl.y), bw, bh}, both;
    if (SDL_IntersectRect(&picture_, &box, &both)) {
        clip_ = both;
        pieces(img.tiles, img.tiles.front().serial, static_cast<int>(std::lround(tl.x + img.x)),
               static_cast<int>(std::lround(tl.y + img.y)), img.w, img.h, {255, 255, 255, 255});
    }
    // Reached even when the box lies outside the picture and nothing was pushed; whatever clip the
    // caller had set is replaced by the picture's.
    set_clip_to_picture();
}

}  // namespace rw::sdl
