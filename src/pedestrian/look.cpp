/*
 * Turns a held button into a completed look. The pointer events only set the pressed flag and swap
 * the walking figure, while update() measures the hold and does the rest. One update() serves all
 * the look buttons, since each supplies its own flag, figure, icon and log line through the
 * virtual methods.
 */
#include "pedestrian/look.hpp"

#include <algorithm>

#include "pedestrian/colisaopedestre.hpp"
#include "pedestrian/colisaorampa.hpp"
#include "platform/log/log.hpp"
#include "base/describe_base.hpp"

namespace rw::pedestrian {

using base::field_of;

void LookButton::start() {
    // update() draws its icons through this ref, so the button's object needs an image of its own.
    if (auto* img = object().get<UiImage>()) imgcima.set(img);
    else imgcima.reset();
}

void LookButton::update() {
    bool& ponto = checkpoint();
    // Comes before the test of the hold, so a checkpoint set during a long hold is answered in the
    // same frame: the flag is cleared here and set again below.
    if (ponto) {
        looked() = false;
        imgcima->sprite = not_done_icon();
    }
    if (pressing) {
        tempo = std::clamp(tempo + dt(), 0.0f, 6.0f);
        hitchao1->set_enabled(false);
        hitchao2->set_enabled(false);
        hitchao3->set_enabled(false);
        looking()->set_enabled(true);
    } else {
        // Letting go loses the time so far: two holds of 0.6 s do not make a look.
        tempo = 0.0f;
        looking()->set_enabled(false);
    }
    if (tempo >= 1.0f) {
        olhou->play();
        log(done_line());
        // Writes through the reference into the level controller, so the next frame does not clear
        // the look just completed.
        ponto = false;
        looked() = true;
        imgcima->sprite = imgcimacompleto;
    }
}

void LookButton::on_press(const PointerEvent&) {
    pressing = true;
    personagem->set_active(false);
    log("pressionou");
}

void LookButton::on_release(const PointerEvent&) {
    personagem->set_active(true);
    pressing = false;
}

// Defined here and not in the header, so each describe() that uses it has to stay in this file.
template <class D>
void LookButton::describe_fields(Describe<D>& d) {
    using B = LookButton;
    field_of(d, "pressing", &B::pressing);
    field_of(d, "personagem", &B::personagem);
    field_of(d, "scriptcolisao", &B::scriptcolisao);
    field_of(d, "hitchao1", &B::hitchao1);
    field_of(d, "hitchao2", &B::hitchao2);
    field_of(d, "hitchao3", &B::hitchao3);
    field_of(d, "olhou", &B::olhou);
    field_of(d, "imgcima", &B::imgcima);
    field_of(d, "imgcimacompleto", &B::imgcimacompleto);
    field_of(d, "tempo", &B::tempo);
}

template <class D>
void LookDownButton::describe_down(Describe<D>& d) {
    using B = LookDownButton;
    describe_fields(d);
    field_of(d, "olhandobaixo", &B::olhandobaixo);
    field_of(d, "imgbaixoincompleto", &B::imgbaixoincompleto);
    field_of(d, "olhoubaixo", &B::olhoubaixo);
    field_of(d, "baixo", &B::baixo);
}

}  // namespace rw::pedestrian

// Has to be the controller's own field and not a copy, because update() clears it through this
// reference.
bool& btcima::checkpoint() { return fetch<colisaopedestre>(scriptcolisao).pontoolhar; }

void btcima::describe(rw::Describe<btcima>& d) {
    describe_fields(d);
    d.field("olhandocima", &btcima::olhandocima)
     .field("imgcimaincompleto", &btcima::imgcimaincompleto)
     .field("olhoucima", &btcima::olhoucima)
     .field("cima", &btcima::cima);
}
RW_REGISTER_SCRIPT(btcima)

bool& btbaixo::checkpoint() { return fetch<colisaopedestre>(scriptcolisao).pontoolhar; }

void btbaixo::describe(rw::Describe<btbaixo>& d) { describe_down(d); }
RW_REGISTER_SCRIPT(btbaixo)

bool& btbaixorampa::checkpoint() { return fetch<colisaorampa>(scriptcolisao).pontoolhar; }

void btbaixorampa::describe(rw::Describe<btbaixorampa>& d) { describe_down(d); }
RW_REGISTER_SCRIPT(btbaixorampa)
