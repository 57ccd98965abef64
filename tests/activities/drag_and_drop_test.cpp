/*
 * Drives the cells of the "dnd" scene with simulated pointer input and checks where items end up,
 * which notifications went out and in what order. A recorder script on the board notes each drop
 * message and can turn requests down, which is how a test steers the outcome. Some tests run a
 * whole drag in one call; those that look at the state in mid-drag press and move first and
 * release later. The drag state is static, so teardown puts back the parts that tests change by
 * hand.
 */
#include "activities/drag_and_drop.hpp"

#include <gmock/gmock.h>

#include "act_fixture.hpp"

namespace activities::testing {

// Records every drop notification that reaches its object, with the frame it
// came in; optionally withdraws the permission of requests.
class drop_recorder : public rw::Script {
    RW_SCRIPT(drop_recorder)
public:
    // Names are copied as text because an item may be destroyed before the test looks at the
    // entry.
    struct Seen {
        TriggerType type;
        std::string item;
        std::string source;
        std::string destination;
        long frame;
    };
    std::vector<Seen> seen;
    // Withdraw requests whose source cell is named so ("*": every request).
    std::string deny_from;

    void on_message(std::string_view name, std::any& arg) override {
        if (name != kDropMessage) return;
        // The message carries a pointer to the sender's descriptor, so clearing permission below
        // is visible to the sender.
        auto* d = std::any_cast<DropEventDescriptor*>(arg);
        seen.push_back({d->triggerType, d->item ? d->item->object().name() : "none",
                        d->sourceCell ? d->sourceCell->object().name() : "none",
                        d->destinationCell ? d->destinationCell->object().name() : "none", engine().frame_count()});
        // seen.back() is the entry just added, so the name compared is this request's own source
        // cell. A request is recorded even when it is then denied.
        if (d->triggerType == TriggerType::DropRequest && !deny_from.empty() &&
            (deny_from == "*" || seen.back().source == deny_from))
            d->permission = false;
    }
    std::vector<TriggerType> types() const {
        std::vector<TriggerType> out;
        for (auto& s : seen) out.push_back(s.type);
        return out;
    }
};
void drop_recorder::describe(rw::Describe<drop_recorder>&) {}
RW_REGISTER_SCRIPT(drop_recorder)

namespace {

using ::testing::ElementsAre;

class DragAndDropTest : public ActivityTest {
protected:
    void SetUp() override {
        open("dnd");
        frames();
        // The board is the parent of the cells, and their notifications reach the recorder there.
        // The pointer is good only while this scene's board exists.
        rec = &obj("ui/board").add<drop_recorder>();
    }
    void TearDown() override {
        // The event and the flag are static and outlive the test. A listener left behind would
        // hold references to a finished test's locals, and a flag left on would block the drags of
        // later tests.
        DragAndDropItem::OnItemDragEndEvent.remove(this);
        DragAndDropItem::dragDisabled = false;
    }
    DragAndDropCell& cell(const std::string& name) { return comp<DragAndDropCell>("ui/board/" + name); }
    // The item a cell holds, looked up afresh.
    rw::Object* held(const std::string& name) {
        cell(name).UpdateMyItem();
        auto* item = cell(name).GetItem();
        return item ? &item->object() : nullptr;
    }
    rw::Vec2 at(const std::string& path) { return engine.screen_position(obj(path)); }
    // A whole drag in one frame, as the runner's drag does it.
    void drag(const std::string& item, const std::string& target) {
        engine.drag(obj(item), obj(target));
        frames();
    }
    // The window's pointer: down on the item, a move to the target; the drag is then under way.
    void begin_pointer_drag(const std::string& item, const std::string& target) {
        // The press gets a frame of its own before the move. Nothing is released here, so the
        // caller must send pointer_up to end the drag.
        engine.pointer_down(at(item));
        frames();
        engine.pointer_move(at(target));
        frames();
    }
    std::vector<rw::UiImage*> item_images() {
        std::vector<rw::UiImage*> out;
        for (rw::Object* o : engine.all_objects())
            if (o->get<DragAndDropItem>()) out.push_back(o->get<rw::UiImage>());
        return out;
    }

