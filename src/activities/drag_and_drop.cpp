/*
 * Moves items between cells by pointer. A drag leaves the item in its cell and makes an icon that
 * follows the pointer; the cell under the drop sends a request, and its kind and the listeners'
 * answer decide whether the item is placed. Icon, dragged item and source cell are state shared by
 * the items and cells, so one drag runs at a time. A drop has to reach the cell before
 * ResetConditions clears that state. Cells follow the start and end of a drag through two event
 * lists, and a sequence announces the end of a drop once the drag is over.
 */
#include "activities/drag_and_drop.hpp"

#include <algorithm>

#include "platform/engine/design_size.hpp"
#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace activities {

namespace {

// The first item on o or below it, depth first, among shown objects.
DragAndDropItem* first_item(rw::Object& o) {
    // A hidden or destroyed object cuts off its whole branch, so a cell whose only item is hidden
    // counts as empty.
    if (o.destroyed() || !o.active_in_hierarchy()) return nullptr;
    if (auto* item = o.get<DragAndDropItem>()) return item;
    for (rw::Object* c : o.children())
        if (auto* item = first_item(*c)) return item;
    return nullptr;
}

// Lists a parent's cells before those of its children, in child order. AddItemInFreeCell and
// RemoveFirstItem take "first" from this order.
void cells_below(rw::Object& o, std::vector<DragAndDropCell*>& out) {
    if (o.destroyed() || !o.active_in_hierarchy()) return;
    for (auto* cell : o.get_all<DragAndDropCell>()) out.push_back(cell);
    for (rw::Object* c : o.children()) cells_below(*c, out);
}

// Puts an item into a cell: a child at its centre, hit by the pointer.
void seat(DragAndDropItem& item, DragAndDropCell& cell) {
    item.object().set_parent(&cell.object(), false);
    item.object().set_local_position({0.0f, 0.0f});
    // The drag start switched the item's raycast off, and a copy made in mid-drag may have
    // inherited that; without this line a seated item could not be picked up again.
    item.MakeRaycast(true);
}

std::string name_of(const Ref<DragAndDropItem>& r) { return r ? r->object().name() : "none"; }
std::string path_of(const Ref<DragAndDropCell>& r) { return r ? r->object().path() : "none"; }

}  // namespace

// ---------------------------------------------------------------- events

void DragEventList::add(const void* owner, DragEvent fn) {
    // Keeps one listener per owner: adding again replaces the old one and moves it to the end of
    // the calling order.
    remove(owner);
    // The shared pointer serves as the listener's identity in raise, and keeps the function alive
    // if it removes itself while it runs.
    listeners_.emplace_back(owner, std::make_shared<DragEvent>(std::move(fn)));
}

void DragEventList::remove(const void* owner) {
    std::erase_if(listeners_, [owner](const auto& l) { return l.first == owner; });
}

void DragEventList::raise(DragAndDropItem* item) const {
    // Listeners may add or remove entries while they run, so the loop walks a copy. One added
    // during the raise waits for the next raise; one removed before its turn is skipped. With A, B
    // and C listed, if A removes B, only A and C are called.
    auto snapshot = listeners_;
    for (const auto& entry : snapshot) {
        const auto& fn = entry.second;
        bool still = std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l.second == fn; });
        if (still) (*fn)(item);
    }
}

// ---------------------------------------------------------------- item

DragAndDropCell* DragAndDropItem::GetCell() const { return object().get_in_parents<DragAndDropCell>(); }

void DragAndDropItem::MakeRaycast(bool condition) {
    if (auto* img = object().get<rw::UiImage>()) img->raycast = condition;
}

void DragAndDropItem::add_hit_box() {
    // Each call adds a further box, and hit points at the newest one.
    auto& box = object().add<rw::Area>();
    box.kind = rw::Area::Kind::Box;
    box.trigger = true;
    hit.set(&box);
}

// The drag layer: an overlay canvas over everything, made once and found by later items.
rw::Object& DragAndDropItem::make_layer() {
    rw::Object& layer = engine().create_object(canvasName);
    auto& c = layer.add<rw::Canvas>();
    c.overlay = true;
    c.order = canvasSortOrder;
    layer.add<rw::RectBox>().size = {rw::kDesignWidth, rw::kDesignHeight};
    canvas.set(&layer);
    return layer;
}

