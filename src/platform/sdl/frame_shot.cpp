#include "platform/sdl/frame_shot.hpp"

#include "platform/ads/ads.hpp"
#include "platform/engine/engine.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/sdl/art.hpp"
#include "platform/sdl/focus_ring.hpp"
#include "platform/sdl/scene_renderer.hpp"

namespace rw::sdl {

namespace {
// A picture not yet held at its drawn size is drawn from a near one until it
// has been asked for a few frames running: a frame drawn this often shows
// every picture as the running window does.
constexpr int kSettleDraws = 3;
}  // namespace

void draw_window_overlay(SceneRenderer& r, const Engine& e, bool ad_showing, const AdCard& card) {
    if (auto f = e.focus_rect(); f && !ad_showing) draw_focus_ring(r, f->centre, f->size, e.time());
    if (ad_showing) {
        card.draw(r);
        // Keys reach the card while it is up: its close button wears the ring.
        if (e.focused()) draw_focus_ring(r, AdCard::kClose, {AdCard::kCloseSize, AdCard::kCloseSize}, e.time());
    }
}

void caption_card(AdCard& card, const GameLanguage& words, const std::filesystem::path& assets_root, int language) {
    auto caption = [&](const char* key) -> const std::string* {
        return words.caption ? words.caption(assets_root, language, key) : nullptr;
    };
    card.use_captions(caption(AdCard::kTitleLine.key), caption(AdCard::kNoteLine.key));
}

FrameShot::FrameShot(GameLanguage language) : language_(std::move(language)) {}

FrameShot::~FrameShot() {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::string FrameShot::save(Engine& e, const std::filesystem::path& file) {
    if (!renderer_) {
        // As the window: scaled pictures are filtered.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight), 32,
                                                  SDL_PIXELFORMAT_RGB888);
        if (!surface_) return std::string("no picture to draw on: ") + SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) return std::string("no software renderer: ") + SDL_GetError();
        scene_ = std::make_unique<SceneRenderer>(renderer_, e.assets_dir / "art", SDL_PIXELFORMAT_RGB888);
    }
    const ads::Sdk* sdk = e.try_service<ads::Sdk>();
    const bool ad = sdk && sdk->showing();
    const Prefs* prefs = e.try_service<Prefs>();
    const int language = prefs && language_.chosen ? language_.chosen(*prefs) : 0;
    scene_->texts().use_language(language);
    if (ad) caption_card(card_, language_, e.assets_dir, language);
    scene_->overlay = [this, &e, ad](SceneRenderer& r) { draw_window_overlay(r, e, ad, card_); };
    for (int i = 0; i < kSettleDraws; ++i) scene_->render(e);
    if (!save_png(renderer_, file)) return "cannot be written";
    return {};
}

}  // namespace rw::sdl
