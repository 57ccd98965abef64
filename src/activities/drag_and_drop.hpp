#pragma once
// Drag and drop of pictures between cells on the screen-space UI.
//
// An item (DragAndDropItem) is a picture the player drags; a cell
// (DragAndDropCell) holds at most one item, as a child at its centre. While an
// item is dragged it stays where it is: a copy of its picture, the drag icon,
// follows the pointer on the drag layer, an overlay canvas named
// "DragAndDropCanvas" that the first item creates. The cell under the pointer
// at release decides what a drop does, by its CellType.
//
// Drag state is shared by all items (draggedItem, icon, sourceCell). The
// platform delivers the drop to the cell before the drag end to the item, so
// the drop still sees the state of the drag.
//
// Notifications: a cell announces drop requests, drop ends, added items and
// items about to be destroyed with the message "OnQuillcellEvent", sent to the
// cell's object and each of its ancestors. The message argument is a
// `DropEventDescriptor*`; a listener of a DropRequest may set its permission
// to false:
//
//   void on_message(std::string_view name, std::any& arg) override {
//       if (name != activities::kDropMessage) return;
//       auto* desc = std::any_cast<activities::DropEventDescriptor*>(arg);
//       if (desc->triggerType == activities::TriggerType::DropRequest) desc->permission = false;
//   }
//
// Items and cells also run the quiz's parts: the answer check inside the drop
// on a DropOnly cell and the per-frame wait of every cell (quiz.cpp).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/script.hpp"

namespace activities {

using rw::Ref;

// What a cell does with a drop.
enum class CellType {
    Swap = 0,             // sends the drop request; items can be dragged out of it
    DropOnly = 1,         // accepts drops (the quiz's answer cell); its item can't be dragged out
    DropOnlycirculo = 2,  // ignores drops; items can be dragged out of it
    DragOnly = 3,         // ignores drops; items can be dragged out of it
};
inline const rw::EnumTable& enum_table(CellType*) {
    static const rw::EnumTable t{{"Swap", 0}, {"DropOnly", 1}, {"DropOnlycirculo", 2}, {"DragOnly", 3}};
    return t;
}

// What a notification announces.
enum class TriggerType {
    DropRequest = 0,          // an item is about to be dropped here; permission may be withdrawn
    DropEventEnd = 1,         // the drag that made a request has ended
    ItemAdded = 2,            // an item was put into a cell by AddItem
    ItemWillBeDestroyed = 3,  // a cell is about to destroy its item
};
inline const rw::EnumTable& enum_table(TriggerType*) {
    static const rw::EnumTable t{{"DropRequest", 0}, {"DropEventEnd", 1}, {"ItemAdded", 2}, {"ItemWillBeDestroyed", 3}};
    return t;
}

// The name of the drop notification message.
inline constexpr std::string_view kDropMessage = "OnQuillcellEvent";

class DragAndDropItem;
class DragAndDropCell;

// One notification's record, made afresh for each notification.
struct DropEventDescriptor {
    TriggerType triggerType = TriggerType::DropRequest;
    Ref<DragAndDropCell> sourceCell;
    Ref<DragAndDropCell> destinationCell;
    Ref<DragAndDropItem> item;
    bool permission = false;
};

// A listener of the two item events: one argument, the item.
using DragEvent = std::function<void(DragAndDropItem*)>;

// A multicast event. Listeners are keyed by their owner; a listener removed
// while the event is being raised is not called any more.
class DragEventList {
public:
    void add(const void* owner, DragEvent fn);
    void remove(const void* owner);
    bool empty() const { return listeners_.empty(); }
    void raise(DragAndDropItem* item) const;

private:
    std::vector<std::pair<const void*, std::shared_ptr<DragEvent>>> listeners_;
};

class DragAndDropItem : public rw::Script {
    RW_SCRIPT(DragAndDropItem)
public:
    // Shared drag state, one copy for all items.
    static inline bool dragDisabled = false;       // when true no drag can start
    static inline Ref<DragAndDropItem> draggedItem;  // the item being dragged, or none
    static inline Ref<rw::Object> icon;            // the drag icon of the current drag, or none
    static inline Ref<DragAndDropCell> sourceCell; // the cell the dragged item came from
    static inline DragEventList OnItemDragStartEvent;
    static inline DragEventList OnItemDragEndEvent;
    static inline Ref<rw::Object> canvas;  // the drag layer
    static inline std::string canvasName = "DragAndDropCanvas";
    static inline int canvasSortOrder = 100;

