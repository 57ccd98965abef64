// Profiles across runs and copies of the game, through roadwise-sim: two
// copies saving at once on one profile lose nothing; a copy started while
// the only profile plays elsewhere says so on the profile screen; an older
// record is played on as the first profile; --prefs stays one record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/scratch.hpp"
#include "../support/sim_run.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/prefs/profiles.hpp"

namespace fs = std::filesystem;
using rw_test::run_sim;

namespace {

using ProfileRuns = rw_test::ScratchDir;

TEST_F(ProfileRuns, TwoCopiesSavingAtOnceOnOneProfileLoseNothing) {
    // Each copy writes keys of its own, many times over, while the other does.
    auto script = [](const std::string& prefix) {
        // Each copy writes 120 lines, the same 40 keys three times over: with prefix "a" they run
        // from "pref.set a1 int 1" to "pref.set a40 int 3". Repeating the keys stretches the run
        // so the copies overlap, and leaves 3 as the one right final value.
        std::string s;
        for (int round = 1; round <= 3; ++round)
            for (int i = 1; i <= 40; ++i) s += "pref.set " + prefix + std::to_string(i) + " int " + std::to_string(round) + "\n";
        return s;
    };
    std::array<fs::path, 2> files{dir / "a.scn", dir / "b.scn"};
    std::ofstream(files[0]) << script("a");
    std::ofstream(files[1]) << script("b");
    std::array<FILE*, 2> runs{};
    for (int k = 0; k < 2; ++k) {
        // Folding stderr into stdout lets the pipe carry the error messages too, so a failed run
        // shows them in the test's output.
        const std::string cmd = std::string(RW_SIM_PATH) + " --data-dir " + dir.string() + " --profile ana " +
                                files[static_cast<std::size_t>(k)].string() + " 2>&1";
        // popen returns without waiting for the command, so the second copy starts while the first
        // may still be running. Nothing is read until both are started; reading inside this loop
        // would run them one after the other.
        runs[static_cast<std::size_t>(k)] = ::popen(cmd.c_str(), "r");
        ASSERT_NE(runs[static_cast<std::size_t>(k)], nullptr);
    }
    std::string out;
    for (FILE* p : runs) {
        // Each pipe is read to its end before pclose, so a copy with much to print is not cut off
        // while writing. pclose then waits for that copy and gives its status, 0 only for a normal
        // exit with code 0.
        std::array<char, 4096> buf{};
        while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
        EXPECT_EQ(::pclose(p), 0) << out;
    }
    auto record = rw::Prefs::open_file(dir / "profiles" / "ana" / "progress.json");
    // Both prefixes are checked in the one shared record. A lost key reads as the default 0, and
    // an overwritten later round as 1 or 2, so only 3 passes for each of the 80 keys.
    for (const char* prefix : {"a", "b"})
        for (int i = 1; i <= 40; ++i) EXPECT_EQ(record->get_int(prefix + std::to_string(i), 0), 3) << prefix << i << "\n" << out;
}

TEST_F(ProfileRuns, ASecondCopyOnTheOnlyProfileSaysItPlaysElsewhereAndOffersANewOne) {
    // This object plays the part of the first copy. It lives until the test ends, so fox is still
    // in play here while run_sim runs the second copy.
    auto first = rw::Profiles::open_dir(dir);
    first->start(std::nullopt);
    ASSERT_EQ(first->current(), "fox");
    // The notice must come twice: once on arrival, and again when the busy profile is clicked,
    // which must leave the scene at perfis. In the picker animal1 is hidden while fox exists, so
    // the click goes to animal2, which becomes owl.
    auto r = run_sim("--data-dir " + dir.string(),
                     "start\n"
                     "until scene == perfis within 10\n"
                     "frame\n"
                     "expect profile == none\n"
                     "expect @aviso.shown == true\n"
                     "expect @aviso/caixa/figura.Image.sprite == animal_fox\n"
                     "expect @ui/lista/perfil1/emuso.shown == true\n"
                     "click @aviso/caixa/ok\n"
                     "click @ui/lista/perfil1\n"
                     "expect scene == perfis\n"
                     "expect @aviso.shown == true\n"
                     "click @aviso/caixa/ok\n"
                     "click @ui/lista/novo\n"
                     "expect @escolha/caixa/animal1.shown == false\n"
                     "click @escolha/caixa/animal2\n"
                     "frame\n"
                     "expect scene == menu\n"
                     "expect profile == owl\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / "profiles" / "owl" / "progress.json"));
}

TEST_F(ProfileRuns, TwoChildrenPickAtLaunchTheOneWhoPlayedLastFirst) {
    // The first run leaves two profiles behind: fox, started by the launch in an empty directory,
    // and rabbit, made on the profile screen. Setting levell only after the switch puts the 3 in
    // rabbit's record.
    auto made = run_sim("--data-dir " + dir.string(),
                        "start\nuntil scene == menu within 10\nframe\nclick @ui/perfil\nframe\nclick @ui/lista/novo\n"
                        "click @escolha/caixa/animal8\nframe\nexpect profile == rabbit\npref.set levell int 3\n");
    ASSERT_EQ(made.code, 0) << made.out;
    // Waiting for any scene but splash lets the next expect name the scene the launch really
    // chose. The last expect shows that the click loaded rabbit's own record, since levell was set
    // to 3 there and not in fox's.
    auto r = run_sim("--data-dir " + dir.string(),
                     "start\nuntil scene != splash within 10\nframe\nexpect scene == perfis\nexpect profile == none\n"
                     "expect @aviso.shown == false\nexpect @ui/voltar.shown == false\n"
                     "expect @ui/lista/perfil1/caption.Label.text == Rabbit\n"
                     "expect @ui/lista/perfil2/caption.Label.text == Fox\n"
                     "click @ui/lista/perfil1\nframe\nexpect scene == menu\nexpect profile == rabbit\n"
                     "expect pref.levell == 3\n");
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(ProfileRuns, AnOlderRecordPlaysOnAsTheFirstProfile) {
    const fs::path old = dir / "progress.json";
    {
        // The inner block destroys this record before the simulator starts, so the test no longer
        // holds the old file when the run takes it over.
        auto record = rw::Prefs::open_file(old);
        record->set_int("levell", 6);
        record->set_float("linguaa", 12.0f);
    }
    auto r = run_sim("--data-dir " + dir.string(),
                     "start\nuntil scene == menu within 10\nexpect profile == fox\nexpect pref.levell == 6\n"
                     "expect pref.linguaa == 12\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("is now the profile 'fox'"), std::string::npos) << r.out;
    // The old file is kept under a new name beside the profiles, so taking it over does not throw
    // away the only copy.
    EXPECT_TRUE(fs::exists(dir / "progress.json.before-profiles"));
    // The menu's first start writes its defaults; the old entries are all there.
    auto record = rw::Prefs::open_file(dir / "profiles" / "fox" / "progress.json");
    EXPECT_EQ(record->get_int("levell", 0), 6);
    EXPECT_EQ(record->get_float("linguaa", 0.0f), 12.0f);
}

TEST_F(ProfileRuns, OneRecordOrAStoreNeverBoth) {
    // Naming both a single record and a profile store is refused with exit code 2, before it
    // matters what the script does.
    auto both = run_sim("--prefs " + (dir / "p.json").string() + " --data-dir " + dir.string(), "frame\n");
    EXPECT_EQ(both.code, 2) << both.out;
    auto bad = run_sim("--data-dir " + dir.string() + " --profile ../escaped", "frame\n");
    EXPECT_EQ(bad.code, 2) << bad.out;
    // The name is tried against both places it could lead to: from the profiles directory
    // "../escaped" is dir/escaped, and from dir itself it is a sibling of dir.
    EXPECT_FALSE(fs::exists(dir / "escaped"));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escaped"));
    // --prefs: no profiles, no profile screen.
    fs::create_directories(dir / "one");
    // The record gets a directory of its own, so a profiles directory found beside it could only
    // come from this run.
    auto one = run_sim("--prefs " + (dir / "one" / "p.json").string(),
                       "expect profile == none\nstart\nuntil scene == menu within 10\nframe\n"
                       "expect @ui/perfil.shown == false\n");
    EXPECT_EQ(one.code, 0) << one.out;
    EXPECT_FALSE(fs::exists(dir / "one" / "profiles"));
}

}  // namespace
