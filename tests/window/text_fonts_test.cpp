// Text with the real Noto fonts through SDL_ttf: shaping is switched on for
// the scripts that need it, and every lesson text of the fourteen languages
// is drawn whole, at a readable size, inside the lesson scene's label boxes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "languages/lesson_texts.hpp"
#include "platform/sdl/text.hpp"

namespace {

using namespace rw::sdl;

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (Face f : {Face::Sans, Face::Arabic, Face::Devanagari, Face::Japanese})
            if (font_file(f).path.empty()) GTEST_SKIP() << "the Noto fonts are not installed";
    }
    TtfFonts fonts;
};

TEST_F(FontsTest, ArabicAndDevanagariAreShaped) {
    // Lam and alef shaped together make one ligature, far narrower than the two letters apart.
    int lam = fonts.measure(Face::Arabic, 40, true, "ل");
    int alef = fonts.measure(Face::Arabic, 40, true, "ا");
    int lam_alef = fonts.measure(Face::Arabic, 40, true, "لا");
    EXPECT_LT(lam_alef, lam + alef - 5);
    // Ka, virama, ssa make the conjunct ksha, narrower than ka with a visible virama and ssa.
    int ka_virama = fonts.measure(Face::Devanagari, 40, false, "क्");
    int ssa = fonts.measure(Face::Devanagari, 40, false, "ष");
    int ksha = fonts.measure(Face::Devanagari, 40, false, "क्ष");
    EXPECT_LT(ksha, ka_virama + ssa - 5);
}

// The Arabic face's line skip is about twice its size: sized by it, the walk
// button's caption came out at 18 px, the lose line at 39 px. Sized by its
// letters, Arabic is as large as the Portuguese caption in the same box.
TEST_F(FontsTest, ArabicCaptionsAreAsLargeAsLatinOnesInTheSameBox) {
    struct Case {
        const char* latin;
        const char* arabic;
        float w, h;
        int px;
    };
    const Case cases[] = {{"Andar", "امشِ", 210, 40, 34}, {"VOCÊ PERDEU", "حاول مرة أخرى!", 520, 84, 56}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arabic);
        ASSERT_GT(fonts.metrics(Face::Arabic, c.px).line_skip, c.h) << "the face's own line skip would not fit";
        TextLayout latin = layout_text(fonts, c.latin, c.w, c.h, c.px, Align::Center);
        TextLayout arabic = layout_text(fonts, c.arabic, c.w, c.h, c.px, Align::Center);
        EXPECT_TRUE(arabic.fits);
        EXPECT_GE(arabic.px, latin.px);
        EXPECT_LE(arabic.height, c.h);
    }
}

TEST_F(FontsTest, EveryScriptOfTheGameHasItsFont) {
    struct Case {
        Face face;
        char32_t c;
    };
    const Case cases[] = {{Face::Sans, U'ã'}, {Face::Sans, U'ж'},        {Face::Sans, U'λ'},
                          {Face::Arabic, U'ع'}, {Face::Devanagari, U'क'}, {Face::Japanese, U'ま'},
                          {Face::Korean, U'정'}, {Face::Chinese, U'灯'}};
    for (const Case& c : cases) EXPECT_TRUE(fonts.has_glyph(c.face, c.c)) << static_cast<int>(c.face);
}

struct Box {
    float w, h;
    int px;
};

// The label boxes of the lesson scene (defaults when the scene is not there yet).
void lesson_boxes(Box& title, Box& description) {
    title = {1000, 70, 44};
    description = {1100, 140, 28};
    std::ifstream in(std::string(RW_SOURCE_ASSETS) + "/scenes/aprenda1.json");
    if (!in) return;
    auto doc = nlohmann::json::parse(in);
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        Box* b = o.value("name", "") == "titulo" ? &title : o.value("name", "") == "descricao" ? &description : nullptr;
        if (b) {
            for (auto& c : o["components"]) {
                if (c["type"] == "Rect") {
                    b->w = c["size"][0];
                    b->h = c["size"][1];
                }
                if (c["type"] == "Label") b->px = c.value("font_size", 32);
            }
        }
        if (o.contains("children"))
            for (auto& ch : o["children"]) walk(ch);
    };
    for (auto& o : doc["objects"]) walk(o);
}

std::size_t letters(const std::u32string& s) {
    std::size_t n = 0;
    for (char32_t c : s)
        if (c != U' ' && c != U'\n') ++n;
    return n;
}

TEST_F(FontsTest, LessonTextsFitTheirBoxesWholeInEveryLanguage) {
    Box title{}, description{};
    lesson_boxes(title, description);
    for (int lang = 1; lang <= 14; ++lang) {
        const rw::LessonTexts* t = rw::lesson_texts(RW_SOURCE_ASSETS, lang);
        ASSERT_NE(t, nullptr);
        for (auto& [slot, text] : t->slots) {
            bool is_title = slot.rfind("titulo", 0) == 0 || slot == "stop";
            const Box& box = is_title ? title : description;
            SCOPED_TRACE("language " + std::to_string(lang) + " " + slot + ": " + text);
            TextLayout l = layout_text(fonts, text, box.w, box.h, box.px, Align::Center);
            EXPECT_TRUE(l.fits);
            EXPECT_GE(l.px, box.px * 6 / 10) << "shrunk past reading size";
            if (l.px < box.px) {
                EXPECT_FALSE(layout_text(fonts, text, box.w, box.h, l.px + 1, Align::Center, l.px + 1).fits)
                    << "one size up fits too: settled below the largest size that fits";
            }
            EXPECT_LE(l.width, box.w);
            EXPECT_LE(l.height, box.h);
            std::u32string drawn;
            for (auto& line : l.lines)
                for (auto& p : line.pieces) drawn += utf8_to_u32(p.utf8);
            EXPECT_EQ(letters(drawn), letters(utf8_to_u32(text))) << "a character was dropped (no font has it)";
        }
    }
}

}  // namespace
