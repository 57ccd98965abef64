// Drawing a scene with the software renderer into a surface: where things
// land (and that the pointer hits what is drawn), the looks of buttons,
// world sprites, scrolling materials, missing art, and labels kept in their
// boxes.
#include <cmath>
#include <functional>
#include <vector>

#include "render_fixture.hpp"

namespace {

using namespace rw;
using test::expect_rgb;
using test::RenderTest;
using test::Rgb;

TEST_F(RenderTest, UiIsDrawnWhereThePointerHitsItInEveryWindowShape) {
    // The shapes cover no bars, bars at the sides, bars above and below, and a plain half-size
    // window.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1600, 720}, std::pair{1280, 1024}, std::pair{640, 360}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The loop reuses one fixture, so each shape tears down and sets up by hand. SetUp leaves
        // canvas alone, and it still points into the last round's scene; without the reset the new
        // image would be hung under that old canvas.
        TearDown();
        SetUp();
        canvas = nullptr;
        output(w, h);
        // The centre lies at (640 + 200, 360 - 100) = (840, 260) and the box spans x 790 to 890.
        // The probe at x 900 is therefore 10 pixels past the right edge, for the drawing and for
        // the hit test alike.
        Object& img = ui_object("img", {200, -100}, {100, 60});
        img.add<UiImage>().color = {1, 0, 0, 1};
        draw();
        expect_rgb(at_design(840, 260), {255, 0, 0}, 2, "inside");
        EXPECT_LT(at_design(900, 260).r, 240) << "right of it";
        EXPECT_EQ(engine.hit_test({840, 260}), engine.find_object("ui/img"));
        EXPECT_EQ(engine.hit_test({900, 260}), nullptr);
        // Holds for any window that is not 16:9: 1600 * 9 = 14400 against 720 * 16 = 11520. Pixel
        // (1, 1) is in a bar whether the bars are at the sides or at the top.
        if (w * 9 != h * 16) expect_rgb(at_output(1, 1), {18, 18, 22}, 1, "letterbox bar");
    }
}

TEST_F(RenderTest, ButtonsLookPressedAndDimmed) {
    output(1280, 720);
    Object& normal = ui_object("normal", {-300, 0}, {160, 80});
    normal.add<UiImage>().color = {0.2f, 0.6f, 1, 1};
    normal.add<Button>();
    Object& pressed = ui_object("pressed", {0, 0}, {160, 80});
    pressed.add<UiImage>().color = {0.2f, 0.6f, 1, 1};
    pressed.add<Button>().pressed = true;
    Object& locked = ui_object("locked", {300, 0}, {160, 80});
    locked.add<UiImage>().color = {0.2f, 0.6f, 1, 1};
    locked.add<Button>().interactable = false;
    draw();
    // The three centres are 640 - 300, 640 and 640 + 300. The plain colour is {0.2, 0.6, 1} * 255
    // = {51, 153, 255}: its channels add up to 459, so pressed must stay below 419, and red and
    // blue differ by 204, so the faded one must differ by less than 164.
    Rgb n = at_design(340, 360), p = at_design(640, 360), l = at_design(940, 360);
    expect_rgb(n, {51, 153, 255}, 2, "a plain button shows its colour");
    EXPECT_LT(light(p), light(n) - 40) << "pressed is darker";
    EXPECT_LT(std::abs(l.r - l.b), std::abs(n.r - n.b) - 40) << "not interactable is faded towards grey";
}

TEST_F(RenderTest, WorldSpritesSitAtTheirWorldPlaceScaledTurnedAndMirrored) {
    output(1280, 720);
    Object& blue = scene().create("blue");
    // A world unit is 64 design pixels and y points up, so (2, 1) is (640 + 128, 360 - 64).
    blue.set_local_position({2, 1});  // design (768, 296)
    auto& s = blue.add<SpriteDisplay>();
    s.sprite.name = "blue";
    Object& halves = scene().create("halves");
    halves.set_local_position({-4, -2});  // design (384, 488)
    // The negative x scale turns the picture over and the 2 widens it to 128 pixels, x 320 to 448,
    // so both probes 40 pixels from the centre fall inside it.
    halves.set_local_scale({-2, 1});      // mirrored, 2 x 1 units
    halves.add<SpriteDisplay>().sprite.name = "halves";
    draw();
    expect_rgb(at_design(768, 296), {0, 0, 255}, 2, "the sprite's centre");
    EXPECT_GT(light(at_design(768 + 40, 296)), 600) << "one unit is 64 px: 40 px right is outside";
    expect_rgb(at_design(384 - 40, 488), {0, 255, 0}, 2, "mirrored: the right half shows on the left");
    expect_rgb(at_design(384 + 40, 488), {255, 0, 0}, 2, "mirrored: the left half shows on the right");
}

