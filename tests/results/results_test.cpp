// Win and lose panels, the retry/next placer and the pulse sequences, run on
// a test controller through members built from a test row of the kind table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/shell_fixture.hpp"
#include "platform/engine/components.hpp"
#include "results/panels.hpp"
#include "results/placers.hpp"

namespace rw::results {
namespace {

// A level controller whose result fields a test sets directly.
class test_controller : public Script, public level_kit::LevelResult {
    RW_SCRIPT(test_controller)
public:
    // The three outcomes are independent fields, so a test can raise a win and both sorts of loss
    // in the same frame.
    bool chegou = false;
    float hitcount = 0.0f;
    bool fim = false;
    bool result_chegou() const override { return chegou; }
    float result_hitcount() const override { return hitcount; }
    bool result_fim() const override { return fim; }
};
void test_controller::describe(Describe<test_controller>& d) {
    d.field("chegou", &test_controller::chegou).field("hitcount", &test_controller::hitcount).field("fim", &test_controller::fim);
}
RW_REGISTER_SCRIPT(test_controller)

namespace kinds {
// This row loses on the hit count. Its last two words are the log lines that the tests count, one
// for each frame in which the win or the loss holds.
constexpr ResultKind test_hits{"test_controller", LossTest::HitCount, "telaperdeu", "telaperdeu", "telaperdeu", "avancarfase", "ganhou", "perdeu"};
// This row loses on the fim flag and names the controller reference carro. Only a lose panel is
// built from it, which lets the tests check that each loss test ignores the other's signal.
constexpr ResultKind test_fim{"test_controller", LossTest::Fim, "carro", "carro", "carro", "ganhou", "", ""};
}  // namespace kinds

// Each of these lines ties a type name to a shared base and a row. The describe functions below
// give the type its field names from the same row, so the two must name the same one.
RW_RESULT_MEMBER(test_ganhou, WinPanel, test_hits)
RW_RESULT_MEMBER(test_perdeu, LosePanel, test_hits)
RW_RESULT_MEMBER(test_perdeufim, LosePanel, test_fim)
RW_RESULT_MEMBER(test_retry, RetryPlacer, test_hits)

void test_ganhou::describe(Describe<test_ganhou>& d) { describe_win_panel(d, kinds::test_hits); }
void test_perdeu::describe(Describe<test_perdeu>& d) { describe_lose_panel(d, kinds::test_hits); }
void test_perdeufim::describe(Describe<test_perdeufim>& d) { describe_lose_panel(d, kinds::test_fim); }
void test_retry::describe(Describe<test_retry>& d) { describe_retry_placer(d, kinds::test_hits); }
RW_REGISTER_SCRIPT(test_ganhou)
RW_REGISTER_SCRIPT(test_perdeu)
RW_REGISTER_SCRIPT(test_perdeufim)
RW_REGISTER_SCRIPT(test_retry)

class ResultsTest : public shell_test::ShellTest {
public:
    ResultsTest() : ShellTest(RW_TEST_DIR "/results/scenes") {}
    // One frame has already run when a test body starts, so frame counts that begin at scene start
    // are one higher than the test's own.
    void SetUp() override {
        open("results");
        frames(1);
    }
    test_controller& car() { return comp<test_controller>("car"); }
    bool shown(const std::string& path) { return obj(path).visible(); }
    Button& retry_button() { return comp<Button>("ui/botaoretry"); }
    Button& next_button() { return comp<Button>("ui/avancarfase"); }
};

TEST_F(ResultsTest, PanelsStartHiddenAndTheRetryButtonParksAtTheMarker) {
    for (auto* p : {"painelganhou", "painelperdeu", "painelfim", "ui/textoganhou", "ui/textoperdeu", "ui/textofim"})
        EXPECT_FALSE(shown(p)) << p;
    auto& placer = comp<test_retry>("placer");
    EXPECT_EQ(obj("ui/botaoretry").world_position(), obj("ui/botaotemp").world_position());
    // localiza is the place the button returns to when the level ends, and loctemp the marker's
    // place where it waits until then.
    EXPECT_EQ(placer.localiza, (Vec2{-150, 100}));
    EXPECT_EQ(placer.loctemp, (Vec2{0, 900}));
    frames(10);
    EXPECT_EQ(obj("ui/botaoretry").world_position(), placer.loctemp) << "nothing moves before the level ends";
    EXPECT_FALSE(retry_button().interactable);
    EXPECT_FALSE(next_button().enabled());
}

TEST_F(ResultsTest, LossShowsOnceTheCountWasExactlyTwo) {
    car().hitcount = 1.0f;
    frames(1);
    car().hitcount = 3.0f;  // skips 2.0 between two frames
    frames(1);
    // This literal rounds to the float just below 2.0, so the check shows that the comparison has
    // no tolerance.
    car().hitcount = 1.9999999f;
    frames(1);
    EXPECT_FALSE(shown("painelperdeu"));
    EXPECT_FALSE(shown("ui/textoperdeu"));
    EXPECT_EQ(obj("ui/botaoretry").world_position(), (Vec2{0, 900})) << "the retry button stays parked";
    EXPECT_EQ(logs.count("perdeu"), 0u);

    car().hitcount = 2.0f;
    frames(2);
    EXPECT_EQ(logs.count("perdeu"), 2u) << "one line for every frame at exactly 2.0";
    EXPECT_FALSE(next_button().enabled()) << "the loss is at its own frame";
    EXPECT_FALSE(shown("painelperdeu")) << "the panel waits a beat so the crash is seen first";
    EXPECT_EQ(obj("ui/botaoretry").world_position(), (Vec2{0, 900})) << "so does the retry button";

    car().hitcount = 0.0f;  // the clearance timer cleared the count: the beat goes on
    frames(69);             // 1.2 s after the loss's frame is its 73rd frame
    EXPECT_FALSE(shown("painelperdeu"));
    // Counting the first frame at 2.0 as frame 1, the steps so far end at 2 + 69 = 71 and these
    // two reach 73. The beat of 1.2 s is 72 frames at 60 a second, so it is over by then.
    frames(2);
    EXPECT_TRUE(shown("painelperdeu"));
    EXPECT_TRUE(shown("ui/textoperdeu"));
    EXPECT_EQ(obj("ui/botaoretry").world_position(), (Vec2{-150, 100}));
    EXPECT_TRUE(retry_button().interactable);
    frames(3);
    EXPECT_TRUE(shown("painelperdeu")) << "a shown panel stays shown";
    EXPECT_EQ(logs.count("perdeu"), 2u) << "the line stops while the count is not 2.0";
    EXPECT_FALSE(shown("painelganhou"));
    EXPECT_FALSE(shown("painelfim")) << "the fim kind ignores the hit count";
}

TEST_F(ResultsTest, WinShowsThePanelAndEnablesTheNextButton) {
    car().chegou = true;
    // A win has no beat: one frame is enough for the panel, its text, the retry button and the
    // next button.
    frames(1);
    EXPECT_TRUE(shown("painelganhou"));
    EXPECT_TRUE(shown("ui/textoganhou"));
    EXPECT_EQ(logs.count("ganhou"), 1u);
    EXPECT_FALSE(shown("painelperdeu"));
    EXPECT_EQ(obj("ui/botaoretry").world_position(), (Vec2{-150, 100}));
    EXPECT_TRUE(retry_button().interactable);
    EXPECT_TRUE(next_button().enabled());
}

// Within a frame the loss test switches the next button off and the win test switches it on again.
// With the order reversed the button would end every such frame disabled, and a player who won
// could not go on.
TEST_F(ResultsTest, BothOutcomesInOneFrameShowBothPanelsAndTheWinTestRunsLast) {
    car().hitcount = 2.0f;
    car().chegou = true;
    car().fim = true;
    for (int i = 0; i < 3; ++i) {
        frames(1);
        EXPECT_TRUE(next_button().enabled()) << "disabled by the loss test, enabled again by the win test, every frame";
    }
    EXPECT_TRUE(shown("painelganhou"));
    EXPECT_EQ(logs.count("perdeu"), 3u);
    EXPECT_EQ(logs.count("ganhou"), 3u);
    // A win does not cancel the pending loss: 3 + 72 = 75 frames take both lose panels past their
    // beat, and they open beside the win panel.
    frames(72);
    EXPECT_TRUE(shown("painelperdeu"));
    EXPECT_TRUE(shown("painelfim"));
}

TEST_F(ResultsTest, FimKindShowsOnTheLostFlag) {
    car().fim = true;
    frames(1);
    EXPECT_FALSE(shown("painelfim")) << "after the beat";
    // With the frame above this makes 73, the same beat as for a loss by hit count.
    frames(72);
    EXPECT_TRUE(shown("painelfim"));
    EXPECT_TRUE(shown("ui/textofim"));
    EXPECT_FALSE(shown("painelperdeu"));
    EXPECT_EQ(logs.count("perdeu"), 0u) << "the fim kinds write no line";
}

TEST_F(ResultsTest, AMissingControllerIsReportedAndTheStepRunsAgainNextFrame) {
    // The panels outlive the object they refer to. Their next step ends in a logged exception, and
    // the frame itself goes on.
    engine.destroy(obj("car"));
    frames(1);
    EXPECT_GE(logs.count("MissingReferenceException: the reference 'telaperdeu' is not assigned (test_perdeu on 'painelperdeu')"), 1u);
    // A controller object without the controller: the lookup names what is missing.
    comp<test_perdeu>("painelperdeu").telaperdeu.set(&obj("ui"));
    // Clearing the log means the next check can only be met by a message from the coming frame,
    // which proves that the panel still steps after its earlier exception.
    logs.clear();
    frames(1);
    EXPECT_TRUE(logs.contains("MissingReferenceException: 'ui' has no test_controller (test_perdeu on 'painelperdeu')"));
}

TEST_F(ResultsTest, PulseGrowsWaitsShrinksAndWaits) {
    Object& p = obj("pulso");
    // Growing at 3 scale units a second from 1 to 1.5 takes 10 frames.
    float last = p.local_scale().x;
    // The count also caps the loop at 100 frames, so a pulse that never reaches 1.5 fails the test
    // and does not hang it.
    int grow_frames = 0;
    while (p.local_scale().x < 1.5f && grow_frames < 100) {
        frames(1);
        EXPECT_GT(p.local_scale().x, last);
        EXPECT_EQ(p.local_scale().x, p.local_scale().y);
        last = p.local_scale().x;
        ++grow_frames;
    }
    // At 60 frames a second one step is 3 / 60 = 0.05, and 0.5 / 0.05 gives 10 steps. Rounding in
    // the summed scale may cost or save one.
    EXPECT_NEAR(grow_frames, 10, 1);
    float top = p.local_scale().x;
    frames(20);  // the first wait (0.5 s is 30 frames)
    EXPECT_EQ(p.local_scale().x, top);
    // 20 + 15 = 35 frames is past the 30 of the wait, so about five shrinking steps have been
    // taken.
    frames(15);
    EXPECT_LT(p.local_scale().x, top) << "shrinking after the wait";
    frames(10);
    EXPECT_LE(p.local_scale().x, 1.0f + 1e-4f) << "down to the floor 1.0 (a last step may undershoot)";
    // The margin of 0.06 is a little over one step of 0.05, so the scale may pass the floor by a
    // single step but not by two.
    EXPECT_GT(p.local_scale().x, 1.0f - 0.06f);
    float floor = p.local_scale().x;
    // Shrinking back takes about 10 frames, so a few frames of the second wait are already gone
    // here. It has to last through these 25 and end within the 10 that follow.
    frames(25);
    EXPECT_EQ(p.local_scale().x, floor) << "the second wait";
    frames(10);
    EXPECT_GT(p.local_scale().x, floor) << "and growing again";
}

TEST_F(ResultsTest, PulseAboveItsTopSkipsGrowingAndTheLosePulseFloorsAt93) {
    Object& high = obj("pulsoalto");
    // With the frame from SetUp this is 26 frames, still inside the 30 of the first wait; the 60
    // below run well past it.
    frames(25);
    EXPECT_EQ(high.local_scale().x, 2.0f) << "already above maxSize: the first wait comes first";
    frames(60);
    EXPECT_LT(high.local_scale().x, 2.0f);

    Object& big = obj("pulsogrande");
    // 93 times the grow factor per second: 93.5 is reached in about 5 frames.
    frames(120);
    // The starting values lie outside the pulse's range on the wrong side, so the first sample
    // replaces both.
    float lowest = 1000.0f, highest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        lowest = std::min(lowest, big.local_scale().x);
        highest = std::max(highest, big.local_scale().x);
    }
    EXPECT_GE(highest, 93.5f);
    // Covering 0.5 in about five frames makes a step of roughly 0.1. Each end may therefore be
    // passed by less than one step, here and at the floor of 93.
    EXPECT_LT(highest, 93.5f + 0.1f);
    EXPECT_LE(lowest, 93.0f);
    EXPECT_GT(lowest, 93.0f - 0.1f);
}

// Every member of the families: its type name, its described field names and
// the controller it reads.
TEST(ResultFamilies, EveryMemberCarriesItsNamesAndController) {
    struct Row {
        const char* type;
        const char* controller;
        std::vector<const char*> fields;
    };
    // Names and order must match what each type describes. The placers of carrocone and
    // carrocontra call their next button ganhou, where the other placers say avancarfase.
    const std::vector<Row> rows = {
        {"ganhou", "colisao", {"textoganhou", "telaperdeu", "ganhar"}},
        {"ganhouemer", "colisaoemer", {"textoganhou", "telaperdeu", "ganhar"}},
        {"ganhourota", "colisaoemerrota", {"textoganhou", "telaperdeu", "ganhar"}},
        {"ganhoulombada", "colisaolombada", {"textoganhou", "carro", "ganhar"}},
        {"ganhoucone", "carrocone", {"textoganhou", "carro", "ganhar"}},
        {"ganhoucontra", "carrocontra", {"textoganhou", "carro", "ganhar"}},
        {"ganhoupedestre", "colisaopedestre", {"textoganhou", "telaperdeu", "ganhar"}},
        {"ganhoufaixa", "colisaofaixa", {"textoganhou", "telaperdeu", "ganhar"}},
        {"ganhourampa", "colisaorampa", {"textoganhou", "telaperdeu", "ganhar"}},
        {"perdeu", "colisao", {"textoperdeu", "telaperdeu", "perder"}},
        {"perdeuemer", "colisaoemer", {"textoperdeu", "telaperdeu", "perder"}},
        {"perdeurota", "colisaoemerrota", {"textoperdeu", "telaperdeu", "perder"}},
        {"perderlombada", "colisaolombada", {"textoperdeu", "andarlombada", "perder"}},
        {"perdercone", "carrocone", {"textoperdeu", "andarlombada", "perder"}},
        {"perdeucontra", "carrocontra", {"textoperdeu", "andarlombada", "perder"}},
        {"perdeupedestre", "colisaopedestre", {"textoperdeu", "telaperdeu", "perder"}},
        {"perdeufaixa", "colisaofaixa", {"textoperdeu", "telaperdeu", "perder"}},
        {"perdeurampa", "colisaorampa", {"textoperdeu", "telaperdeu", "perder"}},
        {"retry", "colisao", {"telaperdeu", "botaoretry", "avancarfase", "botaotemp", "localiza", "loctemp"}},
        {"retryemer", "colisaoemer", {"telaperdeu", "botaoretry", "avancarfase", "botaotemp", "localiza", "loctemp"}},
        {"retryrota", "colisaoemerrota", {"telaperdeu", "botaoretry", "avancarfase", "botaotemp", "localiza", "loctemp"}},
        {"retrylombada", "colisaolombada", {"carro", "botaoretry", "avancarfase", "botaotemp", "localiza", "loctemp"}},
        {"retrycone", "carrocone", {"carro", "botaoretry", "ganhou", "botaotemp", "localiza", "loctemp"}},
        {"retrycontra", "carrocontra", {"carro", "botaoretry", "ganhou", "botaotemp", "localiza", "loctemp"}},
        {"retrypedestre", "colisaopedestre", {"telaperdeu", "botaoretry", "avancarfase", "botaotemp", "localiza", "loctemp"}},
        {"retryfaixa", "colisaofaixa", {"telaperdeu", "botaoretry", "avancarfase", "botaotemp", "localiza", "loctemp"}},
        {"retryrampa", "colisaorampa", {"telaperdeu", "botaoretry", "avancarfase", "botaotemp", "localiza", "loctemp"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        const TypeInfo* info = find_type(r.type);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->is_script);
        // The sizes have to agree before the loop, which indexes both lists together; comparing by
        // position also fixes the order of the fields.
        ASSERT_EQ(info->fields.size(), r.fields.size());
        for (std::size_t i = 0; i < r.fields.size(); ++i) EXPECT_EQ(info->fields[i].name, r.fields[i]);
        // The instance belongs to no scene and is never stepped; it exists only to be asked for
        // its kind.
        auto c = info->create();
        const ResultKind* kind = nullptr;
        // The three bases are tried in turn because kind() is reached through each of them
        // separately. If none fits, kind stays null and the assertion stops the test before it is
        // read.
        if (auto* w = dynamic_cast<WinPanel*>(c.get())) kind = &w->kind();
        if (auto* l = dynamic_cast<LosePanel*>(c.get())) kind = &l->kind();
        if (auto* p = dynamic_cast<RetryPlacer*>(c.get())) kind = &p->kind();
        ASSERT_NE(kind, nullptr);
        EXPECT_STREQ(kind->controller, r.controller);
        // These three controllers lose by the fim flag and the other six by hit count.
        bool by_fim = std::string(r.controller) == "colisaolombada" || std::string(r.controller) == "carrocone" ||
                      std::string(r.controller) == "carrocontra";
        EXPECT_EQ(kind->loss == LossTest::Fim, by_fim);
        if (dynamic_cast<LosePanel*>(c.get())) {
            EXPECT_STREQ(kind->lose_log, by_fim ? "" : "perdeu");
        }
        if (dynamic_cast<WinPanel*>(c.get())) {
            // Wrapping one side in std::string makes this compare the text; two bare char pointers
            // would compare addresses.
            bool emer = r.controller == std::string("colisaoemer") || r.controller == std::string("colisaoemerrota");
            EXPECT_STREQ(kind->win_log, emer ? "ganhou" : "");
        }
    }
    // This type has no row above, so only its registration is checked.
    EXPECT_NE(find_type("scalepontos"), nullptr);
}

}  // namespace
}  // namespace rw::results
