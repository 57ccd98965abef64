// The profile store: names that stay inside the store, the older record taken
// in whole, the profile in use held against other copies, removing and
// starting over.
#include "platform/prefs/profiles.hpp"

#include <gtest/gtest.h>

#include "../support/scratch.hpp"
#include "platform/log/log.hpp"

namespace fs = std::filesystem;
using rw::Prefs;
using rw::Profiles;

namespace {

// What a data folder holds, one name a line, sorted (locks left out).
std::string tree(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        // The length test comes first because size() - 5 is unsigned and would wrap for a short
        // name: "fox" has 3 characters and is kept without reaching compare.
        if (rel.size() < 5 || rel.compare(rel.size() - 5, 5, ".lock") != 0) names.push_back(rel);
    }
    // Directory iteration has no fixed order, so without the sort the exact string comparisons in
    // the tests could fail from one run to the next.
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += n + "\n";
    return out;
}

// Each entry sits on one line here, while a save by Prefs spreads an entry over several. A record
// that was parsed and written again instead of copied would therefore fail the byte comparisons
// below.
const char* kOldRecord = "{\n  \"entries\": {\n    \"levell\": {\"int\": 7},\n    \"linguaa\": {\"float\": 3.0}\n  },\n  \"version\": 1\n}\n";

using ProfilesDir = rw_test::ScratchDir;
using rw_test::slurp;
using rw_test::spit;

