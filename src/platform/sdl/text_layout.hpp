#pragma once
// Text layout for labels: the font face of every character, direction runs,
// word wrap and shrink-to-fit inside a box. No SDL here: the fonts are behind
// the Fonts interface (SDL_ttf in the game, a fixed-width fake in tests).
//
// Faces. No font covers the fourteen languages, so each character gets a
// face by its script: Arabic letters the Arabic face, Devanagari the
// Devanagari face, Han, kana and Hangul one CJK face for the whole text (the
// chosen language's when it is Japanese, Korean or Chinese, so a Japanese
// label of kanji only still shows Japanese glyph forms; otherwise Japanese
// when the text holds kana, Korean when it holds Hangul, Chinese else),
// everything else the Latin/Cyrillic/Greek face. Spaces, digits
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
// Wrap. Lines break where the Unicode line-breaking rules allow (libunibreak),
// never before small kana or closing punctuation. Between CJK characters,
// where the rules allow a break almost anywhere, a line ends between words
// (Japanese: after the kana that close a phrase, before the next kanji or
// katakana word; Chinese and Korean: at punctuation or a space) and breaks
// inside a word only when that word alone is wider than the box. The size is
// the largest at which every line, measured whole, fits the box width and all
// lines its height; at the smallest size a word wider than the box is broken
// between characters. A face whose line skip is far taller than its letters
// (Arabic, Devanagari) is sized by the glyphs of the text and centred as
// Latin text is. "left" and "right"
// alignment mean start and end: a right-to-left paragraph aligned "left" sits
// at the right edge.
#include <cstdint>
#include <optional>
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
    int ascent = 0;     // pixels above the baseline (where a rendered run's top edge sits)
    int descent = 0;    // pixels below it (positive)
    int line_skip = 0;  // baseline to baseline
    // The extent of the face's letters above and below the baseline, for a
    // face whose ascent and line skip leave far more room than its letters
    // take; -1: size lines by ascent, descent and line skip.
    int glyph_ascent = -1;
    int glyph_descent = -1;
    // For such a face: the height above the baseline that sits in the middle
    // of a line when the script is centred as Latin text is (the middle of
    // its letters' body, raised as a Latin x-height sits in its line); -1: none.
    int centre_height = -1;
};

struct LayoutHints {
    // The CJK face of the chosen language (Japanese, Korean or Chinese); none:
    // the text decides.
    std::optional<Face> cjk;
    // Room kept free at the left and right edges of the box, in pixels.
    float margin = 0;
};

class Fonts {
public:
    virtual ~Fonts() = default;
    virtual bool has_glyph(Face face, char32_t c) = 0;
    // Advance width of shaped text, in pixels.
    virtual int measure(Face face, int px, bool rtl, std::string_view utf8) = 0;
    virtual FaceMetrics metrics(Face face, int px) = 0;
    // The extent above (top) and below (bottom) the baseline of these
    // characters of the face; false when the fonts cannot tell.
    virtual bool ink(Face /*face*/, int /*px*/, std::u32string_view /*chars*/, int& /*top*/, int& /*bottom*/) {
        return false;
    }
    // What a label box of that height is laid out with when the caller names
    // nothing: none by default.
    virtual LayoutHints hints(float /*box_h*/) { return {}; }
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

// The CJK face for language number 1 ... 14 (5 Japanese, 6 Chinese, 14
// Korean); none for the others.
std::optional<Face> cjk_face_for_language(int language);

// The side margin a caption keeps inside a box of that height.
float caption_margin(float box_h);

// The smallest size a label's text shrinks to, in design pixels (of the
// 1280 x 720 design size): a child's parent reads it out from arm's length.
// A text that does not fit its box at this size is a fault of the text or of
// the box; it is drawn at this size, clipped to the box.
constexpr int kSmallestCaptionPx = 18;

// A label of font_size design pixels in a box of w x h design pixels, for an
// output of `scale` pixels per design pixel: the box and the font size in
// output pixels and the smallest size it may shrink to (kSmallestCaptionPx,
// or the font size when that is smaller).
struct LabelSize {
    int box_w = 0, box_h = 0, px = 1, min_px = 1;
};
LabelSize label_size(float w, float h, float font_size, float scale);

// Lays out text in a box of box_w x box_h pixels starting at px and shrinking
// down to min_px when needed, with the given hints or else the fonts' own.
TextLayout layout_text(Fonts& fonts, std::string_view utf8, float box_w, float box_h, int px, Align align,
                       int min_px = 8, const std::optional<LayoutHints>& hints = std::nullopt);

}  // namespace rw::sdl
