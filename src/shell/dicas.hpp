#pragma once
// dicas: first-time hints. The first time a child meets a control of a level
// (the drive button, the slow button, the lane buttons, the change-lane
// button, the walk button, the look buttons, the arrow buttons) an animated
// hand shows how to use it, tapping or holding, with the key that does the
// same on a keyboard, until the control is used once. Then the progress
// record remembers it ("dicaandar", "dicadevagar", "dicafaixa",
// "dicatrocarfaixa", "dicacaminhar", "dicaolhar", "dicasetas": 1), so each
// hint shows once per install. One hint at a time; none once the level is over.
//
// The result panels bring it into every level scene: the controls are found
// by their scripts or names, so the level scenes carry nothing for it.
#include <memory>
#include <string>

#include "platform/engine/components.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/script.hpp"

namespace rw::shell {

// Which kind of control a button is, and how its hint shows it.
struct ControlHint {
    const char* key;      // the progress key remembering the control was used
    bool hold;            // held (true) or tapped
    const char* keycap;   // the keyboard's key: a caption key, or the arrows themselves
    bool keycap_is_caption;
    // Whether the control's script reports it in use by a non-zero "input"
    // (the drive and walk buttons); the slow and change-lane buttons keep one
    // from the start, so only a press or a click tells for them.
    bool input_tells_use;
};

// The hint for a button, found by a script it carries or by its name (some
// names mean another control in the pedestrian levels than in the car
// levels); null when it is not one of the controls that get a hint.
const ControlHint* control_hint(const rw::Object& button, bool pedestrian);

class dicas : public rw::Script {
    RW_SCRIPT(dicas)
public:
    rw::Ref<rw::Object> mao;          // the hand, moved over the control
    rw::Ref<rw::Object> tecla;        // the key cap, over the control
    rw::Ref<rw::TextLabel> textotecla;  // the key's name on the cap
    rw::Ref<rw::TextLabel> gesto;     // "Hold" or "Tap"
    rw::Ref<rw::Object> ganhou;       // the win panel (the level is over once it reports)
    rw::Ref<rw::Object> perdeu;       // the lose panel
    std::string dica;                 // the key of the hint showing ("" none)

    void start() override;
    void update() override;

private:
    void show(bool on);
    void pick();
    // Puts the hand's fingertip on the control (pointing up, down or sideways,
    // whichever way keeps it on the screen and off the control's caption) and
    // the key cap by it, covering least of the child, the banner and the
    // controls' pictures; `lift` (0 to 1) lifts the hand off the control.
    void place(const rw::Engine::ScreenRect& control, float lift);
    bool level_over() const;
    rw::Object* control() const;
    std::weak_ptr<rw::Object> control_;
    const ControlHint* hint_ = nullptr;
    bool used_ = false;
    bool over_ = false;
    float time_ = 0.0f;
    int hand_at_ = -1;  // the places taken last frame (-1: none yet)
    int cap_at_ = -1;
};

}  // namespace rw::shell
