// Buttons, hidden objects, drag and drop, and what the pointer hits.
#include <gtest/gtest.h>

#include <functional>

#include "es_probe.hpp"

namespace es {
namespace {

using rw::Button;
using rw::Vec2;

// Looks the probe up by name on every call, so a test that opens the scene again reads the count
// of the scene now open rather than one kept from before.
class UiTest : public EngineTest {
protected:
    es_probe& hub() { return comp<es_probe>("hub"); }
};

TEST_F(UiTest, ButtonFlagsGateClicks) {
    struct Case {
        const char* what;
        const char* button;
        // Runs after the scene has opened and one frame has passed, so the flag changes on a live
        // button, not on one still being set up.
        std::function<void(UiTest&)> setup;
        bool runs;
    };
    const Case cases[] = {
        {"a plain button", "ui/go", [](UiTest&) {}, true},
        {"not interactable", "ui/go", [](UiTest& t) { t.comp<Button>("ui/go").interactable = false; }, false},
        {"button component disabled", "ui/go", [](UiTest& t) { t.comp<Button>("ui/go").set_enabled(false); }, false},
        {"object hidden", "ui/go", [](UiTest& t) { t.obj("ui/go").set_active(false); }, false},
        {"parent hidden", "ui/panel/inner", [](UiTest& t) { t.obj("ui/panel").set_active(false); }, false},
        {"inside a shown panel", "ui/panel/inner", [](UiTest&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened anew for every case: this brings back the flags the last setup changed and starts
        // the hub's count from 0, which the check for exactly 1 or 0 relies on.
        open("ui");
        frames(1);
        c.setup(*this);
        // Fetched after setup, so the lookup has to find a button that is disabled or hidden as
        // well.
        Button& b = comp<Button>(c.button);
        // Press gets a frame of its own, because pressed can be seen only between the press and
        // the release.
        engine.press(obj(c.button));
        frames(1);
        EXPECT_EQ(b.pressed, c.runs) << "a button that cannot be clicked is never drawn pressed";
        engine.release(obj(c.button));
        engine.click(obj(c.button));
        frames(1);
        // Press, release and click were all sent, yet a working button counts 1: the release adds
        // no click of its own, only click() does.
        EXPECT_EQ(hub().count, c.runs ? 1 : 0);
        EXPECT_FALSE(b.pressed);
    }
}

TEST_F(UiTest, SceneActionsRunInOrderThenRunTimeListeners) {
    open("ui");
    frames(1);
    std::vector<std::string> order;
    // The listener writes down the hub's count at the moment it runs. "listener 1" therefore
    // proves the scene's actions had already run; "listener 0" would mean the listener came first.
    comp<Button>("ui/go").add_listener([&] { order.push_back("listener " + std::to_string(hub().count)); });
    engine.click(obj("ui/go"));
    EXPECT_EQ(hub().count, 0) << "a click is delivered in the next frame's event phase";
    frames(1);
    EXPECT_EQ(hub().count, 1);
    EXPECT_EQ(hub().last, "go") << "the action's text argument reaches the command";
    // The journal reaches back to the opening of the scene, so the start hooks come first. The
    // click then adds two entries, hit before note, which is the order of the button's two
    // actions.
    EXPECT_EQ(entries_with("hub:"), (std::vector<std::string>{"hub:awake", "hub:enable", "hub:start", "hub:hit", "hub:note go"}));
    EXPECT_EQ(order, std::vector<std::string>{"listener 1"}) << "listeners added at run time run after the scene's actions";
}

TEST_F(UiTest, MissingReferenceInAClickActionStopsThatActionOnly) {
    open("ui");
    frames(1);
    engine.click(obj("ui/faulty"));
    frames(1);
    EXPECT_EQ(hub().count, 1) << "the step before the fault stays done";
    EXPECT_TRUE(logs.contains("MissingReferenceException: the reference 'label' is not assigned (es_probe on 'hub')"));
    EXPECT_EQ(hub().last, "after the fault") << "the button's next action still runs";
    // The next action's text goes into the journal behind "hub:note", so it cannot match here. A
    // match would mean the faulted action went on past the missing reference.
    EXPECT_EQ(entries_with("hub:after").size(), 0u);
}

TEST_F(UiTest, WindowPointerClicksTheButtonUnderIt) {
    open("ui");
    frames(1);
    Vec2 at = engine.screen_position(obj("ui/go"));
    EXPECT_EQ(at, (Vec2{340, 360}));
    engine.pointer_down(at);
    engine.pointer_up(at + Vec2{3, 2});  // a small slip is still a click
    frames(1);
    EXPECT_EQ(hub().count, 1);
    // Down on the button, up elsewhere: no click.
    engine.pointer_down(at);
    engine.pointer_up({640, 700});
    frames(1);
    // The count stays at the 1 from the first click. The release at (640, 700) is 300 to the right
    // of the button's centre and 340 away from it vertically, far more than the slip of (3, 2)
    // above.
    EXPECT_EQ(hub().count, 1);
}

TEST_F(UiTest, HiddenObjectsGetNoHooksAndNoPointerEvents) {
    open("ui");
    frames(3);
    EXPECT_TRUE(entries_with("sleeper:").empty());
    EXPECT_TRUE(entries_with("child:").empty()) << "a shown child of a hidden parent is hidden too";
    EXPECT_EQ(comp<es_probe>("ui/sleeper").updates, 0);

    // A hidden object still has a screen position. It is needed to aim the pointer at the place
    // where the object would be.
    Vec2 at = engine.screen_position(obj("ui/sleeper"));
    EXPECT_EQ(engine.hit_test(at), nullptr);
    // Every way in is tried, the calls that name the object and the pointer at its place, since
    // hiding must stop them all. They share one frame, which would deliver whatever had been let
    // through.
    engine.press(obj("ui/sleeper"));
    engine.release(obj("ui/sleeper"));
    engine.tap(obj("ui/sleeper"));
    engine.click(obj("ui/sleeper"));
    engine.pointer_down(at);
    engine.pointer_up(at);
    frames(1);
    EXPECT_TRUE(entries_with("sleeper:").empty());
    EXPECT_EQ(hub().count, 0);

    obj("ui/sleeper").set_active(true);
    // No frame has run since set_active, so awake and enable must happen inside that call. They
    // were also put off until now: the checks above found no awake while the object was hidden.
    EXPECT_EQ(entries_with("sleeper:"), (std::vector<std::string>{"sleeper:awake", "sleeper:enable"}));
    EXPECT_EQ(entries_with("child:"), (std::vector<std::string>{"child:awake", "child:enable"}));
    frames(2);
    EXPECT_EQ(comp<es_probe>("ui/sleeper").updates, 2);
    EXPECT_EQ(comp<es_probe>("ui/sleeper/child").updates, 2);
    engine.tap(obj("ui/sleeper"));
    frames(1);
    EXPECT_EQ(entries_with("sleeper:tap").size(), 1u);

    // Emptied so that the whole journal can be compared below, which also fixes the order: the
    // parent's disable comes before the child's.
    journal().clear();
    obj("ui/sleeper").set_active(false);
    EXPECT_EQ(journal(), (std::vector<std::string>{"sleeper:disable", "child:disable"}));
    frames(2);
    // Two frames after showing and one for the tap make 3; the two frames after hiding add
    // nothing.
    EXPECT_EQ(comp<es_probe>("ui/sleeper").updates, 3);
    EXPECT_EQ(comp<es_probe>("ui/sleeper/child").updates, 3);
}

// Picks the drag and drop entries out of the journal in their order, so the sequences compared
// below are not disturbed by press, tap or start hooks.
std::vector<std::string> drag_events() {
    std::vector<std::string> out;
    for (auto& e : journal())
        if (e.find("drag") != std::string::npos || e.find("drop") != std::string::npos) out.push_back(e);
    return out;
}

TEST_F(UiTest, RunnerDragDeliversBeginMoveDropThenEnd) {
    open("dnd");
    frames(1);
    // The drop is aimed at the frame inside cell_b, but the journal must name cell_b itself.
    engine.drag(obj("ui/cell_a/item"), obj("ui/cell_b/frame"));
    frames(1);
    EXPECT_EQ(drag_events(), (std::vector<std::string>{"item:drag_begin", "item:drag", "cell_b:drop", "item:drag_end"}))
        << "a target without scripts hands the drop to the nearest parent with scripts";
}

TEST_F(UiTest, PointerDragDropsOnTheCellUnderThePointer) {
    open("dnd");
    frames(1);
    Vec2 from = engine.screen_position(obj("ui/cell_a/item"));
    Vec2 over = engine.screen_position(obj("ui/cell_b"));
    // The held item takes the drop while it can be hit ...
    engine.pointer_down(from);
    engine.pointer_move(from + Vec2{4, 0});  // under the drag threshold
    frames(1);
    EXPECT_TRUE(drag_events().empty());
    engine.pointer_move(over);
    // Move and release are sent before any frame runs, so one frame has to deliver the whole
    // sequence in order, with the drop before the drag's end.
    engine.pointer_up(over);
    frames(1);
    EXPECT_EQ(drag_events(), (std::vector<std::string>{"item:drag_begin", "item:drag", "held:drop", "item:drag_end"}));
    EXPECT_EQ(entries_with("item:press").size(), 1u);
    EXPECT_EQ(entries_with("item:tap").size(), 0u) << "a drag is not a tap";

    // ... and with its pointer-hit flag cleared the drop falls through to its cell.
    journal().clear();
    // Changed in the open scene after a finished drag, so the second drag differs from the first
    // in this flag alone.
    comp<rw::UiImage>("ui/cell_b/held").raycast = false;
    engine.pointer_down(from);
    engine.pointer_move(over);
    engine.pointer_up(over);
    frames(1);
    EXPECT_EQ(drag_events(), (std::vector<std::string>{"item:drag_begin", "item:drag", "cell_b:drop", "item:drag_end"}));
}

TEST_F(UiTest, HitTestFindsTheTopmostShownHittableElement) {
    open("layers");
    frames(1);
    // All three squares are centred here, so the answer depends on canvas order and sibling order,
    // not on size.
    Vec2 centre{640, 360};
    Vec2 on_small{640 + 40, 360};  // outside top (50 x 50), inside small (100 x 100)
    Vec2 on_wide{640 + 80, 360};   // inside wide (200 x 200) only
    EXPECT_EQ(engine.hit_test(centre), &obj("high/top")) << "a higher canvas order wins over scene order";
    EXPECT_EQ(engine.hit_test(on_small), &obj("low/small")) << "on one canvas the later sibling is on top";
    EXPECT_EQ(engine.hit_test(on_wide), &obj("low/wide"));
    // The widest square reaches 100 to each side of 640, so 101 is just outside everything.
    EXPECT_EQ(engine.hit_test({640 + 101, 360}), nullptr);

    // From here on no frame runs between a change and the next hit test, so flags, visibility and
    // canvas order must be read at the time of the call.
    comp<rw::UiImage>("high/top").raycast = false;
    EXPECT_EQ(engine.hit_test(centre), &obj("low/small")) << "a cleared pointer-hit flag lets the pointer through";
    obj("low/small").set_active(false);
    EXPECT_EQ(engine.hit_test(centre), &obj("low/wide"));
    comp<rw::UiImage>("low/wide").set_enabled(false);
    // Each element is now out for a different reason: top by its flag, small by its hidden object,
    // wide by its disabled image.
    EXPECT_EQ(engine.hit_test(centre), nullptr);
    comp<rw::UiImage>("high/top").raycast = true;
    // Top can be hit again, so what puts it behind wide is the order of -1 alone.
    comp<rw::Canvas>("high").order = -1;
    comp<rw::UiImage>("low/wide").set_enabled(true);
    EXPECT_EQ(engine.hit_test(centre), &obj("low/wide")) << "a lower canvas is drawn under";
}

}  // namespace
}  // namespace es