void DragAndDropItem::awake() {
    // Only an item that finds no drag layer makes one here, with its hit box; later items get a
    // box when they are dragged.
    if (canvas) return;
    add_hit_box();
    make_layer();
}

void DragAndDropItem::on_drag_begin(const rw::PointerEvent&) {
    // With dragging disabled no icon is made, and on_drag and the placing part of on_drop do
    // nothing without an icon.
    if (dragDisabled) return;
    sourceCell.set(GetCell());
    draggedItem.set(this);
    rw::Object& ic = engine().create_object("Icon");
    icon.set(&ic);
    add_hit_box();
    // The layer may be gone by the time a drag begins, in which case a new one is made.
    ic.set_parent(canvas ? canvas.object() : &make_layer(), true);
    ic.set_name("Icon");
    auto* own_image = object().get<rw::UiImage>();
    if (own_image) own_image->raycast = false;
    auto& image = ic.add<rw::UiImage>();
    // The icon stays under the pointer for the whole drag; if it could be hit, it would stand
    // between the pointer and the cell below.
    image.raycast = false;
    if (own_image) image.sprite = own_image->sprite;
    auto& rect = ic.add<rw::RectBox>();
    rect.pivot = rect.anchor_min = rect.anchor_max = {0.5f, 0.5f};
    if (auto* own_rect = object().get<rw::RectBox>()) rect.size = own_rect->size;
    // Raised last, because the cells' handlers use the icon: a drop-only cell hides it when its
    // own item is dragged.
    OnItemDragStartEvent.raise(this);
}

void DragAndDropItem::on_drag(const rw::PointerEvent& e) {
    if (!icon) return;
    rw::log("TEST:   " + icon->name());
    // Moves the icon so its screen centre is at the pointer.
    if (auto r = engine().screen_rect(*icon)) icon->set_local_position(icon->local_position() + (e.position - r->centre));
}

void DragAndDropItem::on_drag_end(const rw::PointerEvent&) { ResetConditions(); }

// An item disabled in mid-drag gets no further use from its icon, so the drag is ended here too.
void DragAndDropItem::on_disable() { ResetConditions(); }

void DragAndDropItem::ResetConditions() {
    if (icon) engine().destroy(*icon);
    // Listeners run while draggedItem and sourceCell are still set. Clearing draggedItem
    // afterwards is what lets a waiting NotifyOnDragEnd go on.
    OnItemDragEndEvent.raise(this);
    draggedItem.reset();
    icon.reset();
    sourceCell.reset();
}

void DragAndDropItem::describe(rw::Describe<DragAndDropItem>& d) {
    using I = DragAndDropItem;
    // These three values are shared by the whole class, so setting one through any item changes it
    // for all items.
    d.property<bool>(
         "dragDisabled", [](const I&) { return I::dragDisabled; }, [](I&, bool b) { I::dragDisabled = b; })
        .property<std::string>(
            "canvasName", [](const I&) { return I::canvasName; }, [](I&, std::string n) { I::canvasName = n; })
        .property<int>(
            "canvasSortOrder", [](const I&) { return I::canvasSortOrder; }, [](I&, int n) { I::canvasSortOrder = n; })
        .field("hit", &DragAndDropItem::hit);
}
RW_REGISTER_SCRIPT(DragAndDropItem)

// ---------------------------------------------------------------- cell

void DragAndDropCell::on_enable() {
    DragAndDropItem::OnItemDragStartEvent.add(this, [this](DragAndDropItem* item) { OnAnyItemDragStart(item); });
    DragAndDropItem::OnItemDragEndEvent.add(this, [this](DragAndDropItem* item) { OnAnyItemDragEnd(item); });
    // A disabled cell hears no drag events, so its held item and colour are worked out afresh
    // here.
    UpdateMyItem();
    UpdateBackgroundState();
}

void DragAndDropCell::on_disable() {
    // The lists hold callbacks that capture this cell, so they must go before the cell does.
    DragAndDropItem::OnItemDragStartEvent.remove(this);
    DragAndDropItem::OnItemDragEndEvent.remove(this);
    stop_sequences();
}

