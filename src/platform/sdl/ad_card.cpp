/*
 * Draws the full-screen ad card and decides from the pointer's phases when a press counts as a tap
 * on the close button. pointer() keeps two flags that draw() reads, so the button darkens and
 * sinks while it is held. Positions are in design pixels; the viewport's scale only sets how
 * finely the pictures are rasterised.
 */
#include "platform/sdl/ad_card.hpp"

#include <cmath>
#include <string>

#include "platform/sdl/scene_renderer.hpp"

namespace rw::sdl {

namespace {


const char* const kCloseSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='120' viewBox='0 0 120 120'>"
    "<circle cx='60' cy='60' r='56' fill='#e8553f' stroke='#ffffff' stroke-width='6'/>"
    "<path d='M38 38 L82 82 M82 38 L38 82' stroke='#ffffff' stroke-width='13' stroke-linecap='round'/>"
    "</svg>";

// A friendly picture in the middle of the card: a toy car on a road.
const char* const kPictureSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='360' height='160' viewBox='0 0 360 160'>"
    "<rect x='0' y='118' width='360' height='42' rx='10' fill='#5d6470'/>"
    "<rect x='30' y='136' width='50' height='6' rx='3' fill='#ffffff'/>"
    "<rect x='155' y='136' width='50' height='6' rx='3' fill='#ffffff'/>"
    "<rect x='280' y='136' width='50' height='6' rx='3' fill='#ffffff'/>"
    "<path d='M95 112 L110 62 Q114 50 128 50 L222 50 Q236 50 242 62 L262 112 Z' fill='#4aa3df'/>"
    "<rect x='80' y='86' width='200' height='34' rx='14' fill='#3b8ed0'/>"
    "<path d='M124 62 L136 58 L172 58 L172 86 L118 86 Z' fill='#dff1ff'/>"
    "<path d='M182 58 L222 58 Q230 58 234 66 L242 86 L182 86 Z' fill='#dff1ff'/>"
    "<circle cx='125' cy='120' r='20' fill='#2b2f36'/><circle cx='125' cy='120' r='8' fill='#c9ced6'/>"
    "<circle cx='238' cy='120' r='20' fill='#2b2f36'/><circle cx='238' cy='120' r='8' fill='#c9ced6'/>"
    "<circle cx='272' cy='98' r='6' fill='#ffd54a'/>"
    "</svg>";

}  // namespace

// A null restores the English line instead of leaving the previous language's caption standing.
void AdCard::use_captions(const std::string* title, const std::string* note) {
    title_ = title ? *title : kTitle;
    note_ = note ? *note : kNote;
}

bool AdCard::on_close(Vec2 p) {
    // The edges count: x from 960 to 1100 and y from 80 to 220. That is 10 pixels more on each
    // side than the button drawn.
    return std::fabs(p.x - kClose.x) <= kCloseSize / 2 && std::fabs(p.y - kClose.y) <= kCloseSize / 2;
}

void AdCard::draw(SceneRenderer& r) const {
    r.fill(kDesignWidth / 2, kDesignHeight / 2, kDesignWidth, kDesignHeight, {0.05f, 0.06f, 0.09f, 0.92f});
    r.rounded(640, 380, 980, 560, 40, {1, 1, 1, 1});
    const Line& t = kTitleLine;
    r.text(&title_, title_, t.cx, t.cy, t.w, t.h, t.font_size, {0.20f, 0.22f, 0.26f, 1});
    const Viewport& vp = r.viewport();
    // At a scale of 1.5 the picture is made 540 x 240 pixels.
    int pw = static_cast<int>(std::lround(360 * vp.scale)), ph = static_cast<int>(std::lround(160 * vp.scale));
    r.texture(r.art().svg("ad-picture", kPictureSvg, pw, ph), 640, 400, 360, 160, {1, 1, 1, 1});
    const Line& n = kNoteLine;
    r.text(&note_, note_, n.cx, n.cy, n.w, n.h, n.font_size, {0.40f, 0.43f, 0.48f, 1});
    float side = 120;
    int cs = static_cast<int>(std::lround(side * vp.scale));
    Color tint = pressed_ && inside_ ? Color{0.8f, 0.8f, 0.8f, 1} : Color{1, 1, 1, 1};
    r.texture(r.art().svg("ad-close", kCloseSvg, cs, cs), kClose.x, kClose.y + (pressed_ && inside_ ? 3.0f : 0.0f),
              side, side, tint);
}

bool AdCard::pointer(PointerPhase phase, Vec2 p) {
    switch (phase) {
        case PointerPhase::Down:
            // A press that starts elsewhere leaves both flags false, so sliding onto the button
            // and letting go there closes nothing.
            pressed_ = on_close(p);
            inside_ = pressed_;
            return false;
        case PointerPhase::Move:
            // Sliding off clears only inside_; pressed_ stays, so sliding back lights the button
            // again and can still finish the tap.
            inside_ = pressed_ && on_close(p);
            return false;
        case PointerPhase::Up: {
            // Tests the release point itself, since inside_ is only as fresh as the last move.
            bool tap = pressed_ && on_close(p);
            pressed_ = inside_ = false;
            return tap;
        }
    }
    return false;
}

}  // namespace rw::sdl
