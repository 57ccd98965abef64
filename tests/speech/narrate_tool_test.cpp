// The narration tool's spoken captions: one clip per spoken key, keys with the
// same words sharing a file, a reading spoken in place of its caption, and a
// second run remaking only the clips whose words changed (and dropping those
// no longer spoken). A spoken key that names no caption stops the build.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class NarrateCaptions : public ::testing::Test {
protected:
    // out is built from root, and members are initialised in the order they are declared, so root
    // must stay above it.
    const fs::path root = fs::temp_directory_path() / ("rw_narrate_" + std::to_string(::getpid()));
    const fs::path out = root / "audio";

    void SetUp() override {
#ifndef RW_NARRATE_PATH
        // The skip returns from SetUp and the test body does not run. TearDown still does, and
        // remove_all on a directory that was never made is no error.
        GTEST_SKIP() << "built without the narration tool";
#endif
        fs::remove_all(root);
        fs::create_directories(root / "ui" / "topic");
        fs::create_directories(out);
        // The tree covers the cases the tests need: titulo1 and titulo2 have the same words,
        // motivoa has a reading that differs from its caption, and menu is a caption that is not
        // asked for.
        write("texts.json", R"({"language": 2, "voice": "en-us", "texts": {"voceganhou": "You win"}})");
        write("ui/texts.json", R"({"language": 2, "captions": {"titulo1": "Stop sign", "titulo2": "Stop sign",
            "titulo3": "Crosswalk", "menu": "Menu"}})");
        write("ui/topic/texts.json", R"({"language": 2, "captions": {"motivoa": "You did not stop"},
            "readings": {"motivoa": "You did not stop at all"}})");
        // The star matches titulo1, titulo2 and titulo3, so these three entries ask for five keys.
        spoken(R"(["titulo*", "motivoa", "voceganhou"])");
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    void spoken(const std::string& keys) { write("spoken.json", "{\"keys\": " + keys + "}"); }

    int run() {
#ifdef RW_NARRATE_PATH
        // The shell redirection empties err.txt at the start of each run, so error() gives the
        // messages of the latest run only.
        const std::string cmd = std::string(RW_NARRATE_PATH) + " --captions " + (root / "spoken.json").string() + " " +
                                (root / "texts.json").string() + " " + (root / "ui").string() + " " + out.string() +
                                " en 2>" + (root / "err.txt").string();
        const int status = std::system(cmd.c_str());
        // system returns a wait status, not the exit code. A tool ended by a signal has no exit
        // code and gives -1, which matches neither the 0 nor the 1 the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
        return -1;
#endif
    }
    std::map<std::string, std::string> list() {
        std::map<std::string, std::string> m;
        std::ifstream in(out / "speech-en.list");
        // Each line of the list is a clip name and its file, split at white space. A list that is
        // missing leaves the map empty, and the comparison then fails.
        std::string clip, file;
        while (in >> clip >> file) m[clip] = file;
        return m;
    }
    fs::file_time_type made(const std::string& stem) { return fs::last_write_time(out / (stem + ".ogg")); }
    std::string error() {
        std::ifstream in(root / "err.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(NarrateCaptions, RemakesOnlyWhatChanged) {
    ASSERT_EQ(run(), 0) << error();
    // Five clips share four files: en_titulo2 points at en_titulo1.ogg because the words are the
    // same, so no en_titulo2.ogg may exist.
    const std::map<std::string, std::string> first{{"en_titulo1", "en_titulo1.ogg"}, {"en_titulo2", "en_titulo1.ogg"},
                                                   {"en_titulo3", "en_titulo3.ogg"}, {"en_motivoa", "en_motivoa.ogg"},
                                                   {"en_voceganhou", "en_voceganhou.ogg"}};
    EXPECT_EQ(list(), first);
    EXPECT_FALSE(fs::exists(out / "en_titulo2.ogg"));
    EXPECT_FALSE(fs::exists(out / "en_menu.ogg"));
    const auto t1 = made("en_titulo1"), t3 = made("en_titulo3"), m = made("en_motivoa");

    // The same texts again: nothing is spoken anew.
    ASSERT_EQ(run(), 0) << error();
    EXPECT_EQ(made("en_titulo1"), t1);
    EXPECT_EQ(made("en_motivoa"), m);

    // One caption changes, and a reading: those two are remade, the rest stay.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    write("ui/texts.json", R"({"language": 2, "captions": {"titulo1": "Stop sign", "titulo2": "Stop sign",
        "titulo3": "Zebra crossing", "menu": "Menu"}})");
    // Only the reading changes here and the caption stays the same, so a tool that compared
    // captions alone would leave the old clip in place.
    write("ui/topic/texts.json", R"({"language": 2, "captions": {"motivoa": "You did not stop"},
        "readings": {"motivoa": "You did not stop there"}})");
    ASSERT_EQ(run(), 0) << error();
    EXPECT_EQ(made("en_titulo1"), t1);
    EXPECT_NE(made("en_titulo3"), t3);
    EXPECT_NE(made("en_motivoa"), m);

    // A key no longer spoken leaves the list, and its file goes.
    spoken(R"(["titulo1", "voceganhou"])");
    ASSERT_EQ(run(), 0) << error();
    EXPECT_EQ(list().size(), 2u);
    EXPECT_FALSE(fs::exists(out / "en_titulo3.ogg"));
    EXPECT_FALSE(fs::exists(out / "en_motivoa.ogg"));
    // titulo2 has left the list, but the file it shared is still the one titulo1 speaks from, so
    // it must stay.
    EXPECT_TRUE(fs::exists(out / "en_titulo1.ogg"));
}

TEST_F(NarrateCaptions, AKeyThatNamesNoCaptionStopsTheBuild) {
    // titulo* still matches captions, so the run fails for the one unknown name even though the
    // other entry is good.
    spoken(R"(["titulo*", "motivob"])");
    EXPECT_EQ(run(), 1);
    EXPECT_NE(error().find("\"motivob\" names no caption"), std::string::npos) << error();
    // The key is now defined in two files under ui. The spoken list is reset to keys that do
    // exist, so that motivob cannot be what stops this run.
    write("ui/topic/texts.json", R"({"language": 2, "captions": {"titulo1": "Again"}})");
    spoken(R"(["titulo*"])");
    EXPECT_EQ(run(), 1);
    EXPECT_NE(error().find("\"titulo1\" is already defined"), std::string::npos) << error();
}

}  // namespace
