#pragma once
// The narrators: one per lesson scene. At scene start a narrator records the
// lesson as shown ("licaoN", "licaopedestreN"), reads the language number,
// picks the clip of its lesson in that language and has the game's voice
// (base/voice.hpp) say it on its audio source. A language number that is not
// a whole number 1 ... 14, or a clip the game does not have, leaves the
// lesson silent.
#include <string>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"
#include "base/describe_base.hpp"

namespace rw::lessons {

// The narration clip of a lesson: the language's prefix, then the lesson
// number for car lessons 1 ... 9, or "ped" and the number for pedestrian
// lessons 1 ... 4 (Portuguese pedestrian lesson 4 is "ptped5"). "" for a
// language number outside 1 ... 14.
std::string narration_clip(int language, int lesson, bool pedestrian);

class Narrator : public rw::Script {
public:
    rw::Ref<rw::AudioSource> aprenda;  // plays the narration
    float lingua = 0.0f;               // the language number read at scene start

    void start() override;
    int lesson() const { return lesson_; }
    bool pedestrian() const { return pedestrian_; }

protected:
    Narrator(int lesson, bool pedestrian) : lesson_(lesson), pedestrian_(pedestrian) {}

private:
    int lesson_;
    bool pedestrian_;
};

template <class S>
void describe_narrator(Describe<S>& d) {
    base::field_of(d, "aprenda", &Narrator::aprenda);
    base::field_of(d, "lingua", &Narrator::lingua);
}

#define RW_NARRATOR(NAME, LESSON, PEDESTRIAN)       \
    class NAME : public Narrator {                  \
        RW_SCRIPT(NAME)                             \
    public:                                         \
        NAME() : Narrator(LESSON, PEDESTRIAN) {}    \
    };

RW_NARRATOR(audioaprende, 1, false)
RW_NARRATOR(audioaprende2, 2, false)
RW_NARRATOR(audioaprende3, 3, false)
RW_NARRATOR(audioaprende4, 4, false)
RW_NARRATOR(audioaprende5, 5, false)
RW_NARRATOR(audioaprende6, 6, false)
RW_NARRATOR(audioaprende7, 7, false)
RW_NARRATOR(audioaprende8, 8, false)
RW_NARRATOR(audioaprende9, 9, false)
RW_NARRATOR(audioaprendepedestre, 1, true)
RW_NARRATOR(audioaprendepedestre2, 2, true)
RW_NARRATOR(audioaprendepedestre3, 3, true)
RW_NARRATOR(audioaprendepedestre4, 4, true)

}  // namespace rw::lessons