    drop_recorder* rec = nullptr;
};

TEST_F(DragAndDropTest, MidDragEveryItemIgnoresThePointerAndTheIconFollowsIt) {
    begin_pointer_drag("ui/board/a/ia", "ui/board/drop");
    ASSERT_EQ(DragAndDropItem::draggedItem.raw(), &comp<DragAndDropItem>("ui/board/a/ia"));
    EXPECT_EQ(DragAndDropItem::sourceCell.raw(), &cell("a"));
    // With raycast off an item does not catch the pointer, which leaves the cell beneath it free
    // to receive the drop.
    for (auto* img : item_images()) EXPECT_FALSE(img->raycast) << img->object().path();

    ASSERT_TRUE(DragAndDropItem::icon);
    rw::Object& icon = *DragAndDropItem::icon;
    EXPECT_EQ(icon.path(), "DragAndDropCanvas/Icon");
    EXPECT_EQ(DragAndDropItem::canvas->get<rw::Canvas>()->order, 100);
    auto* img = icon.get<rw::UiImage>();
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->raycast);
    EXPECT_EQ(img->sprite.name, "pic_ia");
    // The icon takes the item's sprite only, not its tint.
    EXPECT_EQ(img->color, rw::Color{});
    EXPECT_EQ(icon.get<rw::RectBox>()->size, (rw::Vec2{100, 100}));
    EXPECT_EQ(engine.screen_position(icon), at("ui/board/drop"));
    EXPECT_TRUE(logs.contains("TEST:   Icon"));
    // The dragged item stays where it is.
    EXPECT_EQ(held("a"), &obj("ui/board/a/ia"));

