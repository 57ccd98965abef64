#pragma once
// The progress record: every key the game keeps in the preferences store.
// Ints and floats only; a key never written reads 0 (0.0 for floats).
#include <optional>
#include <string>
#include <string_view>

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

// Whether a load mode opens a pedestrian level.
inline constexpr bool pedestrian_mode(int mode) { return mode == kModeNextPedestrian || mode == kModeContinuePedestrian; }

// Stars kept per level: the best of the level's wins, 1 ... 3 (0 never won).
// Car level N under "estrelasN", pedestrian level N under "estrelaspedestreN".
inline std::string estrelas_key(bool pedestrian, int level) {
    return (pedestrian ? "estrelaspedestre" : "estrelas") + std::to_string(level);
}

// First-time hints: 1 once the control has been used (never written reads 0).
inline constexpr const char* kDicaAndar = "dicaandar";          // the car's drive button
inline constexpr const char* kDicaFaixa = "dicafaixa";          // the car's lane buttons
inline constexpr const char* kDicaSetas = "dicasetas";          // the pedestrian's arrow buttons
inline constexpr const char* kDicaOlhar = "dicaolhar";          // the look buttons
inline constexpr const char* kDicaCaminhar = "dicacaminhar";    // the walk button
inline constexpr const char* kDicaDevagar = "dicadevagar";      // the car's slow button (speed levels)
inline constexpr const char* kDicaTrocarFaixa = "dicatrocarfaixa";  // the car's change-lane button (road works)

// Lessons shown: 1 once a lesson scene has been shown on this profile (never
// written reads 0). Car lesson N under "licaoN", pedestrian lesson N under
// "licaopedestreN".
inline std::string licao_key(bool pedestrian, int lesson) {
    return (pedestrian ? "licaopedestre" : "licao") + std::to_string(lesson);
}

// Time played, for the grown-ups' page: whole seconds on this profile in the
// week numbered "semana" (weeks from Monday, local time; see play_week) under
// "temposemana", and in all under "tempototal".
inline constexpr const char* kSemana = "semana";
inline constexpr const char* kTempoSemana = "temposemana";
inline constexpr const char* kTempoTotal = "tempototal";

// The week number of a local date: whole weeks since Monday 5 January 1970,
// so each week runs from Monday to Sunday. `days` counts days since
// 1 January 1970 (a Thursday).
inline int play_week(long days) { return static_cast<int>((days + 3) / 7); }

inline constexpr int kLastCarLevel = 22;
inline constexpr int kLastPedestrianLevel = 8;

// A level scene and its number: "cena1" ... "cena22", "pedestre1" ... "pedestre8".
struct LevelId {
    bool pedestrian = false;
    int level = 0;
};

inline std::optional<LevelId> level_of_scene(std::string_view scene) {
    auto number = [](std::string_view digits, int last) -> int {
        if (digits.empty() || digits.size() > 2 || digits.front() == '0') return 0;
        int n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return 0;
            n = n * 10 + (c - '0');
        }
        return n <= last ? n : 0;
    };
    if (scene.starts_with("pedestre")) {
        if (int n = number(scene.substr(8), kLastPedestrianLevel)) return LevelId{true, n};
    } else if (scene.starts_with("cena")) {
        if (int n = number(scene.substr(4), kLastCarLevel)) return LevelId{false, n};
    }
    return std::nullopt;
}

}  // namespace rw::progress
