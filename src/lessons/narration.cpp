#include "lessons/narration.hpp"

#include "languages/lesson_texts.hpp"
#include "platform/prefs/prefs.hpp"
#include "base/progress.hpp"
#include "base/shown_language.hpp"
#include "base/voice.hpp"

namespace rw::lessons {

std::string narration_clip(int language, int lesson, bool pedestrian) {
    std::string prefix(narration_prefix(language));
    // Without this test a bare lesson number such as "4" would be returned as a clip name.
    if (prefix.empty()) return {};
    if (!pedestrian) return prefix + std::to_string(lesson);
    // The Portuguese recording of the fourth pedestrian lesson carries the digit 5.
    int digit = (language == 1 && lesson == 4) ? 5 : lesson;
    return prefix + "ped" + std::to_string(digit);
}

void Narrator::start() {
    // The lesson has been shown: a new topic reached by "Next level" no longer opens it first.
    prefs().set_int(progress::licao_key(pedestrian_, lesson_), 1);
    lingua = prefs().get_float(progress::kLinguaa, 0.0f);
    int language = base::language_number(lingua);
    if (language == 0) return;
    // The game's voice says the lesson on the scene's narration source; a
    // name the game has no clip for leaves the source without one, silent.
    base::voz::on(*aprenda).say({narration_clip(language, lesson_, pedestrian_)}, &object(), true);
}

#define RW_DESCRIBE_NARRATOR(NAME) \
    void NAME::describe(Describe<NAME>& d) { describe_narrator(d); } \
    RW_REGISTER_SCRIPT(NAME)

RW_DESCRIBE_NARRATOR(audioaprende)
RW_DESCRIBE_NARRATOR(audioaprende2)
RW_DESCRIBE_NARRATOR(audioaprende3)
RW_DESCRIBE_NARRATOR(audioaprende4)
RW_DESCRIBE_NARRATOR(audioaprende5)
RW_DESCRIBE_NARRATOR(audioaprende6)
RW_DESCRIBE_NARRATOR(audioaprende7)
RW_DESCRIBE_NARRATOR(audioaprende8)
RW_DESCRIBE_NARRATOR(audioaprende9)
RW_DESCRIBE_NARRATOR(audioaprendepedestre)
RW_DESCRIBE_NARRATOR(audioaprendepedestre2)
RW_DESCRIBE_NARRATOR(audioaprendepedestre3)
RW_DESCRIBE_NARRATOR(audioaprendepedestre4)

}  // namespace rw::lessons
