// Label layout: faces per script, direction runs in visual order, wrapping
// and shrinking, on a fake font set where every character is px/2 wide.
#include <gtest/gtest.h>

#include <set>

#include "platform/sdl/text_layout.hpp"

namespace {

using namespace rw::sdl;

class FakeFonts : public Fonts {
public:
    bool has_glyph(Face f, char32_t c) override {
        if (c == 0xE000) return false;  // a private-use character no face has
        Script s = script_of(c);
        switch (f) {
            case Face::Sans: return s != Script::Arabic && s != Script::Devanagari && s < Script::Han;
            case Face::Arabic: return s == Script::Arabic || c == U' ';
            case Face::Devanagari: return s == Script::Devanagari || c == U' ';
            default: return s != Script::Arabic && s != Script::Devanagari;
        }
    }
    int measure(Face, int px, bool, std::string_view utf8) override {
        return static_cast<int>(utf8_to_u32(utf8).size()) * px / 2;
    }
    FaceMetrics metrics(Face, int px) override { return {px, px / 4, px * 5 / 4}; }
};

std::string line_text(const TextLine& l) {
    std::string s;
    for (auto& p : l.pieces) s += p.utf8;
    return s;
}

TEST(TextLayout, WrapsAtSpacesAndKeepsEveryLineInTheBox) {
    FakeFonts f;
    // 10 px per character at 20 px: "aaa bbb" is 70 px.
    TextLayout l = layout_text(f, "aaa bbb ccc", 75, 200, 20, Align::Left);
    ASSERT_EQ(l.px, 20);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(line_text(l.lines[0]), "aaa bbb") << "the space at the break is not drawn";
    EXPECT_EQ(line_text(l.lines[1]), "ccc");
    EXPECT_TRUE(l.fits);
    EXPECT_FLOAT_EQ(l.height, 2 * l.line_height);
}

TEST(TextLayout, ShrinksToTheLargestSizeThatFits) {
    FakeFonts f;
    // Two lines of "aaaa bbbb" need 25 px line height each: 50 > 40 at 20 px.
    TextLayout l = layout_text(f, "aaaa bbbb", 45, 40, 20, Align::Center);
    EXPECT_TRUE(l.fits);
    EXPECT_LT(l.px, 20);
    EXPECT_LE(l.height, 40);
    EXPECT_LE(l.width, 45);
    TextLayout bigger = layout_text(f, "aaaa bbbb", 45, 40, l.px + 1, Align::Center, l.px + 1);
    EXPECT_FALSE(bigger.fits) << "one size up does not fit, so the chosen size is the largest";
}

TEST(TextLayout, ShrinksToTheLargestSizeEvenWhereASmallerSizeWrapsWorse) {
    FakeFonts f;
    // Widths round down per measure, as shaped widths do not add up: at some
    // sizes a line measured whole is wider than its words summed. The size
    // search once settled at 10 px here, where 14 px and more fit.
    struct Case {
        const char* text;
        float w, h;
        int px;
    };
    const Case cases[] = {{"ab cd ef gh ij kl", 76, 35, 40}, {"aaaa bbbb", 45, 40, 20}, {"a bc def gh i jk lmn", 97, 60, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout l = layout_text(f, c.text, c.w, c.h, c.px, Align::Center);
        ASSERT_TRUE(l.fits);
        for (const TextLine& line : l.lines) EXPECT_LE(line.width, c.w);
        for (int size = l.px + 1; size <= c.px; ++size)
            EXPECT_FALSE(layout_text(f, c.text, c.w, c.h, size, Align::Center, size).fits)
                << size << " px fits too, above the chosen " << l.px;
    }
    EXPECT_GE(layout_text(f, "ab cd ef gh ij kl", 76, 35, 40, Align::Center).px, 14);
}

TEST(TextLayout, ArabicIsSizedByItsLettersNotByItsTallLineSkip) {
    // The Arabic face's line skip is about twice the size; its letters take far less.
    struct TallArabic : FakeFonts {
        FaceMetrics metrics(Face face, int px) override {
            if (face != Face::Arabic) return FakeFonts::metrics(face, px);
            FaceMetrics m{px * 14 / 10, px * 7 / 10, px * 21 / 10};
            m.glyph_ascent = px * 8 / 10;
            m.glyph_descent = px * 35 / 100;
            return m;
        }
    } f;
    TextLayout walk = layout_text(f, "امشِ", 220, 60, 34, Align::Center);
    EXPECT_EQ(walk.px, 34) << "a one-word caption keeps its size in a 60 px button";
    EXPECT_LE(walk.height, 60);
    EXPECT_GE(walk.ascent, 34 * 8 / 10) << "the first baseline leaves room for the letters";
    TextLayout line = layout_text(f, "حاول مرة أخرى!", 600, 80, 56, Align::Center);
    EXPECT_EQ(line.px, 56);
    // Faces without letter extents keep their own line skip.
    EXPECT_EQ(layout_text(f, "Walk", 220, 60, 34, Align::Center).line_height, 34 * 5 / 4);
}

TEST(TextLayout, DevanagariSitsWhereLatinTextWouldToBeCentred) {
    // The Devanagari face's letters, and the first baseline that centres
    // their body as a Latin line's x-height is centred.
    struct Deva : FakeFonts {
        FaceMetrics metrics(Face face, int px) override {
            if (face != Face::Devanagari) return FakeFonts::metrics(face, px);
            FaceMetrics m{px * 15 / 10, px * 6 / 10, px * 2};
            m.glyph_ascent = px * 9 / 10;
            m.glyph_descent = px * 3 / 10;
            m.centre_height = px * 4 / 10;  // the first baseline then 9 + 2 * 12 = 33 px down
            return m;
        }
    } f;
    TextLayout one = layout_text(f, "भाषा", 300, 200, 30, Align::Center);
    EXPECT_FLOAT_EQ(one.ascent, 33) << "the first baseline is the centring one";
    EXPECT_FLOAT_EQ(one.line_height, 27 + 9 + 6) << "lines are spaced by the letters";
    EXPECT_FLOAT_EQ(one.height, 33 + 9) << "from the top to the letters' bottom: the line gap is between lines";
    TextLayout two = layout_text(f, "भाषा\nभाषा", 300, 200, 30, Align::Center);
    EXPECT_FLOAT_EQ(two.height, two.line_height + 33 + 9) << "only the first line is lowered";
}

TEST(TextLayout, TheChosenLanguagePicksTheFaceOfKanjiOnlyText) {
    FakeFonts f;
    struct Case {
        const char* text;
        int language;
        Face face;
    };
    const Case cases[] = {
        {"言語", 5, Face::Japanese}, {"勝利！", 5, Face::Japanese}, {"信号機", 5, Face::Japanese},
        {"语言", 6, Face::Chinese},   {"言語", 0, Face::Chinese},    {"信号", 14, Face::Korean},
        {"とまれ", 2, Face::Japanese},  // no CJK language chosen: kana still say Japanese
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in language " + std::to_string(c.language));
        LayoutHints hints;
        hints.cjk = cjk_face_for_language(c.language);
        TextLayout l = layout_text(f, c.text, 1000, 100, 20, Align::Center, 8, hints);
        ASSERT_EQ(l.lines.size(), 1u);
        ASSERT_EQ(l.lines[0].pieces.size(), 1u);
        EXPECT_EQ(l.lines[0].pieces[0].face, c.face);
    }
}

TEST(TextLayout, JapaneseLinesEndBetweenPhrasesNotInsideAWord) {
    FakeFonts f;
    LayoutHints ja;
    ja.cjk = Face::Japanese;
    const std::string text = "「止まれ」の標識には必ず従いましょう。";
    const std::u32string all = utf8_to_u32(text);
    auto hiragana = [](char32_t c) { return c >= 0x3041 && c <= 0x309F; };
    // 10 px a character at 20 px: boxes of 7 (the longest phrase, 従いましょう。)
    // to 12 characters.
    for (float w = 70; w <= 120; w += 10) {
        SCOPED_TRACE(w);
        TextLayout l = layout_text(f, text, w, 500, 20, Align::Left, 20, ja);
        ASSERT_TRUE(l.fits);
        std::u32string seen;
        for (std::size_t i = 0; i < l.lines.size(); ++i) {
            const std::u32string line = utf8_to_u32(line_text(l.lines[i]));
            ASSERT_FALSE(line.empty());
            EXPECT_LE(l.lines[i].width, w);
            if (i > 0) {
                EXPECT_FALSE(hiragana(line.front()) && hiragana(seen.back()))
                    << "a line starts inside a word: " << u32_to_utf8(line);
            }
            seen += line;
        }
        EXPECT_TRUE(seen == all);
    }
    // A phrase wider than the box still breaks, inside it, and every line fits.
    TextLayout narrow = layout_text(f, "従いましょう", 30, 500, 20, Align::Left, 20, ja);
    EXPECT_TRUE(narrow.fits);
    EXPECT_GT(narrow.lines.size(), 1u);
    for (const TextLine& line : narrow.lines) {
        EXPECT_LE(line.width, 30);
        EXPECT_NE(utf8_to_u32(line_text(line)).front(), U'ょ') << "never before a small kana";
    }
}

TEST(TextLayout, CaptionsKeepTheirMarginInsideTheBox) {
    FakeFonts f;
    LayoutHints hints;
    hints.margin = caption_margin(80);
    ASSERT_GT(hints.margin, 4);
    // "Lampu lalu lintas" is 17 characters: 255 px at 30 px, in a 270 px button.
    TextLayout l = layout_text(f, "Lampu lalu lintas", 270, 80, 30, Align::Center, 8, hints);
    ASSERT_TRUE(l.fits);
    for (const TextLine& line : l.lines) {
        EXPECT_GE(line.x, hints.margin - 0.01f);
        EXPECT_LE(line.x + line.width, 270 - hints.margin + 0.01f);
    }
}

TEST(TextLayout, AWordWiderThanTheBoxAtTheSmallestSizeBreaksBetweenLetters) {
    FakeFonts f;
    TextLayout l = layout_text(f, "abcdefghij", 20, 100, 20, Align::Left, 8);
    EXPECT_EQ(l.px, 8);
    EXPECT_GT(l.lines.size(), 1u);
    std::string all;
    for (auto& line : l.lines) {
        EXPECT_LE(line.width, 20);
        all += line_text(line);
    }
    EXPECT_EQ(all, "abcdefghij");
}

TEST(TextLayout, NothingFitsATinyBoxAndSaysSo) {
    FakeFonts f;
    TextLayout l = layout_text(f, "some words here", 3, 3, 20, Align::Center, 8);
    EXPECT_FALSE(l.fits) << "the renderer clips such a label to its box";
}

TEST(TextLayout, RightToLeftParagraphsRunInVisualOrder) {
    FakeFonts f;
    // Arabic first: a right-to-left paragraph; the Latin word is a run of its own.
    TextLayout l = layout_text(f, "سلام abc", 500, 100, 20, Align::Left);
    ASSERT_EQ(l.lines.size(), 1u);
    const TextLine& line = l.lines[0];
    ASSERT_EQ(line.pieces.size(), 2u);
    EXPECT_EQ(line.pieces[0].utf8, "abc") << "the run read last sits leftmost";
    EXPECT_FALSE(line.pieces[0].rtl);
    EXPECT_EQ(line.pieces[0].face, Face::Sans);
    EXPECT_EQ(line.pieces[1].utf8, "سلام ");
    EXPECT_TRUE(line.pieces[1].rtl);
    EXPECT_EQ(line.pieces[1].face, Face::Arabic) << "the space between stays with the Arabic run";
    EXPECT_FLOAT_EQ(line.x, 500 - line.width) << "'left' is the start: the right edge for Arabic";
}

TEST(TextLayout, LeftToRightParagraphsKeepAnEmbeddedArabicRunWhole) {
    FakeFonts f;
    TextLayout l = layout_text(f, "go سلام عليكم now", 1000, 100, 20, Align::Left);
    ASSERT_EQ(l.lines.size(), 1u);
    const TextLine& line = l.lines[0];
    EXPECT_EQ(line_text(line), "go سلام عليكم now") << "a left-to-right line reads in logical order around the run";
    ASSERT_GE(line.pieces.size(), 3u);
    EXPECT_EQ(line.pieces[0].utf8, "go ");
    EXPECT_EQ(line.pieces[1].utf8, "سلام عليكم") << "one shaped run, so its words join and read right to left";
    EXPECT_TRUE(line.pieces[1].rtl);
    EXPECT_EQ(line.pieces.back().utf8, "now");
    EXPECT_FLOAT_EQ(line.x, 0);
    EXPECT_FLOAT_EQ(line.pieces[1].x, line.pieces[0].width);
}

TEST(TextLayout, FacesFollowTheScriptOfTheText) {
    FakeFonts f;
    struct Case {
        const char* text;
        Face face;
    };
    const Case cases[] = {
        {"とまれ", Face::Japanese},
        {"標識とまれ", Face::Japanese},  // kana anywhere: the Japanese face for the Han too
        {"红灯停", Face::Chinese},
        {"정지", Face::Korean},
        {"रुकें", Face::Devanagari},
        {"مرحبا", Face::Arabic},
        {"Olá", Face::Sans},
        {"Светофор", Face::Sans},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout l = layout_text(f, c.text, 1000, 100, 20, Align::Center);
        ASSERT_EQ(l.lines.size(), 1u);
        ASSERT_EQ(l.lines[0].pieces.size(), 1u);
        EXPECT_EQ(l.lines[0].pieces[0].face, c.face);
    }
}

TEST(TextLayout, DigitsAndMarksStayWithTheirNeighbours) {
    FakeFonts f;
    TextLayout l = layout_text(f, "रुकें 5", 1000, 100, 20, Align::Center);
    ASSERT_EQ(l.lines.size(), 1u);
    // The Devanagari face of the fake has no digits: the digit goes to the Latin face.
    ASSERT_EQ(l.lines[0].pieces.size(), 2u);
    EXPECT_EQ(l.lines[0].pieces[0].utf8, "रुकें ");
    EXPECT_EQ(l.lines[0].pieces[1].face, Face::Sans);
    EXPECT_EQ(l.lines[0].pieces[1].utf8, "5");
}

TEST(TextLayout, CharactersNoFaceHasAreDroppedNotDrawnAsBoxes) {
    FakeFonts f;
    TextLayout l = layout_text(f, "a\xEE\x80\x80" "b", 1000, 100, 20, Align::Center);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(line_text(l.lines[0]), "ab");
}

TEST(TextLayout, CjkBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
    FakeFonts f;
    // Six characters of 10 px per line: the comma would start line two.
    TextLayout l = layout_text(f, "とまれのひょうしき、かならず", 60, 500, 20, Align::Left);
    ASSERT_GE(l.lines.size(), 2u);
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        std::string t = line_text(l.lines[i]);
        EXPECT_NE(t.rfind("、", 0), 0u) << "line " << i << " starts with a comma: " << t;
        EXPECT_LE(l.lines[i].width, 60);
    }
}

TEST(TextLayout, NewlinesStartParagraphsWithTheirOwnDirection) {
    FakeFonts f;
    TextLayout l = layout_text(f, "abc\nسلام", 500, 200, 20, Align::Left);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_FLOAT_EQ(l.lines[0].x, 0);
    EXPECT_FLOAT_EQ(l.lines[1].x, 500 - l.lines[1].width);
}

TEST(TextLayout, Utf8RoundTripsAndBadBytesBecomeReplacementCharacters) {
    std::string s = "aé→😀";
    EXPECT_EQ(u32_to_utf8(utf8_to_u32(s)), s);
    EXPECT_EQ(utf8_to_u32("a\xFF" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
    EXPECT_EQ(utf8_to_u32("\xE2\x82"), (std::u32string{0xFFFD, 0xFFFD})) << "a truncated sequence";
}

}  // namespace
