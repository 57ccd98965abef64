#pragma once
// The picture quiz on the drag-and-drop cells. Every wrong picture carries the
// marker scriptteste: pressing it raises the wrong-pick flag "pegou" to 1, and
// the answer cell (a DropOnly DragAndDropCell) refuses the next drop while the
// flag reads 1. A right answer is placed, and about 201 frames later the
// answer cell is cleared and the next question panel is drawn (quiz.cpp holds
// the answer check, the wait and the question change of DragAndDropCell).
#include "activities/drag_and_drop.hpp"

namespace activities {

// Marker of a wrong picture.
class scriptteste : public rw::Script {
    RW_SCRIPT(scriptteste)
public:
    int pegou = 0;  // held, used by no rule

    void start() override;
    void on_press(const rw::PointerEvent&) override;
    void on_release(const rw::PointerEvent&) override;
};

}  // namespace activities
