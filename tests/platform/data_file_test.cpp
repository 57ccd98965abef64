// The one guarded reader of outside files, and every reader of the game's
// data going through it.
#include "platform/json/data_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "languages/legenda.hpp"
#include "languages/lesson_texts.hpp"
#include "platform/app/settings.hpp"
#include "platform/engine/animation.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/keys.hpp"
#include "platform/engine/scene_loader.hpp"
#include "platform/log/log.hpp"

namespace {

namespace fs = std::filesystem;

// Starts from an empty directory named after the test and the process id, so leftovers and
// parallel runs cannot interfere. The caller removes it at the end.
fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("rw_data_file_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(DataFile, OnlyARegularFileWithinTheLimitIsRead) {
    const fs::path dir = scratch("kinds");
    std::ofstream(dir / "small.json") << R"({"a": [1]})";
    // Twice the 1000 byte limit that is passed to the reader below.
    std::ofstream(dir / "big.json") << std::string(2000, ' ');
    // No process ever writes to this FIFO, so an ordinary blocking open for reading would wait
    // forever.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.json");
    struct Case {
        fs::path file;
        rw::ReadResult result;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {dir / "small.json", rw::ReadResult::Ok, ""},
        {dir / "missing.json", rw::ReadResult::Missing, "there is no such file"},
        {dir / "fifo.json", rw::ReadResult::NotRegular, "it is not a regular file"},  // opening never blocks
        {dir / "folder.json", rw::ReadResult::NotRegular, "it is not a regular file"},
        {"/dev/zero", rw::ReadResult::NotRegular, "it is not a regular file"},  // would never end
        {dir / "big.json", rw::ReadResult::TooLarge, "it is larger than 1000 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Filled beforehand to show that the reader empties the output on failure, so a caller
        // cannot mistake old text for file content.
        std::string text = "stale", problem;
        EXPECT_EQ(rw::read_data_file(c.file, 1000, text, problem), c.result);
        EXPECT_EQ(text, c.result == rw::ReadResult::Ok ? R"({"a": [1]})" : "");
        if (c.result != rw::ReadResult::Ok) EXPECT_EQ(problem, c.problem);
    }
    nlohmann::json doc;
    // An empty return means success. The object holding an array is two levels deep, so it passes
    // with a limit of 2 and is refused with a limit of 1.
    EXPECT_EQ(rw::read_json_file(dir / "small.json", 1000, 2, "test", doc), "");
    EXPECT_EQ(doc["a"][0], 1);
    EXPECT_NE(rw::read_json_file(dir / "small.json", 1000, 1, "test", doc).find("nested 2 levels deep"), std::string::npos);
    // Starts as Ok so that the NotRegular below can only have been written by the call. The
    // pointer is optional; the calls above leave it out.
    rw::ReadResult how = rw::ReadResult::Ok;
    EXPECT_EQ(rw::read_json_file(dir / "fifo.json", 1000, 8, "test", doc, &how), "it is not a regular file");
    EXPECT_EQ(how, rw::ReadResult::NotRegular);
    fs::remove_all(dir);
}

// A FIFO in place of any data file (a caption topic once hung the game at
// the menu) is refused at once, named, and the game goes on.
TEST(DataFile, EveryReaderOfTheGamesDataRefusesAFifoWithoutBlocking) {
    const fs::path root = scratch("fifo");
    for (const char* d : {"scenes/prefabs", "anim", "text/ui/topic", "audio"}) fs::create_directories(root / d);
    // A valid caption file beside the topic folder, so that the caption reader has only the
    // topic's FIFO to object to.
    std::ofstream(root / "text" / "ui" / "02-en.json") << R"({"language": 2, "captions": {"jogar": "Play"}})";
    // This scene is readable and only names prefab "p", so the error must come from opening the
    // prefab file.
    std::ofstream(root / "scenes" / "with_prefab.json") << R"({"objects": [{"prefab": "p"}]})";
    for (const char* f : {"scenes/s.json", "scenes/prefabs/p.json", "anim/a.json", "keys.json", "settings.json",
                          "text/02-en.json", "text/ui/topic/02-en.json", "audio/clips.json"})
        ASSERT_EQ(::mkfifo((root / f).c_str(), 0600), 0) << f;

    rw::Engine engine;
    // The scene, animation and caption readers build their own paths, and the animation lookup is
    // given no directory at all. The engine's directories therefore have to be set before any
    // reader runs.
    engine.assets_dir = root;
    engine.scenes_dir = root / "scenes";
    rw::LogCapture log;
    const std::string kProblem = "it is not a regular file";
    // The readers report failure in different ways: an output string, a return value, an exception
    // or a log line. Each lambda turns its own into one string, so a single loop can check them
    // all.
    const std::vector<std::pair<const char*, std::function<std::string()>>> readers = {
        {"scene", [&] { std::string e; rw::load_scene_file(engine, "s", e); return e; }},
        {"prefab", [&] { std::string e; rw::load_scene_file(engine, "with_prefab", e); return e; }},
        {"animation", [] { rw::find_anim_controller("a"); return rw::anim_controller_problem("a"); }},
        {"keys", [&] { rw::KeyTable t; return t.load(root / "keys.json"); }},
        {"settings", [&] { rw::Settings::load(root / "settings.json"); return log.lines().back(); }},
        {"lesson texts", [&] {
             // If nothing is thrown the lambda returns an empty string, which then fails the
             // search for the expected text.
             try { rw::read_language_strings(root / "text" / "02-en.json", 2, "texts", "lesson texts", "slot"); }
             catch (const std::runtime_error& e) { return std::string(e.what()); }
             return std::string();
         }},
        {"caption topic", [&] {
             try { rw::load_ui_caption_set(root, 2); }
             catch (const std::runtime_error& e) { return std::string(e.what()); }
             return std::string();
         }},
        {"clip manifest", [&] { engine.clips.load_manifest(root / "audio" / "clips.json"); return log.lines().back(); }},
    };
    for (const auto& [what, read] : readers) {
        // A reader that blocked would hang the test here instead of failing a check. Settings and
        // the clip manifest take the newest log line straight after their own call.
        const std::string problem = read();
        EXPECT_NE(problem.find(kProblem), std::string::npos) << what << ": " << problem;
        // The message must contain the path as well as the reason, so that whoever reads it can
        // find the file.
        EXPECT_NE(problem.find(root.string()), std::string::npos) << what << ": " << problem;
    }
    fs::remove_all(root);
}

}  // namespace
