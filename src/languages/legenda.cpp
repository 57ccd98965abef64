#include "languages/legenda.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "languages/lesson_texts.hpp"
#include "lessons/narration.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "shell/progress.hpp"

namespace rw {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& problem) {
    throw std::runtime_error("ui captions " + file.string() + ": " + problem);
}

}  // namespace

std::filesystem::path ui_captions_file(const std::filesystem::path& assets_root, int language) {
    auto prefix = narration_prefix(language);
    if (prefix.empty()) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%02d-%.*s.json", language, static_cast<int>(prefix.size()),
                  prefix.data());
    return assets_root / "text" / "ui" / name;
}

UiCaptions load_ui_captions(const std::filesystem::path& file, int language) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "cannot be opened");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        fail(file, std::string("is not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) fail(file, "is not a JSON object");

    auto number = doc.find("language");
    if (number == doc.end() || !number->is_number_integer() || number->get<int>() != language)
        fail(file, "\"language\" must be " + std::to_string(language));

    auto captions = doc.find("captions");
    if (captions == doc.end() || !captions->is_object()) fail(file, "has no \"captions\" object");

    UiCaptions table;
    for (const auto& [key, value] : captions->items()) {
        if (!value.is_string()) fail(file, "caption \"" + key + "\" is not a string");
        if (value.get_ref<const std::string&>().empty()) fail(file, "caption \"" + key + "\" is empty");
        table.captions.emplace(key, value.get<std::string>());
    }
    return table;
}

const UiCaptions* ui_captions(const std::filesystem::path& assets_root, int language) {
    auto file = ui_captions_file(assets_root, language);
    if (file.empty()) return nullptr;

    static std::mutex mutex;
    // A broken file is kept as nullptr, so it is reported once per run.
    static std::map<std::pair<std::filesystem::path, int>, std::unique_ptr<UiCaptions>> cache;
    std::lock_guard lock(mutex);
    auto key = std::make_pair(assets_root, language);
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::unique_ptr<UiCaptions> table;
        try {
            table = std::make_unique<UiCaptions>(load_ui_captions(file, language));
        } catch (const std::exception& e) {
            rw::log(std::string("legenda: ") + e.what());
        }
        it = cache.emplace(std::move(key), std::move(table)).first;
    }
    return it->second.get();
}

}  // namespace rw

namespace rw::languages {

void legenda::describe(Describe<legenda>& d) { d.field("key", &legenda::key); }

void legenda::start() {
    int language = lessons::language_number(prefs().get_float(progress::kLinguaa, 0.0f));
    if (language == 0) return;
    const UiCaptions* table = ui_captions(engine().assets_dir, language);
    if (!table) return;
    auto it = table->captions.find(key);
    if (it == table->captions.end()) return;
    TextLabel* label = object().get<TextLabel>();
    if (!label) return;
    label->text = it->second;
}

RW_REGISTER_SCRIPT(legenda)

}  // namespace rw::languages
