#pragma once
// motivo: why a level was lost, on the lose panel. It sits on an object with a
// picture (`figura`) and a line (`texto`); at scene start it hides them and
// leaves a motivocontato beside the level controller, which notes the contact
// after which the controller first reported the loss. When the lose panel's
// controller reports the loss, the picture and the line of the reason show,
// and stay.
//
// The reason follows the rule of the level's lesson (the stop sign, the
// people on the crosswalk, the red light, the speed bump ...); on the levels
// where another vehicle is the hazard rather than the lesson's rule, a loss
// where the player's picture met a vehicle's (as `batida` shows a crash) is
// told as a bump.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"
#include "results/panels.hpp"

namespace rw::results {

struct LossReason {
    const char* id;       // the reason's name; its caption key is "motivo" + id
    const char* picture;  // the sprite shown
    float aspect;         // the picture's width over its height, to show it unstretched
};

// The reason of a loss on level `level` of a track (0: not a numbered level),
// by the controller kind, whether the contact that lost met a vehicle and
// whether a vehicle of the contact's tag (the hazard the rule is about) was in
// view then.
LossReason loss_reason(bool pedestrian, int level, std::string_view controller, bool vehicle,
                       bool hazard_in_view = true);

// Every reason loss_reason can give.
std::span<const LossReason> loss_reasons();

class motivo : public rw::Script {
    RW_SCRIPT(motivo)
public:
    rw::Ref<rw::Object> painel;        // the lose panel (carries its perdeu member)
    rw::Ref<rw::UiImage> figura;       // the reason's picture
    rw::Ref<rw::TextLabel> texto;      // the reason's line
    std::string razao;                 // the reason shown ("" until lost)

    void start() override;
    void update() override;

private:
    std::optional<rw::Vec2> box_;  // the picture's box as the scene gives it
};

// Left by motivo on the controller's object: notes the contact after which
// the controller first reported a loss. Contacts reach it after the
// controller, which was there first.
class motivocontato : public rw::Script {
    RW_SCRIPT(motivocontato)
public:
    std::string tag;       // the tag of that contact
    bool veiculo = false;  // whether its picture met a vehicle's
    bool avista = false;   // whether a vehicle tagged as that contact was in view then
    bool perdeu = false;   // the loss was seen

    void watch(const LosePanel& panel) { panel_ = &panel; }
    void update() override;
    void fixed_update() override;
    void on_contact(const rw::Contact& c) override;

private:
    bool lost_now() const;
    const LosePanel* panel_ = nullptr;
    bool was_lost_ = false;
};

}  // namespace rw::results
