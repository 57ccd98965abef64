/*
 * Breaks label text into lines and finds the largest font size at which it fits its box.
 * layout_text builds a Layouter, which decodes the text once and works out a face, a direction
 * level and the possible line breaks for its characters. It then asks the Layouter for a layout at
 * one size after another, each time wrapping and measuring anew through the Fonts interface. The
 * result is lines of pieces in left-to-right drawing order. Positions in the text count code
 * points, not bytes, and ranges are half-open.
 */
#include "platform/sdl/text_layout.hpp"

#include <fribidi.h>
#include <linebreak.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <optional>

namespace rw::sdl {

namespace {

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool is_space(char32_t c) { return c == U' ' || c == 0x3000; }

// Combining marks and joiners that never start a cluster of their own.
bool is_mark(char32_t c) {
    return in(c, 0x0300, 0x036F) || in(c, 0x0483, 0x0489) || in(c, 0x064B, 0x065F) || c == 0x0670 ||
           in(c, 0x06D6, 0x06DC) || in(c, 0x06DF, 0x06E4) || in(c, 0x06E7, 0x06E8) || in(c, 0x06EA, 0x06ED) ||
           in(c, 0x0900, 0x0903) || in(c, 0x093A, 0x094F) || in(c, 0x0951, 0x0957) || in(c, 0x0962, 0x0963) ||
           in(c, 0x200C, 0x200D) || in(c, 0xFE00, 0xFE0F) || in(c, 0x3099, 0x309A) || in(c, 0x302A, 0x302F) ||
           in(c, 0x1AB0, 0x1AFF) || in(c, 0x1DC0, 0x1DFF) || in(c, 0x20D0, 0x20FF);
}

// Closing punctuation, small kana and the like: no line starts with them.
bool no_break_before(char32_t c) {
    // Checked after libunibreak has allowed a break, so this list can only take breaks away, and
    // it does so for every language.
    static constexpr std::u32string_view set =
        U")]},.!?:;%\u00BB\u2019\u201D\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF09\u300D\u300F\u3011"
        U"\u3009\u300B\u3015\u30FC\u30FB\u3005\u303B\u2026\u2025\u3063\u3083\u3085\u3087\u3041\u3043\u3045\u3047"
        U"\u3049\u30C3\u30E3\u30E5\u30E7\u30A1\u30A3\u30A5\u30A7\u30A9\u309D\u309E\u30FD\u30FE\uFF5D\uFF3D";
    return set.find(c) != std::u32string_view::npos;
}

// Opening punctuation: no line ends with it.
bool no_break_after(char32_t c) {
    static constexpr std::u32string_view set = U"([{\u00AB\u2018\u201C\u300C\u300E\u3010\u3008\u300A\u3014\uFF08\uFF3B\uFF5B";
    return set.find(c) != std::u32string_view::npos;
}

// The character classes that between_words compares; Latin letters, digits, spaces and punctuation
// are Other.
enum class Kind : std::uint8_t { Kanji, Hiragana, Katakana, Hangul, Other };

Kind kind_of(char32_t c) {
    if (in(c, 0x3041, 0x309F)) return Kind::Hiragana;
    if (in(c, 0x30A0, 0x30FF) || in(c, 0x31F0, 0x31FF) || in(c, 0xFF66, 0xFF9F)) return Kind::Katakana;
    // U+3005 repeats the kanji before it, so it counts as kanji although it lies outside the
    // ideograph ranges.
    if (in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xF900, 0xFAFF) || in(c, 0x20000, 0x3FFFF) ||
        c == 0x3005)
        return Kind::Kanji;
    if (script_of(c) == Script::Hangul) return Kind::Hangul;
    return Kind::Other;
}

// Whether a break the line-breaking rules allow between a and b also falls
// between two words. Between CJK characters the rules allow a break almost
// anywhere; a line should rather end where a phrase does: in Japanese after the
// kana that close a phrase (particles, verb endings) and before the next
// kanji or katakana word; in Chinese and Korean at punctuation or a space.
// Other breaks inside a phrase are kept for a phrase wider than the box.
bool between_words(char32_t a, char32_t b, Face cjk) {
    // With Japanese, "私は学校" may break between は and 学 (hiragana, then kanji), but not between 学
    // and 校. With Chinese or Korean, two characters that both have a kind are never a word
    // boundary. Anything next to an Other character is one.
    Kind ka = kind_of(a), kb = kind_of(b);
    if (ka == Kind::Other || kb == Kind::Other) return true;
    if (cjk == Face::Japanese) return ka == Kind::Hiragana && (kb == Kind::Kanji || kb == Kind::Katakana);
    return false;
}

const char* unibreak_language(Face cjk) {
    switch (cjk) {
        case Face::Japanese: return "ja";
        case Face::Korean: return "ko";
        case Face::Chinese: return "zh";
        default: return "";
    }
}

// One paragraph, ready for wrapping. face and level hold one entry per character of text, so the
// three must stay the same length. Both break lists ascend; for an empty paragraph, breaks is 0,
// 0.
struct Para {
    std::u32string text;
    std::vector<Face> face;
    std::vector<FriBidiLevel> level;
    bool rtl = false;
    std::vector<std::size_t> breaks;  // 0, the indices where a line may start between words, text.size()
    std::vector<std::size_t> inner;   // where a line may start inside a word (CJK), for a word wider than the box
};

// A stretch from a up to but not including b that one font can draw in one direction.
struct Run {
    std::size_t a, b;
    Face face;
    FriBidiLevel level;
};

// Splits a range wherever the face or the level changes, since each change needs another font or
// another direction. The runs come out in reading order; make_line puts them in visual order.
std::vector<Run> runs_of(const Para& p, std::size_t a, std::size_t b) {
    std::vector<Run> out;
    for (std::size_t i = a; i < b; ++i) {
        if (!out.empty() && out.back().face == p.face[i] && out.back().level == p.level[i]) {
            out.back().b = i + 1;
        } else {
            out.push_back({i, i + 1, p.face[i], p.level[i]});
        }
    }
    return out;
}

// Holds what does not depend on the size, so that trying many sizes costs only wrapping and
// measuring. The Fonts object is kept by reference and must outlive the Layouter.
class Layouter {
public:
    Layouter(Fonts& fonts, std::string_view utf8, Align align, const LayoutHints& hints)
        : fonts_(fonts), align_(align), hints_(hints) {
        prepare(utf8);
    }

