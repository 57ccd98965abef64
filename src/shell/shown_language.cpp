/*
 * Reads the language from the preferences on each call, replacing 0 with 1, and looks captions up
 * under that number, handing back the caller's fallback when the lookup yields a null pointer.
 */
#include "shell/shown_language.hpp"

#include "languages/legenda.hpp"
#include "lessons/narration.hpp"
#include "platform/prefs/prefs.hpp"
#include "shell/progress.hpp"

namespace rw::shell {

int shown_language(const Prefs& prefs) {
    const int language = lessons::language_number(prefs.get_float(progress::kLinguaa, 0.0f));
    return language == 0 ? 1 : language;
}

std::string shown_caption(const Prefs& prefs, const std::filesystem::path& assets, std::string_view key,
                          std::string fallback) {
    const std::string* caption = caption_for(assets, shown_language(prefs), std::string(key));
    return caption ? *caption : fallback;
}

}  // namespace rw::shell
