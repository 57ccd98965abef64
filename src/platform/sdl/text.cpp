/*
 * Turns label text into textures in two stages. TtfFonts opens a font object per face on first use
 * and answers the layout code's questions about glyphs, widths and heights; render_layout then
 * draws the pieces of a finished layout onto one white surface, tints it and cuts it into tiles.
 * TextCache joins the two, keeping one result per owner until its inputs change or it goes unused.
 * Size, direction and script are state of the shared font objects, so they are set again before
 * each use that depends on them.
 */
#include "platform/sdl/text.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/log/log.hpp"
#include "platform/sdl/art.hpp"

namespace rw::sdl {

namespace {

const char* face_name(Face f) {
    switch (f) {
        case Face::Sans: return "Latin";
        case Face::Arabic: return "Arabic";
        case Face::Devanagari: return "Devanagari";
        case Face::Japanese: return "Japanese";
        case Face::Korean: return "Korean";
        case Face::Chinese: return "Chinese";
    }
    return "?";
}

// The script HarfBuzz shapes a run with.
const char* script_tag(Face f, std::string_view utf8) {
    switch (f) {
        case Face::Arabic: return "Arab";
        case Face::Devanagari: return "Deva";
        case Face::Korean: return "Hang";
        case Face::Japanese:
        case Face::Chinese: return "Hani";
        case Face::Sans: break;
    }
    // The Sans face also draws Greek and Cyrillic, so the first letter decides. Digits and
    // punctuation are passed over: "12 Ж" gives Cyrl. The Greek and Cyrillic ranges come first
    // because script_of counts both as Latin.
    for (char32_t c : utf8_to_u32(utf8)) {
        if (c >= 0x370 && c <= 0x3FF) return "Grek";
        if (c >= 0x1F00 && c <= 0x1FFF) return "Grek";
        if (c >= 0x400 && c <= 0x52F) return "Cyrl";
        if (script_of(c) == Script::Latin) return "Latn";
    }
    return "Latn";
}

}  // namespace

TtfFonts::TtfFonts() {
    // SDL_ttf is started only if nobody has started it yet. If that fails, font() returns null for
    // every face and the text is measured as empty.
    ttf_ok_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttf_ok_) log(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
}

TtfFonts::~TtfFonts() {
    // SDL_ttf needs its fonts closed before TTF_Quit, so this object has to go first.
    for (auto& s : slots_)
        if (s.font) TTF_CloseFont(s.font);
}

// Returns the face's one font object, set to px, or null. A later call with another size changes
// the same object, so a pointer got at 16 px draws at 24 px after font(face, 24). Ask again before
// each use instead of keeping the pointer.
TTF_Font* TtfFonts::font(Face face, int px) {
    Slot& s = slots_[static_cast<int>(face)];
    if (s.missing || !ttf_ok_) return nullptr;
    px = std::clamp(px, 1, 1000);
    if (!s.font) {
        FontFile f = font_file(face);
        if (!f.path.empty()) s.font = TTF_OpenFontIndex(f.path.c_str(), px, f.index);
        if (!s.font) {
            // The failure is remembered, so the lookup and the log line happen once per face and
            // not for every label.
            s.missing = true;
            log(std::string("text: no ") + face_name(face) + " font (" +
                (f.path.empty() ? std::string("fontconfig finds none") : f.path.string() + ": " + TTF_GetError()) +
                "); its text is drawn with another font where one has the letters");
            return nullptr;
        }
        if (f.stand_in)
            log(std::string("text: no ") + f.wanted + " font for the " + face_name(face) +
                " text; fontconfig gives " + f.family + " (" + f.path.string() + ")" +
                (f.covers ? ", which draws it" : ", which lacks its letters, so they are left out") +
                "; the package fonts-noto-" + (face == Face::Japanese || face == Face::Korean || face == Face::Chinese
                                                    ? "cjk"
                                                    : "core") +
                " has the font the game is made for");
        TTF_SetFontHinting(s.font, TTF_HINTING_LIGHT);
        s.px = px;
    } else if (s.px != px) {
        // Setting a size throws away SDL_ttf's cached glyphs, so it is done only when the size
        // really changes.
        TTF_SetFontSize(s.font, px);
        s.px = px;
    }
    return s.font;
}

TTF_Font* TtfFonts::prepared(Face face, int px, bool rtl, std::string_view utf8) {
    TTF_Font* f = font(face, px);
    if (!f) return nullptr;
    // The previous user of this font may have left another direction or script on it, and both
    // affect the shaping and so the width.
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, script_tag(face, utf8));
    return f;
}

