/*
 * Compares the stored float with 1 to 14 in turn, so 3.0 selects 3 while 3.5 or 0.0 gives 0, which
 * shown_language turns into 1.
 */
#include "base/shown_language.hpp"

#include "base/progress.hpp"
#include "platform/prefs/prefs.hpp"

namespace rw::base {

int language_number(float stored) {
    for (int n = 1; n <= 14; ++n)
        if (stored == static_cast<float>(n)) return n;
    return 0;
}

int chosen_language(const Prefs& prefs) { return language_number(prefs.get_float(progress::kLinguaa, 0.0f)); }

int shown_language(const Prefs& prefs) {
    const int language = chosen_language(prefs);
    return language == 0 ? 1 : language;
}

}  // namespace rw::base
