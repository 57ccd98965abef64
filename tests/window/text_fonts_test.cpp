// Text with the real Noto fonts through SDL_ttf: shaping is switched on for
// the scripts that need it, and every lesson text of the fourteen languages
// is drawn whole, at a readable size, inside the lesson scene's label boxes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "languages/lesson_texts.hpp"
#include "platform/log/log.hpp"
#include "platform/sdl/text.hpp"

namespace {

using namespace rw::sdl;

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (Face f : {Face::Sans, Face::Arabic, Face::Devanagari, Face::Japanese})
            if (font_file(f).stand_in) GTEST_SKIP() << "the Noto fonts are not installed";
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

// Fonts are found by family and language through fontconfig, the CJK faces
// at their index in the Noto collection.
TEST_F(FontsTest, FacesAreFoundByFamilyAndLanguage) {
    struct Case {
        Face face;
        const char* family;
        long index;
    };
    const Case cases[] = {{Face::Sans, "Noto Sans", 0}, {Face::Arabic, "Noto Sans Arabic", 0},
                          {Face::Devanagari, "Noto Sans Devanagari", 0}, {Face::Japanese, "Noto Sans CJK JP", 0},
                          {Face::Korean, "Noto Sans CJK KR", 1}, {Face::Chinese, "Noto Sans CJK SC", 2}};
    for (const Case& c : cases) {
        const FontFile f = font_file(c.face);
        EXPECT_EQ(f.family, c.family);
        EXPECT_FALSE(f.stand_in) << c.family;
        EXPECT_TRUE(f.covers) << c.family;
        if (f.path.filename() == "NotoSansCJK-Regular.ttc") EXPECT_EQ(f.index, c.index) << c.family;
    }
}

// Without the CJK fonts (the system's fontconfig set-up with the Noto CJK
// files rejected) fontconfig's nearest font stands in for Japanese, one log
// line says which and what to install, and Latin text is drawn as before.
TEST_F(FontsTest, AMissingFontIsLoggedAndFontconfigsNearestStandsIn) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("rw_fc_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>"
           "<include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>"
           "<selectfont><rejectfont><glob>/usr/share/fonts/opentype/noto/Noto*CJK*</glob></rejectfont></selectfont>"
           "<cachedir>"
        << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string saved = before ? before : "";
    ::setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    ASSERT_TRUE(FcInitReinitialize());
    {
        const FontFile f = font_file(Face::Japanese);
        EXPECT_TRUE(f.stand_in);
        EXPECT_NE(f.family, "Noto Sans CJK JP");
        EXPECT_FALSE(f.path.empty());
        rw::LogCapture log;
        TtfFonts alone;
        EXPECT_GT(alone.measure(Face::Sans, 30, false, "Play"), 0);
        alone.has_glyph(Face::Japanese, U'ま');
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("text: no Noto Sans CJK JP font for the Japanese text; fontconfig gives " + f.family),
                  std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("fonts-noto-cjk"), std::string::npos) << log.lines()[0];
    }
    if (before) ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else ::unsetenv("FONTCONFIG_FILE");
    EXPECT_TRUE(FcInitReinitialize());
    EXPECT_FALSE(font_file(Face::Japanese).stand_in);
    fs::remove_all(dir);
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
