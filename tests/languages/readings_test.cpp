// Narration readings: what the narration tool speaks where the voice cannot
// read the text on screen itself. Japanese is spoken from kana (a kanji would
// be spelt out as English), Mandarin from pinyin, Arabic from the text with
// its short vowels. The lessons have them, and so has every spoken caption
// (the build's speech lists name those), written for the text now shown: a
// caption changed without its reading fails here.
#include "languages/lesson_texts.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path assets = RW_SOURCE_ASSETS;

std::u32string decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool ideograph(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }
bool kana(char32_t c) { return c >= 0x3041 && c <= 0x30FF && c != 0x30FB; }
bool latin_letter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

nlohmann::json read(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// A spoken text of one language: what the screen shows and what is read instead.
struct Spoken {
    std::string key, text, reading;  // reading "" when there is none
};

// The spoken captions of a language, as the build lists them
// (speech-<prefix>.list), with their texts and readings from the caption
// files (or, for a lesson text slot, the lesson text table).
std::vector<Spoken> spoken_captions(int language) {
    const std::string prefix(rw::narration_prefix(language));
    const fs::path name = rw::language_file("", language);
    std::map<std::string, std::string> text, reading;
    std::vector<fs::path> files{assets / "text" / "ui" / name};
    for (const auto& e : fs::directory_iterator(assets / "text" / "ui"))
        if (e.is_directory() && fs::exists(e.path() / name)) files.push_back(e.path() / name);
    for (const auto& f : files) {
        const auto doc = read(f);
        for (const auto& [k, v] : doc["captions"].items()) text[k] = v;
        if (doc.contains("readings"))
            for (const auto& [k, v] : doc["readings"].items()) reading[k] = v;
    }
    const auto table = read(assets / "text" / name);
    for (const auto& [k, v] : table["texts"].items())
        if (!text.count(k)) {
            text[k] = v;
            if (table.contains("readings") && table["readings"].contains(k)) reading[k] = table["readings"][k];
        }

    std::vector<Spoken> out;
    std::ifstream list(fs::path(RW_BUILD_ASSETS) / "audio" / ("speech-" + prefix + ".list"));
    std::string clip, file;
    while (list >> clip >> file) {
        const std::string key = clip.substr(prefix.size() + 1);
        out.push_back(Spoken{key, text[key], reading.count(key) ? reading[key] : ""});
    }
    return out;
}

// The Arabic reading is the shown text with its short vowels written: the same
// letters once the marks are set aside (so it cannot drift from the text), and
// every word of two letters or more carries a mark.
void expect_vowelled(const std::string& reading_utf8, const std::string& text_utf8) {
    auto is_mark = [](char32_t c) { return c >= 0x064B && c <= 0x0652; };
    const auto reading = decode(reading_utf8);
    const auto text = decode(text_utf8);
    std::u32string bare_reading, bare_text;
    for (char32_t c : reading)
        if (!is_mark(c)) bare_reading.push_back(c);
    for (char32_t c : text)
        if (!is_mark(c)) bare_text.push_back(c);
    EXPECT_TRUE(bare_reading == bare_text) << "the reading says another text";
    std::size_t letters = 0, marks = 0;
    for (std::size_t i = 0; i <= reading.size(); ++i) {
        const char32_t c = i < reading.size() ? reading[i] : U' ';
        if (c >= 0x0621 && c <= 0x064A) ++letters;
        else if (is_mark(c)) ++marks;
        else if (c == U' ' || c == U'.' || c == U'\u060C') {
            EXPECT_FALSE(letters >= 2 && marks == 0) << "a word without vowels before offset " << i;
            letters = marks = 0;
        }
    }
}

// A kana reading keeps every run of two or more kana of the text, in order
// (particles read as they sound: は as わ, へ as え, on both sides).
void expect_kana_of(const std::string& reading_utf8, const std::string& text_utf8) {
    auto norm = [](char32_t c) { return c == U'は' ? U'わ' : c == U'へ' ? U'え' : c; };
    std::u32string reading;
    for (char32_t c : decode(reading_utf8))
        if (kana(c)) reading.push_back(norm(c));
    std::vector<std::u32string> runs(1);
    for (char32_t c : decode(text_utf8)) {
        if (kana(c)) runs.back().push_back(norm(c));
        else if (!runs.back().empty()) runs.emplace_back();
    }
    std::size_t from = 0;
    for (const auto& run : runs) {
        if (run.size() < 2) continue;
        const auto at = reading.find(run, from);
        EXPECT_NE(at, std::u32string::npos) << "the reading lacks a part of the text, or has it out of order";
        if (at == std::u32string::npos) return;
        from = at + run.size();
    }
}

// Pinyin syllables: runs of vowels (an apostrophe or a blank parts two).
std::size_t pinyin_syllables(const std::string& utf8) {
    const std::u32string vowels = U"aeiouüāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜAEIOUĀÁǍÀĒÉĚÈĪÍǏÌŌÓǑÒŪÚǓÙ";
    std::size_t count = 0;
    bool in_vowels = false;
    for (char32_t c : decode(utf8)) {
        const bool v = vowels.find(c) != std::u32string::npos;
        if (v && !in_vowels) ++count;
        in_vowels = v;
    }
    return count;
}

// Syllables of a Mandarin text: one a character, and a number 0 ... 99 said
// as a word (二十 for 20).
std::size_t hanzi_syllables(const std::string& utf8) {
    std::size_t count = 0;
    std::string number;
    auto flush = [&] {
        if (number.empty()) return;
        const int n = std::stoi(number);
        count += n <= 10 ? 1 : n < 20 || n % 10 == 0 ? 2 : 3;
        number.clear();
    };
    for (char32_t c : decode(utf8)) {
        if (c >= '0' && c <= '9') {
            number.push_back(static_cast<char>(c));
            continue;
        }
        flush();
        if (ideograph(c)) ++count;
    }
    flush();
    return count;
}

TEST(Readings, LessonsInTheRightScript) {
    struct File {
        const char* name;
        bool kana;
    };
    for (const File f : {File{"05-ja.json", true}, File{"06-ch.json", false}}) {
        const auto doc = read(assets / "text" / f.name);
        ASSERT_TRUE(doc.contains("readings")) << f.name;
        const auto& readings = doc["readings"];
        for (auto name : rw::lesson_text_slots) {
            const std::string key(name);
            const bool spoken = key.rfind("titulo", 0) == 0 || key.rfind("descricao", 0) == 0;
            if (!spoken) continue;
            ASSERT_TRUE(readings.contains(key)) << f.name << " " << key;
            const auto text = decode(readings[key].get<std::string>());
            EXPECT_FALSE(text.empty()) << f.name << " " << key;
            for (char32_t c : text) {
                if (f.kana)
                    EXPECT_FALSE(ideograph(c) || latin_letter(c))
                        << f.name << " " << key << " has U+" << std::hex << unsigned(c);
                else
                    EXPECT_FALSE(ideograph(c) || kana(c)) << f.name << " " << key << " has U+" << std::hex << unsigned(c);
            }
        }
    }
}

TEST(Readings, ArabicLessonsAreTheTextsWithTheirVowels) {
    const auto doc = read(assets / "text" / "11-ar.json");
    ASSERT_TRUE(doc.contains("readings"));
    for (auto name : rw::lesson_text_slots) {
        const std::string key(name);
        if (key.rfind("titulo", 0) != 0 && key.rfind("descricao", 0) != 0) continue;
        SCOPED_TRACE(key);
        ASSERT_TRUE(doc["readings"].contains(key));
        expect_vowelled(doc["readings"][key].get<std::string>(), doc["texts"][key].get<std::string>());
    }
}

TEST(Readings, EverySpokenCaptionHasOneForItsText) {
    const auto ja = spoken_captions(5), ch = spoken_captions(6), ar = spoken_captions(11);
    ASSERT_FALSE(ja.empty()) << "no speech lists in the build";
    for (const auto& s : ja) {
        SCOPED_TRACE("ja " + s.key + ": " + s.text);
        const auto text = decode(s.text);
        const bool needs = std::any_of(text.begin(), text.end(), [](char32_t c) { return ideograph(c) || latin_letter(c); });
        if (!needs && s.reading.empty()) continue;
        ASSERT_FALSE(s.reading.empty()) << "a kanji or a Latin word with no kana reading";
        for (char32_t c : decode(s.reading))
            EXPECT_FALSE(ideograph(c) || latin_letter(c)) << "the reading has U+" << std::hex << unsigned(c);
        expect_kana_of(s.reading, s.text);
    }
    for (const auto& s : ch) {
        SCOPED_TRACE("ch " + s.key + ": " + s.text);
        ASSERT_FALSE(s.reading.empty()) << "no pinyin";
        for (char32_t c : decode(s.reading)) EXPECT_FALSE(ideograph(c) || kana(c)) << "not pinyin";
        EXPECT_EQ(pinyin_syllables(s.reading), hanzi_syllables(s.text)) << s.reading;
    }
    for (const auto& s : ar) {
        SCOPED_TRACE("ar " + s.key + ": " + s.text);
        ASSERT_FALSE(s.reading.empty()) << "no vowelled reading";
        expect_vowelled(s.reading, s.text);
    }
}

// The checks themselves: a reading that drifted from its text fails them.
TEST(Readings, ChecksCatchAReadingOfAnotherText) {
    EXPECT_EQ(pinyin_syllables("Xī'ān, zài nǎlǐ?"), 5u);
    EXPECT_EQ(hanzi_syllables("以20的速度"), 6u);
    EXPECT_NONFATAL_FAILURE(expect_kana_of("ボタンを ながおしすると", "ボタンを長押しして"), "lacks");
    EXPECT_NONFATAL_FAILURE(expect_vowelled("قِفْ", "قف عند"), "another text");
    EXPECT_NONFATAL_FAILURE(expect_vowelled("قِفْ عند", "قف عند"), "without vowels");
}

}  // namespace
