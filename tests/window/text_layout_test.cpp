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
