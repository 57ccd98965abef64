// The frame: timed sequences, deferred scene loading, survivors and the
// missing-reference rule.
#include <gtest/gtest.h>

#include "es_probe.hpp"
#include "platform/prefs/prefs.hpp"

namespace es {

namespace {
// The frame number after the @ lets one comparison check both the order of events and their
// frames.
void mark(rw::Script& s, const std::string& what) {
    journal().push_back(what + "@" + std::to_string(s.engine().frame_count()));
}
}  // namespace

// Walks through every kind of wait once.
class es_seq : public rw::Script {
    RW_SCRIPT(es_seq)
public:
    int ticks = 0;
    bool journal_updates = true;
    // start_sequence runs the body up to its first wait before it returns, so "begun" is
    // journalled ahead of the first update.
    void start() override { start_sequence(run()); }
    void update() override {
        if (journal_updates) mark(*this, "update");
    }
    rw::Task run() {
        mark(*this, "begun");
        co_await rw::next_frame();
        mark(*this, "next");
        // The sequence has resumed after this frame's updates, so the end of the frame is still
        // ahead and the wait is over in the same frame. The second such wait below has to last
        // until the next frame.
        co_await rw::end_of_frame();
        mark(*this, "eof");
        co_await rw::end_of_frame();
        mark(*this, "eof again");
        // Silences update, so that the test can expect an empty journal during the 3 s wait.
        journal_updates = false;
        co_await rw::seconds(3.0f);
        mark(*this, "3 s");
        // The loop has no exit of its own and ends when hiding the object ends the sequence. A
        // ticks value that stands still shows that it is gone.
        while (true) {
            co_await rw::next_frame();
            ++ticks;
        }
    }
};
void es_seq::describe(rw::Describe<es_seq>& d) { d.field("ticks", &es_seq::ticks); }
RW_REGISTER_SCRIPT(es_seq)

// Requests a scene and then writes a preference, in one handler.
class es_loader : public rw::Script {
    RW_SCRIPT(es_loader)
public:
    bool go = false;
    std::string scene = "load_b";
    void update() override {
        if (!go) return;
        go = false;
        // A request does not interrupt the handler, which runs on in the old scene. The preference
        // written below is therefore in place before the next scene's start reads it.
        engine().load_scene("after");
        engine().load_scene(scene);  // the last request wins
        prefs().set_int("es_level", 7);
        journal().push_back("first:requested in " + engine().active_scene_name());
        // This wait is over before the scenes are exchanged, so the name journalled there is still
        // the old one.
        start_sequence(at_end());
    }
    rw::Task at_end() {
        co_await rw::end_of_frame();
        journal().push_back("end of frame in " + engine().active_scene_name());
    }
};
void es_loader::describe(rw::Describe<es_loader>& d) { d.field("go", &es_loader::go).field("scene", &es_loader::scene); }
RW_REGISTER_SCRIPT(es_loader)

class es_reader : public rw::Script {
    RW_SCRIPT(es_reader)
public:
    void start() override { journal().push_back("reader:start sees " + std::to_string(prefs().get_int("es_level", 0))); }
};
void es_reader::describe(rw::Describe<es_reader>&) {}
RW_REGISTER_SCRIPT(es_reader)

// Uses a reference in the middle of its frame hook and its contact hook.
class es_faulty : public rw::Script {
    RW_SCRIPT(es_faulty)
public:
    int steps = 0;
    int after = 0;
    rw::Ref<rw::TextLabel> label;
    void update() override { use("frame"); }
    void on_contact(const rw::Contact& c) override { use(c.tag); }
    // steps is raised before the reference is used and after behind it, so their difference is the
    // number of calls cut off at label.
    void use(const std::string& why) {
        ++steps;
        label->text = why;
        ++after;
    }
};
void es_faulty::describe(rw::Describe<es_faulty>& d) { d.field("label", &es_faulty::label); }
RW_REGISTER_SCRIPT(es_faulty)

namespace {

class FrameTest : public EngineTest {
public:
    // Gives the engine the fixture's own store, so the value es_loader writes in one scene is
    // there for es_reader in the next.
    FrameTest() { engine.provide<rw::Prefs>(&prefs); }
    rw::Prefs prefs;
};

TEST_F(FrameTest, SequencesResumeWhenTheirWaitSays) {
    auto scene = std::make_unique<rw::Scene>("code");
    auto& seq = scene->create("runner").add<es_seq>();
    engine.open_scene(std::move(scene));
    frames(3);
    EXPECT_EQ(journal(), (std::vector<std::string>{"begun@1", "update@1", "update@2", "next@2", "eof@2", "update@3", "eof again@3"}))
        << "a sequence runs at once to its first wait; next frame resumes after the frame's updates; "
           "end of frame resumes once per frame";
    journal().clear();
    // The wait began in frame 3. These 179 frames lead to frame 182, one short of its end in 183.
    frames(179);
    EXPECT_TRUE(journal().empty());
    frames(1);
    EXPECT_EQ(journal(), std::vector<std::string>{"3 s@183"}) << "180 frames of 1/60 s after it began waiting";

    // Hiding the object ends its sequences for good.
    frames(5);
    // One tick for each of the frames 184 to 188. Had the sequence gone on once the object was
    // shown again, the last five frames would have brought ticks to 10.
    EXPECT_EQ(seq.ticks, 5);
    seq.object().set_active(false);
    frames(5);
    seq.object().set_active(true);
    frames(5);
    EXPECT_EQ(seq.ticks, 5);
}

TEST_F(FrameTest, SceneRequestsApplyAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine.open_scene_now("load_a")) << logs.lines().back();
    frames(1);
    // The address is compared after the change, to tell the kept object from a new one of the same
    // name.
    rw::Object* keeper = &obj("keeper");
    auto& kept = comp<es_probe>("keeper");
    journal().clear();
    comp<es_loader>("first").go = true;
    frames(1);
    EXPECT_EQ(engine.active_scene_name(), "load_b");
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             "first:requested in load_a",
                             "second:update",  // later scripts still run their frame in the old scene
                             "end of frame in load_a",
                             "second:disable", "second:destroy",
                         }));
    frames(1);
    EXPECT_EQ(journal().back(), "reader:start sees 7") << "the write after the request reached the next scene";

    // The survivor and its child were kept as they were.
    EXPECT_EQ(engine.find_object("keeper"), keeper);
    EXPECT_NE(engine.find_object("keeper/keeper_child"), nullptr);
    EXPECT_EQ(engine.find_object("second"), nullptr);
    EXPECT_TRUE(entries_with("keeper").empty()) << "no second creation, no destruction";
    // Frames 1 and 2 ran in load_a and frame 3 in load_b, so the count went on instead of starting
    // again at 0.
    EXPECT_EQ(kept.updates, 3) << "a survivor keeps its state and runs on";
    EXPECT_EQ(engine.survivors().size(), 2u);
}

