#pragma once
// `batida`: what a child sees and hears of what the level counts. It sits on
// the player's car (or the child's figure) beside the level controller and
// watches the controller's hit count and loss every frame; it changes nothing
// of the level.
// - A crash is two drawn things touching: when the count rises or the level
//   is lost just after the car's picture touched the picture of a vehicle or
//   person (an object with a body and a shown sprite), the car flashes, a
//   burst shows and shakes at the point where the two pictures meet, and the
//   crash sound plays.
// - A broken rule is a loss with no such touch (a red light, a rolled STOP,
//   speeding, not giving way): the level's sign or light nearest the place it
//   happened flashes (with the others of its post) and a whistle blows.
// - The hearts show the crashes the child can still afford: `vidas` of them
//   (the crashes that lose; the rest of the scene's hearts are hidden). A
//   count the child cannot see change (a release line, a stop zone, a
//   clearance) takes none; each crash takes one; when the controller clears
//   its count they fill again; a crash that loses empties them all. While
//   the level goes on, one heart stays full.
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw::level_kit {

class LevelResult;

// Where the picture of `own` (its own sprites) meets the picture of `other`
// when other is a vehicle or person (a body and a shown sprite): the middle
// of their overlap in design pixels. None for anything else or when the two
// pictures are apart.
std::optional<rw::Vec2> touch_point(const rw::Object& own, const rw::Object& other);

class batida : public rw::Script {
    RW_SCRIPT(batida)
public:
    rw::Ref<rw::Object> controlador;            // the object that carries the level controller
    std::vector<rw::Ref<rw::UiImage>> coracoes;  // the hearts, left to right
    rw::SpriteAsset cheio, vazio;                // full and empty heart pictures
    int vidas = 0;                               // the crashes that lose (0: one a heart)
    rw::Ref<rw::SpriteDisplay> pintura;          // the picture that flashes (the car)
    rw::Ref<rw::Object> estouro;                 // the burst shown during a bump (hidden otherwise)
    rw::Ref<rw::AudioSource> som;                // the crash sound
    rw::Ref<rw::AudioSource> apito;              // the whistle of a broken rule
    std::vector<rw::Ref<rw::Object>> placas;     // the level's signs and lights
    float alcance = 1.5f;                        // signs this near the flashing one (world x) flash with it
    float duracao = 0.6f;                        // seconds a bump lasts
    float tempo = 0.0f;                          // seconds left of the current bump
    float alerta = 3.0f;                         // seconds a broken rule's sign flashes
    float piscando = 0.0f;                       // seconds left of its flashing
    int batidas = 0;                             // crashes shown so far
    int infracoes = 0;                           // broken rules shown so far
    int cheios = 0;                              // the full hearts on screen (the runner's `hearts`)
    rw::Ref<rw::Object> placa;                   // the sign or light of the latest broken rule

    void start() override;
    void update() override;
    void on_contact(const rw::Contact& c) override;

private:
    const LevelResult* controller() const;
    bool lost(const LevelResult& r) const;
    void crash(rw::Vec2 point);
    void broken_rule();
    // The hearts the scene shows: `vidas` of them, or all when it is 0.
    int shown_hearts() const;
    void show_hearts(bool lost);
    void animate();

    float antes_ = 0.0f;   // the hit count seen in the previous frame
    bool perdeu_ = false;  // the loss seen in the previous frame
    bool pela_batida_ = false;  // the level was lost by a crash
    int na_conta_ = 0;     // crashes on the count since it was last cleared
    std::optional<rw::Vec2> toque_;  // where pictures touched since the previous frame
    std::optional<float> lugar_;     // where (world x) the latest contact was
    rw::Vec2 estouro_pos_{};
    struct Lit {
        std::weak_ptr<rw::Object> owner;
        rw::SpriteDisplay* sprite;
        float alpha;
    };
    std::vector<Lit> acesas_;  // the sprites of the flashing signs, with their own alpha
};

}  // namespace rw::level_kit
