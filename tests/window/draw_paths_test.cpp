// The drawing paths that keep SDL's software renderer fast, each checked to
// give the very pixels of the plain way: pictures in pieces (opaque parts in
// the output's format, copied straight), hidden drawing left out, and frames
// drawn again only where they changed.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/sdl/tiles.hpp"
#include "render_fixture.hpp"

namespace {

using namespace rw;
using sdl::DrawCmd;

// A w x h output surface in `format` with its software renderer.
struct Output {
    // Both stay null when SDL cannot create them. The renderer draws into the surface, so the
    // destructor destroys it first.
    SDL_Surface* surf = nullptr;
    SDL_Renderer* r = nullptr;
    Output(int w, int h, Uint32 format) {
        surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
        r = SDL_CreateSoftwareRenderer(surf);
    }
    ~Output() {
        if (r) SDL_DestroyRenderer(r);
        if (surf) SDL_FreeSurface(surf);
    }
    // A copy would free the same surface and renderer a second time.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    // The pitch is in bytes, so the row is found through a byte pointer and only then indexed in
    // 4-byte pixels. The mask drops the top byte, which is unused or alpha, so only colour is
    // compared. It works for 32-bit formats alone.
    Uint32 at(int x, int y) const {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surf->pixels) + y * surf->pitch)[x] & 0xFFFFFF;
    }
    // A background that differs from pixel to pixel, so blending shows.
    void pattern() {
        // Written straight into the surface, with red in bits 16 to 23 as both formats used here
        // have it. At x = 10, y = 4 the pixel is red 70, green 20, blue 14.
        for (int y = 0; y < surf->h; ++y)
            for (int x = 0; x < surf->w; ++x)
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(surf->pixels) + y * surf->pitch)[x] =
                    0xFF000000u | static_cast<Uint32>((x * 7) & 0xFF) << 16 | static_cast<Uint32>((y * 5) & 0xFF) << 8 |
                    static_cast<Uint32>((x + y) & 0xFF);
    }
    // How many pixels differ from those of `o`.
    int differences(const Output& o) const {
        // Walks this surface's size, so `o` must be at least as large.
        int n = 0;
        for (int y = 0; y < surf->h; ++y)
            for (int x = 0; x < surf->w; ++x) n += at(x, y) != o.at(x, y);
        return n;
    }
};

// Straight-alpha ARGB pixels with every kind of part: an opaque band in many
// colours, a soft disc (alpha falling off), transparent space and a small
// opaque square alone in it.
std::vector<Uint32> sample_picture(int w, int h) {
    // Pixels no branch below touches stay white with alpha 0. White that leaks out of them would
    // show against the pattern.
    std::vector<Uint32> px(static_cast<std::size_t>(w) * h, 0x00FFFFFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32& p = px[static_cast<std::size_t>(y) * w + x];
            const Uint32 rgb = static_cast<Uint32>(x * 3 & 0xFF) << 16 | static_cast<Uint32>(y * 2 & 0xFF) << 8 | 0x40;
            const int dx = x - 150, dy = y - 60;
            const int d2 = dx * dx + dy * dy;
            // The three shapes do not overlap: the band ends at x = 89, the disc spans 111 to 189
            // and the square begins at 220. The clamp keeps the disc from being opaque or empty
            // anywhere: its centre gets 254, a squared distance of 700 gives 155, and its rim is
            // about 27.
            if (x < 90) p = 0xFF000000u | rgb;
            else if (d2 < 40 * 40) p = static_cast<Uint32>(std::clamp(255 - d2 / 7, 1, 254)) << 24 | rgb;
            else if (x >= 220 && x < 236 && y >= 90 && y < 106) p = 0xFF000000u | rgb;
        }
    return px;
}

// Draws tiles at (x, y) with colour modulation c.
void draw_tiles(SDL_Renderer* r, const std::vector<sdl::Tile>& tiles, int x, int y, SDL_Color c = {255, 255, 255, 255}) {
    // Modulation and blend mode are kept by the texture between draws, so they are set every time
    // and do not leak from one call into the next.
    for (const sdl::Tile& t : tiles) {
        SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t.texture, c.a);
        // An opaque tile may overwrite what is below only at full alpha. With c.a = 128 it must
        // blend like the others, while a colour tint alone leaves it opaque.
        SDL_SetTextureBlendMode(t.texture, t.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_Rect dst{x + t.x, y + t.y, t.w, t.h};
        SDL_RenderCopy(r, t.texture, nullptr, &dst);
    }
}