bool TtfFonts::has_glyph(Face face, char32_t c) {
    Slot& s = slots_[static_cast<int>(face)];
    // Coverage does not depend on size, so the size already set is kept, which saves a glyph cache
    // flush. 16 serves only to open the font.
    TTF_Font* f = font(face, s.px ? s.px : 16);
    return f && TTF_GlyphIsProvided32(f, c) != 0;
}

int TtfFonts::measure(Face face, int px, bool rtl, std::string_view utf8) {
    if (utf8.empty()) return 0;
    TTF_Font* f = prepared(face, px, rtl, utf8);
    if (!f) return 0;
    int w = 0, h = 0;
    // SDL_ttf wants a terminated string, which a view does not promise.
    std::string s(utf8);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

FaceMetrics TtfFonts::metrics(Face face, int px) {
    TTF_Font* f = font(face, px);
    // Without a font the metrics are estimated from the size, so that lines still get a height: 20
    // px gives ascent 20, descent 5 and line skip 25.
    if (!f) return {px, px / 4, px * 5 / 4};
    // SDL_ttf gives the descent as a negative number; here it is a positive distance below the
    // baseline.
    FaceMetrics m{TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontLineSkip(f)};
    // The Arabic and Devanagari faces keep room for stacked marks far beyond
    // their letters (the Arabic line skip is about twice the size): their
    // lines are sized and centred by the letters themselves.
    const std::u32string_view letters = face == Face::Arabic       ? U"\u0623\u0625\u0644\u0643\u0637\u064A\u062C\u0639\u0646\u0645"
                                        : face == Face::Devanagari ? U"\u0915\u092B\u093F\u0940\u0941\u0942\u0943\u0947\u0948"
                                                                   : U"";
    // The body of the script: the teeth of seen, the headline of ka.
    const char32_t body = face == Face::Arabic ? U'\u0633' : U'\u0915';
    if (letters.empty()) return m;
    // The extents are kept per face and size, since finding them measures every sample letter and
    // also switches the Latin font's size.
    auto key = std::make_pair(face, px);
    auto it = glyph_extents_.find(key);
    if (it == glyph_extents_.end()) {
        auto extent = [](TTF_Font* font, char32_t c, int& top, int& bottom) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
            top = maxy;
            bottom = -miny;
            return true;
        };
        int top = 0, bottom = 0, b = 0;
        ink(face, px, letters, top, bottom);
        // A little room for the marks over the tallest letters.
        GlyphExtent g{top + px / 10, bottom + px / 20, -1};
        // Centred like Latin text: the middle of the body sits where the
        // middle of a Latin x-height would in a line of the Latin face.
        int body_top = 0, x_top = 0;
        TTF_Font* latin = font(Face::Sans, px);
        if (latin && extent(f, body, body_top, b) && extent(latin, U'x', x_top, b)) {
            // The descent is negative, so half the sum is the height of the box middle over the
            // baseline. With ascent 32, descent -9 and an x 16 high, the box middle is at 11.5 and
            // the x middle at 8, so below is 3.5. A body 12 high then gives 3.5 + 6 = 9.5, rounded
            // to a centre of 10 above this script's baseline.
            const float latin_box_mid = (TTF_FontAscent(latin) + TTF_FontDescent(latin)) / 2.0f;
            const float below = latin_box_mid - x_top / 2.0f;  // x middle under the box middle
            g.centre = static_cast<int>(std::lround(below + body_top / 2.0f));
        }
        it = glyph_extents_.emplace(key, g).first;
        font(face, px);  // back at this face's size
    }
    if (it->second.ascent <= 0) return m;
    m.glyph_ascent = it->second.ascent;
    // The sample letters with their extra room may not claim more depth than the font itself does.
    m.glyph_descent = std::min(it->second.descent, m.descent);
    m.centre_height = it->second.centre;
    return m;
}

