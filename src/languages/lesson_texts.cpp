/*
 * Reads the per-language JSON files and checks them strictly, so that code using the tables needs
 * no checks of its own. language_file() turns a language number into a path, and
 * read_language_strings() validates one file and returns its strings, for the lesson texts here
 * and for the captions in legenda. lesson_texts() adds the slot checks and keeps each loaded table
 * for the run. Errors travel as exceptions, which the callers catch.
 */
#include "languages/lesson_texts.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/json/data_file.hpp"

namespace rw {

const std::array<std::string_view, 29> lesson_text_slots = {
    "titulo1", "descricao1", "titulo2", "descricao2", "titulo3", "descricao3",
    "titulo4", "descricao4", "titulo5", "descricao5", "titulo6", "descricao6",
    "titulo7", "descricao7", "titulo8", "descricao8", "titulo9", "descricao9",
    "titulopedestre1", "descricaopedestre1", "titulopedestre2", "descricaopedestre2",
    "titulopedestre3", "descricaopedestre3", "titulopedestre4", "descricaopedestre4",
    "stop", "voceperdeu", "voceganhou",
};

bool is_lesson_text_slot(std::string_view key) {
    return std::find(lesson_text_slots.begin(), lesson_text_slots.end(), key) != lesson_text_slots.end();
}

namespace {

constexpr std::array<std::string_view, 14> prefixes = {
    "pt", "en", "ru", "es", "ja", "ch", "in", "fr", "hi", "it", "ar", "al", "gr", "co"};

// The filter refuses keys outside the slot list and the loop refuses a table that lacks one, so a
// loaded table holds exactly the 29 slots. Callers rely on this when they use at() with a slot
// name.
std::unique_ptr<LessonTexts> load(const std::filesystem::path& file, int language) {
    auto table = std::make_unique<LessonTexts>();
    table->slots = read_language_strings(file, language, "texts", "lesson texts", "slot",
                                         [](const std::string& key) { return is_lesson_text_slot(key); });
    for (auto slot : lesson_text_slots)
        if (!table->slots.count(std::string(slot)))
            throw std::runtime_error("lesson texts " + file.string() + ": slot \"" + std::string(slot) + "\" is missing");
    return table;
}

}  // namespace

// Language 6 has the prefix "ch" and gives "06-ch.json". The precision in the format bounds the
// prefix, since a string_view need not end in a null character.
std::filesystem::path language_file(const std::filesystem::path& dir, int language) {
    auto prefix = narration_prefix(language);
    if (prefix.empty()) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%02d-%.*s.json", language, static_cast<int>(prefix.size()),
                  prefix.data());
    return dir / name;
}

std::map<std::string, std::string> read_language_strings(
    const std::filesystem::path& file, int language, std::string_view section, std::string_view what,
    std::string_view entry, const std::function<bool(const std::string&)>& known) {
    // This throws on each call, so the code after a failed check does not run and the iterators
    // below can be dereferenced.
    auto fail = [&](const std::string& problem) {
        throw std::runtime_error(std::string(what) + " " + file.string() + ": " + problem);
    };
    nlohmann::json doc;
    // {"texts": {"slot": "text"}} nests two levels deep.
    if (auto bad = read_json_file(file, kMaxDataFileBytes, 8, "language", doc); !bad.empty()) fail(bad);
    if (!doc.is_object()) fail("is not a JSON object");

    auto number = doc.find("language");
    // The number inside must match the one asked for, which catches a file saved under another
    // language's name. A value written as 2.0 is refused too, as it is not an integer in the JSON
    // library.
    if (number == doc.end() || !number->is_number_integer() || number->get<int>() != language)
        fail("\"language\" must be " + std::to_string(language));

    auto strings = doc.find(std::string(section));
    if (strings == doc.end() || !strings->is_object()) fail("has no \"" + std::string(section) + "\" object");

    std::map<std::string, std::string> out;
    const std::string name(entry);
    for (const auto& [key, value] : strings->items()) {
        // With no filter given, as for the captions, any key is accepted.
        if (known && !known(key)) fail("unknown " + name + " \"" + key + "\"");
        if (!value.is_string()) fail(name + " \"" + key + "\" is not a string");
        if (value.get_ref<const std::string&>().empty()) fail(name + " \"" + key + "\" is empty");
        out.emplace(key, value.get<std::string>());
    }
    return out;
}

std::string_view narration_prefix(int language) {
    if (language < 1 || language > 14) return {};
    return prefixes[static_cast<std::size_t>(language - 1)];
}

const LessonTexts* lesson_texts(const std::filesystem::path& assets_root, int language) {
    const std::filesystem::path file = language_file(assets_root / "text", language);
    if (file.empty()) return nullptr;

    static std::mutex mutex;
    static std::map<std::pair<std::filesystem::path, int>, std::unique_ptr<LessonTexts>> cache;
    std::lock_guard lock(mutex);
    auto key = std::make_pair(assets_root, language);
    auto it = cache.find(key);
    // load() throws before anything is inserted, so a failed table leaves no entry and the next
    // call tries again. A stored table stays put, so the returned pointer remains valid for the
    // run.
    if (it == cache.end()) it = cache.emplace(std::move(key), load(file, language)).first;
    return it->second.get();
}

}  // namespace rw
