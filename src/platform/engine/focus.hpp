#pragma once
// Keyboard focus: which elements of the screen the focus can rest on, their
// reading order, and where an arrow key leads.
//
// An element can take the focus when the pointer could act on it: some point
// of its rectangle (the centre first, then a 3 x 3 grid) hits it the way a
// press would (the topmost pointer-hit image, then up to the first object with
// a button or a script), its centre lies on the screen, and it answers the
// pointer: a clickable button, or a script that takes presses, taps or drags.
// While an item is carried only elements that take drops count.
//
// Reading order: rows from top to bottom (elements whose centres lie within
// half the smaller height of the row's first element share a row), each row
// left to right, or right to left for a right-to-left language.
#include <vector>

#include "platform/engine/keys.hpp"
#include "platform/engine/value.hpp"

namespace rw {

class Engine;
class Object;

struct FocusItem {
    Object* object = nullptr;
    Vec2 centre{};  // screen rectangle, design pixels, y down
    Vec2 size{};
    Vec2 hit{};     // a point of the rectangle where the pointer reaches the element
    int order = 0;  // its canvas's drawing order
};

// The elements that can take the focus now, in reading order.
std::vector<FocusItem> focus_candidates(const Engine& e, bool carrying, bool rtl);
void sort_reading_order(std::vector<FocusItem>& items, bool rtl);
// The element an arrow key leads to from items[from]: the nearest one that
// way (distance along the key's direction plus twice the distance across it;
// Left and Right look first at elements that share some height with it, then
// at elements of other groups (other parents) within half as far across as
// along); when there is none, the next (Down; Right, or Left for right-to-left) or
// previous element in reading order, wrapping. -1 when items is empty.
int focus_toward(const std::vector<FocusItem>& items, int from, Key k, bool rtl);

}  // namespace rw
