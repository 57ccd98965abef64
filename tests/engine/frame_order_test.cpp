// One frame runs: start of new scripts, input events, physics steps, every
// shown script's update, timed sequences, end-of-frame sequences, then a
// requested scene change.
#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"

namespace {

std::vector<std::string>* g_trace = nullptr;
void trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

class order_probe : public rw::Script {
    RW_SCRIPT(order_probe)
public:
    void awake() override { trace("awake"); }
    void on_enable() override { trace("enable"); }
    void start() override {
        trace("start");
        start_sequence(seq());
        start_sequence(eof());
    }
    void fixed_update() override { trace("fixed"); }
    void update() override { trace("update"); }
    void on_press(const rw::PointerEvent&) override { trace("press"); }
    void on_disable() override { trace("disable"); }
    void on_destroy() override { trace("destroy"); }
    rw::Task seq() {
        trace("seq runs at once");
        co_await rw::next_frame();
        trace("seq next frame");
        co_await rw::seconds(0.25f);
        trace("seq after 0.25 s");
    }
    rw::Task eof() {
        while (true) {
            co_await rw::end_of_frame();
            trace("end of frame");
        }
    }
};
void order_probe::describe(rw::Describe<order_probe>&) {}
RW_REGISTER_SCRIPT(order_probe)

class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &t; }
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> t;
};

TEST_F(FrameOrder, HooksRunInFrameOrder) {
    rw::Engine e;
    auto s = std::make_unique<rw::Scene>("order");
    rw::Object& o = s->create("o");
    o.attach(rw::create_component(*rw::find_type("order_probe")));
    e.open_scene(std::move(s));
    EXPECT_EQ(t, (std::vector<std::string>{"awake", "enable"}));
    t.clear();

    e.press(o);
    e.frame(0.02f);  // one physics step is due
    EXPECT_EQ(t, (std::vector<std::string>{"start", "seq runs at once", "press", "fixed", "update", "end of frame"}));
    t.clear();

    e.frame(0.0078125f);  // no physics step is due yet
    EXPECT_EQ(t, (std::vector<std::string>{"update", "seq next frame", "end of frame"}));
    t.clear();

    // Frame times that add up exactly: the wait ends in the frame where 0.25 s have passed.
    for (int i = 0; i < 3; ++i) e.frame(0.0625f);
    EXPECT_EQ(std::count(t.begin(), t.end(), "seq after 0.25 s"), 0);
    e.frame(0.0625f);
    EXPECT_EQ(std::count(t.begin(), t.end(), "seq after 0.25 s"), 1);
}

TEST_F(FrameOrder, HiddenObjectsRunNoHooksAndSceneChangeComesLast) {
    rw::Engine e;
    auto s = std::make_unique<rw::Scene>("a");
    rw::Object& o = s->create("o");
    o.set_active(false);
    o.attach(rw::create_component(*rw::find_type("order_probe")));
    e.open_scene(std::move(s));
    e.frame(0.02f);
    EXPECT_TRUE(t.empty());

    o.set_active(true);  // shown again: creation hooks, then start before its first update
    e.frame(0.02f);
    EXPECT_EQ(t.front(), "awake");
    EXPECT_NE(std::find(t.begin(), t.end(), "update"), t.end());
    t.clear();

    // Leaving the scene: the objects' disable and destroy hooks run when the
    // change is applied at the end of the frame, after the frame's own work.
    auto next = std::make_unique<rw::Scene>("b");
    e.open_scene(std::move(next));
    EXPECT_EQ(t, (std::vector<std::string>{"disable", "destroy"}));
    EXPECT_EQ(e.active_scene_name(), "b");
}

}  // namespace