// Finds how far the characters reach above and below the baseline, taking each one alone and
// unshaped. Neither result goes below 0. Without a font, top and bottom are left untouched; if
// nothing could be measured, both are 0 and the result is false.
bool TtfFonts::ink(Face face, int px, std::u32string_view chars, int& top, int& bottom) {
    TTF_Font* f = font(face, px);
    if (!f) return false;
    bool any = false;
    top = bottom = 0;
    for (char32_t c : chars) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (c == U' ' || TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
        top = std::max(top, maxy);
        bottom = std::max(bottom, -miny);
        any = true;
    }
    return any;
}

// Changes only the face for later layouts; TextCache::use_language also drops the labels already
// laid out.
void TtfFonts::set_language(int language) { cjk_ = cjk_face_for_language(language); }

LayoutHints TtfFonts::hints(float box_h) { return {cjk_, caption_margin(box_h)}; }

// The caller owns the returned surface and must free it.
SDL_Surface* TtfFonts::render(Face face, int px, bool rtl, std::string_view utf8) {
    if (utf8.empty()) return nullptr;
    TTF_Font* f = prepared(face, px, rtl, utf8);
    if (!f) return nullptr;
    std::string s(utf8);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    // render_layout reads the pixels as 32-bit words with the alpha in the top byte, so any other
    // format is converted. A failed conversion gives null as well.
    if (surf->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surf);
        surf = conv;
    }
    return surf;
}

// The returned tiles belong to the caller, who must pass them to destroy(). When nothing can be
// drawn there are no tiles and w and h stay 0, but px and clipped are still filled in.
TextImage render_layout(SDL_Renderer* r, TtfFonts& fonts, const TextLayout& layout, float box_w, float box_h,
                        SDL_Color colour, const TextureFormats& formats) {
    TextImage img;
    img.px = layout.px;
    img.clipped = !layout.fits;
    if (layout.lines.empty() || layout.width <= 0) return img;
    float min_x = 0, max_x = box_w;
    for (auto& l : layout.lines) {
        if (l.pieces.empty()) continue;
        min_x = std::min(min_x, l.x);
        max_x = std::max(max_x, l.x + l.width);
    }
    // Room for glyphs that reach past their advance (italic overhangs, marks).
    const int pad = std::max(2, layout.px / 8);
    int w = static_cast<int>(std::ceil(max_x - min_x)) + 2 * pad;
    int h = static_cast<int>(std::ceil(layout.height)) + 2 * pad;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return img;
    // Transparent but white, so that only the alpha has to be merged below.
    SDL_FillRect(dst, nullptr, 0x00FFFFFF);
    auto* dpx = static_cast<Uint8*>(dst->pixels);
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLine& line = layout.lines[li];
        float baseline = static_cast<float>(li) * layout.line_height + layout.ascent;
        for (const TextPiece& p : line.pieces) {
            SDL_Surface* s = fonts.render(p.face, layout.px, p.rtl, p.utf8);
            if (!s) continue;
            int ox = static_cast<int>(std::lround(line.x + p.x - min_x)) + pad;
            // The piece's surface has its baseline one full font ascent below its top, so the
            // font's ascent is used here and not the tighter glyph_ascent.
            int oy = static_cast<int>(std::lround(baseline - static_cast<float>(fonts.metrics(p.face, layout.px).ascent))) + pad;
            // Alpha union of white text: overlapping glyph edges never darken.
            auto* spx = static_cast<const Uint8*>(s->pixels);
            for (int y = 0; y < s->h; ++y) {
                int ty = oy + y;
                // Rows outside are skipped: a face whose line is sized by its letters can have a
                // full ascent larger than the line's, which makes oy negative.
                if (ty < 0 || ty >= h) continue;
                auto* srow = reinterpret_cast<const Uint32*>(spx + y * s->pitch);
                auto* drow = reinterpret_cast<Uint32*>(dpx + ty * dst->pitch);
                for (int x = 0; x < s->w; ++x) {
                    int tx = ox + x;
                    if (tx < 0 || tx >= w) continue;
                    Uint32 sa = srow[x] >> 24;
                    if (!sa) continue;
                    Uint32 da = drow[tx] >> 24;
                    // Two half-covered pixels of 128 give 128 + 128 * 127 / 255 = 191, and the
                    // result cannot pass 255.
                    Uint32 a = sa + da * (255 - sa) / 255;
                    drow[tx] = (a << 24) | 0x00FFFFFF;
                }
            }
            SDL_FreeSurface(s);
        }
    }
    // Tinting waits until all pieces are merged, so a translucent colour is applied once, also
    // where glyphs overlap.
    bake_colour(dst, colour);
    const bool ok = make_tiles(r, formats, static_cast<const Uint32*>(dst->pixels), dst->pitch / 4, w, h, 0, 0,
                               Cut::Pieces, img.tiles);
    SDL_FreeSurface(dst);
    if (!ok) {
        // Some tiles may exist already when a later one fails.
        destroy(img.tiles);
        return img;
    }
    img.w = w;
    img.h = h;
    img.x = min_x - static_cast<float>(pad);
    // Text taller than the box starts at its top edge instead of being centred, so the excess runs
    // out at the bottom. The pad is taken off again so that the letters, not the surface, sit in
    // place.
    img.y = std::max(0.0f, (box_h - layout.height) / 2) - static_cast<float>(pad);
    return img;
}

