#pragma once
// `batida`: what a child sees and hears when the level counts a hit. It sits
// on the player's car (or the child's figure) beside the level controller and
// watches the controller's hit count and lost flag every frame:
// - the hearts show the hits left: heart i is full while fewer than
//   (number of hearts - i) hits are counted, empty once the level is lost;
// - when the count rises after the car touched something drawn (a vehicle, a
//   person, a lit stop line), or the level is lost, the car bumps: its picture
//   flashes, a burst shows and shakes on it, and the bump sound plays.
// It changes nothing of the level: it only reads the controller.
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/script.hpp"

namespace rw {
class LevelResult;
}

namespace rw::world {

class batida : public rw::Script {
    RW_SCRIPT(batida)
public:
    rw::Ref<rw::Object> controlador;            // the object that carries the level controller
    std::vector<rw::Ref<rw::UiImage>> coracoes;  // the hearts, left to right
    rw::SpriteAsset cheio, vazio;                // full and empty heart pictures
    rw::Ref<rw::SpriteDisplay> pintura;          // the picture that flashes (the car)
    rw::Ref<rw::Object> estouro;                 // the burst shown during a bump (hidden otherwise)
    rw::Ref<rw::AudioSource> som;                // the bump sound
    float duracao = 0.6f;                        // seconds a bump lasts
    float tempo = 0.0f;                          // seconds left of the current bump
    int batidas = 0;                             // bumps shown so far
    int cheios = 0;                              // the full hearts on screen (the runner's `hearts`)

    void start() override;
    void update() override;
    void on_contact(const rw::Contact& c) override;

private:
    const rw::LevelResult* controller() const;
    void bump();

    float antes_ = 0.0f;   // the hit count seen in the previous frame
    bool perdeu_ = false;  // the loss seen in the previous frame
    bool tocou_ = false;   // something drawn was touched since the previous frame
    rw::Vec2 estouro_pos_{};
};

}  // namespace rw::world
