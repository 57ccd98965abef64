// The parents' gate on the real menu: a multiplication in digits with four
// numbered answers. A child's taps and holds that are not the right answer
// open nothing; the right answer opens the store page once; every opening and
// every wrong answer asks a new question; the third wrong answer closes it.
// And the question before quitting, tapped with a finger: only "leave" quits.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "shell/portao.hpp"
#include "shell_fixture.hpp"

namespace {

using rw::shell::portao;

class ParentsGate : public shell_test::ShellTest {
public:
    ParentsGate() {
        prefs.set_float("linguaa", 2.0f);
        open("menu");
        frames(2);
    }
    portao& gate() { return comp<portao>("portao"); }
    bool up() { return obj("portao").active(); }
    std::string answer_path(int n) { return "portao/caixa/respostas/resposta" + std::to_string(n); }
    int shown_answer(int n) { return std::stoi(comp<rw::TextLabel>(answer_path(n) + "/numero").text); }
    rw::Vec2 at(const std::string& path) { return engine.screen_position(obj(path)); }
    // A finger down at a point, held for some seconds, lifted at another.
    void finger(rw::Vec2 down, float seconds, rw::Vec2 up_at) {
        engine.pointer_down(down);
        frames(1 + static_cast<int>(seconds * 60));
        engine.pointer_up(up_at);
        frames(1);
    }
    void tap(const std::string& path) { finger(at(path), 0.1f, at(path)); }
    void open_gate() {
        tap("ui/btloja");
        ASSERT_TRUE(up());
    }
    int wrong_answer() {
        for (int n = 1; n <= 4; ++n)
            if (n != gate().certa) return n;
        return 0;
    }
    bool store_opened() { return !app.url().empty(); }
};

TEST_F(ParentsGate, AsksAMultiplicationWithOneRightAnswerAmongFour) {
    for (int opening = 0; opening < 30; ++opening) {
        open_gate();
        portao& g = gate();
        EXPECT_GE(g.a, 6);
        EXPECT_LE(g.a, 9);
        EXPECT_GE(g.b, 6);
        EXPECT_LE(g.b, 9);
        EXPECT_EQ(comp<rw::TextLabel>("portao/caixa/pergunta").text,
                  std::to_string(g.a) + " × " + std::to_string(g.b) + " = ?");
        std::set<int> shown;
        for (int n = 1; n <= 4; ++n) shown.insert(shown_answer(n));
        EXPECT_EQ(shown.size(), 4u) << "four different answers";
        EXPECT_EQ(shown_answer(g.certa), g.a * g.b);
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [&](int v) { return v == g.a * g.b; }), 1);
        tap("portao/caixa/fechar");
        ASSERT_FALSE(up());
    }
    EXPECT_FALSE(store_opened());
}

TEST_F(ParentsGate, WrongAnswersAreNearTheProductAndTwoDigitsLikeIt) {
    for (int x = 6; x <= 9; ++x)
        for (int y = 6; y <= 9; ++y) {
            auto near = portao::near_answers(x, y);
            EXPECT_GE(near.size(), 3u) << x << " x " << y;
            std::set<int> distinct(near.begin(), near.end());
            EXPECT_EQ(distinct.size(), near.size()) << x << " x " << y;
            for (int v : near) {
                EXPECT_NE(v, x * y);
                EXPECT_GE(v, 10);
                EXPECT_LE(v, 99);
                EXPECT_LE(std::abs(v - x * y), 10) << x << " x " << y << ": " << v;
            }
        }
}

TEST_F(ParentsGate, AChildsTapsAndHoldsOpenNothing) {
    open_gate();
    // the old gesture: a long hold on anything, the answers included, sliding off before letting go
    for (const char* held : {"portao/caixa", "portao/caixa/pergunta", "portao/caixa/respostas/resposta1",
                             "portao/caixa/respostas/resposta4", "portao/fundo"})
        finger(at(held), 5.0f, {640, 700});
    EXPECT_TRUE(up());
    EXPECT_EQ(gate().erros, 0);
    // taps all over the card and the shade, many times
    for (int i = 0; i < 20; ++i)
        for (const char* tapped : {"portao/caixa", "portao/caixa/pergunta", "portao/caixa/titulo", "portao/fundo"})
            tap(tapped);
    EXPECT_TRUE(up());
    EXPECT_EQ(gate().erros, 0);
    // the menu under the shade takes no taps while the gate is up
    tap("ui/btplay");
    EXPECT_EQ(engine.active_scene_name(), "menu");
    EXPECT_FALSE(store_opened());
}

