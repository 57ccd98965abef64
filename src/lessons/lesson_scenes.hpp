#pragma once
// Which lesson scene teaches which level. The menu's play commands and the
// lesson choosers of the level lists group levels the same way.
#include <string>

namespace rw::lessons {

// The lesson that teaches a level: 1 ... 9 for car levels 1 ... 22, 1 ... 4
// for pedestrian levels 1 ... 8; 0 for any other value.
int lesson_of(bool pedestrian, int level);
// The scene of that lesson: car_lesson_scene or pedestrian_lesson_scene.
std::string lesson_scene(bool pedestrian, int level);
// "aprenda1" ... "aprenda9" for car levels 1 ... 22; "" for any other value.
std::string car_lesson_scene(int level);
// "aprendapedestre1" ... "aprendapedestre4" for pedestrian levels 1 ... 8; "" otherwise.
std::string pedestrian_lesson_scene(int level);

}  // namespace rw::lessons