TEST_F(RenderTest, AMaterialOffsetScrollsThePictureAndWraps) {
    output(1280, 720);
    Object& bg = scene().create("bg");
    bg.add<SpriteDisplay>().sprite.name = "halves";
    bg.get<SpriteDisplay>()->size = {4, 2};  // design 256 x 128 around the centre: x from 512 to 768
    auto& m = bg.add<Material>();
    // The picture position at a pixel is its share of the width plus the offset, whole turns
    // dropped. At x 576 that is 0.25 + 2.5, so 0.75, in the green half; at x 704 it is 0.75 + 2.5,
    // so 0.25, in the red half.
    m.offset = {2.5f, 0};  // half a picture (whole turns wrap)
    draw();
    expect_rgb(at_design(640 - 64, 360), {0, 255, 0}, 2, "the right half scrolled to the left");
    expect_rgb(at_design(640 + 64, 360), {255, 0, 0}, 2, "the left half wrapped round to the right");
    // The reference still reaches the component after the scene was opened, so the change shows in
    // the next render. At x 640 the position is now 0.5 + 0.25 = 0.75, green; at x 740 it is about
    // 1.14, which wraps to 0.14, red.
    m.offset = {0.25f, 0};
    renderer->render(engine);
    expect_rgb(at_design(640 - 100, 360), {255, 0, 0}, 2, "a quarter in: red still at the left edge");
    expect_rgb(at_design(640 + 100, 360), {255, 0, 0}, 2, "and red again at the right edge");
    expect_rgb(at_design(640, 360), {0, 255, 0}, 2, "green in the middle");
}

TEST_F(RenderTest, MissingArtIsASoftShapeInTheNamesOwnColourAndHiddenThingsAreNotDrawn) {
    output(1280, 720);
    Object& a = ui_object("a", {-200, 0}, {200, 120});
    a.add<UiImage>().sprite.name = "no_such_art";
    Object& hidden = ui_object("hidden", {200, 0}, {200, 120});
    hidden.add<UiImage>().color = {1, 0, 0, 1};
    hidden.set_active(false);
    draw();
    Color want = sdl::pastel_for("no_such_art");
    expect_rgb(at_design(440, 360), {int(want.r * 255), int(want.g * 255), int(want.b * 255)}, 3, "pastel fill");
    // The shape covers x 340 to 540 and y 300 to 420, so this is one pixel in from its top left
    // corner. With square corners it would show the pastel fill.
    Rgb corner = at_design(341, 301);
    EXPECT_GT(light(corner), light(at_design(440, 360))) << "the corner is rounded off, background shows";
    // The hidden image is opaque red, with no green at all, so a high green value here can come
    // from the background.
    EXPECT_GT(at_design(840, 360).g, 200) << "a hidden image draws nothing";
}

TEST_F(RenderTest, LabelsNeverDrawOutsideTheirBox) {
    output(1280, 720);
    Object& l = ui_object("l", {0, 0}, {200, 40});
    auto& label = l.add<TextLabel>();
    label.text = "A sentence far too long for this little box, in several words, which must shrink and wrap.";
    label.font_size = 40;
    label.color = {0, 0, 0, 1};
    Object& tiny = ui_object("tiny", {0, 200}, {30, 6});
    auto& t = tiny.add<TextLabel>();
    t.text = "Overflowing even at the smallest size";
    t.color = {0, 0, 0, 1};
    draw();
    int inside = 0;
    // The scan covers the box, x 540 to 740 and y 340 to 380, with a wide margin around it. A
    // pixel counts as ink when its channels add up to less than 500 of 765.
    for (int y = 300; y < 420; ++y) {
        for (int x = 400; x < 880; ++x) {
            bool in_box = x >= 540 && x < 740 && y >= 340 && y < 380;
            bool in_tiny = x >= 625 && x < 655 && y >= 557 && y < 563;
            bool ink = light(at_design(static_cast<float>(x), static_cast<float>(y))) < 500;
            if (ink && in_box) ++inside;
            if (!in_box && !in_tiny) {
                ASSERT_FALSE(ink) << "ink at " << x << "," << y;
            }
        }
    }
    // Without this count, a label that drew nothing would pass the scan above.
    EXPECT_GT(inside, 100) << "the text is drawn";
    // The same check around the tiny label, whose box is 30 by 6 pixels about (640, 560). Ink
    // inside that box is neither required nor counted.
    for (int y = 540; y < 580; ++y)
        for (int x = 560; x < 720; ++x)
            if (!(x >= 625 && x < 655 && y >= 557 && y < 563)) {
                ASSERT_GT(light(at_design(static_cast<float>(x), static_cast<float>(y))), 500) << x << "," << y;
            }
}

}  // namespace