    // Lays the text out at one size and leaves the Layouter unchanged, so it can be called again
    // with another size. A layout that does not fit is still returned, with fits false.
    // char_breaks lets a word too wide for the box be cut between any two clusters.
    TextLayout at(int px, float box_w, float box_h, bool char_breaks) {
        TextLayout out;
        out.px = px;
        // Per face: the room above the baseline that a line needs, where the
        // first baseline sits, the room below, and the gap to the next line.
        int top = 0, first = 0, below = 0, gap = 0, centre = -1;
        for (int f = 0; f < kFaceCount; ++f) {
            // Only faces that draw something here count, so a plain Latin label gets no extra
            // height from the Arabic face.
            if (!used_[f]) continue;
            const Face face = static_cast<Face>(f);
            auto fm = fonts_.metrics(face, px);
            if (fm.glyph_ascent >= 0 && fm.glyph_descent >= 0) {
                // Sized by the letters of this text (room for marks over the
                // tallest), lines apart by a fifth of the size.
                int t = fm.glyph_ascent, b = fm.glyph_descent, it = 0, ib = 0;
                // The ink of this text can only tighten the face's general extents. At 30 px with
                // a glyph ascent of 25, letters reaching 15 need 15 + 3 = 18.
                if (fonts_.ink(face, px, chars_[f], it, ib)) {
                    t = std::min(t, it + px / 10);
                    b = std::min(b, ib + px / 20);
                }
                top = std::max(top, t);
                first = std::max(first, t);
                below = std::max(below, b);
                // A fifth of the size, rounded up: 22 px gives 5.
                gap = std::max(gap, (px + 4) / 5);
                centre = std::max(centre, fm.centre_height);
            } else {
                top = std::max(top, fm.ascent);
                first = std::max(first, fm.ascent);
                // The font's line gap goes into the room below. With ascent 20, descent 6 and line
                // skip 28 this is 8, so lines are 28 apart.
                below = std::max(below, std::max(fm.line_skip, fm.ascent + fm.descent) - fm.ascent);
            }
        }
        out.line_height = static_cast<float>(top + below + gap);
        // At most a quarter of the box goes to each margin, so at least half stays for the text: a
        // margin of 12 in a box 40 wide becomes 10 and leaves 20.
        const float margin = std::clamp(hints_.margin, 0.0f, box_w / 4);
        const float inner_w = box_w - 2 * margin;
        bool overflow = false;
        for (const Para& p : paras_) {
            for (auto [a, b] : wrap(p, px, inner_w, char_breaks, overflow)) {
                out.lines.push_back(make_line(p, a, b, px, inner_w));
                // make_line places the line within the inner width, so the margin is added to get
                // box coordinates.
                out.lines.back().x += margin;
            }
        }
        for (auto& l : out.lines) out.width = std::max(out.width, l.width);
        // There is at least one line, because prepare adds at least one paragraph and wrap returns
        // at least one line for each; the subtraction cannot wrap around.
        const float others = out.line_height * static_cast<float>(out.lines.size() - 1);
        // The first line sits lower than its letters alone need, so that the
        // middle of the text is the script's centre, as far as the box has
        // room: the centring never costs a size.
        float first_baseline = static_cast<float>(first);
        // For a single line with 6 below and a centre of 10, the baseline goes to 26 and the
        // height becomes 32, so the middle at 16 is 10 above the baseline. In a box 30 high the
        // baseline is held to 30 - 6 = 24. It does not rise above what the letters need.
        if (centre >= 0)
            first_baseline = std::max(first_baseline, std::min(static_cast<float>(below + 2 * centre),
                                                               box_h - static_cast<float>(below) - others));
        out.ascent = first_baseline;
        out.height = others + first_baseline + static_cast<float>(below);
        // The small allowance keeps float rounding from rejecting a line that fits exactly.
        out.fits = !overflow && out.width <= inner_w + 0.01f && out.height <= box_h + 0.01f;
        return out;
    }

private:
    void prepare(std::string_view utf8) {
        std::u32string all = utf8_to_u32(utf8);
        bool kana = false, hangul = false;
        for (char32_t c : all) {
            kana = kana || script_of(c) == Script::Kana;
            hangul = hangul || script_of(c) == Script::Hangul;
        }
        // A face from the hints wins. Otherwise the text decides, since Han characters alone do
        // not tell the language: kana means Japanese, then hangul Korean, else Chinese. This must
        // be settled before the first make_para, which picks faces and break rules by it.
        cjk_ = hints_.cjk ? *hints_.cjk : kana ? Face::Japanese : hangul ? Face::Korean : Face::Chinese;
        std::u32string cur;
        for (char32_t c : all) {
            if (c == U'\n') {
                paras_.push_back(make_para(cur));
                cur.clear();
            } else if (c == U'\t') {
                cur += U' ';
            } else if (c < 0x20 || in(c, 0x7F, 0x9F)) {
                // Other control characters vanish, so a carriage return before a newline does not
                // add a line.
                continue;
            } else {
                cur += c;
            }
        }
        // The last paragraph is added even when empty: "a" followed by a newline gives two lines,
        // and an empty text gives one empty line.
        paras_.push_back(make_para(cur));
    }