void bake_colour(SDL_Surface* s, SDL_Color c) {
    if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) return;
    const Uint32 rgb = (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(px + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // Alpha 128 with a colour alpha of 128 gives 64. The colour channels are not
            // multiplied by alpha.
            Uint32 a = (row[x] >> 24) * c.a / 255;
            row[x] = (a << 24) | rgb;
        }
    }
}

TextCache::~TextCache() { clear(); }

void TextCache::clear() {
    for (auto& [k, e] : entries_) destroy(e.image.tiles);
    entries_.clear();
}

// The owner's address is only a key and is never read through. The reference stays good until this
// owner's entry is rebuilt, aged out or cleared; entries added for other owners do not move it. An
// owner that alternates between two texts is laid out again each time.
const TextImage& TextCache::get(const void* owner, const std::string& text, const LabelSize& size, Align align,
                                SDL_Color colour) {
    auto it = entries_.find(owner);
    if (it != entries_.end()) {
        Entry& e = it->second;
        const SDL_Color& k = e.colour;
        if (e.text == text && e.box_w == size.box_w && e.box_h == size.box_h && e.px == size.px &&
            e.min_px == size.min_px && e.align == align && k.r == colour.r && k.g == colour.g && k.b == colour.b &&
            k.a == colour.a) {
            e.used = frame_;
            return e.image;
        }
        destroy(e.image.tiles);
        // The old entry has to go first, since emplace leaves an existing key as it is.
        entries_.erase(it);
    }
    const auto w = static_cast<float>(size.box_w), h = static_cast<float>(size.box_h);
    TextLayout layout = layout_text(fonts_, text, w, h, size.px, align, size.min_px);
    if (!layout.fits)
        rw::log("text: \"" + text + "\" overflows its " + std::to_string(size.box_w) + " x " +
                std::to_string(size.box_h) + " box at " + std::to_string(layout.px) + " px and is cut");
    Entry e{text,  size.box_w, size.box_h, size.px, size.min_px, align, colour,
            render_layout(renderer_, fonts_, layout, w, h, colour, formats_), frame_};
    return entries_.emplace(owner, std::move(e)).first->second.image;
}

// Call once per frame, after the labels are fetched. The counter moves first, so an entry used in
// the frame just ended has age 1: it survives a keep of 1, while a keep of 0 drops everything.
void TextCache::end_frame(long keep) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.used > keep) {
            destroy(it->second.image.tiles);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::use_language(int language) {
    // Faces are compared, not language numbers, so switching between two languages without a CJK
    // face keeps the cache.
    if (fonts_.cjk() == cjk_face_for_language(language)) return;
    fonts_.set_language(language);
    clear();  // laid out with the other language's CJK face
}

}  // namespace rw::sdl
