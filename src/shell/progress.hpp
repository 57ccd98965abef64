#pragma once
// The progress record: every key the game keeps in the preferences store.
// Ints and floats only; a key never written reads 0 (0.0 for floats).
namespace rw::progress {

inline constexpr const char* kLevell = "levell";                        // car track: highest level reached
inline constexpr const char* kLeveltemp = "leveltemp";                  // car track: level to load next
inline constexpr const char* kLevelpedestre = "levelpedestre";          // pedestrian track: highest level reached
inline constexpr const char* kLeveltemppedestre = "leveltemppedestre";  // pedestrian track: level to load next
inline constexpr const char* kLoading = "loading";                      // the load mode (int)
inline constexpr const char* kLinguaa = "linguaa";                      // the language number (float)
inline constexpr const char* kPegoulingua = "pegoulingua";              // 2 once the system language was taken
inline constexpr const char* kVolume = "volume";                        // 2 muted, anything else sound on
inline constexpr const char* kLevel = "level";                          // written by the second light controller
inline constexpr const char* kPegou = "pegou";                          // the quiz's wrong-pick flag

// Load modes: which loading scene the hub's `loading` command opens.
inline constexpr int kModeContinueCar = 0;        // "loading" (also every unlisted value)
inline constexpr int kModeNextCar = 2;            // "loadingtemp"
inline constexpr int kModeNextPedestrian = 3;     // "loadingtemppedestre"
inline constexpr int kModeContinuePedestrian = 4; // "loadingpedestre"

}  // namespace rw::progress
