#pragma once
// The language the game shows and speaks. The language number is stored as a
// float ("linguaa") and selects a language 1 ... 14 by exact equality. The
// guidance (the result panels' reasons, the ending, the first-time hints)
// picks its text itself, so it falls back to the scenes' own language,
// Portuguese; a legenda leaves the scene's own text before a language is chosen.

namespace rw {
class Prefs;
}

namespace rw::base {

// The language number 1 ... 14 that a stored float selects by exact
// equality; 0 when it selects none.
int language_number(float stored);

// The chosen language number 1 ... 14 ("linguaa"); 0 while none is chosen.
int chosen_language(const Prefs& prefs);

// The chosen language number 1 ... 14 ("linguaa"); 1 while none is chosen.
int shown_language(const Prefs& prefs);

}  // namespace rw::base
