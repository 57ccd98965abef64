/*
 * Finds the text for a caption key in a given language and puts it on a scene's label. The main
 * caption file and the topic files are merged into one table, which ui_captions() caches per
 * assets root and language. caption_for() looks there first and then in the lesson text table, and
 * both legenda::start() and shown_caption() go through it. Problems in the files end as a log line
 * and a null pointer, so callers fall back on the text they already have.
 */
#include "languages/legenda.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "languages/lesson_texts.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "base/shown_language.hpp"

namespace rw {

std::filesystem::path ui_captions_file(const std::filesystem::path& assets_root, int language) {
    return language_file(assets_root / "text" / "ui", language);
}

UiCaptions load_ui_captions(const std::filesystem::path& file, int language) {
    UiCaptions table;
    table.captions = read_language_strings(file, language, "captions", "ui captions", "caption");
    return table;
}

UiCaptions load_ui_caption_set(const std::filesystem::path& assets_root, int language) {
    const auto main_file = ui_captions_file(assets_root, language);
    UiCaptions set = load_ui_captions(main_file, language);
    // Remembers the file each key came from, so that a second definition can be reported with both
    // file names.
    std::map<std::string, std::filesystem::path> defined_in;
    for (const auto& [key, text] : set.captions) defined_in[key] = main_file;

    std::vector<std::filesystem::path> topics;
    for (const auto& entry : std::filesystem::directory_iterator(assets_root / "text" / "ui"))
        if (entry.is_directory()) topics.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes a duplicate key name the same two
    // files on each run.
    std::sort(topics.begin(), topics.end());
    for (const auto& topic : topics) {
        const auto file = language_file(topic, language);
        if (!std::filesystem::exists(file)) continue;
        for (auto& [key, text] : load_ui_captions(file, language).captions) {
            auto [it, fresh] = defined_in.emplace(key, file);
            if (!fresh)
                throw std::runtime_error("ui captions " + file.string() + ": caption \"" + key +
                                         "\" is already defined in " + it->second.string());
            set.captions.emplace(key, std::move(text));
        }
    }
    return set;
}

const UiCaptions* ui_captions(const std::filesystem::path& assets_root, int language) {
    if (ui_captions_file(assets_root, language).empty()) return nullptr;

    static std::mutex mutex;
    // A broken file is kept as nullptr, so it is reported once per run.
    static std::map<std::pair<std::filesystem::path, int>, std::unique_ptr<UiCaptions>> cache;
    std::lock_guard lock(mutex);
    auto key = std::make_pair(assets_root, language);
    auto it = cache.find(key);
    // A null entry counts as found, so a set that failed to load is not read again until the
    // program restarts. The lock is held during the load, which keeps two threads from reading the
    // same set twice.
    if (it == cache.end()) {
        std::unique_ptr<UiCaptions> table;
        try {
            table = std::make_unique<UiCaptions>(load_ui_caption_set(assets_root, language));
        } catch (const std::exception& e) {
            rw::log(std::string("legenda: ") + e.what());
        }
        it = cache.emplace(std::move(key), std::move(table)).first;
    }
    // Entries are not erased or replaced, so this pointer, and the caption pointers taken from the
    // table, stay valid after the lock is released.
    return it->second.get();
}

const std::string* caption_for(const std::filesystem::path& assets_root, int language, const std::string& key) {
    if (const UiCaptions* table = ui_captions(assets_root, language)) {
        auto it = table->captions.find(key);
        if (it != table->captions.end()) return &it->second;
    }
    // The stop word, the result lines and the lesson titles have one home:
    // the lesson text table.
    if (!is_lesson_text_slot(key)) return nullptr;
    try {
        // at() finds the key, because the test above admits slot names alone and a table loads
        // only with all of them present. A failed load is not cached there, so it is tried and
        // logged again on each call.
        if (const LessonTexts* texts = lesson_texts(assets_root, language)) return &texts->slots.at(key);
    } catch (const std::exception& e) {
        rw::log(std::string("legenda: ") + e.what());
    }
    return nullptr;
}

}  // namespace rw

namespace rw::languages {

std::string shown_caption(const Prefs& prefs, const std::filesystem::path& assets, std::string_view key,
                          std::string fallback) {
    const std::string* caption = caption_for(assets, base::shown_language(prefs), std::string(key));
    return caption ? *caption : fallback;
}

void legenda::describe(Describe<legenda>& d) { d.field("key", &legenda::key); }

// Goes by the chosen language, where 0 means none and the scene's text stays; shown_caption() asks
// for the shown language instead.
void legenda::start() {
    int language = base::chosen_language(prefs());
    if (language == 0) return;
    const std::string* caption = caption_for(engine().assets_dir, language, key);
    if (!caption) return;
    TextLabel* label = object().get<TextLabel>();
    if (!label) return;
    label->text = *caption;
}

RW_REGISTER_SCRIPT(legenda)

}  // namespace rw::languages
