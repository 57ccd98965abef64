// The animation player: controller files, timing, frame events, controller swaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/scene_test.hpp"
#include "es_probe.hpp"
#include "platform/engine/scene_loader.hpp"

namespace es {

// The pedestrian-style switcher: assigns a controller every frame.
class es_switcher : public rw::Script {
    RW_SCRIPT(es_switcher)
public:
    rw::AnimAsset idle, walk;
    bool walking = false;
    // Assigning without checking for a change works because set_controller ignores a name that is
    // already playing. Otherwise the walk would restart in every frame and stay on its first
    // sprite.
    void update() override {
        auto& a = rw::need(object().get<rw::Animator>(), "the Animator");
        a.set_controller(walking ? walk.name : idle.name);
    }
};
void es_switcher::describe(rw::Describe<es_switcher>& d) {
    d.field("idle", &es_switcher::idle).field("walk", &es_switcher::walk).field("walking", &es_switcher::walking);
}
RW_REGISTER_SCRIPT(es_switcher)

// The splash-style poll: once the logo plays "logo2", wait 3 s and load "after".
class es_splash : public rw::Script {
    RW_SCRIPT(es_splash)
public:
    rw::Ref<rw::Animator> splashanim;
    bool inter = false;
    // The state stays "logo2" while the logo holds there, so later polls match again. inter lets
    // the first match through and keeps a second wait from starting.
    void update() override {
        if (splashanim->state() == "logo2" && !inter) {
            es::journal().push_back("logo2 seen in frame " + std::to_string(engine().frame_count()));
            start_sequence(wait_then_leave());
            inter = true;
        }
    }
    // The scene changes at the end of the frame in which the wait is over. Hiding the object
    // during the wait would end the sequence, and the scene would stay.
    rw::Task wait_then_leave() {
        co_await rw::seconds(3.0f);
        engine().load_scene("after");
    }
};
void es_splash::describe(rw::Describe<es_splash>& d) {
    d.field("splashanim", &es_splash::splashanim).field("inter", &es_splash::inter);
}
RW_REGISTER_SCRIPT(es_splash)

namespace {

using rw::Animator;

class AnimTest : public EngineTest {};

TEST(AnimControllerFile, ProblemsAreNamed) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // The texts break one rule at a time, so a reported problem can be tied to its rule. The first
    // event case asks for frame 1 of a state with one frame, where 0 is the sole valid index.
    const Case cases[] = {
        {R"({"states": [)", "malformed JSON"},
        {R"([])", "a controller is {\"states\": [...]}"},
        {R"({"states": []})", "states: expected a non-empty list of states"},
        {R"({"states": [{"name": "a", "frames": ["x"]}], "speed": 2})", "unknown key 'speed'"},
        {R"({"states": [{"frames": ["x"]}]})", "states[0]: a state needs a non-empty \"name\""},
        {R"({"states": [{"name": "a", "frames": []}]})", "state 'a': frames: expected a non-empty list of sprite names"},
        {R"({"states": [{"name": "a", "frames": [3]}]})", "state 'a': frames: expected sprite names"},
        {R"({"states": [{"name": "a", "frames": ["x"], "frame_length": 0}]})", "state 'a': frame_length: expected a number of seconds above 0"},
        {R"({"states": [{"name": "a", "frames": ["x"], "next": "b"}]})", "state 'a': next: no state 'b'"},
        {R"({"states": [{"name": "a", "frames": ["x"]}, {"name": "a", "frames": ["y"]}]})", "state 'a': duplicate state name"},
        {R"({"initial": "z", "states": [{"name": "a", "frames": ["x"]}]})", "initial: no state 'z'"},
        {R"({"states": [{"name": "a", "frames": ["x"], "events": [{"frame": 1, "command": "c"}]}]})",
         "state 'a': events[0]: frame 1 is outside the state's 1 frame(s)"},
        {R"({"states": [{"name": "a", "frames": ["x"], "events": [{"frame": 0}]}]})", "state 'a': events[0]: an event needs a \"command\""},
        {R"({"states": [{"name": "a", "frames": ["x"], "events": [{"command": "c", "arg": 2}]}]})", "state 'a': events[0]: arg: expected text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(rw::parse_anim_controller("t", c.text, error), nullptr);
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    std::string error;
    // Leaves out initial, b's next and both frame lengths to reach their defaults. A state may
    // name itself as next, which makes it loop.
    auto ok = rw::parse_anim_controller("t", R"({"states": [{"name": "a", "frames": ["x"], "next": "a"}, {"name": "b", "frames": ["y"]}]})", error);
    ASSERT_NE(ok, nullptr) << error;
    EXPECT_EQ(ok->initial, "a") << "the first state is the initial one unless told";
    EXPECT_EQ(ok->state("b")->next, "") << "no next: hold";
    EXPECT_FLOAT_EQ(ok->state("b")->frame_length, 0.1f);
}

TEST(AnimControllerFile, EveryShippedControllerLoads) {
    rw::Engine e;  // assets_dir: the game's assets
    int n = 0;
    for (auto& f : std::filesystem::directory_iterator(e.assets_dir / "anim")) {
        if (f.path().extension() != ".json") continue;
        ++n;
        EXPECT_EQ(rw::anim_controller_problem(f.path().stem().string()), "") << f.path();
    }
    // Without this check an empty anim directory would pass, since the loop would have nothing to
    // test.
    EXPECT_GE(n, 1);
    const rw::AnimController* logo = rw::find_anim_controller("splash_logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->initial, "logo1");
    EXPECT_EQ(logo->state("logo1")->next, "logo2");
    EXPECT_EQ(logo->state("logo2")->next, "") << "the logo holds on logo2";
}

TEST_F(AnimTest, StatesAdvanceByFrameLengthAndHold) {
    open("anim");
    Animator& a = comp<Animator>("badge");
    auto& image = comp<rw::UiImage>("badge");
    EXPECT_EQ(a.state(), "a") << "a controller from scene data starts at once";
    EXPECT_EQ(image.sprite.name, "a1") << "the frame's sprite is written into the Image";
    // A frame is 1/60 s. Two make 0.033 s, short of the 0.05 s for which a1 is shown, and the
    // third reaches it. Three more bring the state's two sprites to 0.1 s, and the player goes on
    // to b.
    frames(2);
    EXPECT_EQ(image.sprite.name, "a1");
    frames(1);  // 0.05 s
    EXPECT_EQ(image.sprite.name, "a2");
    frames(3);  // 0.1 s: a's last frame is over
    EXPECT_EQ(a.state(), "b");
    EXPECT_EQ(image.sprite.name, "b1");
    EXPECT_EQ(comp<es_probe>("badge").box, es_box::big) << "b's frame-0 event ran with its argument";
    frames(600);
    EXPECT_EQ(a.state(), "b") << "a state without next holds";
    EXPECT_EQ(a.frame(), 0);
}

TEST_F(AnimTest, LoopingStateFiresItsEventsEveryRound) {
    open("anim");
    Animator& a = comp<Animator>("walker");
    auto& probe = comp<es_probe>("walker");
    auto& sprite = comp<rw::SpriteDisplay>("walker");
    frames(1);
    EXPECT_EQ(probe.count, 1) << "frame 0's event fires on the first advance";
    frames(5);
    EXPECT_EQ(sprite.sprite.name, "walk2") << "six frames of 1/60 s make 0.1 s";
    EXPECT_EQ(probe.last, "step");
    // The walk has three sprites of 0.1 s, so a round takes 0.3 s. The next one would start at 1.2
    // s, well clear of the 1.0 s reached here, so rounding cannot change the count.
    frames(54);  // one second in all: rounds start at 0, 0.3, 0.6 and 0.9 s
    EXPECT_EQ(probe.count, 4);
    EXPECT_EQ(entries_with("walker:note step").size(), 4u);
    EXPECT_EQ(a.state(), "walk");

    // A hidden object's animator stands still.
    std::string shown = sprite.sprite.name;
    // Thirty hidden frames are 0.5 s. Had the player's clock run on to 1.5 s, the round due at 1.2
    // s would have raised the count above 4.
    obj("walker").set_active(false);
    frames(30);
    obj("walker").set_active(true);
    EXPECT_EQ(sprite.sprite.name, shown);
    EXPECT_EQ(probe.count, 4);
}

TEST_F(AnimTest, AssigningTheSameControllerEveryFrameDoesNotRestartIt) {
    open("anim");
    Animator& a = comp<Animator>("ped");
    auto& sw = comp<es_switcher>("ped");
    frames(1);
    EXPECT_EQ(a.controller(), "es_idle");
    EXPECT_EQ(a.state(), "idle");
    sw.walking = true;
    // 13 advances make 0.217 s, which falls in the third 0.1 s sprite, index 2. A restart in every
    // frame would leave index 0 and walk1.
    frames(13);  // swapped in the first of these frames, advanced 13 times
    EXPECT_EQ(a.controller(), "es_walk");
    EXPECT_EQ(a.frame(), 2) << "assigned every frame, the walk still runs on";
    EXPECT_EQ(comp<rw::SpriteDisplay>("ped").sprite.name, "walk3");
    sw.walking = false;
    frames(1);
    EXPECT_EQ(a.state(), "idle");
    // One frame of idle is enough to drop the walk's position. Had it been kept at 0.217 s, the
    // frame after the swap back would show index 2 again.
    sw.walking = true;
    frames(1);
    EXPECT_EQ(a.frame(), 0) << "swapping back starts the controller's initial state again";
    EXPECT_EQ(comp<rw::SpriteDisplay>("ped").sprite.name, "walk1");
}

TEST_F(AnimTest, UndeliverableEventsAreLoggedOnceAndTheRestStillFire) {
    auto scene = std::make_unique<rw::Scene>("code");
    rw::Object& o = scene->create("spinner");
    Animator& a = o.add<Animator>();
    auto& probe = o.add<es_probe>();
    engine.open_scene(std::move(scene));
    a.set_controller("es_orphan");
    frames(30);  // rounds start in advances 1, 3, 6, ... 30
    // A round takes three advances, 0.05 s. The first hit comes in advance 1 and the others in the
    // ten multiples of 3 up to 30, so 1 + 10 = 11. Failed events in the same rounds do not hold it
    // back.
    EXPECT_EQ(probe.count, 11);
    std::size_t missing = 0, refused = 0;
    for (auto& l : logs.lines()) {
        // A find result of 0 means that the line begins with this text; other lines are skipped.
        // The sums below add 1 for a match, so a log line in every round would give 11 instead of
        // 1.
        if (l.find("Animator on 'spinner': animation event at frame 0 of state 'spin' (controller 'es_orphan')") != 0) continue;
        missing += l.find("no script has the command 'nobody_has_this'") != std::string::npos;
        refused += l.find("expected one of small, big, clear, got 'huge'") != std::string::npos;
    }
    EXPECT_EQ(missing, 1u);
    EXPECT_EQ(refused, 1u);

    // A controller that cannot be used: one line, and nothing plays.
    logs.clear();
    // Repeats the assignment as a switching script would. The first failure also ends the spin
    // that was playing, hence the empty state, and the repeats add no log line.
    for (int i = 0; i < 3; ++i) {
        a.set_controller("es_nowhere");
        frames(1);
    }
    EXPECT_EQ(a.state(), "");
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines().at(0).find("no animation controller 'es_nowhere'"), std::string::npos);
}

TEST_F(AnimTest, AnEventThatDestroysItsObjectEndsTheFrameEvents) {
    auto scene = std::make_unique<rw::Scene>("code");
    rw::Object& o = scene->create("ghost");
    Animator& a = o.add<Animator>();
    o.add<es_probe>();
    // Taken while the object lives: once the event has run, o and a may dangle, and this weak
    // handle can still be asked.
    auto ghost = o.weak_from_this();
    engine.open_scene(std::move(scene));
    a.set_controller("es_vanish");
    journal().clear();
    // The third advance reaches frame 1, where vanish destroys the object. The player has to
    // notice that before it goes on to the next event, hit.
    frames(3);  // frame 1 starts at 0.05 s
    EXPECT_TRUE(rw_test::gone(ghost));
    // The probe may be freed with its object: its journal tells what ran.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "ghost:hit"), 0)
        << "the event after the one that destroyed the object does not run";
    frames(3);
    EXPECT_EQ(engine.find_object("ghost"), nullptr);
}

TEST_F(AnimTest, RunnerPropertiesReadAndSetStateAndController) {
    open("anim");
    Animator& a = comp<Animator>("walker");
    const rw::TypeInfo* info = rw::type_info_of(a);
    ASSERT_NE(info, nullptr);
    auto ctx = engine.bind_context();
    EXPECT_EQ(info->field("state")->print(a), "walk");
    EXPECT_EQ(info->field("controller")->print(a), "es_walk");
    // from_text returns an empty string on success and the problem otherwise. Setting a controller
    // starts its initial state at once, with no frame in between.
    EXPECT_EQ(info->field("controller")->from_text(a, "es_once", ctx), "");
    EXPECT_EQ(a.state(), "a");
    EXPECT_EQ(info->field("state")->from_text(a, "b", ctx), "");
    EXPECT_EQ(a.state(), "b");
    // The state walk belongs to the controller set before. A refused state leaves the current one
    // playing, whereas a refused controller, as below, empties the state.
    EXPECT_EQ(info->field("state")->from_text(a, "walk", ctx), "controller 'es_once' has no state 'walk'");
    EXPECT_EQ(a.state(), "b");
    EXPECT_NE(info->field("controller")->from_text(a, "es_nowhere", ctx).find("no animation controller 'es_nowhere'"), std::string::npos);
    EXPECT_EQ(a.state(), "");
    EXPECT_EQ(info->field("controller")->from_text(a, "none", ctx), "");
    EXPECT_EQ(info->field("controller")->print(a), "none");
}

TEST_F(AnimTest, SceneDataNamingAMissingControllerFailsToLoad) {
    // The second scene has the bad name in a script's field, so such names are checked at load and
    // not first when the script assigns them.
    for (const char* scene : {"bad_anim", "bad_anim_field"}) {
        SCOPED_TRACE(scene);
        std::string err;
        EXPECT_EQ(rw::load_scene_file(engine, scene, err), nullptr);
        EXPECT_NE(err.find(std::string(scene) + ".json"), std::string::npos) << err;
        EXPECT_NE(err.find("no animation controller"), std::string::npos) << err;
    }
    // The err of the loop ended with its scope, so the scene is loaded again to check that the
    // message names object, script and field.
    std::string err;
    rw::load_scene_file(engine, "bad_anim_field", err);
    EXPECT_NE(err.find("object 'ped': es_switcher.walk"), std::string::npos) << err;
}

TEST_F(AnimTest, SplashPollSeesLogo2AndLeavesThreeSecondsLater) {
    engine.assets_dir = RW_SOURCE_ASSETS;  // the shipped splash logo
    open("logo_wait");
    int n = 0;
    // The cap of 600 frames turns a scene that never changes into a failed check instead of a
    // hang.
    while (engine.active_scene_name() == "logo_wait" && n < 600) {
        frames(1);
        ++n;
    }
    EXPECT_EQ(engine.active_scene_name(), "after");
    // logo1 lasts 1 s: logo2 starts in frame 60's advance, after the scripts' update,
    // so the poll sees it in frame 61 and the scene changes 180 frames later.
    EXPECT_EQ(journal(), std::vector<std::string>{"logo2 seen in frame 61"});
    // 61 + 180 = 241. The load request takes effect at the end of the frame that makes it, so no
    // further frame is counted.
    EXPECT_EQ(n, 241);
}

}  // namespace
}  // namespace es
