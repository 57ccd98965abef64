#pragma once
// The animals a child's profile carries: its picture on the profile screen
// and the grown-ups' page. Animal n (1 ... kAnimalCount) is kAnimals[n - 1];
// its picture is "animal_" + name, its caption key "animal" + name, and
// profiles made with it are named after it.
#include <array>
#include <string>

namespace rw::base {

inline constexpr std::array<const char*, 10> kAnimals = {"fox",  "owl",  "bear", "cat",     "dog",
                                                         "frog", "lion", "rabbit", "penguin", "panda"};
inline constexpr int kAnimalCount = static_cast<int>(kAnimals.size());

// "" for a number outside 1 ... kAnimalCount.
inline std::string animal_sprite(int animal) {
    return animal >= 1 && animal <= kAnimalCount ? std::string("animal_") + kAnimals[animal - 1] : std::string();
}
inline std::string animal_caption_key(int animal) {
    return animal >= 1 && animal <= kAnimalCount ? std::string("animal") + kAnimals[animal - 1] : std::string();
}

}  // namespace rw::base
