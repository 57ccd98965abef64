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

// The next question is drawn, both ends included, from the range of the panel just shown.
TEST_F(QuizTest, NextQuestionRanges) {
    const std::vector<std::pair<int, std::set<int>>> table{
        {1, {2, 3, 4, 5, 6, 7, 8}}, {2, {3, 4, 5, 6, 7, 8}}, {3, {4, 5, 6, 7, 8}}, {4, {5, 6, 7, 8}},
        {5, {6, 7, 8}},             {6, {7, 8}},             {7, {1, 2, 3, 4, 5, 6, 7, 8}},
        {8, {1, 2, 3, 4, 5, 6, 7, 8}}, {9, {1, 2, 3, 4, 5, 6, 7, 8}}};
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

TEST_F(QuizTest, TheFirstChangeShowsAPanelFromOneToEight) {
    std::set<int> first;
    for (int i = 0; i < 300; ++i) {
        answer().fase = 0;
        answer().random();
        auto shown = shown_panels();
        ASSERT_EQ(shown.size(), 1u);
        first.insert(shown[0]);
    }
    EXPECT_EQ(first, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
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

TEST_F(QuizTest, TheMarkerLogsPressAndRelease) {
    rw::Object& wrong = obj("ui/perguntas/fase1/celula2/preferencia");
    engine.press(wrong);
    frames();
    EXPECT_EQ(prefs.get_int("pegou", 0), 1);
    engine.release(wrong);
    frames();
    EXPECT_THAT(logs.lines(), ::testing::IsSupersetOf({"apertado", "desapertado"}));
    EXPECT_EQ(prefs.get_int("pegou", 0), 1);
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
    pointer_drag("ui/perguntas/fase1/celula3/velocidade");
    EXPECT_EQ(answer().GetItem(), nullptr);
    EXPECT_TRUE(answer().errou->is_playing());
    EXPECT_EQ(prefs.get_int("pegou", 0), 3);
    EXPECT_TRUE(logs.contains("apertado"));
    EXPECT_TRUE(logs.contains("desapertado"));

    pointer_drag("ui/perguntas/fase1/celula1/pare");
    ASSERT_NE(answer().GetItem(), nullptr);
    EXPECT_EQ(answer().GetItem()->object().name(), "pare");
    EXPECT_TRUE(answer().passou->is_playing());
    EXPECT_TRUE(answer().timer);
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
