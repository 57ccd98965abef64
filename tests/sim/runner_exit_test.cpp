// The runner's exit codes and messages, run as a separate process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "../support/sim_run.hpp"

namespace {

// The runner on the runner's own test scenes.
rw_test::SimRun run_sim(const std::string& args, const std::string& input) {
    // The scenes folder goes first and the test's own arguments follow; input is the script the
    // runner executes.
    return rw_test::run_sim("--scenes " RW_TEST_DIR "/sim/scenes " + args, input);
}

}  // namespace

TEST(SimRunner, ExitCodesAndMessages) {
    // The exit code tells 0, the script ran through, from 1, an expectation did not hold, and 2,
    // the script or a scene could not be used. says needs to appear somewhere in the output, not
    // to match all of it.
    struct Case {
        const char* input;
        int code;
        const char* says;
    };
    // Line numbers in messages count comments and blank lines as well: in the "until" case the
    // failing command is the fourth line. Its limit of one second is 60 frames, hence the reported
    // 60. The same rate links the two upper limits, as 3600 s * 60 = 216000 frames.
    const Case cases[] = {
        {"open probe\nframe\n", 0, "scene: probe"},
        {"open probe\nexpect sim_probe.value == 1\n", 1, "FAIL line 2: sim_probe.value = 5.7, expected == 1"},
        {"open probe\nfly away\n", 2, "error line 2: unknown command 'fly'"},
        {"open probe\nexpect sim_probe.nothing == 1\n", 2, "error line 2: sim_probe has no field 'nothing'"},
        {"open probe\nclick @nobody\n", 2, "error line 2: no object 'nobody'"},
        {"open nowhere\n", 2, "error line 1: scene 'nowhere' cannot be opened"},
        {"open probe\nexpect \"sim_probe.value\n", 2, "error line 2: unterminated quote"},
        {"# comment\n\nopen probe\nuntil sim_probe.frames == 100 within 1\n", 1, "FAIL line 4: sim_probe.frames = 60"},
        {"open broken_ref\n", 2, "dangling reference: no object 'nowhere'"},
        {"open probe\ncall sim_probe say hi\n", 0, "log: hi"},
        {"open probe\nkey F1 down\n", 2, "error line 2: unknown key 'F1'"},
        {"open probe\nkey space sideways\n", 2, "error line 2: usage: key NAME down|up"},
        {"open probe\nget sim_probe.value\nget pref.levell\nscene\n", 0, "sim_probe.value = 5.7\npref.levell = none\nscene = probe"},
        // Values that would abort the run or run nothing are that line's error.
        {"pref.set \"\xff\" int 1\n", 2, "error line 1: the key is not valid UTF-8"},
        {"open probe\nset @probe.x inf\n", 2, "error line 2: @probe.x: infinite"},
        {"open probe\nset @probe.y 1e30\n", 2, "error line 2: @probe.y: 1e+30 is out of range"},
        {"open probe\nset sim_probe.value nan\n", 2, "error line 2: sim_probe.value: not a number"},
        {"open probe\nset @probe.Area.pathCount 2000000000\n", 2, "error line 2: @probe.Area.pathCount: expected 0 ... 1024"},
        {"open probe\nwait 1e30\n", 2, "error line 2: expected seconds from 0 to 3600"},
        {"open probe\nframe 2000000000\n", 2, "error line 2: expected a frame count from 0 to 216000"},
    };
    for (const auto& c : cases) {
        // Each case is a process of its own, so no scene or preference carries over to the next.
        auto r = run_sim("", c.input);
        EXPECT_EQ(r.code, c.code) << c.input << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.input << "\n" << r.out;
    }
}

// A dangling reference gives code 1 here, as the finding of a check, whereas a script that opens
// the same scene ends with code 2.
TEST(SimRunner, CheckScenesNamesTheBrokenFile) {
    auto r = run_sim("--check-scenes", "");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("broken_ref.json: object 'p': sim_probe.other: dangling reference"), std::string::npos) << r.out;
}

// The script is empty, so the code can come from the arguments alone.
TEST(SimRunner, BadArgumentsExitTwo) {
    auto r = run_sim("--ads sometimes", "");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("unknown --ads mode 'sometimes'"), std::string::npos) << r.out;
}

// One run writes the file, a second reads it back, and a third without --prefs must see no value,
// which shows that the setting lives in the named file and not in a shared place.
TEST(SimRunner, PrefsFilePersistsAcrossRuns) {
    auto file = std::filesystem::temp_directory_path() / ("rw_sim_prefs_" + std::to_string(::getpid()) + ".json");
    // Removes a file left by an earlier process with the same id, so the first run starts without
    // stored values.
    std::filesystem::remove(file);
    auto a = run_sim("--prefs " + file.string(), "pref.set volume int 2\n");
    // An ASSERT, since the second run means nothing if the first did not store the value.
    ASSERT_EQ(a.code, 0) << a.out;
    auto b = run_sim("--prefs " + file.string(), "expect pref.volume == 2\n");
    EXPECT_EQ(b.code, 0) << b.out;
    auto c = run_sim("", "expect pref.volume == none\n");
    EXPECT_EQ(c.code, 0) << c.out;
    std::filesystem::remove(file);
}
