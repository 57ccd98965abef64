// The browser's fonts: the data pack holds the subset Noto fonts at their
// Debian paths (tools/web/fonts.py), so each face has one known file.
#include "platform/sdl/text.hpp"

namespace rw::sdl {

FontFile font_file(Face face) {
    const std::string ttf = "/usr/share/fonts/truetype/noto/", otf = "/usr/share/fonts/opentype/noto/";
    FontFile out;
    switch (face) {
        case Face::Sans: out = {ttf + "NotoSans-Regular.ttf", 0, "Noto Sans"}; break;
        case Face::Arabic: out = {ttf + "NotoSansArabic-Regular.ttf", 0, "Noto Sans Arabic"}; break;
        case Face::Devanagari: out = {ttf + "NotoSansDevanagari-Regular.ttf", 0, "Noto Sans Devanagari"}; break;
        case Face::Japanese: out = {otf + "NotoSansCJK-Regular.ttc", 0, "Noto Sans CJK JP"}; break;
        case Face::Korean: out = {otf + "NotoSansCJK-Regular.ttc", 1, "Noto Sans CJK KR"}; break;
        case Face::Chinese: out = {otf + "NotoSansCJK-Regular.ttc", 2, "Noto Sans CJK SC"}; break;
    }
    out.wanted = out.family;
    return out;
}

}  // namespace rw::sdl