// Draws one picture twice over the same background, once as tiles and once as a single blended
// texture, and demands equal pixels. It then checks the tiles themselves against the source alpha,
// because equal pixels alone would not show that the fast path was taken.
TEST(DrawPaths, PiecesOfAPictureDrawItsVeryPixelsAndOnlyTranslucentPiecesBlend) {
    constexpr int w = 260, h = 120;
    const std::vector<Uint32> px = sample_picture(w, h);
    const sdl::TextureFormats formats{SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888};
    struct Case {
        const char* what;
        sdl::Cut cut;
        SDL_Color colour;
    };
    for (const Case& k : {Case{"pieces", sdl::Cut::Pieces, {255, 255, 255, 255}},
                          Case{"pieces, tinted", sdl::Cut::Pieces, {200, 120, 255, 255}},
                          Case{"faded pieces at half alpha", sdl::Cut::Faded, {255, 255, 255, 128}},
                          Case{"whole", sdl::Cut::Whole, {255, 255, 255, 255}}}) {
        SCOPED_TRACE(k.what);
        // Both outputs carry the same pattern, so a pixel wrongly blended or wrongly copied
        // differs from the plain one. The picture placed at (17, 23) ends at (277, 143) and is not
        // cut off.
        Output mine(300, 160, SDL_PIXELFORMAT_RGB888), plain(300, 160, SDL_PIXELFORMAT_RGB888);
        mine.pattern();
        plain.pattern();
        std::vector<sdl::Tile> tiles;
        ASSERT_TRUE(sdl::make_tiles(mine.r, formats, px.data(), w, w, h, 0, 0, k.cut, tiles));
        draw_tiles(mine.r, tiles, 17, 23, k.colour);
        // The plain way: the whole picture as one blended texture.
        SDL_Texture* one = SDL_CreateTexture(plain.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(one, nullptr, px.data(), w * 4);
        // Marked not opaque, so draw_tiles blends it whatever the colour.
        std::vector<sdl::Tile> whole{{one, 0, 0, 0, w, h, false}};
        draw_tiles(plain.r, whole, 17, 23, k.colour);
        EXPECT_EQ(mine.differences(plain), 0);

        long area = 0;
        for (const sdl::Tile& t : tiles) {
            Uint32 format = 0;
            SDL_QueryTexture(t.texture, &format, nullptr, nullptr, nullptr);
            // An opaque tile has the output's own format, which lets it be copied without
            // conversion. A whole picture keeps the alpha format even if its tile is marked
            // opaque.
            EXPECT_EQ(format, t.opaque && k.cut != sdl::Cut::Whole ? formats.opaque : formats.alpha);
            bool shows = false, all_opaque = true;
            for (int y = t.y; y < t.y + t.h; ++y)
                for (int x = t.x; x < t.x + t.w; ++x) {
                    // Reads the source alpha under the tile: one pixel above 0 makes it worth
                    // drawing, and one pixel below 255 rules out a straight copy.
                    const Uint32 a = px[static_cast<std::size_t>(y) * w + x] >> 24;
                    shows = shows || a;
                    all_opaque = all_opaque && a == 255;
                }
            EXPECT_TRUE(shows) << "no tile is all transparent";
            if (t.opaque) {
                EXPECT_TRUE(all_opaque) << "a tile copied straight is opaque";
            }
            area += static_cast<long>(t.w) * t.h;
        }
        if (k.cut == sdl::Cut::Whole) {
            EXPECT_EQ(tiles.size(), 1u) << "one texture of what shows";
        } else {
            // Three quarters of 260 * 120 is 23400 pixels. The shapes cover about 16100 (band
            // 10800, disc about 5000, square 256), so there is room for tiles cut a little
            // loosely, but not for the whole rectangle.
            EXPECT_LT(area, w * h * 3 / 4) << "the transparent space is left out";
            const bool straight = std::any_of(tiles.begin(), tiles.end(), [](const sdl::Tile& t) { return t.opaque; });
            // Equality tests both ways: Pieces must yield at least one opaque tile, and Faded must
            // yield none.
            EXPECT_EQ(straight, k.cut == sdl::Cut::Pieces) << "opaque pieces are copied straight unless faded";
        }
        // Textures belong to their renderers, so they are destroyed before `mine` and `plain` go
        // out of scope.
        sdl::destroy(tiles);
        sdl::destroy(whole);
    }
}

TEST(DrawPaths, TexturesAreMadeInTheOutputsOwnFormat) {
    // One renderer serves all the cases; only the format passed to for_output changes, so the
    // result must follow that argument and not this surface's format.
    Output out(8, 8, SDL_PIXELFORMAT_ARGB8888);
    struct Case {
        Uint32 output, opaque, alpha;
    };
    for (const Case& k : {Case{SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888},
                          Case{SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_ABGR8888},
                          Case{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888},
                          // Not 32 bits, or unknown with no window to ask: full colour with alpha.
                          Case{SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888},
                          Case{SDL_PIXELFORMAT_UNKNOWN, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888}}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(k.output));
        const sdl::TextureFormats f = sdl::TextureFormats::for_output(out.r, k.output);
        EXPECT_EQ(f.opaque, k.opaque);
        EXPECT_EQ(f.alpha, k.alpha);
    }
}