    // Digits, spaces and punctuation get no answer here, and make_para gives them the face of
    // their neighbours.
    std::optional<Face> preferred(char32_t c) const {
        switch (script_of(c)) {
            case Script::Latin: return Face::Sans;
            case Script::Arabic: return Face::Arabic;
            case Script::Devanagari: return Face::Devanagari;
            case Script::Han:
            case Script::Kana:
            case Script::Hangul: return cjk_;
            default: return std::nullopt;
        }
    }

    // The face for c starting from want; nullopt when no face has it.
    std::optional<Face> covering(Face want, char32_t c) {
        if (fonts_.has_glyph(want, c)) return want;
        const std::array<Face, kFaceCount> order{Face::Sans, cjk_, Face::Arabic, Face::Devanagari, Face::Japanese,
                                                 Face::Korean};
        // The fallback order when the wanted face lacks the character: Sans, this text's CJK face,
        // then the others, with Chinese last.
        for (Face f : order)
            if (f != want && fonts_.has_glyph(f, c)) return f;
        if (fonts_.has_glyph(Face::Chinese, c)) return Face::Chinese;
        return std::nullopt;
    }

    // Works in three steps: a face for each character, then direction levels, then line breaks.
    // Characters that no face has are dropped in the first step, so the later steps index p.text
    // and not raw.
    Para make_para(const std::u32string& raw) {
        Para p;
        // Faces of the characters that have a script of their own.
        std::vector<std::optional<Face>> pref(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) pref[i] = preferred(raw[i]);
        std::vector<Face> faces;
        std::optional<Face> prev;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            char32_t c = raw[i];
            std::optional<Face> f;
            if (script_of(c) == Script::Inherited) {
                if (!prev) continue;  // a mark with no base
                // A mark takes the face of the character before it without a glyph check, so that
                // both stay in one run and are shaped together.
                f = prev;
            } else {
                Face want = Face::Sans;
                if (pref[i]) {
                    want = *pref[i];
                } else if (prev) {
                    // Going on with the previous face avoids needless runs: a space or full stop
                    // after Arabic letters stays in the Arabic face if that has it.
                    want = *prev;
                } else {
                    // Nothing has been placed yet, so the first later character with a preference
                    // decides. An opening bracket before Arabic letters asks for the Arabic face.
                    for (std::size_t j = i + 1; j < raw.size(); ++j)
                        if (pref[j]) {
                            want = *pref[j];
                            break;
                        }
                }
                f = covering(want, c);
            }
            if (!f) continue;  // no face draws it
            p.text += c;
            faces.push_back(*f);
            // used_ and chars_ gather over all paragraphs and later give at() the line height.
            used_[static_cast<int>(*f)] = true;
            chars_[static_cast<int>(*f)] += c;
            prev = f;
        }
        p.face = std::move(faces);
        const auto n = static_cast<FriBidiStrIndex>(p.text.size());
        p.level.assign(p.text.size(), 0);
        if (n > 0) {
            std::vector<FriBidiCharType> types(p.text.size());
            std::vector<FriBidiBracketType> brackets(p.text.size());
            std::vector<FriBidiChar> chars(p.text.begin(), p.text.end());
            fribidi_get_bidi_types(chars.data(), n, types.data());
            fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
            // A neutral base lets FriBidi take the paragraph's direction from its first strongly
            // directed character, and it writes the direction found back into base.
            FriBidiParType base = FRIBIDI_PAR_ON;
            // FriBidi returns the highest level plus one, so 0 means failure; the text is then
            // treated as running left to right throughout.
            if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, p.level.data()) == 0)
                std::fill(p.level.begin(), p.level.end(), 0);
            p.rtl = FRIBIDI_IS_RTL(base);
        }
        p.breaks.push_back(0);
        if (!p.text.empty()) {
            // Break opportunities by the Unicode line-breaking rules, held to
            // the strict Japanese rule: never before small kana or a long mark.
            static std::once_flag once;
            // libunibreak needs its tables set up before the first use, and the flag keeps this to
            // once even with several threads.
            std::call_once(once, init_linebreak);
            std::vector<utf32_t> chars(p.text.begin(), p.text.end());
            std::vector<char> brks(p.text.size());
            set_linebreaks_utf32(chars.data(), chars.size(), unibreak_language(cjk_), brks.data());
            for (std::size_t i = 1; i < p.text.size(); ++i) {
                // The answer stored for a character is about the place after it, so entry i - 1
                // tells whether a line may start at i.
                if (brks[i - 1] != LINEBREAK_ALLOWBREAK) continue;
                char32_t a = p.text[i - 1], b = p.text[i];
                // What passes is sorted by between_words. "私は学校" with Japanese gets breaks 0, 2, 4
                // and inner 1, 3, so the word pieces are 私は and 学校, and the inner places are used
                // only if one of those is too wide.
                if (is_mark(b) || script_of(b) == Script::Inherited || no_break_before(b) || no_break_after(a))
                    continue;
                (between_words(a, b, cjk_) ? p.breaks : p.inner).push_back(i);
            }
        }
        p.breaks.push_back(p.text.size());
        return p;
    }

    // Adds up the runs, each shaped on its own with its own face and direction. make_line splits
    // and measures in the same way, so the width checked is the width drawn.
    float measure(const Para& p, std::size_t a, std::size_t b, int px) {
        float w = 0;
        for (auto& r : runs_of(p, a, b))
            w += static_cast<float>(fonts_.measure(r.face, px, (r.level & 1) != 0,
                                                   u32_to_utf8(std::u32string_view(p.text).substr(r.a, r.b - r.a))));
        return w;
    }

    // Spaces at the end of a line are neither measured nor drawn. A range of nothing but spaces
    // shrinks to empty.
    static std::size_t trim_end(const Para& p, std::size_t a, std::size_t b) {
        while (b > a && is_space(p.text[b - 1])) --b;
        return b;
    }

    // Line ranges of a paragraph (an empty paragraph is one empty line).
    // Every line is measured whole, as it will be drawn, so a line the wrap
    // accepts is never wider than the box.
    std::vector<std::pair<std::size_t, std::size_t>> wrap(const Para& p, int px, float box_w, bool char_breaks,
                                                          bool& overflow) {
        // The trailing space that belongs to a word is left out, so it cannot push the word to the
        // next line.
        auto width = [&](std::size_t a, std::size_t b) { return measure(p, a, trim_end(p, a, b), px); };
        // Pieces: the words; a word wider than the box is cut where the rules
        // allow inside it, and at the smallest size between clusters.
        std::vector<std::pair<std::size_t, std::size_t>> pieces;
        auto cut_clusters = [&](std::size_t a, std::size_t b) {
            std::size_t s = a;
            for (std::size_t i = a + 1; i <= b; ++i) {
                // No cut before a mark or a space, nor after U+094D, the Devanagari virama, which
                // joins the consonants on both sides. The four code points of क्षि therefore stay
                // one piece.
                if (i < b && (is_mark(p.text[i]) || p.text[i - 1] == 0x094D || is_space(p.text[i]))) continue;
                pieces.emplace_back(s, i);
                s = i;
            }
        };
        for (std::size_t k = 0; k + 1 < p.breaks.size(); ++k) {
            std::size_t a = p.breaks[k], b = p.breaks[k + 1];
            // An empty paragraph has the range 0 to 0 and gives no piece.
            if (a == b) continue;
            if (width(a, b) <= box_w) {
                pieces.emplace_back(a, b);
                continue;
            }
            std::vector<std::size_t> cuts{a};
            for (std::size_t i : p.inner)
                if (i > a && i < b) cuts.push_back(i);
            cuts.push_back(b);
            for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
                std::size_t s = cuts[c], e = cuts[c + 1];
                // Without char_breaks a stretch that is still too wide stays whole; the loop over
                // the pieces then reports the overflow. A single character cannot be cut any
                // further.
                if (char_breaks && e - s > 1 && width(s, e) > box_w) cut_clusters(s, e);
                else pieces.emplace_back(s, e);
            }
        }
        std::vector<std::pair<std::size_t, std::size_t>> lines;
        if (pieces.empty()) {
            // The empty range still counts as a line, so blank lines keep their height.
            lines.emplace_back(0, 0);
            return lines;
        }
        std::size_t start = pieces[0].first, end = start;
        bool empty = true;
        for (auto [a, b] : pieces) {
            // Lines are filled greedily. With a width of 100 and pieces of 40, 50 and 30, the
            // first two make 90 and the third starts a new line. The whole line is measured again
            // each time, because shaping across pieces and inner spaces make the sum of the widths
            // unreliable.
            if (!empty && width(start, b) > box_w) {
                lines.emplace_back(start, end);
                start = a;
                empty = true;
            }
            // A piece too wide even on a line of its own is placed anyway, and the flag makes at()
            // report that this size does not fit.
            if (empty && width(a, b) > box_w) overflow = true;
            end = b;
            empty = false;
        }
        lines.emplace_back(start, end);
        return lines;
    }

    // Turns a range in reading order into pieces from left to right, each with its offset from the
    // line's start, and aligns the line in box_w.
    TextLine make_line(const Para& p, std::size_t a, std::size_t b, int px, float box_w) {
        TextLine line;
        b = trim_end(p, a, b);
        auto runs = runs_of(p, a, b);
        // Visual order: from the highest level down to the lowest odd one,
        // reverse every stretch of runs at that level or higher.
        if (!runs.empty()) {
            // With no odd level, lo_odd stays 1000 and the loop below does not run, so
            // left-to-right text keeps its order.
            int hi = 0, lo_odd = 1000;
            for (auto& r : runs) {
                hi = std::max(hi, static_cast<int>(r.level));
                if (r.level & 1) lo_odd = std::min(lo_odd, static_cast<int>(r.level));
            }
            // Take Arabic, a number and Arabic at levels 1, 2, 1. Level 2 reverses the number's
            // run alone, which changes nothing; level 1 reverses all three, so the last run comes
            // first and the number stays in the middle. The letters inside a run are ordered by
            // the font's direction, not here.
            for (int lev = hi; lev >= lo_odd && lev > 0; --lev) {
                for (std::size_t i = 0; i < runs.size();) {
                    if (runs[i].level < lev) {
                        ++i;
                        continue;
                    }
                    std::size_t j = i;
                    while (j < runs.size() && runs[j].level >= lev) ++j;
                    std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
                    i = j;
                }
            }
        }
        float x = 0;
        for (auto& r : runs) {
            TextPiece piece;
            piece.face = r.face;
            piece.rtl = (r.level & 1) != 0;
            piece.utf8 = u32_to_utf8(std::u32string_view(p.text).substr(r.a, r.b - r.a));
            piece.width = static_cast<float>(fonts_.measure(r.face, px, piece.rtl, piece.utf8));
            piece.x = x;
            x += piece.width;
            line.pieces.push_back(std::move(piece));
        }
        line.width = x;
        Align al = align_;
        // Left and right mean the start and end of reading, so they swap in a right-to-left
        // paragraph.
        if (p.rtl && al != Align::Center) al = al == Align::Left ? Align::Right : Align::Left;
        // A line wider than the box gets a negative x and sticks out equally on both sides: width
        // 120 in 100 gives -10.
        if (al == Align::Center) line.x = (box_w - line.width) / 2;
        else if (al == Align::Right) line.x = box_w - line.width;
        return line;
    }

    Fonts& fonts_;
    Align align_;
    LayoutHints hints_;
    Face cjk_ = Face::Chinese;
    std::vector<Para> paras_;
    std::array<bool, kFaceCount> used_{};
    std::array<std::u32string, kFaceCount> chars_;  // the characters each face draws
};

}  // namespace

