#pragma once
// Text layout for labels: the font face of every character, direction runs,
// word wrap and shrink-to-fit inside a box. No SDL here: the fonts are behind
// the Fonts interface (SDL_ttf in the game, a fixed-width fake in tests).
//
// Faces. No font covers the fourteen languages, so each character gets a
// face by its script: Arabic letters the Arabic face, Devanagari the
// Devanagari face, Han, kana and Hangul one CJK face chosen for the whole
// text (Japanese when it holds kana, Korean when it holds Hangul, Chinese
// otherwise), everything else the Latin/Cyrillic/Greek face. Spaces, digits
// and punctuation take the face of the character before them (or after, at
// the start of a paragraph), so a run of Arabic words stays one run and is
// joined; combining marks always stay with their base. A character the chosen
// face lacks goes to the first face that has it; one that no face has is
// dropped, so no missing-glyph box is ever drawn.
//
// Direction. Each paragraph ('\n' separates them) gets its embedding levels
// from fribidi (base direction from its first strong character); a line is
// split into runs of one face and one level, laid out in visual order
// (Unicode rule L2), each run shaped in its own direction.
//
// Wrap. Lines break after spaces and between CJK characters (never before
// closing punctuation or small kana, never after opening punctuation). The
// size shrinks until every line fits the box width and all lines its height;
// at the smallest size a word wider than the box is broken between
// characters. "left" and "right" alignment mean start and end: a right-to-left
// paragraph aligned "left" sits at the right edge.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw::sdl {

enum class Face : std::uint8_t { Sans, Arabic, Devanagari, Japanese, Korean, Chinese };
constexpr int kFaceCount = 6;

enum class Script : std::uint8_t { Common, Inherited, Latin, Arabic, Devanagari, Han, Kana, Hangul };
Script script_of(char32_t c);

std::u32string utf8_to_u32(std::string_view s);
std::string u32_to_utf8(std::u32string_view s);

struct FaceMetrics {
    int ascent = 0;     // pixels above the baseline
    int descent = 0;    // pixels below it (positive)
    int line_skip = 0;  // baseline to baseline
};

class Fonts {
public:
    virtual ~Fonts() = default;
    virtual bool has_glyph(Face face, char32_t c) = 0;
    // Advance width of shaped text, in pixels.
    virtual int measure(Face face, int px, bool rtl, std::string_view utf8) = 0;
    virtual FaceMetrics metrics(Face face, int px) = 0;
};

enum class Align : std::uint8_t { Left, Center, Right };
Align parse_align(std::string_view s);  // "left" | "center" | "right"; anything else centres

struct TextPiece {
    Face face = Face::Sans;
    bool rtl = false;
    std::string utf8;
    float x = 0;      // left edge within the line
    float width = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;  // visual order, left to right
    float x = 0;                    // left edge within the box
    float width = 0;
};

struct TextLayout {
    int px = 0;             // font size used
    float line_height = 0;  // baseline to baseline
    float ascent = 0;       // first baseline below the top of the text
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines
    bool fits = true;  // false only when even the smallest size overflows
};

// Lays out text in a box of box_w x box_h pixels starting at px and shrinking
// down to min_px when needed.
TextLayout layout_text(Fonts& fonts, std::string_view utf8, float box_w, float box_h, int px, Align align,
                       int min_px = 8);

}  // namespace rw::sdl