// Adds two pictures to the render fixture. "glass" has an opaque disc on a half-transparent
// square, so it needs both copying and blending; "ring" is an outline, mostly transparent.
class DrawPathsScene : public test::RenderTest {
protected:
    void SetUp() override {
        // The override replaces the base class's SetUp, so it has to be called by hand, before the
        // pictures are added.
        RenderTest::SetUp();
        svg("glass", "<rect width='10' height='10' fill='#30a060' fill-opacity='0.5'/>"
                     "<circle cx='5' cy='5' r='3' fill='#c02020'/>");
        svg("ring", "<circle cx='5' cy='5' r='4' fill='none' stroke='#203080' stroke-width='1.5'/>");
    }
    // A world with a sky, a road, glass and rings over them, and UI with a label.
    void build_scene() {
        Object& sky = scene().create("sky");
        sky.add<SpriteDisplay>().sprite.name = "blue";
        sky.get<SpriteDisplay>()->size = {30, 4};
        sky.set_local_position({0.3f, 3.5f});
        Object& road = scene().create("road");
        road.add<SpriteDisplay>().sprite.name = "halves";
        road.get<SpriteDisplay>()->size = {30, 6};
        road.set_local_position({-0.2f, -2.7f});
        // Even numbers are rings and odd ones glass, so glass1 is a pane and glass0 a ring.
        // Positions run from (-6, -1) to (6.3, 0.2), and the rising order puts later ones on top.
        for (int i = 0; i < 4; ++i) {
            Object& g = scene().create("glass" + std::to_string(i));
            auto& s = g.add<SpriteDisplay>();
            s.sprite.name = i % 2 ? "glass" : "ring";
            s.size = {3, 3};
            s.order = i;
            g.set_local_position({-6.0f + 4.1f * static_cast<float>(i), 0.4f * static_cast<float>(i) - 1});
        }
        Object& panel = ui_object("panel", {-300, -200}, {300, 120});
        panel.add<UiImage>().sprite.name = "glass";
        Object& l = ui_object("label", {200, 200}, {400, 80});
        auto& label = l.add<TextLabel>();
        label.text = "Roads and glass";
        label.font_size = 40;
        label.color = {0.1f, 0.1f, 0.1f, 1};
        // A scene still pending is handed to the engine here, so that the tests can find its
        // objects through the engine.
        if (pending) engine.open_scene(std::move(pending));
    }
};

