/*
 * Checks the lesson text tables of the fourteen languages, both as shipped and when a file is
 * broken. The first four tests read the real asset folder through rw::lesson_texts, comparing
 * sample texts, the stop words, completeness and the range of language numbers. The BrokenTextFile
 * tests copy the English table into a temporary root, damage it there and expect a
 * std::runtime_error that names the file and the problem. A language number out of range is a
 * different case: it gives a null table, not an exception.
 */
#include "languages/lesson_texts.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path assets = RW_SOURCE_ASSETS;

// Returns a marker instead of failing when the table or the slot is absent, so an EXPECT_EQ on the
// result prints which of the two was missing next to the expected text.
std::string slot(int language, const std::string& name) {
    const auto* texts = rw::lesson_texts(assets, language);
    if (!texts) return "<no table>";
    auto it = texts->slots.find(name);
    return it == texts->slots.end() ? "<no slot>" : it->second;
}

struct Given {
    int language;
    const char* slot;
    const char* text;
};

// The table's texts as given, and as mended where they said something plainly
// wrong (docs/translations.md lists every mended entry).
TEST(LessonTexts, GivenTextsAreExact) {
    // The comparison covers the whole string, so punctuation and the line break inside descricao3
    // count too. The order of the rows does not matter.
    const Given given[] = {
        {1, "titulo1", "Placa PARE"},
        {1, "descricao3",
         "Fique atento ao semáforo, que controla os veículos.\nVerde: siga. Amarelo: atenção. Vermelho: "
         "pare."},
        {1, "descricaopedestre2",
         "Olhe para os dois lados antes de atravessar a rua. Toque e segure cada olho para olhar para "
         "um lado e depois para o outro."},
        {1, "descricaopedestre3",
         "Sempre utilize a passarela em lugares com muito movimento de carros. Toque na seta que "
         "indica a direção da passarela."},
        {1, "voceperdeu", "VOCÊ PERDEU"},
        {1, "voceganhou", "VOCÊ GANHOU"},
        {2, "titulo4", "Speed bump"},
        {2, "descricao1",
         "Press and hold to make the car go; let go to make it stop. Always obey the STOP sign."},
        {2, "descricaopedestre4", "Always use the crosswalk to cross."},
        {2, "voceganhou", "You did it!"},
        {3, "titulo4", "Лежачий полицейский"},
        {5, "titulopedestre3", "歩道橋"},
        {6, "titulo9", "环岛"},
        {9, "titulo2", "ज़ेबरा क्रॉसिंग"},
        {11, "voceganhou", "أحسنت! لقد فزت!"},
        {12, "titulo6", "Baustelle"},
        {12, "titulo7", "Einbahnstraße"},
        {11, "voceperdeu", "حاول مرة أخرى!"},
        {13, "titulopedestre2", "Κοίτα πριν διασχίσεις"},
        {14, "titulo5", "제한 속도"},
        {14, "voceperdeu", "아쉬워요!"},
    };
    for (const auto& g : given)
        EXPECT_EQ(slot(g.language, g.slot), g.text) << "language " << g.language << " " << g.slot;
}

TEST(LessonTexts, StopWordPerLanguage) {
    for (int language = 1; language <= 14; ++language) {
        // Five languages have a word of their own; the other nine must show the Latin "STOP".
        const char* expected = language == 1    ? "PARE"
                               : language == 5  ? "止まれ"
                               : language == 6  ? "停"
                               : language == 11 ? "قف"
                               : language == 14 ? "정지"
                                                : "STOP";
        EXPECT_EQ(slot(language, "stop"), expected) << "language " << language;
    }
}

