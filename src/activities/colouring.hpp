#pragma once
// The colouring book: a chooser of fourteen pictures, a palette of swatches,
// paintable regions, an indicator of the colour in hand and two tools, the
// brush and the eraser.
//
// The colour in hand, paint::currentColor, is one value for the whole run:
// (0, 0, 0, 0) at launch, kept when the colouring scene is left and opened
// again. Pictures are shown and hidden, never reloaded, so a picture keeps
// its painted regions while the scene stays open.
//
// With the brush in hand a tapped region takes the colour in hand; before any
// colour has been chosen (the colour in hand is fully transparent) a tap
// leaves the region as it is. With the eraser in hand a tapped region gets
// back the colour it had when it was first shown. Tapping a swatch takes its
// colour and the brush. The tool and the swatch in hand show their
// `selecionado` mark.
//
// Swatches, regions and the indicator are UI pictures: their colour is the
// object's UI image colour (so the pointer can tap them), or its sprite
// display colour on an object without a UI image.
#include <string>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace activities {

using rw::Ref;

// Shared painting state. The scene's paint object marks the colouring as
// open (semanuncio) at scene start; the menu hub's way back may clear it.
class paint : public rw::Script {
    RW_SCRIPT(paint)
public:
    static inline rw::Color currentColor{0.0f, 0.0f, 0.0f, 0.0f};  // the colour in hand
    static inline std::string tooltype;  // "eraser" or "pencel" (the brush), set by the tools and swatches
    static inline int colorcount = 0;    // swatch taps this run; read by no rule
    static inline bool semanuncio = false;
    Ref<rw::Object> dot;  // a dot template; used by no rule

    // Every visit starts with the brush in hand.
    void start() override {
        semanuncio = true;
        tooltype = "pencel";
    }
    static bool erasing() { return tooltype == "eraser"; }
};

// The chooser: fase1 ... fase14 open a picture with the palette, voltar goes back.
class proxcanvas : public rw::Script {
    RW_SCRIPT(proxcanvas)
public:
    Ref<rw::Object> canvas1, canvas2, canvas3, canvas4, canvas5, canvas6, canvas7, canvas8, canvas9, canvas10,
        canvas11, canvas12, canvas13, canvas14;
    Ref<rw::Object> escolhe;      // the chooser panel
    Ref<rw::Object> cores;        // the palette panel
    Ref<rw::Object> voltargeral;  // back button shown with the chooser
    Ref<rw::Object> voltarmenu;   // back button shown with an open picture

    void fase1() { open(1); }
    void fase2() { open(2); }
    void fase3() { open(3); }
    void fase4() { open(4); }
    void fase5() { open(5); }
    void fase6() { open(6); }
    void fase7() { open(7); }
    void fase8() { open(8); }
    void fase9() { open(9); }
    void fase10() { open(10); }
    void fase11() { open(11); }
    void fase12() { open(12); }
    void fase13() { open(13); }
    void fase14() { open(14); }
    void voltar();

private:
    // Shows picture k and the palette, hides the other pictures and the chooser.
    void open(int k);
    Ref<rw::Object>& picture(int k);
};

// A swatch: tapping it takes its colour and the brush into hand. Its mark
// shows while its colour is in hand on the brush.
class color : public rw::Script {
    RW_SCRIPT(color)
public:
    Ref<rw::Object> selecionado;  // the mark of the colour in hand (optional)

    void on_tap(const rw::PointerEvent&) override;
    void update() override;
};

// The indicator shows the colour in hand every frame.
class coratual : public rw::Script {
    RW_SCRIPT(coratual)
public:
    void update() override;
};

// A paintable region: a tap paints it with the colour in hand, or with the
// eraser gives it back its first colour.
class dotcontrol : public rw::Script {
    RW_SCRIPT(dotcontrol)
public:
    rw::Color corinicial;  // the colour the region had when first shown

    void start() override { remember(); }
    void on_tap(const rw::PointerEvent&) override;

private:
    void remember();
    bool remembered_ = false;
};

// The tools: "borracha" (eraser) and "pincel" (brush). Tapping one takes it
// into hand; its mark shows while it is in hand.
class toolcontrol : public rw::Script {
    RW_SCRIPT(toolcontrol)
public:
    Ref<rw::Object> selecionado;  // the mark of the tool in hand (optional)

    void on_tap(const rw::PointerEvent&) override;
    void update() override;
};

}  // namespace activities