// Compares the renderer's frame with its own draw list run command by command, then measures how
// much the occluder saved. Equal pixels show that only hidden drawing was dropped; the areas show
// that some was.
TEST_F(DrawPathsScene, HiddenDrawingIsLeftOutAndTheFrameLooksTheSame) {
    output(640, 360);
    build_scene();
    draw();
    Output mine(640, 360, SDL_PIXELFORMAT_ARGB8888);
    // A copy is needed because the same surface is drawn over below. One memcpy of the whole block
    // relies on both surfaces having the same size and pitch.
    std::memcpy(mine.surf->pixels, surf->pixels, static_cast<std::size_t>(surf->pitch) * surf->h);
    // The same frame with nothing left out: every command drawn in turn.
    SDL_FillRect(surf, nullptr, 0);
    const std::vector<DrawCmd> list = renderer->draw_list();
    for (const DrawCmd& c : list) {
        // A clip of zero width means no clip, and null turns clipping off. It is set for each
        // command, since a clip stays in force until it is replaced.
        SDL_RenderSetClipRect(r, c.clip.w > 0 ? &c.clip : nullptr);
        sdl::run(r, c);
    }
    Output plain(640, 360, SDL_PIXELFORMAT_ARGB8888);
    std::memcpy(plain.surf->pixels, surf->pixels, static_cast<std::size_t>(surf->pitch) * surf->h);
    EXPECT_EQ(mine.differences(plain), 0);

    std::vector<DrawCmd> shown;
    sdl::Occluder occluder;
    occluder.visible(list, 640, 360, shown);
    // Sums the on-screen area of the fills, or of everything else. Overlaps count each time, so
    // this measures drawing work and not the pixels covered.
    auto area = [](const std::vector<DrawCmd>& l, bool fills) {
        std::uint64_t n = 0;
        for (const DrawCmd& c : l)
            if ((c.kind == DrawCmd::Kind::Fill) == fills) n += sdl::area_of(sdl::footprint(c, {0, 0, 640, 360}));
        return n;
    };
    EXPECT_LT(area(shown, true), area(list, true) / 2) << "the background under sky and road is not filled";
    EXPECT_LE(area(shown, false), area(list, false)) << "nothing is drawn twice where an opaque piece covers it";
}

