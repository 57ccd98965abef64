/*
 * Builds a small scene, renders it into a memory surface and reads single pixels back, so tests
 * can check colours without a window. A test calls output() first, fills the pending scene through
 * scene() or ui_object(), then draw() hands that scene to the engine and renders it. Pixels are
 * read by design or output coordinates.
 */
#pragma once
// A scene drawn by the software renderer into a surface, for the window
// tests: art written to a scratch folder, UI objects under a canvas, and the
// drawn pixels read back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/engine/engine.hpp"
#include "platform/sdl/scene_renderer.hpp"

namespace rw::test {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        art = fs::temp_directory_path() / ("rw-art-" + std::to_string(::getpid()));
        fs::create_directories(art);
        svg("blue", "<rect width='10' height='10' fill='#0000ff'/>");
        svg("halves", "<rect width='5' height='10' fill='#ff0000'/><rect x='5' width='5' height='10' fill='#00ff00'/>");
    }
    // The order matters: the scene renderer uses r, and r draws into surf. Clearing the raw
    // pointers lets a test call this itself before the framework does.
    void TearDown() override {
        renderer.reset();
        if (r) SDL_DestroyRenderer(r);
        if (surf) SDL_FreeSurface(surf);
        r = nullptr;
        surf = nullptr;
        fs::remove_all(art);
    }
    void svg(const std::string& name, const std::string& body) {
        std::ofstream(art / (name + ".svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>" << body << "</svg>";
    }
    void output(int w, int h) {
        surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        r = SDL_CreateSoftwareRenderer(surf);
        ASSERT_NE(r, nullptr) << SDL_GetError();
        renderer = std::make_unique<sdl::SceneRenderer>(r, art);
    }
    Scene& scene() {
        if (!pending) pending = std::make_unique<Scene>("t");
        return *pending;
    }
    // The position is the centre's offset from the parent's centre, y down: {200, -100} under the
    // canvas lands at design (840, 260).
    Object& ui_object(const std::string& name, Vec2 pos, Vec2 size, Object* parent = nullptr) {
        if (!canvas) {
            canvas = &scene().create("ui");
            canvas->add<Canvas>();
        }
        Object& o = scene().create(name, parent ? parent : canvas);
        o.set_local_position(pos);
        o.add<RectBox>().size = size;
        return o;
    }
    // The pending scene is opened once; later calls render the same scene again, with any changes
    // made to its objects.
    void draw() {
        if (pending) engine.open_scene(std::move(pending));
        renderer->render(engine);
    }
    Rgb at_design(float x, float y) {
        Vec2 o = renderer->viewport().to_output({x, y});
        return at_output(static_cast<int>(o.x), static_cast<int>(o.y));
    }
    Rgb at_output(int x, int y) {
        // The pitch counts bytes, so the row is found through a byte pointer. x and y must lie
        // inside the surface.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surf->pixels) + y * surf->pitch);
        Uint32 p = row[x];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    static int light(Rgb c) { return c.r + c.g + c.b; }

    Engine engine;
    fs::path art;
    SDL_Surface* surf = nullptr;
    SDL_Renderer* r = nullptr;
    std::unique_ptr<sdl::SceneRenderer> renderer;
    std::unique_ptr<Scene> pending;
    // Points into the current scene without owning it; reset it before building another scene.
    Object* canvas = nullptr;
};

inline void expect_rgb(Rgb got, Rgb want, int tol, const char* what) {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
}

}  // namespace rw::test