    // The release ends the drag, so from here the item has a new parent and the static drag state
    // must be empty again.
    engine.pointer_up(at("ui/board/drop"));
    frames();
    EXPECT_EQ(held("drop"), &obj("ui/board/drop/ia"));
    EXPECT_FALSE(DragAndDropItem::icon);
    EXPECT_FALSE(DragAndDropItem::draggedItem);
    EXPECT_FALSE(DragAndDropItem::sourceCell);
    for (auto* i : item_images()) EXPECT_TRUE(i->raycast) << i->object().path();
    // Checks the cells across the whole scene, not just the two involved: each one's tint has to
    // agree with whether it holds an item.
    for (auto* o : engine.all_objects()) {
        if (auto* c = o->get<DragAndDropCell>()) {
            EXPECT_EQ(o->get<rw::UiImage>()->color, c->GetItem() ? c->full : c->empty) << o->path();
        }
    }
}

TEST_F(DragAndDropTest, AnItemInADropOnlyCellShowsNoIconAndItsDropIsIgnored) {
    drag("ui/board/a/ia", "ui/board/drop");
    ASSERT_EQ(held("drop"), &obj("ui/board/drop/ia"));
    // The first drag left a request and an end in the list; clearing them lets the last check
    // speak for the second drag alone.
    rec->seen.clear();

    begin_pointer_drag("ui/board/drop/ia", "ui/board/drop2");
    // The icon exists but is inactive, so its presence is asserted before its state is read.
    ASSERT_TRUE(DragAndDropItem::icon);
    EXPECT_FALSE(DragAndDropItem::icon->active());
    engine.pointer_up(at("ui/board/drop2"));
    frames();
    EXPECT_EQ(held("drop"), &obj("ui/board/drop/ia"));
    EXPECT_EQ(held("drop2"), &obj("ui/board/drop2/held"));
    EXPECT_TRUE(rec->seen.empty());
}

TEST_F(DragAndDropTest, TheEndNotificationFollowsTheItemsDragEndInTheSameFrame) {
    std::vector<std::pair<std::string, long>> order;
    // Registered under this fixture's address, which is the key TearDown uses to remove it.
    DragAndDropItem::OnItemDragEndEvent.add(this, [&](DragAndDropItem*) { order.emplace_back("drag end", engine.frame_count()); });
    drag("ui/board/a/ia", "ui/board/drop");
    ASSERT_THAT(rec->types(), ElementsAre(TriggerType::DropRequest, TriggerType::DropEventEnd));
    ASSERT_EQ(order.size(), 1u);
    const long frame = order[0].second;
    EXPECT_EQ(rec->seen[0].frame, frame);
    EXPECT_EQ(rec->seen[1].frame, frame);
    EXPECT_EQ(rec->seen[0].item, "ia");
    EXPECT_EQ(rec->seen[0].source, "a");
    EXPECT_EQ(rec->seen[0].destination, "drop");
    // The request went out before the drag end, the end notification after it.
    auto request = std::find(logs.lines().begin(), logs.lines().end(), "Request ia from ui/board/a to ui/board/drop");
    auto success = std::find(logs.lines().begin(), logs.lines().end(), "Successful drop ia from ui/board/a to ui/board/drop");
    // Both lines must be found before their positions are compared: a missing success line would
    // give the end position, and the request would then seem to come before it.
    ASSERT_NE(request, logs.lines().end());
    ASSERT_NE(success, logs.lines().end());
    EXPECT_LT(request, success);
}

TEST_F(DragAndDropTest, EndNotificationWaitsForADragThatSpansFrames) {
    begin_pointer_drag("ui/board/a/ia", "ui/board/drop");
    // A drop delivered while the drag is still on: the end waits for the drag end.
    comp<DragAndDropCell>("ui/board/drop").on_drop({});
    frames(3);
    EXPECT_THAT(rec->types(), ElementsAre(TriggerType::DropRequest));
    // "dragonly" takes no drop of its own, so the one new entry after the release is the end still
    // owed by "drop".
    engine.pointer_up(at("ui/board/dragonly"));
    frames();
    EXPECT_THAT(rec->types(), ElementsAre(TriggerType::DropRequest, TriggerType::DropEventEnd));
}

TEST_F(DragAndDropTest, DropsThatAreIgnoredSendNothing) {
    // The three targets can share one scene because an ignored drop leaves the item in "a", ready
    // for the next round.
    for (const char* target : {"ui/board/a", "ui/board/dragonly", "ui/board/circ"}) {
        drag("ui/board/a/ia", target);
        EXPECT_TRUE(rec->seen.empty()) << target;
        EXPECT_EQ(held("a"), &obj("ui/board/a/ia")) << target;
        EXPECT_EQ(engine.find_object("DragAndDropCanvas/Icon"), nullptr) << target;
    }
}

TEST_F(DragAndDropTest, AnOccupiedDropOnlyCellAnnouncesAndDestroysItsItem) {
    // A weak pointer lets the test see the old item go without keeping it alive.
    auto old = obj("ui/board/drop2/held").weak_from_this();
    drag("ui/board/a/ia", "ui/board/drop2");
    EXPECT_THAT(rec->types(), ElementsAre(TriggerType::DropRequest, TriggerType::ItemWillBeDestroyed, TriggerType::DropEventEnd));
    EXPECT_EQ(rec->seen[1].item, "held");
    EXPECT_EQ(rec->seen[1].source, "drop2");
    EXPECT_TRUE(rw_test::gone(old));
    EXPECT_EQ(held("drop2"), &obj("ui/board/drop2/ia"));
}

TEST_F(DragAndDropTest, AnUnlimitedSourceGivesACopyWithTheSameName) {
    rw::Object& original = obj("ui/board/unl/star");
    drag("ui/board/unl/star", "ui/board/drop");
    rw::Object* copy = held("drop");
    ASSERT_NE(copy, nullptr);
    // The copy has the same name as the original, so only the addresses can tell them apart.
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->name(), "star");
    EXPECT_EQ(copy->local_position(), (rw::Vec2{0, 0}));
    EXPECT_EQ(held("unl"), &original);
    EXPECT_FALSE(original.destroyed());
    // A second copy replaces the first.
    auto first_copy = copy->weak_from_this();
    // The source still holds its original, so the same path can be dragged again; this time "drop"
    // is occupied and its earlier copy has to go.
    drag("ui/board/unl/star", "ui/board/drop");
    EXPECT_TRUE(rw_test::gone(first_copy));
    EXPECT_EQ(held("drop")->name(), "star");
}

TEST_F(DragAndDropTest, AWithdrawnRequestOnADropOnlyCellPlacesNothing) {
    // "*" withdraws every request, whichever cell it comes from.
    rec->deny_from = "*";
    drag("ui/board/a/ia", "ui/board/drop");
    EXPECT_EQ(held("drop"), nullptr);
    EXPECT_EQ(held("a"), &obj("ui/board/a/ia"));
    // The item staying put is not enough: the cell's timer and sound must not have been set off
    // either.
    EXPECT_FALSE(cell("drop").timer);
    EXPECT_FALSE(cell("drop").passou->is_playing());
}

// Once a listener withdraws a swap cell's request, the swap cell places or exchanges.
struct SwapCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Written as cell/item, because the test takes the source cell from the part before the slash.
    const char* item;
    const char* target;
    const char* deny_from;
    const char* source_after;  // item in the source cell afterwards ("" none)
    const char* target_after;
    // The complete list of notifications in the order they are sent; an extra one fails the case
    // as well.
    std::vector<TriggerType> notes;
};