namespace {

// Draws the frame and says whether it was presented.
bool presented(sdl::SceneRenderer& r, Engine& e) {
    // The renderer's own counter is compared before and after, since an identical picture on the
    // surface would not show whether it was presented again.
    auto before = r.frames_presented();
    r.draw(e);
    return r.frames_presented() > before;
}

TEST_F(RenderTest, AnUnchangedFrameIsNotPresentedAndAChangedOneIs) {
    output(1280, 720);
    Object& img = ui_object("img", {0, 0}, {100, 60});
    img.add<UiImage>().sprite.name = "blue";
    Object& l = ui_object("l", {0, 200}, {300, 60});
    auto& label = l.add<TextLabel>();
    label.text = "A";
    label.color = {0, 0, 0, 1};
    // Opened directly, because the fixture's draw() would also render a frame before the first
    // check.
    if (pending) engine.open_scene(std::move(pending));
    EXPECT_TRUE(presented(*renderer, engine)) << "the first frame";
    EXPECT_FALSE(presented(*renderer, engine)) << "nothing changed";
    EXPECT_FALSE(presented(*renderer, engine)) << "still nothing";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes add up, each made on top of the ones before. Those to the image must come before
    // it is hidden, or they would alter nothing visible. The last entry changes no object:
    // invalidate() alone must bring on a new frame.
    std::vector<Change> changes = {
        {"a moved image", [&] { img.set_local_position({1, 0}); }},
        {"another tint", [&] { img.get<UiImage>()->color = {1, 0.5f, 0.5f, 1}; }},
        // Same size, same place: the old texture is freed and a new one may get its address.
        {"another letter", [&] { label.text = "B"; }},
        {"another text colour", [&] { label.color = {0.2f, 0, 0, 1}; }},
        {"a hidden image", [&] { img.set_active(false); }},
        {"a window event", [&] { renderer->invalidate(); }},
    };
    for (auto& c : changes) {
        c.make();
        EXPECT_TRUE(presented(*renderer, engine)) << c.what;
        EXPECT_FALSE(presented(*renderer, engine)) << c.what << ", then nothing";
    }
    // What was presented is the changed picture.
    EXPECT_GT(at_design(640, 360).r, 200) << "the hidden image is gone";
}

// Every texture copy is 1:1 and unturned at angle 0: pictures are made at
// the size they are drawn, long ones as tiles, scrolled ones in pieces.
TEST_F(RenderTest, LongScrolledAndMirroredPicturesAreCopiedOneToOne) {
    output(1280, 720);
    Object& road = scene().create("road");
    road.add<SpriteDisplay>().sprite.name = "halves";
    // 150 units are 9600 pixels, centred at 640 + 41.5625 * 64 = 3300, so the road starts at
    // -1500. Its second tile starts at -1500 + 2048 = 548, and the two together cover the view
    // from 0 to 1280.
    road.get<SpriteDisplay>()->size = {150, 2};  // 9600 x 128 design pixels at y 296..424
    road.set_local_position({41.5625f, 0});      // from x -1500: a tile edge at x 548
    Object& clouds = scene().create("clouds");
    clouds.add<SpriteDisplay>().sprite.name = "halves";
    // The width is deliberately not a whole number of pixels: the copies must still be 1:1 once
    // sizes are rounded.
    clouds.get<SpriteDisplay>()->size = {20.01f, 1};  // 1280.64 x 64 at y 136..200
    clouds.set_local_position({0, 3});
    clouds.add<Material>().offset = {0.3f, 0};
    Object& mirrored = scene().create("mirrored");
    mirrored.set_local_scale({-1, 1});
    mirrored.add<SpriteDisplay>().sprite.name = "halves";
    mirrored.set_local_position({0, -3});  // 64 x 64 around (640, 552)
    draw();
    int tiles = 0;
    for (const auto& c : renderer->draw_list()) {
        if (c.kind == sdl::DrawCmd::Kind::Fill) continue;
        ASSERT_EQ(c.kind, sdl::DrawCmd::Kind::Copy) << "no rotate path at angle 0";
        int tw = 0, th = 0;
        SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
        EXPECT_LE(tw, 2048);
        // An empty source rectangle stands for the whole texture, so the texture's own size is
        // compared then.
        EXPECT_EQ(c.dst.w, c.src.w > 0 ? c.src.w : tw) << "copied 1:1";
        EXPECT_EQ(c.dst.h, c.src.h > 0 ? c.src.h : th) << "copied 1:1";
        // The clouds and the mirrored picture are narrower than 2048, so a texture of exactly that
        // width belongs to the road.
        if (tw == 2048) ++tiles;
    }
    EXPECT_EQ(tiles, 2) << "the road's two tiles in view";
    // 547 and 548 are the pixels on either side of the tile edge, where a gap or an overlap would
    // show; 0 and 1279 are the ends of the view. The road turns green at its centre, x 3300, far
    // outside the view.
    for (float x : {0.0f, 547.0f, 548.0f, 1279.0f}) expect_rgb(at_design(x, 360), {255, 0, 0}, 2, "the road's left half");
    expect_rgb(at_design(128, 168), {255, 0, 0}, 2, "clouds scrolled by 0.3: 0.4 of the picture");
    expect_rgb(at_design(384, 168), {0, 255, 0}, 2, "0.6 of the picture");
    expect_rgb(at_design(1024, 168), {255, 0, 0}, 2, "wrapped round: 0.1 of the picture");
    expect_rgb(at_design(640 - 16, 552), {0, 255, 0}, 2, "mirrored: the right half on the left");
    expect_rgb(at_design(640 + 16, 552), {255, 0, 0}, 2, "mirrored: the left half on the right");
}

}  // namespace
