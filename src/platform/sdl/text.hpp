#pragma once
// Label text on SDL_ttf (shaped by HarfBuzz) with the Noto fonts, found
// through fontconfig: one font
// object per face, script and direction set on it before every measure and
// render, and a cache of laid-out label textures.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/text_layout.hpp"
#include "platform/sdl/tiles.hpp"

namespace rw::sdl {

struct FontFile {
    std::filesystem::path path;  // empty when fontconfig has no font at all
    long index = 0;              // face within a collection
    std::string family;          // the family found
    std::string wanted;          // the family the game is made for
    bool stand_in = false;       // not the family asked for: fontconfig's nearest
    bool covers = true;          // the font covers the face's language
};

// The font of a face (Noto Sans, Noto Sans Arabic, Noto Sans Devanagari,
// Noto Sans CJK JP / KR / SC). The desktop asks fontconfig by family and
// language (platform/desktop/fonts.cpp): when the family is not installed,
// fontconfig's nearest font for the language stands in and TtfFonts logs a
// line naming it. The browser has the subset fonts of its data pack at their
// Debian paths (platform/web/fonts.cpp).
FontFile font_file(Face face);

class TtfFonts : public Fonts {
public:
    TtfFonts();
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    bool has_glyph(Face face, char32_t c) override;
    int measure(Face face, int px, bool rtl, std::string_view utf8) override;
    FaceMetrics metrics(Face face, int px) override;
    bool ink(Face face, int px, std::u32string_view chars, int& top, int& bottom) override;
    // Shaped text in white on transparent (ARGB8888); null when it cannot be drawn.
    SDL_Surface* render(Face face, int px, bool rtl, std::string_view utf8);

    // The chosen language number (1 ... 14, 0 for none): it picks the CJK face.
    void set_language(int language);
    std::optional<Face> cjk() const { return cjk_; }
    // The language's CJK face and the side margin a caption keeps inside its box.
    LayoutHints hints(float box_h) override;

private:
    TTF_Font* font(Face face, int px);
    TTF_Font* prepared(Face face, int px, bool rtl, std::string_view utf8);
    struct Slot {
        TTF_Font* font = nullptr;
        int px = 0;
        bool missing = false;
    };
    std::array<Slot, kFaceCount> slots_{};
    bool ttf_ok_ = false;
    std::optional<Face> cjk_;
    // Letter extents of the Arabic and Devanagari faces, by size (see FaceMetrics).
    struct GlyphExtent {
        int ascent, descent, centre;
    };
    std::map<std::pair<Face, int>, GlyphExtent> glyph_extents_;
};

// A laid-out label in the label's colour (drawn as it is, with no colour or
// alpha modulation): w x h pixels held as tiles (see tiles.hpp), placed at
// (x, y) from the box's top-left corner, in output pixels.
struct TextImage {
    std::vector<Tile> tiles;
    int w = 0, h = 0;
    float x = 0, y = 0;
    bool clipped = false;  // overflows the box even at the smallest size: draw clipped
    int px = 0;            // the font size the layout settled on
};

// Draws a layout into tiles (none for empty text), in `colour`.
TextImage render_layout(SDL_Renderer* r, TtfFonts& fonts, const TextLayout& layout, float box_w, float box_h,
                        SDL_Color colour = {255, 255, 255, 255}, const TextureFormats& formats = {});
// Turns white text on transparent (ARGB8888) into text in `colour`, its
// alpha times the colour's.
void bake_colour(SDL_Surface* s, SDL_Color colour);

// Label textures by owner, rebuilt when the text, box, size, alignment or
// colour changes and dropped when unused for a while.
class TextCache {
public:
    TextCache(SDL_Renderer* r, TtfFonts& fonts, TextureFormats formats = {})
        : renderer_(r), fonts_(fonts), formats_(formats) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // A label's texture: laid out in size.box_w x size.box_h from size.px down
    // to size.min_px. A text that overflows even then is logged once.
    const TextImage& get(const void* owner, const std::string& text, const LabelSize& size, Align align,
                         SDL_Color colour = {255, 255, 255, 255});
    // Frees entries unused for the last `keep` frames.
    void end_frame(long keep = 120);
    void clear();
    std::size_t size() const { return entries_.size(); }
    // The chosen language number: a change of its CJK face lays every label out again.
    void use_language(int language);

private:
    struct Entry {
        std::string text;
        int box_w, box_h, px, min_px;
        Align align;
        SDL_Color colour;
        TextImage image;
        long used;
    };
    SDL_Renderer* renderer_;
    TtfFonts& fonts_;
    TextureFormats formats_;
    std::map<const void*, Entry> entries_;
    long frame_ = 0;
};

}  // namespace rw::sdl