    // The latest box area this item has added to itself.
    Ref<rw::Area> hit;

    // The nearest cell among the item's object and its parents, or none.
    DragAndDropCell* GetCell() const;
    // Sets the pointer-hit flag of the item's image (nothing without an image).
    void MakeRaycast(bool condition);
    // Ends the current drag: the icon goes, the end event is raised, the shared state is cleared.
    void ResetConditions();

    void awake() override;
    void on_drag_begin(const rw::PointerEvent&) override;
    void on_drag(const rw::PointerEvent& e) override;
    void on_drag_end(const rw::PointerEvent&) override;
    void on_disable() override;

private:
    void add_hit_box();
    rw::Object& make_layer();
};

class DragAndDropCell : public rw::Script {
    RW_SCRIPT(DragAndDropCell)
public:
    // Mechanism.
    CellType cellType = CellType::Swap;
    rw::Color empty;   // background colour with no item
    rw::Color full;    // background colour with an item
    bool unlimitedSource = false;  // items taken from here are copies
    Ref<DragAndDropItem> myDadItem;

    // Quiz (quiz.cpp).
    Ref<rw::AudioSource> passou;  // right-answer sound
    Ref<rw::AudioSource> errou;   // wrong-answer sound
    Ref<rw::Object> fase1, fase2, fase3, fase4, fase5, fase6, fase7, fase8, fase9;  // question panels
    bool timer = false;  // the wait after a right answer runs
    float tempo = 0.0f;  // the wait counter
    int fase = 0;        // the question panel the next change shows; 0: not drawn yet
    Ref<rw::Object> codigoteste;   // held, used by no rule
    Ref<rw::Button> avancarfase;   // held, used by no rule
    int errados = 0;                // drops refused as wrong in this scene
    Ref<DragAndDropItem> errado;    // the picture of the latest refused drop

    // myDadItem = the first item in the cell's object or below it.
    void UpdateMyItem();
    // The cell's image takes `full` with an item, `empty` without.
    void UpdateBackgroundState();
    DragAndDropItem* GetItem() const { return myDadItem.raw(); }
    // Places the item here (destroying the one held) and announces ItemAdded.
    void AddItem(DragAndDropItem* item);
    void RemoveItem() { DestroyItem(); }
    // Exchanges the items of two cells (a missing item is skipped).
    void SwapItems(DragAndDropCell* firstCell, DragAndDropCell* secondCell);
    void OnAnyItemDragStart(DragAndDropItem* item);
    void OnAnyItemDragEnd(DragAndDropItem* item);

    void on_enable() override;
    void on_disable() override;
    void on_drop(const rw::PointerEvent&) override;
    void update() override;  // the quiz's wait
    // The quiz's question change: clears the answer and shows the next panel.
    void random();

private:
    // Returns the item placed (the copy, from an unlimited source).
    DragAndDropItem* PlaceItem(DragAndDropItem* item);
    void DestroyItem();
    void SendNotification(DropEventDescriptor* desc);
    // Tells the listeners what happened to this cell's own item (the cell both
    // source and destination).
    void announce(TriggerType type, DragAndDropItem* item);
    bool SendRequest(DropEventDescriptor* desc);
    rw::Task NotifyOnDragEnd(std::shared_ptr<DropEventDescriptor> desc);
    std::shared_ptr<DropEventDescriptor> request(DragAndDropCell* source, DragAndDropCell* destination,
                                                 DragAndDropItem* item);
    void drop_on_swap(DragAndDropCell* source, DragAndDropItem* item);
    // The quiz's answer check in the drop on a DropOnly cell.
    void answer(const DropEventDescriptor& desc, DragAndDropItem* item, int pegou);
    Ref<rw::Object>& panel(int k);
};

// A demonstration listener: writes one log line per notification of the
// cells below it, and offers two helpers. It never changes a permission.
class DummyControlUnit : public rw::Script {
    RW_SCRIPT(DummyControlUnit)
public:
    void on_message(std::string_view name, std::any& arg) override;
    // Puts the item into the first cell below this object that holds none.
    void AddItemInFreeCell(Ref<DragAndDropItem> item);
    // Removes the item of the first cell below this object that holds one.
    void RemoveFirstItem();
};

}  // namespace activities