class SwapRules : public DragAndDropTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwapRules, PlaceOrSwap) {
    const SwapCase& c = GetParam();
    std::string item = c.item;
    // "s1/is1" gives "s1".
    std::string source = item.substr(0, item.find('/'));
    rec->deny_from = c.deny_from;
    drag("ui/board/" + item, std::string("ui/board/") + c.target);
    rw::Object* s = held(source);
    rw::Object* t = held(c.target);
    EXPECT_EQ(s ? s->name() : "", c.source_after);
    EXPECT_EQ(t ? t->name() : "", c.target_after);
    EXPECT_EQ(rec->types(), c.notes);
}

using T = TriggerType;
// Between two full swap cells a request goes out for each direction. Dragging is1 from s1 to s3
// with both withdrawn exchanges the items, leaving is3 in s1. With only the one from s1 withdrawn,
// the other stands, so is3 is destroyed and s1 ends empty. A request left standing on an empty
// swap cell moves nothing, yet its end notification is still sent.
INSTANTIATE_TEST_SUITE_P(
    Cells, SwapRules,
    ::testing::Values(
        SwapCase{"standing", "s1/is1", "s2", "", "is1", "", {T::DropRequest, T::DropEventEnd}},
        SwapCase{"from_a_non_swap_cell", "a/ia", "s3", "*", "", "ia",
                 {T::DropRequest, T::ItemWillBeDestroyed, T::DropEventEnd}},
        SwapCase{"into_an_empty_swap_cell", "s1/is1", "s2", "*", "", "is1", {T::DropRequest, T::DropEventEnd}},
        SwapCase{"both_withdrawn_exchanges", "s1/is1", "s3", "*", "is3", "is1",
                 {T::DropRequest, T::DropRequest, T::DropEventEnd, T::DropEventEnd}},
        SwapCase{"second_standing_replaces", "s1/is1", "s3", "s1", "", "is1",
                 {T::DropRequest, T::DropRequest, T::ItemWillBeDestroyed, T::DropEventEnd, T::DropEventEnd}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragAndDropTest, NoDragStartsWhileDraggingIsDisabled) {
    DragAndDropItem::dragDisabled = true;
    drag("ui/board/a/ia", "ui/board/drop");
    EXPECT_EQ(held("a"), &obj("ui/board/a/ia"));
    EXPECT_EQ(held("drop"), nullptr);
    EXPECT_TRUE(rec->seen.empty());
    // 0 is what an absent key would give, so a 3 here means the value was really written.
    EXPECT_EQ(prefs.get_int("pegou", 0), 3);
}

TEST_F(DragAndDropTest, DemonstrationListenerHelpers) {
    auto& unit = comp<DummyControlUnit>("ui/board");
    unit.AddItemInFreeCell(Ref<DragAndDropItem>(&comp<DragAndDropItem>("ui/board/b/ib")));
    // The first free cell below the listener is "drop".
    EXPECT_EQ(held("drop"), &obj("ui/board/drop/ib"));
    // The item was moved and not copied, so its old cell is empty.
    EXPECT_EQ(held("b"), nullptr);
    EXPECT_TRUE(logs.contains("Item ib added into ui/board/drop"));
    // The cell "a" holds the first item the helper finds, so this is the one expected to go.
    auto ia = obj("ui/board/a/ia").weak_from_this();
    unit.RemoveFirstItem();
    EXPECT_TRUE(rw_test::gone(ia));
    EXPECT_EQ(held("a"), nullptr);
    EXPECT_TRUE(logs.contains("Item ia will be destroyed from ui/board/a"));
    // Neither helper goes through a drop, so no request or end notification appears.
    EXPECT_THAT(rec->types(), ElementsAre(TriggerType::ItemAdded, TriggerType::ItemWillBeDestroyed));
}

TEST_F(DragAndDropTest, EachSceneGetsOneDragLayer) {
    auto layers = [&] {
        int n = 0;
        // The comparison adds 1 for each object with that name, so a leftover layer from an
        // earlier scene would be counted too.
        for (rw::Object* o : engine.all_objects()) n += o->name() == "DragAndDropCanvas";
        return n;
    };
    EXPECT_EQ(layers(), 1);
    rw::Object* first = DragAndDropItem::canvas.object();
    // Opening the same scene again must replace the layer: the count stays at one while the static
    // reference moves to a new object.
    open("dnd");
    frames();
    EXPECT_EQ(layers(), 1);
    EXPECT_NE(DragAndDropItem::canvas.object(), first);
}

}  // namespace
}  // namespace activities::testing
