#include "activities/quiz.hpp"

#include <cmath>

#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace activities {

// ---------------------------------------------------------------- marker

void scriptteste::start() { prefs().set_int("pegou", 3); }

void scriptteste::on_press(const rw::PointerEvent&) {
    prefs().set_int("pegou", 1);
    rw::log("apertado");
}

// A release ends the pick: a drop has already been judged by then (the drop
// comes before the release), and a tap that dropped nothing must not leave
// the flag raised for the next, right, drop.
void scriptteste::on_release(const rw::PointerEvent&) {
    rw::log("desapertado");
    prefs().set_int("pegou", 3);
}

void scriptteste::describe(rw::Describe<scriptteste>& d) { d.field("pegou", &scriptteste::pegou); }
RW_REGISTER_SCRIPT(scriptteste)

// ---------------------------------------------------------------- answer cell

// After the drop request and its end notification have gone out: a wrong pick
// since the last drop is refused; otherwise the item is placed and the wait starts.
void DragAndDropCell::answer(const DropEventDescriptor& desc, DragAndDropItem* item, int pegou) {
    if (pegou == 1) {
        errou->play();
        ++errados;
        errado.set(item);
        return;
    }
    if (desc.permission) {
        PlaceItem(item);
        passou->play();
        timer = true;
    }
}

// The wait counts a fixed 0.01 per frame; the first step past 2.0 is the 201st.
void DragAndDropCell::update() {
    if (timer) tempo = tempo + 0.01f;
    if (tempo > 2.0f) {
        random();
        tempo = 0.0f;
        timer = false;
    }
}

Ref<rw::Object>& DragAndDropCell::panel(int k) {
    Ref<rw::Object>* panels[] = {&fase1, &fase2, &fase3, &fase4, &fase5, &fase6, &fase7, &fase8, &fase9};
    return *panels[k - 1];
}

void DragAndDropCell::random() {
    if (fase == 0) fase = app().random_int(1, 9);
    rw::log("fase:    " + rw::to_text(fase));
    DestroyItem();
    if (fase < 1 || fase > 9) return;
    panel(fase)->set_active(true);
    for (int k = 1; k <= 9; ++k)
        if (k != fase) panel(k)->set_active(false);
    // The questions climb through the panels in random steps until 8 or 9,
    // after which any panel may follow.
    const int shown = fase;
    fase = shown <= 7 ? app().random_int(shown + 1, 9) : app().random_int(1, 9);
}

// ---------------------------------------------------------------- rounds

namespace {
constexpr float kShakeSeconds = 0.6f;
constexpr float kShakePixels = 14.0f;
}  // namespace

void rodadaquiz::start() {
    festa->set_active(false);
    tentenovamente->set_active(false);
    refused_seen_ = resposta->errados;
    waiting_ = resposta->timer;
    draw_strip();
}

void rodadaquiz::draw_strip() {
    for (std::size_t i = 0; i < pontos.size(); ++i)
        pontos[i]->sprite = static_cast<int>(i) < acertos ? cheio : vazio;
}

void rodadaquiz::novarodada() {
    acertos = 0;
    comemorando = false;
    tempofesta = 0.0f;
    festa->set_active(false);
    draw_strip();
}

void rodadaquiz::update() {
    DragAndDropCell& cell = *resposta;
    // A right answer starts the cell's wait; a second right drop during the
    // wait does not start it again and so counts once.
    if (cell.timer && !waiting_ && !comemorando && acertos < static_cast<int>(pontos.size())) {
        ++acertos;
        draw_strip();
    }
    const bool wait_over = waiting_ && !cell.timer;
    waiting_ = cell.timer;
    if (wait_over && !comemorando && acertos >= static_cast<int>(pontos.size())) {
        comemorando = true;
        tempofesta = 0.0f;
        festa->set_active(true);
        somfesta->play();
        rw::log("rodada completa");
    }
    if (comemorando) {
        tempofesta += dt();
        if (tempofesta >= duracaofesta) novarodada();
    }

    if (cell.errados != refused_seen_) {
        refused_seen_ = cell.errados;
        tentenovamente->set_active(true);
        tempotente = 0.0f;
        if (shaking_) shaking_->set_local_position(rest_);
        shaking_.reset();
        if (DragAndDropItem* item = cell.errado.raw()) {
            shaking_.set(&item->object());
            rest_ = item->object().local_position();
            tempotremor = 0.0f;
        }
    }
    if (tentenovamente->active()) {
        tempotente += dt();
        if (tempotente >= duracaotente) tentenovamente->set_active(false);
    }
    wobble();
}

// Side to side, dying away, then back at rest.
void rodadaquiz::wobble() {
    if (!shaking_) return;
    tempotremor += dt();
    if (tempotremor >= kShakeSeconds) {
        shaking_->set_local_position(rest_);
        shaking_.reset();
        return;
    }
    const float fade = 1.0f - tempotremor / kShakeSeconds;
    const float dx = kShakePixels * fade * std::sin(tempotremor * 2.0f * 3.14159265f * 5.0f);
    shaking_->set_local_position({rest_.x + dx, rest_.y});
}

void rodadaquiz::describe(rw::Describe<rodadaquiz>& d) {
    d.field("resposta", &rodadaquiz::resposta)
        .field("pontos", &rodadaquiz::pontos)
        .field("cheio", &rodadaquiz::cheio)
        .field("vazio", &rodadaquiz::vazio)
        .field("festa", &rodadaquiz::festa)
        .field("somfesta", &rodadaquiz::somfesta)
        .field("tentenovamente", &rodadaquiz::tentenovamente)
        .field("duracaofesta", &rodadaquiz::duracaofesta)
        .field("duracaotente", &rodadaquiz::duracaotente)
        .field("acertos", &rodadaquiz::acertos)
        .field("comemorando", &rodadaquiz::comemorando)
        .field("tempofesta", &rodadaquiz::tempofesta)
        .field("tempotente", &rodadaquiz::tempotente)
        .field("tempotremor", &rodadaquiz::tempotremor)
        .command("novarodada", &rodadaquiz::novarodada);
}
RW_REGISTER_SCRIPT(rodadaquiz)

}  // namespace activities