// The object tree decides what a cell holds; myDadItem is a cached answer that goes stale when
// items are moved, so methods call this before relying on it.
void DragAndDropCell::UpdateMyItem() { myDadItem.set(first_item(object())); }

void DragAndDropCell::UpdateBackgroundState() {
    if (auto* img = object().get<rw::UiImage>()) img->color = myDadItem ? full : empty;
}

void DragAndDropCell::OnAnyItemDragStart(DragAndDropItem* item) {
    UpdateMyItem();
    if (!myDadItem) return;
    // Drops fall through the items onto the cells.
    myDadItem->MakeRaycast(false);
    // An item can't be taken out of a drop-only cell: its drag shows nothing.
    if (myDadItem.raw() == item && cellType == CellType::DropOnly && DragAndDropItem::icon)
        DragAndDropItem::icon->set_active(false);
}

void DragAndDropCell::OnAnyItemDragEnd(DragAndDropItem*) {
    UpdateMyItem();
    // Undoes the switch-off made at drag start, for the item the cell holds now.
    if (myDadItem) myDadItem->MakeRaycast(true);
    UpdateBackgroundState();
}

std::shared_ptr<DropEventDescriptor> DragAndDropCell::request(DragAndDropCell* source, DragAndDropCell* destination,
                                                             DragAndDropItem* item) {
    // Shared, because the descriptor outlives this call: the waiting sequence sends it again when
    // the drag ends, with the permission it has by then.
    auto desc = std::make_shared<DropEventDescriptor>();
    desc->triggerType = TriggerType::DropRequest;
    desc->sourceCell.set(source);
    desc->destinationCell.set(destination);
    desc->item.set(item);
    // Permission is granted unless a listener withdraws it during SendNotification, so the caller
    // can read the answer as soon as this method returns.
    desc->permission = true;
    SendNotification(desc.get());
    start_sequence(NotifyOnDragEnd(desc));
    return desc;
}

void DragAndDropCell::on_drop(const rw::PointerEvent&) {
    if (DragAndDropItem::icon) {
        const int pegou = prefs().get_int("pegou", 0);
        DragAndDropItem* item = DragAndDropItem::draggedItem.raw();
        DragAndDropCell* source = DragAndDropItem::sourceCell.raw();
        // An inactive icon marks a drag out of a drop-only cell, hidden by OnAnyItemDragStart, so
        // nothing is placed. A drop on the cell the item came from is left out as well.
        if (DragAndDropItem::icon->active() && item && source != this) {
            switch (cellType) {
                case CellType::DropOnly: {
                    auto desc = request(source, this, item);
                    answer(*desc, item, pegou);
                    break;
                }
                case CellType::Swap:
                    drop_on_swap(source, item);
                    break;
                case CellType::DropOnlycirculo:
                case CellType::DragOnly:
                    break;
            }
        }
        // An item that belongs to no cell after the drop, such as one dragged from outside the
        // cells and not placed, is removed.
        if (item && !item->object().destroyed() && !item->GetCell()) engine().destroy(item->object());
        UpdateMyItem();
        UpdateBackgroundState();
        if (source && !source->object().destroyed()) {
            source->UpdateMyItem();
            source->UpdateBackgroundState();
        }
    }
    // Written on every drop, even one without an icon; the value passed to answer was read before
    // this.
    prefs().set_int("pegou", 3);
}

// While a listener lets the request stand nothing is placed; the placing rules
// apply once the permission has been withdrawn.
void DragAndDropCell::drop_on_swap(DragAndDropCell* source, DragAndDropItem* item) {
    UpdateMyItem();
    const bool source_swaps = source && source->cellType == CellType::Swap;
    auto desc = request(source, this, item);
    if (desc->permission) return;
    // PlaceItem destroys what this cell holds, so an item from a drag-only source replaces the
    // item of a full swap cell.
    if (!source_swaps || !myDadItem) {
        PlaceItem(item);
        return;
    }
    // Both are swap cells and this one is full: ask to move this cell's item to the source.
    desc->permission = false;
    // The second request runs the other way, from this cell to the source. If it stands, the
    // dropped item replaces the held one; if it is withdrawn, the two change places. Each request
    // later gets its own end announcement.
    auto back = request(this, source, myDadItem.raw());
    if (back->permission) PlaceItem(item);
    else SwapItems(source, this);
}

