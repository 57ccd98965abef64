// The lesson text table, the language screen and the system-language default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../shell/shell_fixture.hpp"
#include "../support/sim_run.hpp"
#include "languages/language_choice.hpp"
#include "languages/lesson_texts.hpp"
#include "platform/engine/components.hpp"

namespace {

namespace fs = std::filesystem;

// Checks how the number stored under "linguaa" decides what the game shows. The scene tests write
// that preference first, then open a scene and run a frame, and after that compare label texts,
// button sprites and log lines; a number written after the opening would come too late for the
// start being tested. TextTable opens small scenes made for these tests, while LanguageScreen uses
// the fixture's default scenes. The system-language tests stand apart from the fixture: one set
// runs the simulator twice over a shared preference file, the other calls the tag mapping
// directly.
class TextTable : public shell_test::ShellTest {
public:
    TextTable() : ShellTest(RW_TEST_DIR "/languages_game/scenes") {}
    // Reaches labels under "ui/" alone; a label of the second table, "ui2/titulo3b", has to be
    // looked up by its full path.
    std::string text(const std::string& label) { return comp<rw::TextLabel>("ui/" + label).text; }
};

TEST_F(TextTable, ColumnsByExactLanguageNumber) {
    struct Case {
        float number;
        const char* titulo4;
        const char* stop;
        const char* voceganhou;
    };
    const Case cases[] = {
        {2.0f, "Speed bump", "STOP", "You did it!"},
        {5.0f, "段差", "止まれ", "やったね！"},
        {12.0f, "Bodenschwelle", "STOP", "Gewonnen!"},
        {1.0f, "Quebra-molas", "PARE", "VOCÊ GANHOU"},
        {14.0f, "과속 방지턱", "정지", "해냈어요!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        prefs.set_float("linguaa", c.number);
        // Drops the lines of the previous case, so the "lingua:" line found below comes from this
        // opening.
        logs.clear();
        open("all_texts");
        frames(1);
        EXPECT_TRUE(logs.contains("lingua:" + rw::to_text(c.number)));
        EXPECT_EQ(text("titulo4"), c.titulo4);
        // Six labels share the one stop word, which is why the slot loop below leaves "stop" out:
        // it looks up a label by the slot's own name.
        for (auto* l : {"linguagemtxt", "placa1", "pare2", "placa2", "pare3", "placa3"}) EXPECT_EQ(text(l), c.stop) << l;
        EXPECT_EQ(text("voceganhou"), c.voceganhou);
        // Every label takes its slot of the data file.
        const rw::LessonTexts* t = rw::lesson_texts(engine.assets_dir, static_cast<int>(c.number));
        // ASSERT and not EXPECT, since the loop below dereferences the pointer.
        ASSERT_NE(t, nullptr);
        for (auto slot : rw::lesson_text_slots)
            if (slot != "stop") {
                EXPECT_EQ(text(std::string(slot)), t->slots.at(std::string(slot))) << slot;
            }
    }
    prefs.set_float("linguaa", 12.0f);
    open("all_texts");
    frames(1);
    EXPECT_EQ(text("titulo6"), "Baustelle");
    EXPECT_EQ(text("titulo7"), "Einbahnstraße") << "no longer a copy of lesson 6's title";
}

TEST_F(TextTable, ANumberOutsideTheTableLeavesTheSceneTexts) {
    // 0 and 15 lie just outside 1 to 14, and 2.5 falls between two languages. Cut to an integer,
    // 2.5 would become 2 and show English, so keeping "scene" proves the number has to match
    // exactly.
    for (float n : {0.0f, 15.0f, 2.5f, -1.0f}) {
        SCOPED_TRACE(n);
        prefs.set_float("linguaa", n);
        // The count below is exact, so lines from earlier numbers must be gone before the scene
        // opens.
        logs.clear();
        open("all_texts");
        frames(1);
        EXPECT_EQ(logs.count("lingua:" + rw::to_text(n)), 2u) << "one line per text table, nothing else";
        for (auto slot : rw::lesson_text_slots)
            if (slot != "stop") {
                EXPECT_EQ(text(std::string(slot)), "scene") << slot;
            }
        EXPECT_EQ(text("placa1"), "scene");
    }
}

TEST_F(TextTable, UnassignedLabelsAreSkippedAndABrokenFileKeepsTheSceneTexts) {
    prefs.set_float("linguaa", 3.0f);
    open("all_texts");
    frames(1);
    EXPECT_EQ(comp<rw::TextLabel>("ui2/titulo3b").text, "Светофор") << "a table with one label fills that label";
    EXPECT_FALSE(logs.contains("MissingReferenceException"));

    // A text folder whose file for language 4 is broken.
    fs::path root = fs::temp_directory_path() / ("rw_texts_" + std::to_string(::getpid()));
    fs::create_directories(root / "text");
    // The JSON stops right after "texts" opens. The unnamed stream is destroyed at the end of the
    // statement, which flushes and closes the file before the scene is opened.
    std::ofstream(root / "text" / "04-es.json") << "{\"language\": 4, \"texts\": {";
    // Has to be set before the scene opens, so that language 4 is looked up in the temporary
    // folder and not in the game's own.
    engine.assets_dir = root;
    prefs.set_float("linguaa", 4.0f);
    logs.clear();
    open("all_texts");
    frames(1);
    EXPECT_EQ(text("titulo1"), "scene");
    bool named = false;
    // The line must begin with the prefix (position 0) and may name the file anywhere after it.
    for (auto& l : logs.lines()) named = named || (l.find("lingua: lesson texts") == 0 && l.find("04-es.json") != std::string::npos);
    EXPECT_TRUE(named) << "the log names the broken file";
    fs::remove_all(root);
}

// The language screen binds its own buttons; each stores its number and opens the menu.
class LanguageScreen : public shell_test::ShellTest {};

TEST_F(LanguageScreen, EachButtonStoresItsNumberAndOpensTheMenu) {
    // The order matters: the button of language n stands at index n - 1, so "ptbr" is 1 and
    // "coreano" is 14.
    const char* buttons[] = {"ptbr", "enus", "russo", "espanhol", "japones", "chines", "indonesio",
                             "frances", "hindi", "italiano", "arabe", "alemao", "grego", "coreano"};
    for (int n = 14; n >= 1; --n) {
        SCOPED_TRACE(buttons[n - 1]);
        // 7.5 belongs to no button, so a whole number read back after the click can only have been
        // stored by it.
        prefs.set_float("linguaa", 7.5f);
        open("linguagem");
        frames(1);
        // Cleared after the screen has started, so the click lines checked below come from the
        // click and not from the opening.
        logs.clear();
        engine.click(obj(std::string("ui/botoes/") + buttons[n - 1]));
        frames(1);
        EXPECT_EQ(prefs.find("linguaa")->f, static_cast<float>(n));
        // The value is stored as a float preference; an integer of the same value would not pass.
        EXPECT_TRUE(prefs.find("linguaa")->is_float);
        EXPECT_EQ(engine.active_scene_name(), "menu");
        // Compared with a condition, so the line must be present for "ptbr" and absent for the
        // other thirteen; the next check does the same for "chines".
        EXPECT_EQ(logs.contains("cliquept"), n == 1);
        EXPECT_EQ(logs.contains("cliquechines"), n == 6);
    }
    open("linguagem");
    frames(1);
    EXPECT_TRUE(logs.contains("lingua: 0"));
}

TEST_F(LanguageScreen, TheButtonOfTheLanguageInUseIsMarked) {
    const char* buttons[] = {"ptbr", "enus", "russo", "espanhol", "japones", "chines", "indonesio",
                             "frances", "hindi", "italiano", "arabe", "alemao", "grego", "coreano"};
    // 11 and 1 should mark a single button. 0 and 7.5 match none, so all fourteen must stay plain.
    for (float number : {11.0f, 1.0f, 0.0f, 7.5f}) {
        SCOPED_TRACE(number);
        prefs.set_float("linguaa", number);
        open("linguagem");
        frames(1);
        for (int n = 1; n <= 14; ++n) {
            const auto& sprite = comp<rw::UiImage>(std::string("ui/botoes/") + buttons[n - 1]).sprite.name;
            // The comparison is between floats: with 7.5 stored, 7.0 is not equal, and "indonesio"
            // stays plain.
            EXPECT_EQ(sprite, static_cast<float>(n) == number ? "btn_chosen" : "btn_plain") << buttons[n - 1];
        }
    }
}

// The system-language default across two runs of the game sharing one store.
using rw_test::run_sim;

TEST(SystemLanguage, DefaultAppliesOnceAcrossRuns) {
    struct Case {
        const char* tag;
        const char* number;
    };
    // "nl", "pl" and "und" fall back to English, 2. The three Chinese tags share number 6 whatever
    // their script.
    const Case cases[] = {
        {"es", "4"}, {"de", "12"}, {"nl", "2"}, {"pt-BR", "1"}, {"zh-Hans", "6"}, {"zh-Hant", "6"},
        {"zh", "6"}, {"hi", "9"}, {"und", "2"}, {"pl", "2"}, {"ko-KR", "14"}, {"id", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        fs::path store = fs::temp_directory_path() / ("rw_lang_prefs_" + std::to_string(::getpid()) + ".json");
        // A file left by an earlier case or run would make the first start look like a second one.
        fs::remove(store);
        std::string args = "--prefs " + store.string() + " --lang " + c.tag;
        // The first start gets no stored number, so the one expected here must come from the
        // --lang tag; "es" gives 4, for example.
        auto first = run_sim(args, std::string("open menu\nframe\nexpect pref.linguaa == ") + c.number +
                                       "\nexpect pref.pegoulingua == 2\n");
        EXPECT_EQ(first.code, 0) << first.out;
        EXPECT_NE(first.out.find("log: pegou lingua\n"), std::string::npos) << first.out;
        // A second start, with the device now in Korean, changes nothing.
        auto second = run_sim("--prefs " + store.string() + " --lang ko",
                              std::string("open menu\nframe\nexpect pref.linguaa == ") + c.number + "\n");
        EXPECT_EQ(second.code, 0) << second.out;
        EXPECT_NE(second.out.find("log: nao pegou lingua\n"), std::string::npos) << second.out;
        // The "log: " prefix keeps this search from matching "log: nao pegou lingua", which ends
        // in the same words.
        EXPECT_EQ(second.out.find("log: pegou lingua\n"), std::string::npos);
        fs::remove(store);
    }
}

TEST(SystemLanguage, TagsMapByTheirLanguage) {
    EXPECT_EQ(rw::languages::system_language_number("zh-CN"), 6);
    EXPECT_EQ(rw::languages::system_language_number("zh-TW"), 6);
    // The case of the tag's letters makes no difference, and the region after the hyphen is
    // ignored.
    EXPECT_EQ(rw::languages::system_language_number("DE-at"), 12);
    // "in" is the former ISO code for Indonesian and gives the same 7 as "id".
    EXPECT_EQ(rw::languages::system_language_number("in"), 7);
    EXPECT_EQ(rw::languages::system_language_number("fr-CA"), 8);
    EXPECT_EQ(rw::languages::system_language_number("el"), 13);
    // A language the game does not speak, or none at all: English.
    EXPECT_EQ(rw::languages::system_language_number("sv-SE"), 2);
    EXPECT_EQ(rw::languages::system_language_number("nl"), 2);
    EXPECT_EQ(rw::languages::system_language_number(""), 2);
}

}  // namespace
