#pragma once
// Lesson text table: the titles and descriptions of the thirteen lessons, the
// stop-sign word and the two result lines, one table per language number.
// The tables live in <assets_root>/text/NN-<prefix>.json (01-pt.json ...
// 14-co.json); the narration generator reads the same files, so what a lesson
// says aloud is what it shows.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rw {

struct LessonTexts {
    // Keys: titulo1, descricao1 ... titulo9, descricao9, titulopedestre1,
    // descricaopedestre1 ... titulopedestre4, descricaopedestre4, stop,
    // voceperdeu, voceganhou. Every one is present and non-empty.
    std::map<std::string, std::string> slots;
};

// The 29 slot names in the order the lesson scenes fill their labels.
extern const std::array<std::string_view, 29> lesson_text_slots;
// Whether key is one of them.
bool is_lesson_text_slot(std::string_view key);

// Loads the table for language number 1..14 from <assets_root>/text; nullptr
// for other numbers. A table is read once per assets root and language and
// then kept for the run. Throws std::runtime_error naming the file and the
// problem for a missing or broken file (nothing is kept then, so a later call
// reads the file again).
const LessonTexts* lesson_texts(const std::filesystem::path& assets_root, int language);

// Language data files (lesson texts, button captions): <dir>/NN-<prefix>.json
// for language number 1..14, an empty path for other numbers.
std::filesystem::path language_file(const std::filesystem::path& dir, int language);

// Reads {"language": N, "<section>": {"key": "non-empty text", ...}} from a
// language data file. Throws std::runtime_error "<what> <file>: <problem>",
// naming each entry as "<entry> \"key\""; a key that `known` refuses is an
// unknown entry.
std::map<std::string, std::string> read_language_strings(
    const std::filesystem::path& file, int language, std::string_view section, std::string_view what,
    std::string_view entry, const std::function<bool(const std::string&)>& known = {});

// The narration clip prefix of language number 1..14: "pt", "en", "ru", "es",
// "ja", "ch", "in", "fr", "hi", "it", "ar", "al", "gr", "co"; "" otherwise.
std::string_view narration_prefix(int language);

}  // namespace rw