TEST(LessonTexts, EveryLanguageIsCompleteAndTranslated) {
    for (int language = 1; language <= 14; ++language) {
        const auto* texts = rw::lesson_texts(assets, language);
        ASSERT_NE(texts, nullptr) << language;
        EXPECT_EQ(texts, rw::lesson_texts(assets, language)) << "kept for the run";
        // Equal sizes, together with the lookup of each listed name below, also rule out extra
        // slots in the table.
        EXPECT_EQ(texts->slots.size(), rw::lesson_text_slots.size()) << language;
        for (auto name : rw::lesson_text_slots) {
            const std::string key(name);
            // Stops the test here when a slot is missing, since the at() calls below would throw.
            ASSERT_TRUE(texts->slots.count(key)) << language << " " << key;
            EXPECT_FALSE(texts->slots.at(key).empty()) << language << " " << key;
            // Descriptions of the other languages are their own, not left in
            // Portuguese or English.
            if (language >= 3 && key.rfind("descricao", 0) == 0) {
                // By language 3 the loop has already asserted that tables 1 and 2 exist and hold
                // this key, so slot() returns real texts here and not its markers, which would
                // differ from any translation.
                EXPECT_NE(texts->slots.at(key), slot(1, key)) << language << " " << key;
                EXPECT_NE(texts->slots.at(key), slot(2, key)) << language << " " << key;
            }
        }
    }
}

TEST(LessonTexts, OnlyLanguageNumbersOneToFourteen) {
    // 0 and 15 lie just outside the valid range at either end.
    for (int language : {0, -1, 15, 100}) {
        EXPECT_EQ(rw::lesson_texts(assets, language), nullptr) << language;
        EXPECT_EQ(rw::narration_prefix(language), "") << language;
    }
    // Indexed by language number minus one: language 5 reads prefixes[4], "ja". The order must
    // follow the language numbers.
    const char* prefixes[] = {"pt", "en", "ru", "es", "ja", "ch", "in",
                              "fr", "hi", "it", "ar", "al", "gr", "co"};
    for (int language = 1; language <= 14; ++language)
        EXPECT_EQ(rw::narration_prefix(language), prefixes[language - 1]);
}

class BrokenTextFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/rw-lesson-texts-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // Only the folder is made: until a test calls write(), the root has no table file, which
        // MissingFileIsAnError relies on.
        std::filesystem::create_directories(root_ / "text");
        std::ifstream in(assets / "text" / "02-en.json");
        good_ = nlohmann::json::parse(in);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(const std::string& content) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the next read. Opening it also truncates what the previous case wrote.
        std::ofstream(root_ / "text" / "02-en.json") << content;
    }

    std::filesystem::path root_;
    nlohmann::json good_;
};

TEST_F(BrokenTextFile, ErrorNamesTheFileAndTheProblem) {
    struct Case {
        const char* what;
        std::string content;
        const char* problem;
    };
    // Works on a copy of good_, so each case carries just its own change and good_ stays intact
    // for the final write.
    auto with = [this](auto change) {
        auto doc = good_;
        change(doc);
        return doc.dump();
    };
    const Case cases[] = {
        {"not JSON", "{\"language\": 2, \"texts\": {", "not valid JSON"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"wrong number", with([](auto& d) { d["language"] = 3; }), "\"language\" must be 2"},
        {"no texts", with([](auto& d) { d.erase("texts"); }), "no \"texts\""},
        {"missing slot", with([](auto& d) { d["texts"].erase("voceganhou"); }),
         "\"voceganhou\" is missing"},
        {"empty slot", with([](auto& d) { d["texts"]["titulo3"] = ""; }), "\"titulo3\" is empty"},
        {"not a string", with([](auto& d) { d["texts"]["stop"] = 7; }), "\"stop\" is not a string"},
        {"unknown slot", with([](auto& d) { d["texts"]["titulo10"] = "x"; }),
         "unknown slot \"titulo10\""},
    };
    // The valid file has to come after all these cases: a table once loaded is expected to be
    // kept, so a broken file written later might not be read.
    for (const auto& c : cases) {
        write(c.content);
        try {
            rw::lesson_texts(root_, 2);
            // Reached only when the call did not throw; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find((root_ / "text" / "02-en.json").string()), std::string::npos)
                << c.what << ": " << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
        }
    }
    // A fixed file is read on the next call: a failure keeps nothing.
    write(good_.dump());
    const auto* texts = rw::lesson_texts(root_, 2);
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->slots.at("titulo4"), "Speed bump");
}

TEST_F(BrokenTextFile, MissingFileIsAnError) {
    try {
        rw::lesson_texts(root_, 2);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("02-en.json: there is no such file"), std::string::npos)
            << e.what();
    }
}

}  // namespace
