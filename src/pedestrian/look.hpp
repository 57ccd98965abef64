#pragma once
// Look buttons: hold one to look up (btcima) or down (btbaixo, and
// btbaixorampa on the footbridge) the road. While held the walking figure is
// hidden, the looking figure shown and the three ground hit boxes switched
// off; an unbroken hold of one second of frame time completes the look (sound,
// log line, looked flag, done icon). The level controller's look checkpoint,
// once set, clears the looked flag and the icon in the button's next frame.
// The members differ only in their field names, their log line and the
// controller whose checkpoint they read.
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/script.hpp"

namespace rw::pedestrian {

class LookButton : public Script {
public:
    bool pressing = false;
    Ref<Object> personagem;     // the walking figure
    Ref<Object> scriptcolisao;  // carries the level controller
    Ref<Area> hitchao1, hitchao2, hitchao3;
    Ref<AudioSource> olhou;  // look-done sound
    Ref<UiImage> imgcima;    // the button's own image, found at scene start
    SpriteAsset imgcimacompleto;
    float tempo = 0.0f;  // length of the current hold, 0 ... 6 s

    void start() override;
    void update() override;
    void on_press(const PointerEvent&) override;
    void on_release(const PointerEvent&) override;

protected:
    // The level controller's look checkpoint (fetched from scriptcolisao).
    virtual bool& checkpoint() = 0;
    // The member's own names: the looked flag, the looking figure, the
    // icon of a look not yet done and the log line of a completed look.
    virtual bool& looked() = 0;
    virtual Ref<SpriteDisplay>& looking() = 0;
    virtual const SpriteAsset& not_done_icon() const = 0;
    virtual const char* done_line() const = 0;

    template <class D>
    static void describe_fields(Describe<D>& d);
};

// Look down the road: the fields and names of btbaixo and btbaixorampa,
// which differ only in the controller whose checkpoint they read.
class LookDownButton : public LookButton {
public:
    Ref<SpriteDisplay> olhandobaixo;
    SpriteAsset imgbaixoincompleto;
    bool olhoubaixo = false;
    Ref<Button> baixo;  // carried, not used

protected:
    bool& looked() override { return olhoubaixo; }
    Ref<SpriteDisplay>& looking() override { return olhandobaixo; }
    const SpriteAsset& not_done_icon() const override { return imgbaixoincompleto; }
    const char* done_line() const override { return "olhoubaixo"; }

    template <class D>
    static void describe_down(Describe<D>& d);
};

}  // namespace rw::pedestrian

// Look up the road (crossing levels).
class btcima : public rw::pedestrian::LookButton {
    RW_SCRIPT(btcima)
public:
    rw::Ref<rw::SpriteDisplay> olhandocima;
    rw::SpriteAsset imgcimaincompleto;
    bool olhoucima = false;
    rw::Ref<rw::Button> cima;  // carried, not used

protected:
    bool& checkpoint() override;
    bool& looked() override { return olhoucima; }
    rw::Ref<rw::SpriteDisplay>& looking() override { return olhandocima; }
    const rw::SpriteAsset& not_done_icon() const override { return imgcimaincompleto; }
    const char* done_line() const override { return "olhoucima"; }
};

// Look down the road (crossing levels).
class btbaixo : public rw::pedestrian::LookDownButton {
    RW_SCRIPT(btbaixo)
protected:
    bool& checkpoint() override;
};

// Look down the road on the footbridge levels: btbaixo reading the
// footbridge controller's checkpoint.
class btbaixorampa : public rw::pedestrian::LookDownButton {
    RW_SCRIPT(btbaixorampa)
protected:
    bool& checkpoint() override;
};