DragAndDropItem* DragAndDropCell::PlaceItem(DragAndDropItem* item) {
    if (!item) {
        UpdateBackgroundState();
        return nullptr;
    }
    // Empties the cell first, so the item passed in must not be the one this cell already holds.
    // on_drop ensures this by refusing a drop on the source cell.
    DestroyItem();
    DragAndDropCell* from = item->GetCell();
    // An unlimited source keeps its item and a copy is placed instead. Callers must therefore go
    // on with the returned item, not the one they passed.
    if (from && from->unlimitedSource) {
        rw::Object& copy = engine().instantiate(item->object(), nullptr);
        copy.set_name(item->object().name());
        item = copy.get<DragAndDropItem>();
        auto areas = copy.get_all<rw::Area>();
        // Points hit at the copy's own last area, matching add_hit_box, which adds its box at the
        // end; null if it has none.
        item->hit.set(areas.empty() ? nullptr : areas.back());
    }
    seat(*item, *this);
    myDadItem.set(item);
    UpdateBackgroundState();
    return item;
}

void DragAndDropCell::DestroyItem() {
    UpdateMyItem();
    if (DragAndDropItem* held = myDadItem.raw()) {
        // Announced before the destruction, while listeners can still read the item.
        announce(TriggerType::ItemWillBeDestroyed, held);
        engine().destroy(held->object());
    }
    myDadItem.reset();
    UpdateBackgroundState();
}

void DragAndDropCell::AddItem(DragAndDropItem* item) {
    if (!item) return;
    DragAndDropItem* placed = PlaceItem(item);
    // Announces the placed item, which is a copy when the source is unlimited.
    announce(TriggerType::ItemAdded, placed);
}

void DragAndDropCell::SwapItems(DragAndDropCell* firstCell, DragAndDropCell* secondCell) {
    if (!firstCell || !secondCell) return;
    firstCell->UpdateMyItem();
    secondCell->UpdateMyItem();
    // Both items are read before either moves; after the first move one cell could hold two and
    // the lookup might return the wrong one. An empty side is allowed: with A in the first cell
    // and nothing in the second, A simply moves across.
    DragAndDropItem* first = firstCell->myDadItem.raw();
    DragAndDropItem* second = secondCell->myDadItem.raw();
    if (first) seat(*first, *secondCell);
    if (second) seat(*second, *firstCell);
    for (DragAndDropCell* c : {firstCell, secondCell}) {
        c->UpdateMyItem();
        c->UpdateBackgroundState();
    }
}

void DragAndDropCell::SendNotification(DropEventDescriptor* desc) {
    if (!desc) return;
    // The message carries a pointer, so a listener can change the permission in the sender's
    // descriptor. It must be unpacked as exactly this pointer type.
    std::any arg = desc;
    engine().send_message(object(), kDropMessage, arg, true);
}

void DragAndDropCell::announce(TriggerType type, DragAndDropItem* item) {
    // This descriptor lives only for the call, so a listener must not keep the pointer. The cell
    // stands as both source and destination.
    DropEventDescriptor desc;
    desc.triggerType = type;
    desc.sourceCell.set(this);
    desc.destinationCell.set(this);
    desc.item.set(item);
    SendNotification(&desc);
}

// Asks and answers within the call, and unlike request starts no sequence, so no end announcement
// follows. A null descriptor counts as refused.
bool DragAndDropCell::SendRequest(DropEventDescriptor* desc) {
    if (!desc) return false;
    desc->triggerType = TriggerType::DropRequest;
    desc->permission = true;
    SendNotification(desc);
    return desc->permission;
}

// Waits for the drag to end (checked at once, then at the end of every frame)
// and announces the end of the drop.
rw::Task DragAndDropCell::NotifyOnDragEnd(std::shared_ptr<DropEventDescriptor> desc) {
    while (DragAndDropItem::draggedItem) co_await rw::end_of_frame();
    // The same descriptor is reused, so listeners see the permission as the request and its caller
    // left it.
    desc->triggerType = TriggerType::DropEventEnd;
    SendNotification(desc.get());
}

