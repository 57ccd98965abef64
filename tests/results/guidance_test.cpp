// The rules behind the stars, the loss reasons and the level numbers that
// key the kept stars.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "results/estrelas.hpp"
#include "languages/legenda.hpp"
#include "platform/prefs/prefs.hpp"
#include "results/motivo.hpp"
#include "base/progress.hpp"
#include "base/shown_language.hpp"

namespace rw::results {
namespace {

TEST(Stars, FollowTheScoreAgainstTheBest) {
    struct Case {
        float score, best;
        int stars;
    } cases[] = {
        {0, 2, 1},   {0.5f, 2, 1}, {1, 2, 2},   {1.5f, 2, 2}, {2, 2, 3}, {3, 2, 3},  // more than the best: still three
        {0, 0, 3},   {1, 0, 3},                                                // nothing to score: a win is full marks
        {0, 1.5f, 1}, {0.5f, 1.5f, 1}, {1, 1.5f, 2}, {1.5f, 1.5f, 3},          // halves
    };
    for (const auto& c : cases) EXPECT_EQ(stars_for(c.score, c.best), c.stars) << c.score << " of " << c.best;
}

TEST(LossReasons, FollowTheLessonOfTheLevel) {
    struct Case {
        bool pedestrian;
        int level;
        const char* controller;
        bool vehicle;
        std::string reason;
        bool hazard_in_view = true;
    } cases[] = {
        {false, 1, "colisao", false, "pare"},
        {false, 2, "colisao", true, "batida"},          // a crossing car is told as a bump
        {false, 4, "colisao", false, "faixa"},
        {false, 3, "colisao", true, "faixa"},           // the people crossing are the crosswalk's rule
        {false, 5, "colisao", false, "sinalvermelho"},
        {false, 8, "colisao", true, "batida"},
        {false, 9, "colisaolombada", false, "lombada"},
        {false, 13, "colisaolombada", false, "velocidade"},
        {false, 14, "carrocone", true, "obras"},        // the flag levels keep their rule
        {false, 17, "carrocontra", false, "contramao"},
        {false, 18, "colisaoemer", true, "emergencia"},
        {false, 19, "colisaoemer", false, "emergencia"},               // the red light while it comes
        {false, 20, "colisaoemer", false, "sinalvermelho", false},     // the red light after it passed
        {false, 5, "colisao", true, "batida", false},
        {false, 22, "colisaoemerrota", true, "rotatoria"},
        {true, 1, "colisaopedestre", false, "sinalpedestre"},
        {true, 2, "colisaopedestre", true, "atropelo"},
        {true, 4, "colisaopedestre", true, "olhar"},    // not looking is the lesson, whatever came
        {true, 6, "colisaorampa", false, "passarela"},
        {true, 8, "colisaofaixa", false, "faixapedestre"},
        // scenes that are not numbered levels: by the controller kind
        {false, 0, "colisao", false, "batida"},
        {false, 0, "carrocone", false, "obras"},
        {true, 0, "colisaofaixa", false, "atropelo"},
        {false, 0, "colisaopedestre", false, "atropelo"},  // the walking kinds tell themselves apart
        {false, 0, "colisaorampa", true, "atropelo"},
        {false, 0, "colisaolombada", true, "lombada"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loss_reason(c.pedestrian, c.level, c.controller, c.vehicle, c.hazard_in_view).id, c.reason)
            << (c.pedestrian ? "pedestrian " : "car ") << c.level << " " << c.controller;
}

// Every reason's picture exists and is shown in its own proportions, and its
// line is there in all fourteen languages, with the ending's line and the gate's.
TEST(LossReasons, HavePicturesAndLinesInEveryLanguage) {
    const std::filesystem::path assets = RW_SOURCE_ASSETS;
    for (const auto& r : loss_reasons()) {
        std::ifstream in(assets / "art" / (std::string(r.picture) + ".svg"));
        ASSERT_TRUE(in) << r.picture;
        std::stringstream text;
        text << in.rdbuf();
        std::smatch m;
        std::string svg = text.str();
        ASSERT_TRUE(std::regex_search(svg, m, std::regex(R"re(width="([0-9.]+)" height="([0-9.]+)")re"))) << r.picture;
        EXPECT_NEAR(r.aspect, std::stof(m[1]) / std::stof(m[2]), 0.01f) << r.picture;
    }
    for (int language = 1; language <= 14; ++language) {
        UiCaptions set = load_ui_caption_set(assets, language);
        for (const auto& r : loss_reasons())
            EXPECT_TRUE(set.captions.count("motivo" + std::string(r.id))) << r.id << " in language " << language;
        for (const char* key : {"fimdejogo", "portaotitulo", "portaoinstrucao", "segure", "dicatoque", "teclaespaco"})
            EXPECT_TRUE(set.captions.count(key)) << key << " in language " << language;
    }
}

TEST(LevelScenes, NameTheLevelWhoseStarsAreKept) {
    using progress::level_of_scene;
    auto car = level_of_scene("cena22");
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->pedestrian);
    EXPECT_EQ(car->level, 22);
    auto ped = level_of_scene("pedestre8");
    ASSERT_TRUE(ped);
    EXPECT_TRUE(ped->pedestrian);
    EXPECT_EQ(ped->level, 8);
    for (const char* other : {"cena0", "cena23", "cena01", "cena", "cena1x", "pedestre9", "pedestre10", "menu", "telacarro"})
        EXPECT_FALSE(level_of_scene(other)) << other;
    EXPECT_EQ(progress::estrelas_key(false, 7), "estrelas7");
    EXPECT_EQ(progress::estrelas_key(true, 3), "estrelaspedestre3");
}

// The guidance picks its own text: before a language is chosen (or for a
// number that chooses none) the scenes' own language, Portuguese.
TEST(ShownLanguage, ChosenOrPortuguese) {
    const std::filesystem::path assets = RW_SOURCE_ASSETS;
    Prefs prefs;
    EXPECT_EQ(base::shown_language(prefs), 1);
    EXPECT_EQ(languages::shown_caption(prefs, assets, "motivopare", "?"), "Você não parou na placa PARE.");
    for (float none : {0.0f, 2.5f, 15.0f, -1.0f}) {
        prefs.set_float(progress::kLinguaa, none);
        EXPECT_EQ(base::shown_language(prefs), 1) << none;
    }
    prefs.set_float(progress::kLinguaa, 2.0f);
    EXPECT_EQ(base::shown_language(prefs), 2);
    EXPECT_EQ(languages::shown_caption(prefs, assets, "motivopare", "?"), "You did not stop at the STOP sign.");
    EXPECT_EQ(languages::shown_caption(prefs, assets, "nosuchcaption", "the scene's own"), "the scene's own");
    EXPECT_EQ(languages::shown_caption(prefs, "/nonexistent", "motivopare", "the scene's own"), "the scene's own");
}

}  // namespace
}  // namespace rw::results