// Table test of changed_areas, with no renderer involved. Each case names rectangles that must be
// redrawn and others that must be left alone, so an answer that is too small fails and so does one
// that is too generous.
TEST(DrawPaths, TheChangedAreasOfTwoDrawListsCoverEveryCommandNotInBothInTheSameOrder) {
    auto fill = [](int x, int y, int w, int h, Uint8 shade) {
        DrawCmd c;
        c.dst = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
        c.colour = {shade, shade, shade, 255};
        return c;
    };
    const DrawCmd a = fill(0, 0, 100, 100, 10), b = fill(50, 50, 100, 100, 20), c = fill(300, 10, 20, 20, 30);
    // `moved` is `c` shifted 10 to the right. Both its old and new places need drawing, which is x
    // from 300 to 330: the {300, 10, 30, 20} in the table.
    const DrawCmd moved = fill(310, 10, 20, 20, 30), screen = fill(0, 0, 640, 360, 40);
    // A panel over a third of the output, a little larger in the next frame.
    const DrawCmd panel = fill(100, 60, 400, 200, 50), grown = fill(96, 58, 408, 204, 50);
    struct Case {
        const char* what;
        std::vector<DrawCmd> before, now;
        bool partly;
        std::vector<SDL_Rect> inside;  // each must be inside a changed area
        std::vector<SDL_Rect> outside;  // none may touch one
    };
    // When nothing changed, the whole output is listed as outside, so no area may touch it. When
    // `a` and `b` swap, only their overlap {50, 50, 50, 50} can look different, and the table asks
    // for no more than that.
    const std::vector<Case> cases = {
        {"nothing changed", {a, b, c}, {a, b, c}, true, {}, {{0, 0, 640, 360}}},
        {"one moved", {a, b, c}, {a, b, moved}, true, {{300, 10, 30, 20}}, {{0, 0, 150, 150}}},
        {"one went", {a, b, c}, {a, c}, true, {{50, 50, 100, 100}}, {{300, 10, 20, 20}}},
        {"one came", {a, c}, {a, b, c}, true, {{50, 50, 100, 100}}, {{300, 10, 20, 20}}},
        {"two swapped", {a, b, c}, {b, a, c}, true, {{50, 50, 50, 50}}, {{300, 10, 20, 20}}},
        {"most of the output", {a}, {a, screen}, false, {}, {}},
        {"a large picture grown a little counts once", {c, panel}, {c, grown}, true, {{96, 58, 408, 204}}, {{300, 300, 20, 20}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<SDL_Rect> areas;
        ASSERT_EQ(sdl::changed_areas(k.before, k.now, 640, 360, areas), k.partly);
        // A false result means that the frame is to be drawn whole, so the areas are not looked
        // at.
        if (!k.partly) continue;
        EXPECT_LE(areas.size(), sdl::kMaxAreas);
        for (const SDL_Rect& in : k.inside) {
            SDL_Rect covered = in;
            // The intersection has the size of `in` only if one area contains it entirely. A
            // rectangle covered by two areas together would not count as found.
            bool found = std::any_of(areas.begin(), areas.end(), [&](const SDL_Rect& r) {
                SDL_Rect both;
                return SDL_IntersectRect(&r, &in, &both) && both.w == in.w && both.h == in.h;
            });
            EXPECT_TRUE(found) << covered.x << "," << covered.y;
        }
        for (const SDL_Rect& out : k.outside)
            for (const SDL_Rect& r : areas) EXPECT_FALSE(SDL_HasIntersection(&r, &out)) << out.x << "," << out.y;
    }
}

// Makes one change at a time and compares the renderer, which remembers its last frame, with a new
// one that has no earlier frame to build on. The pixel count then shows whether the frame was
// really drawn in part.
TEST_F(DrawPathsScene, AFrameDrawnOnlyWhereItChangedMatchesOneDrawnWhole) {
    output(640, 360);
    build_scene();
    auto& glass = *engine.find_object("glass1");
    auto& label = *engine.find_object("ui/label")->get<TextLabel>();
    auto& panel = *engine.find_object("ui/panel");
    struct Change {
        const char* what;
        std::function<void()> make;
        bool small;  // drawn in part
    };
    // The changes add up: each starts from the scene the previous one left, so reordering them
    // alters what is tested. The last one moves the two largest sprites, which touches most of the
    // output.
    const std::vector<Change> changes = {
        {"a sprite moves", [&] { glass.set_local_position({-1.5f, 0.1f}); }, true},
        {"a sprite is tinted", [&] { glass.get<SpriteDisplay>()->color = {1, 0.6f, 0.6f, 1}; }, true},
        {"a sprite fades", [&] { glass.get<SpriteDisplay>()->color = {1, 1, 1, 0.5f}; }, true},
        {"a sprite turns", [&] { glass.set_local_rotation(20); }, true},
        {"a sprite grows", [&] { glass.set_local_scale({1.3f, 1.3f}); }, true},
        {"another text", [&] { label.text = "Glass and roads"; }, true},
        {"drawing order swaps", [&] { glass.get<SpriteDisplay>()->order = -5; }, true},
        {"a panel goes", [&] { panel.set_active(false); }, true},
        {"sky and road move", [&] {
             engine.find_object("road")->set_local_position({0.4f, -2.7f});
             engine.find_object("sky")->set_local_position({0.5f, 3.5f});
         }, false},
    };
    // Gives the renderer a frame to compare the first change with; without it that change would be
    // drawn whole.
    renderer->draw(engine);
    for (const Change& k : changes) {
        SCOPED_TRACE(k.what);
        k.make();
        // This must be a copy, because the counters go on growing during the draw. `after` may be
        // a reference, as it is read only once the draw is done.
        const sdl::DrawStats before = renderer->stats();
        renderer->draw(engine);
        const sdl::DrawStats& after = renderer->stats();
        // The same frame drawn whole by a renderer of its own.
        Output whole(640, 360, SDL_PIXELFORMAT_ARGB8888);
        sdl::SceneRenderer fresh(whole.r, art);
        fresh.render(engine);
        Output mine(640, 360, SDL_PIXELFORMAT_ARGB8888);
        std::memcpy(mine.surf->pixels, surf->pixels, static_cast<std::size_t>(surf->pitch) * surf->h);
        EXPECT_EQ(mine.differences(whole), 0);
        const std::uint64_t drawn = after.copied_px + after.filled_px - before.copied_px - before.filled_px;
        // Of 230400 pixels, a small change must draw fewer than 115200 and the large one at least
        // 207360. Pixels drawn twice count twice.
        if (k.small) EXPECT_LT(drawn, 640u * 360u / 2) << "drawn only where it changed";
        else EXPECT_GE(drawn, 640u * 360u * 9 / 10) << "drawn whole";
    }
}

// Moves a road and three panes in step until the renderer joins them into one picture, and checks
// the pixels before the joining, after it, and when one pane leaves the group.
TEST_F(DrawPathsScene, LayersMovingTogetherAreComposedAndDrawTheSamePixelsAsTheirParts) {
    output(640, 360);
    build_scene();
    // The road and three panes of glass on it move together (composed, the
    // glass is opaque where it lies on the road); the sky and the last pane
    // stand. Two panes reach a little above the road and overlap there, one
    // of them tinted, the other alone in part.
    Object& road = *engine.find_object("road");
    Object& g0 = *engine.find_object("glass0");
    Object& g1 = *engine.find_object("glass1");
    Object& g2 = *engine.find_object("glass2");
    // glass0 and glass2 are rings in build_scene, so they are made panes here.
    for (Object* g : {&g0, &g1, &g2}) g->get<SpriteDisplay>()->sprite.name = "glass";
    road.set_local_position({0, -2.7f});  // on whole pixels, as the panes: they round alike
    // The road's top edge is at 0.3. The panes, 3 high, end at 0, 0.4 and 0.5, so the first lies
    // wholly on the road and the other two stick out above it. Those two overlap from x = -2 to
    // -0.5.
    g0.set_local_position({-6, -1.5f});
    g1.set_local_position({-2, -1.1f});
    g2.set_local_position({-0.5f, -1.0f});
    g1.get<SpriteDisplay>()->color = {1, 0.8f, 0.8f, 1};
    // The renderer made here has seen no earlier movement, so it serves as the plain way of
    // drawing the current frame.
    auto compare_with_plain = [&] {
        Output whole(640, 360, SDL_PIXELFORMAT_ARGB8888);
        sdl::SceneRenderer fresh(whole.r, art);
        fresh.render(engine);
        Output mine(640, 360, SDL_PIXELFORMAT_ARGB8888);
        std::memcpy(mine.surf->pixels, surf->pixels, static_cast<std::size_t>(surf->pitch) * surf->h);
        return mine.differences(whole);
    };
    // Runs 20 frames past kTogether, so the group has time to form and then to be drawn composed.
    // Comparing every tenth frame keeps the test quick and still looks at both stages.
    for (int f = 0; f < sdl::LayerComposer::kTogether + 20; ++f) {
        for (Object* o : {&road, &g0, &g1, &g2}) o->set_local_position(o->local_position() + Vec2{0.05f, 0});
        renderer->draw(engine);
        if (f % 10 == 9) {
            EXPECT_EQ(compare_with_plain(), 0) << "frame " << f;
        }
    }
    EXPECT_EQ(renderer->composites(), 1u) << "the road and its glass, drawn composed";
    // The group moves on as one picture; then one of it moves apart.
    for (Object* o : {&road, &g0, &g1, &g2}) o->set_local_position(o->local_position() + Vec2{0.5f, 0});
    renderer->draw(engine);
    EXPECT_EQ(compare_with_plain(), 0) << "moved on";
    // The composed picture no longer fits once a member moves alone. The very next frame must
    // already be right, so no settling frames are drawn.
    g1.set_local_position(g1.local_position() + Vec2{0, 0.5f});
    renderer->draw(engine);
    EXPECT_EQ(compare_with_plain(), 0) << "one moved apart";
}

// Compares the first frame, tinted while drawing, with a later one whose tint is in the textures,
// and then checks that a changing colour does not settle the same way.
TEST_F(DrawPathsScene, AColourHeldForAFewFramesIsBakedInAndLooksAsItDidTinted) {
    output(640, 360);
    // A pressed button held down, and a dimmed one, over the glass.
    Object& held = ui_object("held", {-120, 0}, {200, 120});
    held.add<UiImage>().sprite.name = "glass";
    // No image colour is set; the tint comes from the state of the two buttons, one pressed and
    // one not interactable.
    held.add<Button>().pressed = true;
    Object& off = ui_object("off", {120, 0}, {200, 120});
    off.add<UiImage>().sprite.name = "glass";
    off.add<Button>().interactable = false;
    draw();
    // Counts picture commands that still carry a colour of their own. It looks at red and alpha
    // only, so a tint in green or blue alone is not counted.
    auto tinted = [&] {
        return std::count_if(renderer->draw_list().begin(), renderer->draw_list().end(), [](const DrawCmd& c) {
            return c.kind != DrawCmd::Kind::Fill && (c.colour.r != 255 || c.colour.a != 255);
        });
    };
    EXPECT_GT(tinted(), 0) << "a new colour is drawn by the blitters at first";
    // The tinted frame is saved now, because the draws below reuse the surface.
    Output first(640, 360, SDL_PIXELFORMAT_ARGB8888);
    std::memcpy(first.surf->pixels, surf->pixels, static_cast<std::size_t>(surf->pitch) * surf->h);
    // Nothing changes between these draws, so the colours are held long enough to be baked.
    for (int f = 0; f < 4; ++f) draw();
    EXPECT_EQ(tinted(), 0) << "then it is in the pictures' own pixels";
    int off_by_more = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
            const test::Rgb a = at_output(x, y);
            const Uint32 p = first.at(x, y);
            const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF), b = static_cast<int>(p & 0xFF);
            // Takes the channel that differs most. A difference of 3 is accepted and 4 counts as
            // off, which leaves room for rounding but not for a wrong colour.
            const int d = std::max({std::abs(a.r - r), std::abs(a.g - g), std::abs(a.b - b)});
            off_by_more += d > 3;
        }
    EXPECT_EQ(off_by_more, 0) << "baked, it looks as it did tinted (within the blitters' rounding)";
    // A colour that changes every frame is never baked.
    auto& img = *held.get<UiImage>();
    for (int f = 0; f < 6; ++f) {
        // Green falls from 1 to 0.75 in steps of 0.05, so no two of the six frames share a colour.
        img.color = {1, 1 - 0.05f * static_cast<float>(f), 1, 1};
        draw();
    }
    EXPECT_GT(tinted(), 0);
}

