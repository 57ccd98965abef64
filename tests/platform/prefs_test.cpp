#include "platform/prefs/prefs.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "../support/scratch.hpp"
#include "platform/log/log.hpp"

namespace fs = std::filesystem;
using rw::Prefs;

namespace {

using rw_test::slurp;
using rw_test::spit;

// Matches the part anywhere in the name and looks at this directory only, not below it.
// Directories, fifos and symlinks count as well as regular files, which the move-aside tests rely
// on.
std::vector<fs::path> files_with(const fs::path& dir, const std::string& part) {
    std::vector<fs::path> out;
    for (const auto& de : fs::directory_iterator(dir))
        if (de.path().filename().string().find(part) != std::string::npos) out.push_back(de.path());
    // Directory iteration has no defined order; sorting makes the indexes repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// One scratch directory per test.
class PrefsFile : public ::testing::Test {
protected:
    // The test name and process id keep test processes running side by side out of each other's
    // directories. Process ids get reused, so a directory left by an earlier run is cleared first.
    // The file itself is not created, so a test starts with no store on disk.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) /
              ("rw_prefs_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "progress.json";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, file;
};

}  // namespace

TEST(Prefs, DefaultsTypesAndOrder) {
    // A store built this way has no path, so this test exercises values and types without a file.
    Prefs p;
    EXPECT_TRUE(p.path().empty());
    EXPECT_EQ(p.get_int("levell", 0), 0);
    EXPECT_EQ(p.get_int("levell", 7), 7);
    EXPECT_EQ(p.get_float("linguaa", 0.0f), 0.0f);
    EXPECT_FALSE(p.find("levell"));

    p.set_int("levell", 3);
    p.set_float("linguaa", 3.0f);
    EXPECT_EQ(p.get_int("levell", 0), 3);
    EXPECT_EQ(p.get_float("linguaa", 0.0f), 3.0f);
    // "level" is a different key from "levell".
    EXPECT_EQ(p.get_int("level", 0), 0);

    // Reading through the other type gives the default, never a conversion.
    EXPECT_EQ(p.get_float("levell", -1.0f), -1.0f);
    EXPECT_EQ(p.get_int("linguaa", -1), -1);

    // A set gives the key the type of that set.
    p.set_float("levell", 2.5f);
    EXPECT_EQ(p.get_int("levell", 0), 0);
    EXPECT_EQ(p.get_float("levell", 0.0f), 2.5f);
    p.set_int("levell", 4);
    // find shows the stored type directly, where get_int could only hint at it by returning a
    // default.
    auto e = p.find("levell");
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->is_float);
    EXPECT_EQ(e->i, 4);

    // "volume" goes in before "a", so the expected list proves that entries come sorted by key and
    // not in order of insertion. "levell" was set four times and still appears once.
    p.set_int("volume", 2);
    p.set_int("a", 1);
    std::vector<std::string> keys;
    for (const auto& en : p.entries()) keys.push_back(en.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "levell", "linguaa", "volume"}));
}

TEST_F(PrefsFile, CreatesDirectoriesAndPersistsAcrossOpens) {
    // Neither "a" nor "b" exists yet, so opening has to create both levels.
    const fs::path nested = dir / "a" / "b" / "progress.json";
    {
        auto p = Prefs::open_file(nested);
        EXPECT_EQ(p->path(), nested);
        EXPECT_TRUE(fs::is_regular_file(nested));  // created at open
        p->set_int("levell", 22);
        p->set_int("loading", -4);
        p->set_float("linguaa", 14.0f);
        p->set_int("levell", 21);  // later writes win
    }
    rw::LogCapture log;
    auto p = Prefs::open_file(nested);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(p->get_int("levell", 0), 21);
    EXPECT_EQ(p->get_int("loading", 0), -4);
    EXPECT_EQ(p->get_float("linguaa", 0.0f), 14.0f);
    EXPECT_EQ(p->get_int("linguaa", 0), 0);  // still a float after the reload
    EXPECT_EQ(p->entries().size(), 3u);
    // Saving must leave no temporary file behind once the store is closed.
    EXPECT_TRUE(files_with(nested.parent_path(), ".tmp-").empty());
}