// The tests run in order and the first match wins, so exceptions must stay ahead of the wider
// ranges that contain them. Latin here means whatever the Sans face is first asked for, Greek and
// Cyrillic included.
Script script_of(char32_t c) {
    // Setting bit 0x20 turns capitals into small letters, so one range covers both. The neighbours
    // stay out: '@' becomes 0x60 and '[' becomes 0x7B, just outside a to z.
    if (c < 0x80) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? Script::Latin : Script::Common;
    if (c == 0xD7 || c == 0xF7) return Script::Common;
    if (in(c, 0xC0, 0x24F) || in(c, 0x370, 0x3FF) || in(c, 0x400, 0x52F) || in(c, 0x1E00, 0x1FFF) ||
        in(c, 0x250, 0x2AF) || c == 0xAA || c == 0xBA)
        return (in(c, 0x374, 0x375) || c == 0x37E || c == 0x387) ? Script::Common : Script::Latin;
    // Arabic and Devanagari signs have a script of their own and ask for that face. Other marks
    // inherit, which tells make_para to follow the base character.
    if (is_mark(c)) return in(c, 0x064B, 0x065F) || c == 0x0670 || in(c, 0x06D6, 0x06ED) ? Script::Arabic
                           : in(c, 0x0900, 0x0963)                                       ? Script::Devanagari
                                                                                         : Script::Inherited;
    if (in(c, 0x600, 0x6FF) || in(c, 0x750, 0x77F) || in(c, 0x8A0, 0x8FF) || in(c, 0xFB50, 0xFDFF) ||
        in(c, 0xFE70, 0xFEFF))
        return Script::Arabic;
    if (in(c, 0x900, 0x97F) || in(c, 0xA8E0, 0xA8FF)) return Script::Devanagari;
    if (in(c, 0x1100, 0x11FF) || in(c, 0x3130, 0x318F) || in(c, 0xA960, 0xA97F) || in(c, 0xAC00, 0xD7FF))
        return Script::Hangul;
    if (in(c, 0x3040, 0x30FF) || in(c, 0x31F0, 0x31FF) || in(c, 0xFF66, 0xFF9F)) return Script::Kana;
    // CJK punctuation and full-width forms count as Han, so they ask for the CJK face and not for
    // that of the text around them.
    if (in(c, 0x2E80, 0x2FDF) || in(c, 0x3000, 0x303F) || in(c, 0x3190, 0x31EF) || in(c, 0x3200, 0x33FF) ||
        in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xF900, 0xFAFF) || in(c, 0xFE30, 0xFE4F) ||
        in(c, 0xFF00, 0xFF65) || in(c, 0xFFE0, 0xFFEF) || in(c, 0x20000, 0x3FFFF))
        return Script::Han;
    return Script::Common;
}