TEST_F(FrameTest, AMissingReferenceStopsTheHookWhichRunsAgainNextTime) {
    auto scene = std::make_unique<rw::Scene>("code");
    auto& f = scene->create("m").add<es_faulty>();
    auto& bystander = scene->create("bystander").add<es_probe>();
    rw::Object& title = scene->create("title");
    auto& label = title.add<rw::TextLabel>();
    engine.open_scene(std::move(scene));
    const std::string fault = "MissingReferenceException: the reference 'label' is not assigned (es_faulty on 'm')";
    frames(3);
    EXPECT_EQ(f.steps, 3) << "each frame runs the hook again from its start; the steps before the fault stay done";
    EXPECT_EQ(f.after, 0);
    EXPECT_EQ(logs.count(fault), 3u);
    EXPECT_EQ(bystander.updates, 3) << "the other scripts' frames go on";
    // The contact hook follows the same rule within this call: steps and the log count rise with
    // no frame in between.
    engine.deliver_contact(f.object(), "obs1");
    EXPECT_EQ(f.steps, 4);
    EXPECT_EQ(logs.count(fault), 4u);

    f.label.set(&label);
    frames(1);
    EXPECT_EQ(f.after, 1);
    EXPECT_EQ(label.text, "frame");
    // f.label is still set, but its target goes with the object. The fault count was 3 from frames
    // and 1 from the contact, stood still while the label was there, and now reaches 5.
    engine.destroy(title);
    frames(1);
    EXPECT_EQ(f.after, 1) << "a reference to a destroyed object is missing too";
    EXPECT_EQ(logs.count(fault), 5u);
}

}  // namespace
}  // namespace es