TEST_F(PrefsFile, FloatsAndIntsRoundTripBitForBit) {
    // Hand-picked edges: signed zero, the smallest normal and denormal values, both extremes,
    // infinities, and the float just above 1. The literal 16777217 is 2^24 + 1, which a float
    // cannot hold, so it is already rounded when it enters the list.
    std::vector<float> floats = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, -2.5e-7f, 3.0f,
                                 std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 std::nextafter(1.0f, 2.0f), 16777217.0f};
    // The fixed seed gives the same values on each run. Random bit patterns spread over all
    // exponents, unlike a uniform range of numbers. They fill the list from 14 to 120; infinities
    // are skipped because they are listed above, and NaN because it has its own check.
    std::mt19937 rng(7);
    while (floats.size() < 120) {
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (std::isfinite(f)) floats.push_back(f);
    }
    const std::vector<int> ints = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    {
        auto p = Prefs::open_file(file);
        for (std::size_t i = 0; i < floats.size(); ++i) p->set_float("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < ints.size(); ++i) p->set_int("i" + std::to_string(i), ints[i]);
        p->set_float("nan", std::numeric_limits<float>::quiet_NaN());
    }
    auto p = Prefs::open_file(file);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // The default of 42 makes a lost key show up as a mismatch. Bits are compared because ==
        // treats -0.0 and 0.0 as equal and would miss a lost sign.
        float got = p->get_float("f" + std::to_string(i), 42.0f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i]))
            << "value " << floats[i] << " read back as " << got;
    }
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(p->get_int("i" + std::to_string(i), 42), ints[i]);
    // Only being NaN is required; the payload bits are not compared. The default of 0 makes a lost
    // key fail here.
    EXPECT_TRUE(std::isnan(p->get_float("nan", 0.0f)));
}