// Decodes UTF-8 without failing: a byte that cannot be decoded becomes U+FFFD and only that byte
// is skipped, so the text after it survives.
std::u32string utf8_to_u32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: 0xE3 >> 4 is 14, so three bytes. 0 marks
        // a byte that cannot start a character.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // The length is checked against the end before any following byte is read.
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out += 0xFFFD;
            ++i;
            continue;
        }
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb >> 6) != 2) ok = false;
            // Each following byte adds six bits: E3 81 82 goes from 3 to 0xC1 to 0x3042.
            c = (c << 6) | (cb & 0x3F);
        }
        // Surrogates and values above 0x10FFFF are not characters and are replaced too.
        if (!ok || c > 0x10FFFF || in(c, 0xD800, 0xDFFF)) {
            out += 0xFFFD;
            ++i;
            continue;
        }
        out += c;
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// The reverse of utf8_to_u32: 0x3042 becomes E3 81 82. Values are not checked here; the layout
// passes only characters that utf8_to_u32 produced.
std::string u32_to_utf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Any other word, including an empty one or one with capitals, means centred.
Align parse_align(std::string_view s) {
    if (s == "left") return Align::Left;
    if (s == "right") return Align::Right;
    return Align::Center;
}

// For other numbers there is no fixed face, and the Layouter chooses by the characters in the
// text.
std::optional<Face> cjk_face_for_language(int language) {
    switch (language) {
        case 5: return Face::Japanese;
        case 6: return Face::Chinese;
        case 14: return Face::Korean;
        default: return std::nullopt;
    }
}

