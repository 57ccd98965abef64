#include "lessons/lesson_scenes.hpp"

#include <array>

namespace rw::lessons {

namespace {
// Car lesson k teaches the levels up to and including kCarLessonEnds[k - 1].
constexpr std::array<int, 9> kCarLessonEnds = {2, 4, 8, 10, 13, 15, 17, 20, 22};
}  // namespace

std::string car_lesson_scene(int level) {
    if (level < 1) return {};
    for (std::size_t i = 0; i < kCarLessonEnds.size(); ++i)
        if (level <= kCarLessonEnds[i]) return "aprenda" + std::to_string(i + 1);
    return {};
}

std::string pedestrian_lesson_scene(int level) {
    if (level < 1 || level > 8) return {};
    return "aprendapedestre" + std::to_string((level + 1) / 2);
}

}  // namespace rw::lessons