// Tiles scaled by a fraction can round to edges that leave a gap. The card grows from 4 to 4.55 in
// twelve small steps, so the edges fall at many different fractions.
TEST_F(DrawPathsScene, APictureGrowingFrameByFrameIsDrawnFromItsPiecesWithoutSeams) {
    output(640, 360);
    svg("card", "<rect x='0.5' y='0.5' width='9' height='9' rx='2' fill='#e03030'/>");
    Object& card = scene().create("card");
    auto& s = card.add<SpriteDisplay>();
    s.sprite.name = "card";
    for (int f = 0; f < 12; ++f) {
        s.size = {4 + 0.05f * static_cast<float>(f), 4 + 0.05f * static_cast<float>(f)};
        draw();
        // Scaled, it is still its tiles: the opaque ones copied, not blended.
        const auto& list = renderer->draw_list();
        // Counts copies that do not blend. Were the card drawn as one blended texture instead of
        // tiles, there would be none.
        const auto copies = std::count_if(list.begin(), list.end(), [](const DrawCmd& c) {
            return c.kind == DrawCmd::Kind::Copy && c.blend == SDL_BLENDMODE_NONE;
        });
        EXPECT_GT(copies, 0) << "frame " << f;
        // Its middle is the card's red everywhere: no seam lets the background through.
        const float half = s.size.x * 64 / 2 - 72;  // inside the rounded corners
        // The design is twice the output's size each way, so a step of 2 visits each output pixel
        // and a seam one pixel wide is not stepped over.
        for (float y = 360 - half; y <= 360 + half; y += 2)
            for (float x = 640 - half; x <= 640 + half; x += 2) {
                const test::Rgb c = at_design(x, y);
                // The card's red is 224, 48, 48. The limits allow for rounding, while background
                // showing through would push a channel past them. The first bad pixel ends the
                // test, which avoids thousands of messages.
                ASSERT_TRUE(c.r > 200 && c.g < 70 && c.b < 70) << "frame " << f << " at " << x << "," << y << ": " << c.r << " " << c.g << " " << c.b;
            }
    }
}

}  // namespace