TEST_F(ParentsGate, TheRightAnswerOpensTheStoreOnceAndCloses) {
    open_gate();
    // held a while before letting go on it: a press counts when the finger lifts, as everywhere
    const std::string right = answer_path(gate().certa);
    finger(at(right), 2.0f, at(right));
    EXPECT_TRUE(store_opened());
    EXPECT_FALSE(up());
    EXPECT_EQ(engine.active_scene_name(), "menu");
}

TEST_F(ParentsGate, EveryOpeningAndEveryWrongAnswerAsksANewQuestion) {
    std::set<std::tuple<int, int, int>> seen;
    std::tuple<int, int, int> last{};
    for (int opening = 0; opening < 20; ++opening) {
        open_gate();
        std::tuple<int, int, int> q{gate().a, gate().b, gate().certa};
        EXPECT_TRUE(std::get<0>(q) != std::get<0>(last) || std::get<1>(q) != std::get<1>(last))
            << "opening " << opening << " asked the question of the one before";
        seen.insert(q);
        last = q;
        // a wrong answer: the gate stays, with another question
        tap(answer_path(wrong_answer()));
        ASSERT_TRUE(up());
        EXPECT_TRUE(gate().a != std::get<0>(q) || gate().b != std::get<1>(q));
        last = {gate().a, gate().b, gate().certa};
        engine.back_key();
        frames(1);
        ASSERT_FALSE(up()) << "the back key closes the gate";
    }
    EXPECT_GE(seen.size(), 8u) << "questions and places of the right answer vary";
    EXPECT_FALSE(store_opened());
}

TEST_F(ParentsGate, TheThirdWrongAnswerClosesTheGate) {
    open_gate();
    tap(answer_path(wrong_answer()));
    tap(answer_path(wrong_answer()));
    EXPECT_TRUE(up());
    EXPECT_EQ(gate().erros, 2);
    tap(answer_path(wrong_answer()));
    EXPECT_FALSE(up());
    EXPECT_FALSE(store_opened());
    EXPECT_TRUE(logs.contains("portao: 3 wrong answers, the gate closes"));
    // opened again, it starts over: three more tries, and the right answer still works
    open_gate();
    EXPECT_EQ(gate().erros, 0);
    tap(answer_path(wrong_answer()));
    tap(answer_path(gate().certa));
    EXPECT_TRUE(store_opened());
}

TEST_F(ParentsGate, TheSameSeedAsksTheSameQuestions) {
    auto questions = [&](std::uint32_t seed) {
        app.seed(seed);
        std::vector<int> out;
        for (int i = 0; i < 5; ++i) {
            open_gate();
            out.insert(out.end(), {gate().a, gate().b, gate().certa});
            for (int n = 1; n <= 4; ++n) out.push_back(shown_answer(n));
            tap("portao/caixa/fechar");
        }
        return out;
    };
    auto first = questions(7);
    EXPECT_EQ(questions(7), first);
    EXPECT_NE(questions(8), first);
}

TEST_F(ParentsGate, ExitAsksOnceMoreAndOnlyLeaveQuits) {
    tap("ui/btsair");
    ASSERT_TRUE(obj("perguntasair").active());
    EXPECT_FALSE(app.quit_requested());
    // stray taps: the card, the shade, the menu's tiles under the shade, a long hold
    for (const char* tapped : {"perguntasair/caixa", "perguntasair/fundo", "ui/btplay", "ui/btsair"}) tap(tapped);
    finger(at("perguntasair/caixa/sair"), 3.0f, {40, 40});
    EXPECT_EQ(engine.active_scene_name(), "menu");
    EXPECT_TRUE(obj("perguntasair").active());
    EXPECT_FALSE(app.quit_requested());
    tap("perguntasair/caixa/ficar");
    EXPECT_FALSE(obj("perguntasair").active());
    EXPECT_FALSE(app.quit_requested());
    tap("ui/btsair");
    tap("perguntasair/caixa/sair");
    EXPECT_TRUE(app.quit_requested());
}

}  // namespace
