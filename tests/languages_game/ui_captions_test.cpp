// Button captions and headings in the chosen language (legenda and the caption
// files in assets/text/ui).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "../shell/shell_fixture.hpp"
#include "languages/legenda.hpp"
#include "languages/lesson_texts.hpp"
#include "platform/engine/components.hpp"

namespace {

namespace fs = std::filesystem;

// Every legenda in the game's scenes and prefabs: key -> the scene texts of
// its labels, with where each one is.
struct Use {
    // Stays empty when the object carries no Label.
    std::string text;
    std::string where;
};

// Walks one JSON node and everything below it, adding an entry per legenda component. Following
// both "children" and "objects" lets the same function take a whole scene file, a prefab or a
// single object. Nodes that are not JSON objects are passed over.
void collect(const nlohmann::json& obj, const std::string& where, std::multimap<std::string, Use>& out) {
    if (!obj.is_object()) return;
    // Falls back from the name to the prefab, then to "?", so the path in a failure message keeps
    // one step per level.
    std::string here = where + "/" + obj.value("name", obj.value("prefab", std::string("?")));
    if (auto comps = obj.find("components"); comps != obj.end() && comps->is_array()) {
        std::string label;
        // The label text is found in a pass of its own, because a legenda may stand before its
        // Label in the array.
        for (const auto& c : *comps)
            if (c.value("type", "") == "Label") label = c.value("text", "");
        // A legenda without a key is filed under "" and not dropped, so the caption lookup still
        // gets to judge it.
        for (const auto& c : *comps)
            if (c.value("type", "") == "legenda") out.emplace(c.value("key", ""), Use{label, here});
    }
    for (const char* list : {"children", "objects"})
        if (auto it = obj.find(list); it != obj.end() && it->is_array())
            for (const auto& child : *it) collect(child, here, out);
}

// Keeps one entry per use, not per key: two buttons sharing a key may have different scene texts,
// and each is compared with the Portuguese caption.
std::multimap<std::string, Use> scene_captions(const fs::path& assets) {
    std::multimap<std::string, Use> out;
    // directory_iterator does not descend into subfolders, so the prefabs folder is listed on its
    // own.
    for (const auto& dir : {assets / "scenes", assets / "scenes" / "prefabs"})
        for (const auto& f : fs::directory_iterator(dir)) {
            // Also passes over the "prefabs" directory itself, which turns up as an entry of
            // "scenes".
            if (f.path().extension() != ".json") continue;
            std::ifstream in(f.path());
            // parse throws on malformed JSON, so a damaged scene fails the test and is not quietly
            // left out.
            collect(nlohmann::json::parse(in), f.path().filename().string(), out);
        }
    return out;
}

TEST(UiCaptionFiles, EveryLanguageHasEveryCaptionTheScenesUse) {
    const fs::path assets = RW_SOURCE_ASSETS;
    const auto uses = scene_captions(assets);
    // Without these two guards a walk that found nothing would let the loops below pass with no
    // check made.
    ASSERT_GT(uses.count("jogar"), 0u);
    ASSERT_GT(uses.count("repetir"), 0u);  // the result panel prefabs
    for (int language = 1; language <= 14; ++language) {
        SCOPED_TRACE(rw::ui_captions_file(assets, language).string());
        // Declared outside the macro, which wraps its statement in a block of its own; a table
        // declared in there would be gone by the checks below.
        rw::UiCaptions table;
        ASSERT_NO_THROW(table = rw::load_ui_caption_set(assets, language));
        for (const auto& [key, use] : uses) {
            // A caption, or a slot of the lesson text table ("stop").
            const std::string* caption = rw::caption_for(assets, language, key);
            // Stops the test here, as the pointer is dereferenced on the next line.
            ASSERT_NE(caption, nullptr) << "no caption \"" << key << "\" (" << use.where << ")";
            EXPECT_FALSE(caption->empty()) << key;
            // A key that is in no caption file can only have been answered by the lesson text
            // table, so it must be one of that table's slots.
            if (table.captions.count(key) == 0) {
                EXPECT_TRUE(rw::lesson_texts(assets, language)->slots.count(key)) << key;
            }
            // Portuguese is the scenes' own text.
            if (language == 1) {
                EXPECT_EQ(*caption, use.text) << use.where;
            }
        }
    }
}

TEST(UiCaptionFiles, BrokenFilesNameTheFileAndTheProblem) {
    struct Case {
        const char* content;
        const char* problem;
    };
    // Each content is loaded as language 2. The second is well formed but says 3, so the number
    // inside the file is held against the one asked for.
    const Case cases[] = {
        {"{\"language\": 2, \"captions\": {\"jogar\": \"\"}}", "caption \"jogar\" is empty"},
        {"{\"language\": 3, \"captions\": {\"jogar\": \"Play\"}}", "\"language\" must be 2"},
        {"{\"language\": 2, \"captions\": {\"jogar\": 5}}", "caption \"jogar\" is not a string"},
        {"{\"language\": 2}", "has no \"captions\" object"},
        {"{\"language\": 2, \"captions\": {", "not valid JSON"},
    };
    const fs::path file = fs::temp_directory_path() / ("rw_ui_captions_" + std::to_string(getpid()) + ".json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // Truncation removes the previous case's content, and the unnamed stream closes the file
        // before it is loaded.
        std::ofstream(file, std::ios::trunc) << c.content;
        try {
            rw::load_ui_captions(file, 2);
            // Reached only when the loader returned without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
    fs::remove(file);
    EXPECT_THROW(rw::load_ui_captions(file, 2), std::runtime_error);  // missing
    // 0 and 15 are the neighbours of the valid range 1 to 14; both give an empty path and no
    // exception.
    EXPECT_TRUE(rw::ui_captions_file(RW_SOURCE_ASSETS, 0).empty());
    EXPECT_TRUE(rw::ui_captions_file(RW_SOURCE_ASSETS, 15).empty());
}

TEST(UiCaptionFiles, TopicFilesAddToTheMainFileAndNeverRedefineAKey) {
    const fs::path root = fs::temp_directory_path() / ("rw_ui_topics_" + std::to_string(getpid()));
    // Clears what an interrupted run under the same process id may have left, since a stray topic
    // file would change the set.
    fs::remove_all(root);
    fs::create_directories(root / "text" / "ui" / "guide");
    fs::create_directories(root / "text" / "ui" / "empty");  // no file for English: adds nothing
    std::ofstream(root / "text" / "ui" / "02-en.json") << R"({"language": 2, "captions": {"jogar": "Play"}})";
    std::ofstream(root / "text" / "ui" / "guide" / "02-en.json")
        << R"({"language": 2, "captions": {"dica": "Hold"}})";
    // Loaded while "empty" still has no English file: the captions of the main file and of "guide"
    // must both be in the one set.
    const rw::UiCaptions set = rw::load_ui_caption_set(root, 2);
    EXPECT_EQ(set.captions.at("jogar"), "Play");
    EXPECT_EQ(set.captions.at("dica"), "Hold");

    // Now "empty" defines "jogar" a second time with another text. The load must throw, neither
    // keeping "Play" nor replacing it with "Go".
    std::ofstream(root / "text" / "ui" / "empty" / "02-en.json")
        << R"({"language": 2, "captions": {"jogar": "Go"}})";
    try {
        rw::load_ui_caption_set(root, 2);
        ADD_FAILURE() << "a key defined twice was accepted";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("\"jogar\" is already defined in"), std::string::npos) << what;
        EXPECT_NE(what.find((root / "text" / "ui" / "empty" / "02-en.json").string()), std::string::npos) << what;
    }
    fs::remove_all(root);
}

class Legenda : public shell_test::ShellTest {
public:
    // Uses a scene folder of its own, apart from the lesson text scenes.
    Legenda() : ShellTest(RW_TEST_DIR "/languages_game/ui_scenes") {}
    std::string text(const std::string& label) { return comp<rw::TextLabel>("ui/" + label).text; }
};

TEST_F(Legenda, WholeLanguageNumbersOnlyAndKnownKeysOnly) {
    struct Case {
        float number;
        const char* caption;
        const char* stop;  // the lesson text table's stop word
    };
    // The last five rows expect the Portuguese words. 2.5 cut to an integer would show "Play", so
    // the row proves that fractions are refused and not rounded down.
    const Case cases[] = {
        {2.0f, "Play", "STOP"}, {11.0f, "العب", "قف"}, {14.0f, "시작하기", "정지"}, {5.0f, "プレイ", "止まれ"},
        {1.0f, "Jogar", "PARE"}, {0.0f, "Jogar", "PARE"}, {15.0f, "Jogar", "PARE"}, {2.5f, "Jogar", "PARE"},
        {-2.0f, "Jogar", "PARE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        prefs.set_float("linguaa", c.number);
        open("captions");
        frames(1);
        EXPECT_EQ(text("jogar"), c.caption);
        // Holds for valid languages too: a key without a caption leaves the label as the scene
        // wrote it.
        EXPECT_EQ(text("desconhecida"), "Texto da cena");
        EXPECT_EQ(text("pare"), c.stop);
    }
}

TEST_F(Legenda, BrokenFileKeepsTheSceneTextAndIsLoggedOnce) {
    const fs::path root = fs::temp_directory_path() / ("rw_ui_assets_" + std::to_string(getpid()));
    fs::create_directories(root / "text" / "ui");
    const fs::path file = root / "text" / "ui" / "02-en.json";
    // This is valid JSON, but an empty caption makes the loader reject the file.
    std::ofstream(file) << "{\"language\": 2, \"captions\": {\"jogar\": \"\"}}";
    engine.assets_dir = root;
    prefs.set_float("linguaa", 2.0f);
    // The logs are not cleared between the two openings, so the count below covers both: the scene
    // text must survive twice while the problem is reported once.
    for (int run = 0; run < 2; ++run) {
        open("captions");
        frames(1);
        EXPECT_EQ(text("jogar"), "Jogar");
    }
    std::size_t named = 0;
    for (const auto& line : logs.lines())
        if (line.find("legenda: ui captions " + file.string()) != std::string::npos) ++named;
    // Exactly one: zero would mean the broken file went unreported, two that each opening reports
    // it again.
    EXPECT_EQ(named, 1u);
    fs::remove_all(root);
}

}  // namespace
