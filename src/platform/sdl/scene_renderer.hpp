#pragma once
// Draws the engine's scene with an SDL renderer, from the 1280 x 720 design
// resolution scaled to fit the output with letterboxing.
//
// Order: the world's sprite displays (by their drawing order, then scene
// order), then every UI element (objects with a Rect) by its canvas's order
// and scene order, which is also the order Engine::hit_test picks from; then
// the overlay (the ad card) and the frame is presented.
//
// World: a sprite sits at its object's world position (64 design pixels per
// unit, origin at the centre, y up), sized by Sprite.size times the object's
// scale (a negative scale mirrors it), turned by its rotation, tinted by its
// colour; a Material offset scrolls the picture inside its quad (wrapping).
// UI (positions from Engine::screen_rect): a Panel fills its rectangle; an
// Image draws its sprite tinted (no sprite: a plain rectangle of its colour,
// rounded on buttons); a Label draws its text in its Rect, wrapped and shrunk
// to fit, never below kSmallestCaptionPx design pixels. A pressed button is drawn darker and nudged down; a button that is
// not interactable is drawn faded, and so are the labels on it.
// A sprite name with no art is drawn as a soft rounded rectangle in a pastel
// colour of its own (times the tint).
//
// A frame is first written down as a draw list (what texture goes where, in
// which colour, through which clip); a frame whose list equals the last
// one's is neither drawn nor presented, until invalidate() (window events).
// With SDL's software renderer, whose picture stays from frame to frame, a
// frame that changed in a few places is drawn and presented only there, and
// world layers that move together are drawn composed (layers.hpp).
// Pictures are made at the size they are drawn and copied 1:1 (a size within
// a pixel of the texture's is taken as the texture's), in pieces (tiles.hpp);
// what later opaque drawing covers is not drawn (Occluder), and the
// letterbox bars are filled only where there are bars.
#include <SDL.h>

#include <cstdint>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/drawn.hpp"
#include "platform/engine/engine.hpp"
#include "platform/sdl/art.hpp"
#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/layers.hpp"
#include "platform/sdl/text.hpp"
#include "platform/sdl/viewport.hpp"

namespace rw::sdl {

// A pastel colour that is always the same for a name.
Color pastel_for(const std::string& name);

class SceneRenderer : public Renderer {
public:
    // `output`: the pixel format the renderer draws into (unknown: its window's).
    SceneRenderer(SDL_Renderer* r, const std::filesystem::path& art_dir, Uint32 output = SDL_PIXELFORMAT_UNKNOWN);
    ~SceneRenderer() override;

    // Draws the whole frame, runs before_present, then presents; does
    // nothing when the frame is the same as the last one presented.
    void draw(Engine& engine) override;
    // Draws the frame without presenting (tests, screenshots).
    void render(Engine& engine);
    // The next draw() draws and presents even an unchanged frame.
    void invalidate() { dirty_ = true; }
    // How many frames draw() has presented.
    std::uint64_t frames_presented() const { return presented_; }
    // The last drawn frame's draw list, every picture in its tiles.
    const std::vector<DrawCmd>& draw_list() const { return expanded_; }
    // Totals over every frame drawn so far.
    const DrawStats& stats() const { return stats_; }
    // How many groups of layers are drawn composed.
    std::size_t composites() const { return composer_ ? composer_->composites() : 0; }

    // Called after the scene, over everything (the ad card).
    std::function<void(SceneRenderer&)> overlay;
    // Called with the finished picture just before it is presented.
    std::function<void(SDL_Renderer*)> before_present;
    // Shown instead of a scene when there is none (the game could not start).
    std::string error_text;

    // Drops every texture (the render device was reset).
    void reset();

    const Viewport& viewport() const { return vp_; }
    SDL_Renderer* sdl() const { return r_; }
    ArtCache& art() { return *art_; }
    TextCache& texts() { return *text_; }

    // Drawing in design pixels, for overlays.
    void fill(float cx, float cy, float w, float h, Color c);
    void rounded(float cx, float cy, float w, float h, float radius, Color c);
    void texture(const Picture& p, float cx, float cy, float w, float h, Color c);
    void text(const void* owner, const std::string& s, float cx, float cy, float w, float h, float font_size,
              Color c, Align align = Align::Center);

private:
    void draw_world(Engine& e);
    void draw_ui(Engine& e);
    // The layer a world sprite makes this frame, added to layers_.
    void add_layer(Object& o, SpriteDisplay& s);
    void draw_group(const LayerComposer::Group& g);
    void draw_ui_object(Engine& e, Object& o);
    // Draws p over the output rectangle (x, y, w, h), turned by angle degrees
    // clockwise about its centre, its picture shifted by `shift` (fractions
    // of the picture: right, up; wrapping).
    void quad(const Picture& p, float x, float y, float w, float h, double angle, Vec2 shift, Color c);
    void set_clip_to_picture();
    // Writes the frame's draw list.
    void build(Engine& e);
    // Draws the draw list, all of it or (on a picture kept from the last
    // frame) only inside `areas`.
    void execute(const std::vector<SDL_Rect>* areas = nullptr);
    void push(DrawCmd c);

    // Pushes the pieces of a picture copied 1:1 with its top-left corner at (x, y).
    void pieces(const std::vector<Tile>& tiles, std::uint64_t serial, int x, int y, int w, int h, SDL_Color c);

    std::vector<DrawCmd> cmds_, last_, expanded_, shown_;
    std::vector<SDL_Rect> changed_;
    // The renderer draws into pixels that stay from one frame to the next
    // (SDL's software renderer): an unchanged part need not be drawn again.
    bool keeps_picture_ = false;
    Occluder occluder_;
    // What draw_world and draw_ui sort, kept to save allocations.
    std::vector<WorldPicture> world_items_;
    std::vector<UiPicture> ui_items_;
    std::vector<Layer> layers_;
    std::vector<LayerComposer::Group> groups_;
    SDL_Rect clip_{0, 0, 0, 0};
    SDL_Rect picture_{0, 0, 0, 0};
    int out_w_ = 0, out_h_ = 0, last_w_ = 0, last_h_ = 0;
    bool dirty_ = true;
    std::uint64_t presented_ = 0;
    DrawStats stats_;

    SDL_Renderer* r_;
    TextureFormats formats_;
    std::unique_ptr<ArtCache> art_;
    std::unique_ptr<TtfFonts> fonts_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<LayerComposer> composer_;  // with the software renderer
    const Scene* composed_scene_ = nullptr;
    Viewport vp_;
};

}  // namespace rw::sdl