void DragAndDropCell::describe(rw::Describe<DragAndDropCell>& d) {
    d.field("cellType", &DragAndDropCell::cellType)
        .field("empty", &DragAndDropCell::empty)
        .field("full", &DragAndDropCell::full)
        .field("unlimitedSource", &DragAndDropCell::unlimitedSource)
        .field("myDadItem", &DragAndDropCell::myDadItem)
        .field("passou", &DragAndDropCell::passou)
        .field("errou", &DragAndDropCell::errou)
        .field("fase1", &DragAndDropCell::fase1)
        .field("fase2", &DragAndDropCell::fase2)
        .field("fase3", &DragAndDropCell::fase3)
        .field("fase4", &DragAndDropCell::fase4)
        .field("fase5", &DragAndDropCell::fase5)
        .field("fase6", &DragAndDropCell::fase6)
        .field("fase7", &DragAndDropCell::fase7)
        .field("fase8", &DragAndDropCell::fase8)
        .field("fase9", &DragAndDropCell::fase9)
        .field("timer", &DragAndDropCell::timer)
        .field("tempo", &DragAndDropCell::tempo)
        .field("fase", &DragAndDropCell::fase)
        .field("codigoteste", &DragAndDropCell::codigoteste)
        .field("avancarfase", &DragAndDropCell::avancarfase)
        .field("errados", &DragAndDropCell::errados)
        .field("errado", &DragAndDropCell::errado)
        .command("UpdateMyItem", &DragAndDropCell::UpdateMyItem)
        .command("UpdateBackgroundState", &DragAndDropCell::UpdateBackgroundState)
        .command("RemoveItem", &DragAndDropCell::RemoveItem)
        .command("random", &DragAndDropCell::random);
}
RW_REGISTER_SCRIPT(DragAndDropCell)

// ---------------------------------------------------------------- demonstration listener

void DummyControlUnit::on_message(std::string_view name, std::any& arg) {
    if (name != kDropMessage) return;
    // This form of any_cast gives null on another type instead of throwing, so foreign arguments
    // are ignored.
    auto** pp = std::any_cast<DropEventDescriptor*>(&arg);
    if (!pp || !*pp) return;
    const DropEventDescriptor& d = **pp;
    switch (d.triggerType) {
        // Only logs and leaves the permission standing; with no other listener withdrawing it, a
        // drop on a swap cell places nothing.
        case TriggerType::DropRequest:
            rw::log("Request " + name_of(d.item) + " from " + path_of(d.sourceCell) + " to " + path_of(d.destinationCell));
            break;
        case TriggerType::DropEventEnd:
            rw::log(std::string(d.permission ? "Successful drop " : "Denied drop ") + name_of(d.item) + " from " +
                    path_of(d.sourceCell) + " to " + path_of(d.destinationCell));
            break;
        case TriggerType::ItemAdded:
            rw::log("Item " + name_of(d.item) + " added into " + path_of(d.destinationCell));
            break;
        case TriggerType::ItemWillBeDestroyed:
            rw::log("Item " + name_of(d.item) + " will be destroyed from " + path_of(d.sourceCell));
            break;
        default:
            rw::log("Unknown drag and drop event");
            break;
    }
}

void DummyControlUnit::AddItemInFreeCell(Ref<DragAndDropItem> item) {
    std::vector<DragAndDropCell*> cells;
    cells_below(object(), cells);
    for (DragAndDropCell* cell : cells) {
        // Refreshed first, since the cached item may be out of date. If every cell is full the
        // item is not placed and nothing is announced.
        cell->UpdateMyItem();
        if (!cell->GetItem()) {
            cell->AddItem(item.raw());
            return;
        }
    }
}

void DummyControlUnit::RemoveFirstItem() {
    std::vector<DragAndDropCell*> cells;
    cells_below(object(), cells);
    for (DragAndDropCell* cell : cells) {
        cell->UpdateMyItem();
        // Empty cells are passed over, and one call removes at most one item.
        if (cell->GetItem()) {
            cell->RemoveItem();
            return;
        }
    }
}

void DummyControlUnit::describe(rw::Describe<DummyControlUnit>& d) {
    d.command("AddItemInFreeCell", &DummyControlUnit::AddItemInFreeCell)
        .command("RemoveFirstItem", &DummyControlUnit::RemoveFirstItem);
}
RW_REGISTER_SCRIPT(DummyControlUnit)

}  // namespace activities