TEST_F(PrefsFile, BadFilesAreReportedMovedAsideAndReplaced) {
    const std::string good = R"({"version": 1, "entries": {"levell": {"int": 5}, "linguaa": {"float": 3.0}}})";
    struct Case {
        const char* name;
        std::string content;
        const char* problem;  // part of the log line
    };
    const std::vector<Case> cases = {
        {"empty file", "", "the file is empty"},
        {"garbage", std::string("\x7f\x45LF\x00\xff junk", 11), "not valid JSON"},
        {"truncated", good.substr(0, good.size() / 2), "not valid JSON"},
        {"top level array", "[1, 2]", "not a JSON object"},
        {"no version", R"({"entries": {}})", "\"version\" is missing"},
        {"other version", R"({"version": 2, "entries": {}})", "\"version\" is 2"},
        {"entries not object", R"({"version": 1, "entries": [1]})", "\"entries\" is not a JSON object"},
        {"nested deep", std::string(100000, '[') + std::string(100000, ']'), "levels deep"},
        {"too large", std::string(2 << 20, ' '), "larger than"},
        {"version beyond a double", R"({"version": 1e400, "entries": {}})", "\"version\" is"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& f : files_with(dir, "progress")) fs::remove(f);
        spit(file, c.content);

        rw::LogCapture log;
        auto p = Prefs::open_file(file);
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_TRUE(p->entries().empty());

        // The bad file is kept, byte for byte, under a dated name.
        auto aside = files_with(dir, "progress.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(slurp(aside[0]), c.content);
        EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
        EXPECT_EQ(aside[0].filename().string().size(), std::string("progress.json.corrupt-20261223-134501").size());

        // A fresh store file replaces it and works.
        p->set_int("levell", 1);
        log.clear();
        auto again = Prefs::open_file(file);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(again->get_int("levell", 0), 1);
    }
}

// One damaged entry costs only itself: it is dropped with a log line naming
// it, every good entry is kept, and the file as it was is kept aside.
TEST_F(PrefsFile, DamagedEntryIsDroppedAndEveryGoodOneKept) {
    struct Case {
        const char* name;
        const char* entry;    // the damaged entry "x"
        const char* problem;  // part of its log line
    };
    const std::vector<Case> cases = {
        {"float beyond a double", R"({"float": 1e400})", "\"float\" is out of range: 1e400"},
        {"float beyond a float", R"({"float": 1e300})", "out of range"},
        {"int past 32 bits", R"({"int": 4294967296})", "not a 32-bit integer"},
        {"int beyond a double", R"({"int": -1e999})", "not a 32-bit integer"},
        {"int as fraction", R"({"int": 5.5})", "not a 32-bit integer"},
        {"int as string", R"({"int": "5"})", "not a 32-bit integer"},
        {"float as bool", R"({"float": true})", "not a number"},
        {"bare value", "5", "expected {\"int\""},
        {"unknown type", R"({"text": "5"})", "expected {\"int\""},
        {"two types", R"({"int": 5, "float": 5.0})", "expected {\"int\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& f : files_with(dir, "progress")) fs::remove(f);
        const std::string text = std::string(R"({"version": 1, "entries": {"levell": {"int": 5}, "x": )") + c.entry +
                                 R"(, "linguaa": {"float": 3.0}, "volume": {"int": 2}}})";
        spit(file, text);

        rw::LogCapture log;
        auto p = Prefs::open_file(file);
        EXPECT_EQ(p->get_int("levell", 0), 5);
        EXPECT_EQ(p->get_float("linguaa", 0.0f), 3.0f);
        EXPECT_EQ(p->get_int("volume", 0), 2);
        EXPECT_FALSE(p->find("x"));
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_NE(log.lines()[0].find("entry \"x\": "), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.problem), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("dropped"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[1].find("1 damaged entry dropped, 3 kept"), std::string::npos) << log.lines()[1];

        auto aside = files_with(dir, "progress.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(slurp(aside[0]), text);
        // The file now holds the good entries, and opens without a word.
        log.clear();
        auto again = Prefs::open_file(file);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(again->entries().size(), 3u);
        EXPECT_EQ(again->get_int("levell", 0), 5);
    }
}

// Entry names come from the file: a forged one cannot start a log line of
// its own or reach the terminal as an escape code.
TEST_F(PrefsFile, EntryNamesReachTheLogEscaped) {
    spit(file, R"({"version": 1, "entries": {"a\nprefs: all progress deleted\u001b[2J\r": {"int": "x"}}})");
    rw::LogCapture log;
    Prefs::open_file(file);
    ASSERT_FALSE(log.lines().empty());
    for (const auto& l : log.lines()) EXPECT_EQ(l.find_first_of("\n\r\x1b"), std::string::npos) << l;
    EXPECT_NE(log.lines()[0].find(R"(entry "a\nprefs: all progress deleted\x1b[2J\r")"), std::string::npos)
        << log.lines()[0];
}

// Two copies of the game on one record: each save keeps what the other
// saved, so neither undoes the other's progress.
TEST_F(PrefsFile, TwoCopiesSavingAtOnceKeepEachOthersProgress) {
    constexpr int kSets = 150;
    Prefs::open_file(file)->set_int("shared", 1);
    std::vector<pid_t> children;
    for (const char* who : {"a", "b"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto p = Prefs::open_file(file);
            for (int n = 1; n <= kSets; ++n) p->set_int(std::string(who) + std::to_string(n % 5), n);
            ::_exit(p->get_int("shared", 0) == 1 ? 0 : 3);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    rw::LogCapture log;
    auto p = Prefs::open_file(file);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(p->get_int("shared", 0), 1);
    for (const char* who : {"a", "b"})
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(p->get_int(std::string(who) + std::to_string(k), 0), kSets - (kSets - k) % 5) << who << k;
    EXPECT_TRUE(files_with(dir, ".tmp-").empty());
}

// A copy starting up while another is in the middle of a save waits for it,
// and leaves its temporary file alone.
TEST_F(PrefsFile, StartingCopyLeavesAnotherWritersTemporaryFile) {
    Prefs::open_file(file)->set_int("levell", 2);
    std::string error;
    auto held = rw::RecordLock::take(file, std::chrono::milliseconds(0), error);
    ASSERT_TRUE(held) << error;
    const fs::path tmp = dir / "progress.json.tmp-4242-AbCdEf";
    spit(tmp, R"({"version": 1, "entries": {"levell": {"int": 3}}})");
    bool renamed = false;
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        renamed = ::rename(tmp.c_str(), file.c_str()) == 0;  // the other copy's save ends
        held.reset();
    });
    auto p = Prefs::open_file(file);
    writer.join();
    EXPECT_TRUE(renamed);
    EXPECT_EQ(p->get_int("levell", 0), 3);  // opened after that save

    // The lock held for good: a save gives up after a while, keeps the value and says why.
    auto stuck = rw::RecordLock::take(file, std::chrono::milliseconds(0), error);
    ASSERT_TRUE(stuck) << error;
    rw::LogCapture log;
    p->set_int("levell", 4);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("another copy of the game has held"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(p->get_int("levell", 0), 4);
    stuck.reset();
    p->set_int("levell", 4);
    EXPECT_EQ(Prefs::open_file(file)->get_int("levell", 0), 4);
}

TEST_F(PrefsFile, SecondBadFileDoesNotOverwriteTheFirstAside) {
    spit(file, "first");
    // Moves "first" aside and leaves a fresh store, which the next spit overwrites. The two opens
    // normally fall within the same second, so a name built from the time alone would clash.
    Prefs::open_file(file);
    spit(file, "second");
    Prefs::open_file(file);
    auto aside = files_with(dir, ".corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Contents are sorted because the order of the aside names need not follow the order in which
    // the files were moved.
    std::vector<std::string> contents = {slurp(aside[0]), slurp(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PrefsFile, DirectoryInPlaceOfTheFileIsMovedAside) {
    // The inner directory makes this one non-empty, so the check below can tell a move that kept
    // the contents from a directory that was removed and made again.
    fs::create_directories(file / "inside");
    rw::LogCapture log;
    auto p = Prefs::open_file(file);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("not a regular file"), std::string::npos) << log.lines()[0];
    auto aside = files_with(dir, ".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(PrefsFile, FifoInPlaceOfTheFileNeverBlocksTheStart) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    rw::LogCapture log;
    auto p = Prefs::open_file(file);  // would block for a writer if opened plainly
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("not a regular file"), std::string::npos) << log.lines()[0];
    auto aside = files_with(dir, ".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // Checked by type and not by content: reading a fifo with no writer would hang the test.
    EXPECT_TRUE(fs::is_fifo(aside[0]));
    p->set_int("levell", 2);
    EXPECT_EQ(Prefs::open_file(file)->get_int("levell", 0), 2);
}

// A file that exists but cannot be opened is not damaged: it stays where and
// as it is, nothing is written over it, and progress lives in memory. (A
// symlink loop stands in for a root-owned 0600 file, which root could read.)
TEST_F(PrefsFile, UnreadableFileIsLeftInPlaceAndProgressKeptInMemory) {
    // make plants the obstacle at the file path, and unchanged tells afterwards whether it is
    // still there as planted.
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<bool()> unchanged;
    };
    const std::string held = R"({"version": 1, "entries": {"levell": {"int": 9}}})";
    // The symlink loop fails to open for every user, root included, so at least one case runs
    // whoever starts the tests.
    const std::vector<Case> cases = {
        {"symlink loop", [&] { fs::create_symlink(file, file); }, [&] { return fs::is_symlink(file); }},
        {"no read permission",
         [&] {
             // The text has to go in first; once the permissions are gone, an ordinary user could
             // not open the file for writing.
             spit(file, held);
             fs::permissions(file, fs::perms::none);
         },
         [&] { return slurp(file) == held; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // fs::remove deletes a symlink itself without following it, so the loop from the first
        // case can be cleared.
        for (const auto& f : files_with(dir, "progress")) fs::remove(f);
        c.make();
        if (::geteuid() == 0 && std::string(c.name) == "no read permission") continue;  // root reads anything
        rw::LogCapture log;
        auto p = Prefs::open_file(file);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("cannot open it"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("left as it is"), std::string::npos) << log.lines()[0];
        // Two sets, so that a warning repeated on each save would show in the line count.
        p->set_int("levell", 3);
        p->set_int("levell", 4);
        EXPECT_EQ(p->get_int("levell", 0), 4);
        EXPECT_EQ(log.lines().size(), 1u);  // said once
        EXPECT_TRUE(files_with(dir, ".corrupt-").empty());
        EXPECT_TRUE(c.unchanged());
    }
}

TEST_F(PrefsFile, LevelNumbersOutsideTheirRangeReadClampedWithoutRewriting) {
    // The limit is set on the class and not on one store, so it is not undone when this test ends.
    // The key is used by no other test here, which keeps the limit from affecting them. Both ends
    // are inclusive: 99 reads as 22, and -5 reads as 1 further down.
    Prefs::limit_int("test_level", 1, 22);
    spit(file, R"({"version": 1, "entries": {"test_level": {"int": 99}, "other": {"int": 99}}})");
    rw::LogCapture log;
    auto p = Prefs::open_file(file);
    EXPECT_EQ(p->get_int("test_level", 0), 22);
    // The repeated read checks that the warning is given once and not on each read.
    EXPECT_EQ(p->get_int("test_level", 0), 22);
    EXPECT_EQ(p->get_int("other", 0), 99);  // keys without a range read as stored
    ASSERT_EQ(log.lines().size(), 1u);      // one line per key
    EXPECT_NE(log.lines()[0].find("\"test_level\" holds 99"), std::string::npos) << log.lines()[0];
    // find bypasses the limit and shows the number as stored.
    EXPECT_EQ(p->find("test_level")->i, 99);
    p->set_int("other", 1);  // a later save keeps the stored value
    // Saving "other" rewrites the whole file, so this would catch the clamped 22 leaking into it.
    // The search text also fixes the layout: an indent of two spaces per level, six at this depth.
    EXPECT_NE(slurp(file).find("\"test_level\": {\n      \"int\": 99"), std::string::npos) << slurp(file);
    p->set_int("test_level", -5);
    EXPECT_EQ(p->get_int("test_level", 0), 1);
    EXPECT_EQ(p->get_int("missing", 0), 0);  // a key never stored gives the default
}

TEST_F(PrefsFile, KeyThatIsNotUtf8IsRefusedNotFatal) {
    auto p = Prefs::open_file(file);
    rw::LogCapture log;
    // The byte 0xff never occurs in valid UTF-8, so this key cannot be written as JSON text.
    p->set_int("\xff", 1);
    EXPECT_FALSE(p->find("\xff"));
    EXPECT_EQ(log.lines().size(), 1u);
    // A good key set afterwards must still reach the disk, which shows that the refused one did
    // not stay behind and spoil later saves.
    p->set_int("ok", 1);
    EXPECT_EQ(Prefs::open_file(file)->get_int("ok", 0), 1);
}

TEST_F(PrefsFile, BadFileThatCannotBeMovedAsideIsLeftUntouched) {
    // A name so long that the dated name exceeds the file-name limit makes
    // the rename fail, as a read-only directory would.
    const fs::path longfile = dir / (std::string(235, 'p') + ".json");
    // The name has 240 characters. The dated suffix adds 24, giving 264, over the usual limit of
    // 255. A temporary name like the one in the leftover test adds only 11, giving 251, which
    // fits. The file therefore survives because the store refuses to save over it, not because
    // saving is impossible.
    spit(longfile, "{broken");
    rw::LogCapture log;
    auto p = Prefs::open_file(longfile);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot move it aside"), std::string::npos) << log.lines()[0];
    p->set_int("levell", 3);
    EXPECT_EQ(p->get_int("levell", 0), 3);  // works in memory
    EXPECT_EQ(slurp(longfile), "{broken");  // never overwritten
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(PrefsFile, FailedWriteIsLoggedOnceKeptAndRetried) {
    auto p = Prefs::open_file(file);
    p->set_int("levell", 1);
    // Swap the directory for a plain file so nothing can be created in it.
    const fs::path moved = dir.string() + ".away";
    fs::remove_all(moved);
    fs::rename(dir, moved);
    // With a plain file where the directory was, creating anything below that path fails for root
    // too, which removing write permission would not achieve.
    spit(dir, "not a directory");

    rw::LogCapture log;
    // Both saves fail, but only the first may log; the value in memory still follows the latest
    // set.
    p->set_int("levell", 2);
    p->set_int("levell", 3);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot save \"" + file.string()), std::string::npos) << log.lines()[0];
    EXPECT_EQ(p->get_int("levell", 0), 3);

    // The plain file has to go first, because a directory cannot be renamed onto a non-directory.
    fs::remove(dir);
    fs::rename(moved, dir);
    // Setting the value already held still saves: the file is behind.
    p->set_int("levell", 3);
    // The second line reports the recovery, so the log shows that the earlier failure is over.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find("saved"), std::string::npos);
    EXPECT_EQ(Prefs::open_file(file)->get_int("levell", 0), 3);
}

TEST_F(PrefsFile, LeftoverTemporaryFilesAreRemovedOnOpen) {
    spit(dir / "progress.json.tmp-Ab12Cd", "half");
    spit(dir / "progress.json.tmp-123-Ab12Cd", "half of a newer writer's");
    spit(dir / "other.json.tmp-Ab12Cd", "not ours");
    Prefs::open_file(file);
    EXPECT_FALSE(fs::exists(dir / "progress.json.tmp-Ab12Cd"));
    EXPECT_FALSE(fs::exists(dir / "progress.json.tmp-123-Ab12Cd"));
    EXPECT_TRUE(fs::exists(dir / "other.json.tmp-Ab12Cd"));
}

TEST(Prefs, DefaultPathFollowsXdgThenHome) {
    // Copies the value, because the pointer from getenv may become invalid once setenv changes the
    // variable. An empty optional means the variable was unset, which differs from being set to an
    // empty string.
    auto saved = [](const char* n) -> std::optional<std::string> {
        const char* v = std::getenv(n);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* n, const std::optional<std::string>& v) {
        if (v) ::setenv(n, v->c_str(), 1);
        else ::unsetenv(n);
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");

    ::setenv("XDG_DATA_HOME", "/data/x", 1);
    ::setenv("HOME", "/home/kid", 1);
    // These checks use EXPECT so that a failure still reaches the restore calls at the end; the
    // environment is shared by the whole process.
    EXPECT_EQ(Prefs::default_path(), fs::path("/data/x/roadwise/progress.json"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(Prefs::default_path(), fs::path("/home/kid/.local/share/roadwise/progress.json"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::default_path(), fs::path("/home/kid/.local/share/roadwise/progress.json"));

    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

// A writer killed at random moments never leaves a torn or stale file: after
// every kill the file loads cleanly and holds exactly the store after the
// last set that returned, or after the one that was in flight.
TEST_F(PrefsFile, KilledWriterNeverTearsTheFile) {
    constexpr std::uint32_t kKeys = 5;  // k0..k3 ints, "f" a float
    using State = std::map<std::string, std::pair<bool, std::int64_t>>;
    // Cycles through the keys: n = 1, 2, 3 give k1, k2, k3, then 4 gives f and 5 gives k0.
    auto key_of = [](std::uint32_t n) { return n % kKeys == kKeys - 1 ? std::string("f") : "k" + std::to_string(n % kKeys); };
    // Works out what the store should hold after the first count sets of a round, starting from a
    // copy of s. With base 10 and count 6, k1 becomes 11 and then 16, k2 is 12, k3 is 13, f is 14
    // and k0 is 15.
    auto apply = [&](State s, std::uint32_t base, std::uint32_t count) {
        for (std::uint32_t n = 1; n <= count; ++n) {
            const std::string k = key_of(n);
            s[k] = {k == "f", static_cast<std::int64_t>(base + n)};
        }
        return s;
    };
    // Brings a store into the same form as apply. Turning the float into an integer loses nothing,
    // as the values are whole numbers kept below 2^24.
    auto snapshot = [](const Prefs& p) {
        State s;
        for (const auto& e : p.entries())
            s[e.key] = {e.is_float, e.is_float ? static_cast<std::int64_t>(e.f) : e.i};
        return s;
    };
    auto show = [](const State& s) {
        std::string out;
        for (const auto& [k, v] : s) out += k + "=" + std::to_string(v.second) + " ";
        return out;
    };

    std::mt19937 rng(20261223);
    // Holds what the file contained at the end of the previous round, the starting point for the
    // next prediction.
    State before;
    std::uint32_t base = 0, total = 0, mid_write_tmp = 0;
    for (int round = 0; round < 200; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // The child leaves only through _exit or the kill, so it never runs the fixture's
        // TearDown, which would delete the directory the parent is still using.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            auto p = Prefs::open_file(file);
            // Values ascend across rounds; stop on our own if never killed.
            for (std::uint32_t n = 1; n < 1'000'000; ++n) {
                const std::string k = key_of(n);
                if (k == "f") p->set_float(k, static_cast<float>(base + n));
                else p->set_int(k, static_cast<int>(base + n));
                // Reported only after the set has returned, so a number in the pipe proves that
                // its save was finished. A kill between the set and this write leaves one more set
                // on disk than was reported.
                if (::write(fds[1], &n, sizeof n) != sizeof n) break;
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        // Kill only after the first set has returned, at a random moment after
        // it, so every round really interrupts a writer however loaded the
        // machine is.
        std::uint32_t done = 0, n = 0;
        // Blocks until the child reports its first set. If the child ends before that, the pipe
        // closes and the short read fails the test instead of hanging it.
        ASSERT_EQ(::read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
        done = n;
        ::usleep(std::uniform_int_distribution<unsigned>(0, 4000)(rng));
        ::kill(pid, SIGKILL);
        // Waiting for the child to be gone means nothing is still writing when the file is
        // examined. Reports already in the pipe survive the kill, so they are drained next. That
        // loop ends because both copies of the write end are closed by then.
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (::read(fds[0], &n, sizeof n) == sizeof n) done = n;
        ::close(fds[0]);
        total += done;
        // Has to be counted before the store is opened, since opening removes leftover temporary
        // files.
        if (!files_with(dir, ".tmp-").empty()) ++mid_write_tmp;

        rw::LogCapture log;
        auto p = Prefs::open_file(file);
        // The message is evaluated only when the check fails, so indexing the first line is fine
        // even though the log is normally empty.
        ASSERT_TRUE(log.lines().empty()) << "round " << round << ": " << log.lines()[0];
        const State got = snapshot(*p);
        // If the last report was 3, the file may hold sets 1 to 3, or 1 to 4 when the fourth was
        // saved but not reported. A mixture or an older state matches neither.
        const State after_done = apply(before, base, done), in_flight = apply(before, base, done + 1);
        ASSERT_TRUE(got == after_done || got == in_flight)
            << "round " << round << " after " << done << " sets\n got:      " << show(got)
            << "\n expected: " << show(after_done) << "\n or:       " << show(in_flight);
        // Taken from the file and not from the prediction, because either of the two states may be
        // the real one.
        before = got;
        // With base 0 and 3 reported sets, the child may have written 4; the new base of 5 makes
        // the next value 6. Since no value is used twice, a stale one cannot pass for a new one.
        base += done + 2;  // past anything the killed child may have written
        ASSERT_LT(base, 1u << 24);  // stays exact as a float
    }
    EXPECT_TRUE(files_with(dir, ".corrupt-").empty());
    // Every round waits for one finished set; more than that shows kills landing later too.
    EXPECT_GT(total, 200u) << "the writer hardly ran; the test proves nothing";
    RecordProperty("sets_completed", static_cast<int>(total));
    // Recorded for the test report only. Whether a kill lands during a save depends on timing, so
    // a count of zero does not fail the test.
    RecordProperty("kills_mid_write", static_cast<int>(mid_write_tmp));
}
