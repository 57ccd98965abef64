/*
 * Maps a level to its lesson number and from there to a scene name, so both tracks share one
 * lookup in which 0, or an empty name, means no lesson.
 */
#include "lessons/lesson_scenes.hpp"

#include <array>

namespace rw::lessons {

namespace {
// Car lesson k teaches the levels up to and including kCarLessonEnds[k - 1].
constexpr std::array<int, 9> kCarLessonEnds = {2, 4, 8, 10, 13, 15, 17, 20, 22};
}  // namespace

int lesson_of(bool pedestrian, int level) {
    if (level < 1) return 0;
    // Pedestrian lessons teach two levels each: level 3 gives 4 / 2 = 2 and level 4 gives 5 / 2 =
    // 2.
    if (pedestrian) return level <= 8 ? (level + 1) / 2 : 0;
    for (std::size_t i = 0; i < kCarLessonEnds.size(); ++i)
        if (level <= kCarLessonEnds[i]) return static_cast<int>(i) + 1;
    return 0;
}

std::string lesson_scene(bool pedestrian, int level) {
    int lesson = lesson_of(pedestrian, level);
    return lesson ? (pedestrian ? "aprendapedestre" : "aprenda") + std::to_string(lesson) : std::string();
}

std::string car_lesson_scene(int level) { return lesson_scene(false, level); }

std::string pedestrian_lesson_scene(int level) { return lesson_scene(true, level); }

}  // namespace rw::lessons