// 12% of the height, held between 4 and 12: a box 50 high gives 6, one 20 high gives 4 and one 200
// high gives 12.
float caption_margin(float box_h) { return std::clamp(box_h * 0.12f, 4.0f, 12.0f); }

LabelSize label_size(float w, float h, float font_size, float scale) {
    LabelSize s;
    s.box_w = static_cast<int>(std::lround(w * scale));
    s.box_h = static_cast<int>(std::lround(h * scale));
    s.px = std::max(1, static_cast<int>(std::lround(font_size * scale)));
    // The smallest size may not exceed the wanted one, so a label designed smaller than the usual
    // minimum keeps its own size. px is at least 1 by now, which keeps the clamp's bounds in
    // order.
    s.min_px = std::clamp(static_cast<int>(std::lround(kSmallestCaptionPx * scale)), 1, s.px);
    return s;
}

TextLayout layout_text(Fonts& fonts, std::string_view utf8, float box_w, float box_h, int px, Align align,
                       int min_px, const std::optional<LayoutHints>& hints) {
    // Hints given by the caller replace those of the fonts entirely.
    Layouter l(fonts, utf8, align, hints ? *hints : fonts.hints(box_h));
    px = std::max(px, 1);
    // px is raised to 1 first because clamp needs its upper bound to be no less than its lower
    // one.
    min_px = std::clamp(min_px, 1, px);
    // The largest size that fits. Fitting does not always grow as the size
    // shrinks (a smaller size can wrap worse), so sizes are tried from the
    // top down rather than bisected.
    for (int size = px; size >= min_px; --size) {
        // Words are not cut between arbitrary characters here, so a smaller size is preferred to a
        // broken word.
        TextLayout t = l.at(size, box_w, box_h, false);
        if (t.fits) return t;
    }
    // Nothing fitted, so the smallest size is laid out again with cuts between clusters allowed.
    // The result may still be too tall, and fits tells the caller.
    return l.at(min_px, box_w, box_h, true);
}

}  // namespace rw::sdl