TEST(ProfileNames, OnlyNamesOfOneFolderInsideTheStore) {
    struct Case {
        std::string name;
        bool ok;
    };
    // The length limit is pinned from both sides, 32 letters accepted and 33 refused. The name
    // with a zero byte needs its explicit length of 3, since the plain literal would end at "a", a
    // good name. "\xc3\x28" is a two-byte UTF-8 lead followed by a byte that cannot continue it.
    const Case cases[] = {
        {"fox", true},         {"fox-2", true},      {"Ana_Clara", true},  {"Zoë", true},
        {"Лев", true},         {std::string(32, 'a'), true},               {"", false},
        {std::string(33, 'a'), false},              {".", false},         {"..", false},
        {"../x", false},       {"a/b", false},       {"a\\b", false},      {"/etc", false},
        {".new-1", false},     {"-rf", false},       {"a b", false},       {"a.json", false},
        {std::string("a\0b", 3), false},            {"\x01", false},      {"\xc3\x28", false},
        {"~", false},          {"a:b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Profiles::valid_name(c.name), c.ok) << "'" << c.name << "'";
}

TEST_F(ProfilesDir, ANameFromOutsideNeverWritesOutsideTheStore) {
    const std::string before = tree(dir);
    for (const char* bad : {"../escaped", "..", "/tmp/escaped", "a/../../escaped", ".hidden"}) {
        auto store = Profiles::open_dir(dir / "data");
        // start() answers with a problem text, so a refused name gives a non-empty string and an
        // accepted one gives "".
        EXPECT_FALSE(store->start(std::string(bad)).empty()) << bad;
        EXPECT_FALSE(store->chosen());
    }
    EXPECT_FALSE(fs::exists(dir / "escaped"));
    EXPECT_FALSE(fs::exists(dir / "data" / "escaped"));
    // The refused names also did not fall back to a default profile: the store holds its empty
    // folder and nothing else.
    EXPECT_EQ(tree(dir / "data"), "profiles\n");
}

TEST_F(ProfilesDir, AFreshStoreMakesOneProfileAndPlaysIt) {
    auto store = Profiles::open_dir(dir);
    EXPECT_EQ(store->start(std::nullopt), "");
    ASSERT_TRUE(store->chosen());
    EXPECT_EQ(store->current(), "fox");
    store->prefs().set_int("levell", 2);
    EXPECT_EQ(tree(dir), "profiles\nprofiles/fox\nprofiles/fox/profile.json\nprofiles/fox/progress.json\n");
    // The first store has to go before the next one starts, because it holds fox. With it still
    // alive, the second start would find its only profile in use and choose none.
    store.reset();
    // The next start plays it again: one child sees no profile screen.
    auto again = Profiles::open_dir(dir);
    again->start(std::nullopt);
    EXPECT_EQ(again->current(), "fox");
    EXPECT_EQ(again->prefs().get_int("levell", 0), 2);
}

TEST_F(ProfilesDir, TheOlderRecordBecomesTheFirstProfileByteForByte) {
    spit(dir / "progress.json", kOldRecord);
    {
        auto store = Profiles::open_dir(dir);
        ASSERT_EQ(store->list().size(), 1u);
        EXPECT_EQ(store->list()[0].name, "fox");
        // Compared before start() and before any set, so the bytes are those that open_dir itself
        // put there.
        EXPECT_EQ(slurp(dir / "profiles" / "fox" / "progress.json"), kOldRecord);
        EXPECT_FALSE(fs::exists(dir / "progress.json"));
        EXPECT_EQ(slurp(dir / "progress.json.before-profiles"), kOldRecord);
        store->start(std::nullopt);
        EXPECT_EQ(store->prefs().get_int("levell", 0), 7);
        EXPECT_EQ(store->prefs().get_float("linguaa", 0.0f), 3.0f);
    }
    // The old file now carries its .before-profiles name, so this open finds no progress.json to
    // take in and the count stays at one.
    auto again = Profiles::open_dir(dir);
    EXPECT_EQ(again->list().size(), 1u) << "taken in once";
}

TEST_F(ProfilesDir, ACrashWhileTakingTheOlderRecordInLosesNothing) {
    // Killed while the new folder was filled: the half-made folder goes, the
    // old file is still there and is taken in again.
    spit(dir / "progress.json", kOldRecord);
    fs::create_directories(dir / "profiles" / ".new-123-abcdef");
    spit(dir / "profiles" / ".new-123-abcdef" / "progress.json", "{\"vers");
    {
        auto store = Profiles::open_dir(dir);
        ASSERT_EQ(store->list().size(), 1u);
        EXPECT_EQ(slurp(dir / "profiles" / "fox" / "progress.json"), kOldRecord);
        EXPECT_FALSE(fs::exists(dir / "profiles" / ".new-123-abcdef"));
    }
    // Killed after the profile was in place but before the old file went
    // aside: the card says it was copied, so no second profile is made.
    spit(dir / "progress.json", kOldRecord);
    auto store = Profiles::open_dir(dir);
    EXPECT_EQ(store->list().size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "progress.json"));
    // The first half of the test already left a progress.json.before-profiles, so the second file
    // set aside gets the suffix -2 instead of replacing it.
    EXPECT_EQ(slurp(dir / "progress.json.before-profiles-2"), kOldRecord);
}

TEST_F(ProfilesDir, AnOlderRecordThatCannotBeReadIsLeftForTheNextStart) {
    fs::create_directories(dir / "progress.json");  // not a regular file
    rw::LogCapture log;
    auto store = Profiles::open_dir(dir);
    EXPECT_TRUE(store->list().empty());
    EXPECT_TRUE(fs::is_directory(dir / "progress.json"));
    bool said = false;
    // Other log lines are allowed; one of them has to name the refusal.
    for (const auto& l : log.lines()) said = said || l.find("cannot be taken in") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(ProfilesDir, TheRememberedProfileComesFirstAndIsOfferedBeforeAnyChoice) {
    {
        auto store = Profiles::open_dir(dir);
        store->start(std::nullopt);  // fox
        auto owl = store->add(2);
        ASSERT_TRUE(owl);
        // add() makes the owl without switching to it, so fox, chosen by start(), still leads the
        // list. Only the use() below moves owl to the front, and that order must survive the
        // reopening.
        EXPECT_EQ(store->list()[0].name, "fox");
        ASSERT_EQ(store->use(*owl), Profiles::Use::Ok);
        store->prefs().set_float("linguaa", 11.0f);
        EXPECT_EQ(store->list()[0].name, "owl");
    }
    auto store = Profiles::open_dir(dir);
    store->start(std::nullopt);
    EXPECT_FALSE(store->chosen()) << "two children: the profile screen chooses";
    EXPECT_EQ(store->list()[0].name, "owl");
    EXPECT_EQ(store->list()[1].name, "fox");
    // Before the choice the screen reads the remembered child's language.
    EXPECT_EQ(store->prefs().get_float("linguaa", 0.0f), 11.0f);
}

TEST_F(ProfilesDir, AProfileInUseIsHeldAgainstAnotherCopy) {
    auto first = Profiles::open_dir(dir);
    first->start(std::nullopt);
    ASSERT_EQ(first->current(), "fox");
    // flock holds between two opens of the lock file even in one process,
    // as between two copies of the game.
    auto second = Profiles::open_dir(dir);
    second->start(std::nullopt);
    EXPECT_FALSE(second->chosen()) << "the only profile plays elsewhere: the profile screen says so";
    EXPECT_TRUE(second->in_use_elsewhere("fox"));
    EXPECT_FALSE(first->in_use_elsewhere("fox")) << "never this copy's own";
    EXPECT_EQ(second->use("fox"), Profiles::Use::InUse);
    // Both calls must refuse before touching anything. The empty list given to reset() names no
    // key to keep, so carrying it out would wipe the record the first copy is playing.
    EXPECT_FALSE(second->remove("fox"));
    EXPECT_FALSE(second->reset("fox", {}));
    EXPECT_TRUE(fs::exists(dir / "profiles" / "fox"));
    // The other copy picks another; once the first is gone, fox is free.
    auto cat = second->add(4);
    ASSERT_TRUE(cat);
    EXPECT_EQ(second->use(*cat), Profiles::Use::Ok);
    // Destroying the store is what releases its hold on fox; no other call is needed.
    first.reset();
    EXPECT_FALSE(second->in_use_elsewhere("fox"));
    EXPECT_EQ(second->use("fox"), Profiles::Use::Ok);
}

TEST_F(ProfilesDir, RemovingTheProfileInUseHandsOverAnotherRecord) {
    auto store = Profiles::open_dir(dir);
    store->start(std::nullopt);
    ASSERT_TRUE(store->add(3));
    Prefs* handed = nullptr;
    // Set after start(), so the choice of fox does not reach it and a non-null pointer can only
    // come from a later switch.
    store->on_switch = [&handed](Prefs& p) { handed = &p; };
    store->prefs().set_int("levell", 5);
    ASSERT_TRUE(store->remove("fox"));
    EXPECT_FALSE(fs::exists(dir / "profiles" / "fox"));
    EXPECT_FALSE(store->chosen());
    ASSERT_NE(handed, nullptr);
    // No profile is chosen at this point, yet prefs() must still refer to a live record, and it
    // must be the very one passed to the callback. Code that kept the old reference has to take
    // this one.
    EXPECT_EQ(handed, &store->prefs());
    EXPECT_EQ(store->list().size(), 1u);
    EXPECT_EQ(store->free_animal(), 1) << "the fox is free again";
    // A folder left by a removal cut short goes at the next start.
    fs::create_directories(dir / "profiles" / ".removed-1-x" / "cat");
    auto again = Profiles::open_dir(dir);
    EXPECT_EQ(tree(dir / "profiles"), "bear\nbear/profile.json\nbear/progress.json\n");
}

TEST_F(ProfilesDir, StartingOverKeepsOnlyTheKeysAsked) {
    auto store = Profiles::open_dir(dir);
    store->start(std::nullopt);
    // This reference is read again after reset(), so reset() has to change the record in place and
    // not swap in another Prefs object.
    Prefs& p = store->prefs();
    p.set_int("levell", 9);
    p.set_int("estrelas3", 2);
    p.set_float("linguaa", 4.0f);
    // Another copy saved a key since: it goes too.
    {
        // Opened straight from the path, past the profile's hold. The store's own Prefs has not
        // seen licao2, so clearing just the keys it holds in memory would leave that one in the
        // file.
        auto other = Prefs::open_file(dir / "profiles" / "fox" / "progress.json");
        other->set_int("licao2", 1);
    }
    // "volume" was never stored. Asking to keep it must not create it, which is why one entry is
    // expected and not two.
    ASSERT_TRUE(store->reset("fox", {"linguaa", "volume"}));
    EXPECT_EQ(p.entries().size(), 1u);
    EXPECT_EQ(p.get_float("linguaa", 0.0f), 4.0f);
    auto file = Prefs::open_file(dir / "profiles" / "fox" / "progress.json");
    ASSERT_EQ(file->entries().size(), 1u);
    EXPECT_EQ(file->entries()[0].key, "linguaa");
}

TEST_F(ProfilesDir, ChangingTheAnimalMovesNoFolder) {
    auto store = Profiles::open_dir(dir);
    store->start(std::nullopt);
    EXPECT_FALSE(store->set_animal("fox", 0));
    ASSERT_TRUE(store->set_animal("fox", 7));
    EXPECT_EQ(store->find("fox")->animal, 7);
    // Fox now carries animal 7, so 1 is free for a new profile although the folder name fox is
    // still taken.
    ASSERT_TRUE(store->add(1));
    EXPECT_FALSE(store->set_animal("fox", 1)) << "another child carries it";
    // A second open reads the animal from disk, which shows the change was saved and not just held
    // in memory.
    auto again = Profiles::open_dir(dir);
    EXPECT_EQ(again->find("fox")->animal, 7);
    EXPECT_TRUE(fs::exists(dir / "profiles" / "fox"));
}

TEST_F(ProfilesDir, NineProfilesNeverAndANamedOneGetsAFreeAnimal) {
    auto store = Profiles::open_dir(dir);
    std::string problem;
    ASSERT_EQ(store->add_named("ana", problem), "ana");
    EXPECT_EQ(store->find("ana")->animal, 1);
    // Ana took animal 1, the lowest free one, so 2 to 8 add seven more and make eight in all.
    for (int a = 2; a <= 8; ++a) ASSERT_TRUE(store->add(a)) << a;
    EXPECT_TRUE(store->full());
    EXPECT_FALSE(store->add(9));
    EXPECT_FALSE(store->add_named("leo", problem));
    EXPECT_NE(problem.find("8 profiles"), std::string::npos) << problem;
    EXPECT_EQ(store->list().size(), 8u);
    // A folder of the right kind made by hand is a profile; a name that is none is left alone.
    fs::create_directories(dir / "profiles" / "not a name");
    auto again = Profiles::open_dir(dir);
    EXPECT_EQ(again->list().size(), 8u);
}

TEST(ProfilesInMemory, TheSameRulesWithNothingWritten) {
    auto store = Profiles::in_memory();
    EXPECT_EQ(store->start(std::string("ana")), "");
    EXPECT_EQ(store->current(), "ana");
    store->prefs().set_int("levell", 4);
    auto bear = store->add(3);
    ASSERT_TRUE(bear);
    EXPECT_EQ(store->use(*bear), Profiles::Use::Ok);
    // The bear starts with an empty record, so the default 0 comes back and not the 4 set for ana.
    // Ana's value stays readable through record() while the bear is in use.
    EXPECT_EQ(store->prefs().get_int("levell", 0), 0);
    EXPECT_EQ(store->record("ana")->get_int("levell", 0), 4);
    EXPECT_FALSE(store->in_use_elsewhere("ana"));
    EXPECT_TRUE(store->remove("ana"));
    EXPECT_EQ(store->list().size(), 1u);
    EXPECT_TRUE(store->dir().empty());
}

}  // namespace
