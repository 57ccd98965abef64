// The desktop's fonts: each face by family and language through fontconfig,
// so a missing family gets fontconfig's nearest font for the language.
#include <fontconfig/fontconfig.h>

#include <string_view>

#include "platform/sdl/text.hpp"

namespace rw::sdl {

namespace {

// The family and language each face asks fontconfig for.
struct FaceRequest {
    const char* family;
    const char* lang;
};
FaceRequest request(Face f) {
    switch (f) {
        case Face::Sans: return {"Noto Sans", "en"};
        case Face::Arabic: return {"Noto Sans Arabic", "ar"};
        case Face::Devanagari: return {"Noto Sans Devanagari", "hi"};
        case Face::Japanese: return {"Noto Sans CJK JP", "ja"};
        case Face::Korean: return {"Noto Sans CJK KR", "ko"};
        case Face::Chinese: return {"Noto Sans CJK SC", "zh-cn"};
    }
    return {"Noto Sans", "en"};
}

}  // namespace

FontFile font_file(Face face) {
    const FaceRequest want = request(face);
    FontFile out;
    out.family = want.family;
    out.wanted = want.family;
    if (!FcInit()) return out;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(want.family));
    // Without the family, the nearest plain sans face for the language.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(want.lang));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return out;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        out.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        // A font may carry several family names (localised ones among them).
        out.stand_in = true;
        FcChar8* family = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
            if (i == 0) out.family = reinterpret_cast<const char*>(family);
            if (std::string_view(reinterpret_cast<const char*>(family)) == want.family) {
                out.family = want.family;
    out.wanted = want.family;
                out.stand_in = false;
                break;
            }
        }
        FcLangSet* has = nullptr;
        out.covers = FcPatternGetLangSet(match, FC_LANG, 0, &has) == FcResultMatch &&
                     FcLangSetHasLang(has, reinterpret_cast<const FcChar8*>(want.lang)) != FcLangDifferentLang;
    }
    FcPatternDestroy(match);
    return out;
}

}  // namespace rw::sdl
