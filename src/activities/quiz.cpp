#include "activities/quiz.hpp"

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

void scriptteste::on_release(const rw::PointerEvent&) { rw::log("desapertado"); }

void scriptteste::describe(rw::Describe<scriptteste>& d) { d.field("pegou", &scriptteste::pegou); }
RW_REGISTER_SCRIPT(scriptteste)

// ---------------------------------------------------------------- answer cell

// After the drop request and its end notification have gone out: a wrong pick
// since the last drop is refused; otherwise the item is placed and the wait starts.
void DragAndDropCell::answer(const DropEventDescriptor& desc, DragAndDropItem* item, int pegou) {
    if (pegou == 1) {
        errou->play();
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
    if (fase == 0) fase = app().random_int(1, 8);
    rw::log("fase:    " + rw::to_text(fase));
    DestroyItem();
    if (fase < 1 || fase > 9) return;
    panel(fase)->set_active(true);
    for (int k = 1; k <= 9; ++k)
        if (k != fase) panel(k)->set_active(false);
    // The questions climb through the panels in random steps until 7 or 8,
    // after which any panel may follow.
    const int shown = fase;
    fase = shown <= 6 ? app().random_int(shown + 1, 8) : app().random_int(1, 8);
}

}  // namespace activities
