/*
 * Handlers that cooperate through the static members of paint instead of calling each other. Taps
 * on swatches and tools write the colour and tool in hand, a tapped region reads them, and the
 * marks and the indicator read them again on each update, so a change shows without any
 * notification. Colours are read and written through one helper that returns a reference into the
 * object's display component. The picture chooser stands apart from this and just switches objects
 * on and off.
 */
#include "activities/colouring.hpp"

#include "platform/log/log.hpp"

namespace activities {

namespace {

// The colour an object shows: its UI image's, else its sprite display's.
rw::Color* display_color(rw::Object& o) {
    // The pointer aims into the component itself, so writing through it recolours the object. With
    // both components present the sprite display is left untouched.
    if (auto* img = o.get<rw::UiImage>()) return &img->color;
    if (auto* sprite = o.get<rw::SpriteDisplay>()) return &sprite->color;
    return nullptr;
}

// The result is a reference, for reading and for painting. The message carries the object's path,
// to tell which object lacks a display.
rw::Color& need_display(rw::Object& o) {
    return rw::need(display_color(o), ("the picture of '" + o.path() + "'").c_str());
}

}  // namespace

void paint::describe(rw::Describe<paint>& d) {
    // These four are accessor pairs because the values are static: setting one through any paint
    // object changes it for the whole run. Only dot belongs to the instance.
    d.property<rw::Color>(
         "currentColor", [](const paint&) { return paint::currentColor; },
         [](paint&, rw::Color c) { paint::currentColor = c; })
        .property<std::string>(
            "tooltype", [](const paint&) { return paint::tooltype; }, [](paint&, std::string t) { paint::tooltype = t; })
        .property<int>(
            "colorcount", [](const paint&) { return paint::colorcount; }, [](paint&, int n) { paint::colorcount = n; })
        .property<bool>(
            "semanuncio", [](const paint&) { return paint::semanuncio; }, [](paint&, bool b) { paint::semanuncio = b; })
        .field("dot", &paint::dot);
}
RW_REGISTER_SCRIPT(paint)

// ---------------------------------------------------------------- chooser

Ref<rw::Object>& proxcanvas::picture(int k) {
    // k counts from 1, so k = 14 picks pictures[13]. There is no range check; callers stay within
    // 1 to 14.
    Ref<rw::Object>* pictures[] = {&canvas1, &canvas2,  &canvas3,  &canvas4,  &canvas5,  &canvas6,  &canvas7,
                                   &canvas8, &canvas9, &canvas10, &canvas11, &canvas12, &canvas13, &canvas14};
    return *pictures[k - 1];
}

// Each of the fourteen refs is used on each call, so the scene has to fill them all, along with
// the two panels and two buttons.
void proxcanvas::open(int k) {
    picture(k)->set_active(true);
    for (int i = 1; i <= 14; ++i)
        if (i != k) picture(i)->set_active(false);
    escolhe->set_active(false);
    cores->set_active(true);
    voltargeral->set_active(false);
    voltarmenu->set_active(true);
}

// The exact reverse of open(): whatever one switches on, the other switches off, so a panel or
// button added to one belongs in the other too.
void proxcanvas::voltar() {
    for (int i = 1; i <= 14; ++i) picture(i)->set_active(false);
    escolhe->set_active(true);
    cores->set_active(false);
    voltargeral->set_active(true);
    voltarmenu->set_active(false);
}

void proxcanvas::describe(rw::Describe<proxcanvas>& d) {
    d.field("canvas1", &proxcanvas::canvas1)
        .field("canvas2", &proxcanvas::canvas2)
        .field("canvas3", &proxcanvas::canvas3)
        .field("canvas4", &proxcanvas::canvas4)
        .field("canvas5", &proxcanvas::canvas5)
        .field("canvas6", &proxcanvas::canvas6)
        .field("canvas7", &proxcanvas::canvas7)
        .field("canvas8", &proxcanvas::canvas8)
        .field("canvas9", &proxcanvas::canvas9)
        .field("canvas10", &proxcanvas::canvas10)
        .field("canvas11", &proxcanvas::canvas11)
        .field("canvas12", &proxcanvas::canvas12)
        .field("canvas13", &proxcanvas::canvas13)
        .field("canvas14", &proxcanvas::canvas14)
        .field("escolhe", &proxcanvas::escolhe)
        .field("cores", &proxcanvas::cores)
        .field("voltargeral", &proxcanvas::voltargeral)
        .field("voltarmenu", &proxcanvas::voltarmenu)
        .command("fase1", &proxcanvas::fase1)
        .command("fase2", &proxcanvas::fase2)
        .command("fase3", &proxcanvas::fase3)
        .command("fase4", &proxcanvas::fase4)
        .command("fase5", &proxcanvas::fase5)
        .command("fase6", &proxcanvas::fase6)
        .command("fase7", &proxcanvas::fase7)
        .command("fase8", &proxcanvas::fase8)
        .command("fase9", &proxcanvas::fase9)
        .command("fase10", &proxcanvas::fase10)
        .command("fase11", &proxcanvas::fase11)
        .command("fase12", &proxcanvas::fase12)
        .command("fase13", &proxcanvas::fase13)
        .command("fase14", &proxcanvas::fase14)
        .command("voltar", &proxcanvas::voltar);
}
RW_REGISTER_SCRIPT(proxcanvas)

// ---------------------------------------------------------------- painting

void color::on_tap(const rw::PointerEvent&) {
    // Copies the colour, so the colour in hand does not follow later changes to the swatch.
    paint::currentColor = need_display(object());
    paint::tooltype = "pencel";
    ++paint::colorcount;
    rw::log(rw::to_text(paint::currentColor));
}
void color::update() {
    // Exact comparison works because on_tap copied this very value. Two swatches of equal colour
    // would both show their mark.
    if (selecionado) selecionado->set_active(!paint::erasing() && paint::currentColor == need_display(object()));
}
void color::describe(rw::Describe<color>& d) { d.field("selecionado", &color::selecionado); }
RW_REGISTER_SCRIPT(color)

void coratual::update() { need_display(object()) = paint::currentColor; }
void coratual::describe(rw::Describe<coratual>&) {}
RW_REGISTER_SCRIPT(coratual)

void dotcontrol::remember() {
    // Runs its body once. Without the guard a later tap would record a painted colour as the first
    // one. A corinicial set from outside is replaced here.
    if (remembered_) return;
    corinicial = need_display(object());
    remembered_ = true;
}

void dotcontrol::on_tap(const rw::PointerEvent&) {
    // Has to come before any painting, in case a tap arrives before start() has run.
    remember();
    rw::Color& shown = need_display(object());
    // Tested before the transparency check below, so the eraser works even when no colour has been
    // chosen.
    if (paint::erasing()) {
        shown = corinicial;
        rw::log("apagou");
        return;
    }
    // Nothing chosen yet: a fully transparent colour would wipe the region out.
    if (paint::currentColor.a == 0.0f) return;
    shown = paint::currentColor;
    rw::log("clique");
}
void dotcontrol::describe(rw::Describe<dotcontrol>& d) { d.field("corinicial", &dotcontrol::corinicial); }
RW_REGISTER_SCRIPT(dotcontrol)

void toolcontrol::on_tap(const rw::PointerEvent&) {
    // The object's name decides which tool this is; a tap on an object with another name changes
    // nothing.
    const std::string& name = object().name();
    if (name == "borracha") {
        paint::tooltype = "eraser";
        rw::log("eraser");
    } else if (name == "pincel") {
        paint::tooltype = "pencel";
        rw::log("pencil");
    }
}
void toolcontrol::update() {
    if (!selecionado) return;
    const std::string& name = object().name();
    // An object with neither name keeps its mark hidden.
    selecionado->set_active(name == "borracha" ? paint::erasing() : name == "pincel" && !paint::erasing());
}
void toolcontrol::describe(rw::Describe<toolcontrol>& d) { d.field("selecionado", &toolcontrol::selecionado); }
RW_REGISTER_SCRIPT(toolcontrol)

}  // namespace activities
