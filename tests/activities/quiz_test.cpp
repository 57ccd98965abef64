#include "activities/quiz.hpp"

#include <gmock/gmock.h>

#include <set>

#include "act_fixture.hpp"

namespace activities::testing {
namespace {

class QuizTest : public ActivityTest {
protected:
    void SetUp() override {
        engine.scenes_dir = std::string(RW_SOURCE_ASSETS) + "/scenes";
        open("atividade2");
        frames();
    }
    DragAndDropCell& answer() { return comp<DragAndDropCell>("ui/resposta"); }
    std::vector<int> shown_panels() {
        std::vector<int> out;
        for (int k = 1; k <= 9; ++k)
            if (obj("ui/perguntas/fase" + std::to_string(k)).active()) out.push_back(k);
        return out;
    }
};

// The next question is drawn, both ends included, from the range of the panel
// just shown; every one of the nine questions can come up.
TEST_F(QuizTest, NextQuestionRanges) {
    const std::set<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<std::pair<int, std::set<int>>> table{
        {1, {2, 3, 4, 5, 6, 7, 8, 9}}, {2, {3, 4, 5, 6, 7, 8, 9}}, {3, {4, 5, 6, 7, 8, 9}}, {4, {5, 6, 7, 8, 9}},
        {5, {6, 7, 8, 9}},             {6, {7, 8, 9}},             {7, {8, 9}},
        {8, all},                      {9, all}};
    for (const auto& [panel, range] : table) {
        std::set<int> drawn;
        for (int i = 0; i < 300; ++i) {
            answer().fase = panel;
            answer().random();
            EXPECT_THAT(shown_panels(), ::testing::ElementsAre(panel));
            drawn.insert(answer().fase);
        }
        EXPECT_EQ(drawn, range) << "after panel " << panel;
    }
}

TEST_F(QuizTest, TheFirstChangeShowsAnyOfTheNinePanels) {
    std::set<int> first;
    for (int i = 0; i < 400; ++i) {
        answer().fase = 0;
        answer().random();
        auto shown = shown_panels();
        ASSERT_EQ(shown.size(), 1u);
        first.insert(shown[0]);
    }
    EXPECT_EQ(first, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(QuizTest, AChangeLogsThePanelAndClearsTheAnswer) {
    engine.drag(obj("ui/perguntas/fase1/celula1/pare"), obj("ui/resposta"));
    frames();
    ASSERT_NE(answer().GetItem(), nullptr);
    rw::Object& placed = answer().GetItem()->object();
    answer().fase = 4;
    answer().random();
    EXPECT_TRUE(logs.contains("fase:    4"));
    EXPECT_TRUE(placed.destroyed());
    EXPECT_EQ(answer().GetItem(), nullptr);
}

// A tap on a wrong picture that drops nothing leaves no wrong pick behind:
// the next drop of the right picture is taken.
TEST_F(QuizTest, ATapOnAWrongPictureLeavesNoStalePick) {
    rw::Object& wrong = obj("ui/perguntas/fase1/celula2/preferencia");
    engine.press(wrong);
    frames();
    EXPECT_EQ(prefs.get_int("pegou", 0), 1);
    engine.release(wrong);
    frames();
    EXPECT_THAT(logs.lines(), ::testing::IsSupersetOf({"apertado", "desapertado"}));
    EXPECT_EQ(prefs.get_int("pegou", 0), 3);
    engine.drag(obj("ui/perguntas/fase1/celula1/pare"), obj("ui/resposta"));
    frames();
    ASSERT_NE(answer().GetItem(), nullptr);
    EXPECT_TRUE(answer().passou->is_playing());
    EXPECT_FALSE(answer().errou->is_playing());
}

// The window's pointer: press a picture, drag it over the answer box, release.
TEST_F(QuizTest, PointerDragsOfAWrongAndARightPicture) {
    auto pointer_drag = [&](const std::string& from) {
        rw::Vec2 a = engine.screen_position(obj(from));
        rw::Vec2 b = engine.screen_position(obj("ui/resposta"));
        engine.pointer_down(a);
        frames();
        engine.pointer_move(b);
        frames();
        engine.pointer_up(b);
        frames();
    };
    rw::Object& wrong = obj("ui/perguntas/fase1/celula3/velocidade");
    const rw::Vec2 rest = wrong.local_position();
    pointer_drag("ui/perguntas/fase1/celula3/velocidade");
    EXPECT_EQ(answer().GetItem(), nullptr);
    EXPECT_TRUE(answer().errou->is_playing());
    EXPECT_EQ(prefs.get_int("pegou", 0), 3);
    EXPECT_TRUE(logs.contains("apertado"));
    EXPECT_TRUE(logs.contains("desapertado"));
    // "Try again" shows by the answer box and the refused picture shakes in
    // its cell, then rests where it was and the line goes.
    EXPECT_TRUE(obj("ui/tentenovamente").active());
    frames(5);
    EXPECT_NE(wrong.local_position().x, rest.x);
    frames(120);
    EXPECT_EQ(wrong.local_position().x, rest.x);
    EXPECT_EQ(wrong.local_position().y, rest.y);
    EXPECT_FALSE(obj("ui/tentenovamente").active());

    pointer_drag("ui/perguntas/fase1/celula1/pare");
    ASSERT_NE(answer().GetItem(), nullptr);
    EXPECT_EQ(answer().GetItem()->object().name(), "pare");
    EXPECT_TRUE(answer().passou->is_playing());
    EXPECT_TRUE(answer().timer);
}

// The right picture of the panel on show.
rw::Object* right_picture(rw::Object& panel) {
    for (rw::Object* cell : panel.children())
        for (rw::Object* item : cell->children())
            if (item->get<DragAndDropItem>() && !item->get<scriptteste>()) return item;
    return nullptr;
}

// Five right answers fill the strip one star each; after the last answer's
// wait the celebration shows, and a few seconds later a new round starts
// with an empty strip.
TEST_F(QuizTest, ARoundOfFiveQuestionsEndsInACelebration) {
    auto& round = comp<rodadaquiz>("rodada");
    auto stars = [&] {
        int n = 0;
        for (int i = 1; i <= 5; ++i)
            n += comp<rw::UiImage>("ui/progresso/ponto" + std::to_string(i)).sprite.name == "quiz_star_full";
        return n;
    };
    EXPECT_EQ(stars(), 0);
    for (int q = 1; q <= 5; ++q) {
        auto shown = shown_panels();
        ASSERT_EQ(shown.size(), 1u);
        rw::Object* right = right_picture(obj("ui/perguntas/fase" + std::to_string(shown[0])));
        ASSERT_NE(right, nullptr);
        engine.drag(*right, obj("ui/resposta"));
        frames(2);
        EXPECT_EQ(stars(), q);
        EXPECT_FALSE(obj("ui/festa").active()) << "question " << q;
        frames(205);
    }
    EXPECT_TRUE(obj("ui/festa").active());
    EXPECT_TRUE(round.comemorando);
    EXPECT_TRUE(round.somfesta->is_playing());
    EXPECT_EQ(stars(), 5);
    frames(60 * 4 + 5);
    EXPECT_FALSE(obj("ui/festa").active());
    EXPECT_EQ(stars(), 0);
    EXPECT_EQ(round.acertos, 0);
    EXPECT_EQ(shown_panels().size(), 1u);
}

// Only the wrong pictures carry the marker, one right picture per panel.
TEST_F(QuizTest, EveryQuestionHasOneRightPicture) {
    for (int k = 1; k <= 9; ++k) {
        int right = 0, wrong = 0;
        for (int c = 1; c <= 3; ++c) {
            rw::Object& cell = obj("ui/perguntas/fase" + std::to_string(k) + "/celula" + std::to_string(c));
            ASSERT_EQ(cell.children().size(), 1u);
            rw::Object& item = *cell.children()[0];
            ASSERT_NE(item.get<DragAndDropItem>(), nullptr);
            (item.get<scriptteste>() ? wrong : right) += 1;
            EXPECT_TRUE(cell.get<DragAndDropCell>()->unlimitedSource);
        }
        EXPECT_EQ(right, 1) << "panel " << k;
        EXPECT_EQ(wrong, 2) << "panel " << k;
    }
}

}  // namespace
}  // namespace activities::testing
