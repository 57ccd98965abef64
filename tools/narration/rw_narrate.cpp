// rw_narrate: speaks the game's texts into Ogg Vorbis clips with espeak-ng.
//
//   rw_narrate TEXTS.json OUTDIR CLIP1 ... CLIP13
//   rw_narrate --captions SPOKEN.json TEXTS.json UIDIR OUTDIR PREFIX
//
// The first form speaks the thirteen lessons of one language. TEXTS.json is a
// lesson text table of assets/text (see tools/README.md). The clip names are
// given in lesson order: car lessons 1 to 9, then pedestrian lessons 1 to 4;
// the build decides the names. Each clip says the lesson's title, a pause, and
// its description, in the file's espeak-ng "voice". When the file has
// "readings" (Japanese kana, Mandarin pinyin, vowelled Arabic) those are
// spoken instead of the on-screen texts, and every title and description must
// have one.
//
// The second form speaks the captions named in SPOKEN.json in the language of
// TEXTS.json, from the caption files under UIDIR the game shows them from, as
// <PREFIX>_<key>.ogg in OUTDIR. It remakes only the clips whose text (or whose
// maker, this program) changed since the last run, and writes
// speech-<PREFIX>.list, one "<clip> <file>" a line, for the clip manifest.

#include "../common/ogg_writer.hpp"

#include <espeak-ng/speak_lib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

std::vector<int16_t> g_samples;

int collect(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0) g_samples.insert(g_samples.end(), wav, wav + count);
    return 0;  // go on
}

std::vector<std::pair<std::string, std::string>> lessons() {
    std::vector<std::pair<std::string, std::string>> out;
    for (int k = 1; k <= 9; ++k)
        out.emplace_back("titulo" + std::to_string(k), "descricao" + std::to_string(k));
    for (int k = 1; k <= 4; ++k)
        out.emplace_back("titulopedestre" + std::to_string(k), "descricaopedestre" + std::to_string(k));
    return out;
}

std::string slot_text(const json& table, const char* table_name, const std::string& slot) {
    auto it = table.find(slot);
    if (it == table.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        throw std::runtime_error("\"" + std::string(table_name) + "\" has no text for \"" + slot + "\"");
    return it->get<std::string>();
}

// Title and description as one utterance, with a sentence break between them.
std::string utterance(std::string title, const std::string& description) {
    const std::string ends[] = {".", "!", "?", "\xE3\x80\x82" /* 。 */, "\xEF\xBC\x81" /* ！ */};
    bool closed = false;
    for (const auto& e : ends)
        if (title.size() >= e.size() && title.compare(title.size() - e.size(), e.size(), e) == 0)
            closed = true;
    if (!closed) title += ".";
    return title + "\n" + description;
}

json read_json(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open");
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        throw std::runtime_error(path + ": not valid JSON: " + e.what());
    }
}

// Starts espeak-ng with a voice named like the command line's -v: a voice
// name ("ja") or a language ("fr-fr"). Returns the sample rate.
int start_voice(const std::string& voice) {
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0) throw std::runtime_error("espeak-ng did not start");
    espeak_SetSynthCallback(collect);
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) {
        espeak_VOICE wanted{};
        wanted.languages = voice.c_str();
        if (espeak_SetVoiceByProperties(&wanted) != EE_OK)
            throw std::runtime_error("espeak-ng has no voice \"" + voice + "\"");
    }
    if (std::getenv("RW_NARRATE_VERBOSE"))
        std::cerr << "rw_narrate: voice " << voice << " -> " << espeak_GetCurrentVoice()->identifier << "\n";
    espeak_SetParameter(espeakRATE, 150, 0);  // a little slower than usual, for children
    espeak_SetParameter(espeakVOLUME, 65, 0);  // headroom: at full volume some voices clip
    return rate;
}

// Speaks text into the clip file out at Vorbis quality `quality`; fails when
// the voice gave less than min_seconds of sound.
void speak(const std::string& text, const std::string& clip, const std::filesystem::path& out, int rate,
           int quality, double min_seconds) {
    g_samples.clear();
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) != EE_OK ||
        espeak_Synchronize() != EE_OK)
        throw std::runtime_error("espeak-ng failed on clip " + clip);
    if (static_cast<double>(g_samples.size()) < rate * min_seconds)
        throw std::runtime_error("clip " + clip + " came out (nearly) silent");
    rwtools::write_ogg(out, g_samples, rate, quality);
}

// ---------------------------------------------------------------- spoken captions

// A 64-bit FNV-1a hash, to tell whether a clip was made from the same input.
struct Hash {
    uint64_t value = 0xcbf29ce484222325ull;
    Hash& add(std::string_view bytes) {
        for (unsigned char c : bytes) value = (value ^ c) * 0x100000001b3ull;
        value = (value ^ 0xff) * 0x100000001b3ull;  // a separator, so "ab"+"c" differs from "a"+"bc"
        return *this;
    }
    std::string hex() const {
        char out[17];
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(value));
        return out;
    }
};

// This program's own bytes: a clip made by another build of the tool (another
// voice setting, another encoding) is made again.
std::string own_build() {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) throw std::runtime_error("cannot read the tool's own program");
    return Hash{}.add(bytes).hex();
}

// The captions of one language as the game reads them: the main caption file
// and the file of the same name in every topic folder; a key is defined once.
struct Captions {
    std::map<std::string, std::string> text, reading;
    std::map<std::string, std::string> file;  // key -> where it is defined
};

void add_captions(Captions& set, const std::filesystem::path& path) {
    const json doc = read_json(path.string());
    if (!doc.is_object() || !doc.contains("captions") || !doc["captions"].is_object())
        throw std::runtime_error(path.string() + ": no \"captions\" object");
    for (const auto& [key, value] : doc["captions"].items()) {
        if (auto [it, fresh] = set.file.emplace(key, path.string()); !fresh)
            throw std::runtime_error(path.string() + ": caption \"" + key + "\" is already defined in " + it->second);
        set.text[key] = slot_text(doc["captions"], "captions", key);
        (void)value;
    }
    if (!doc.contains("readings")) return;
    if (!doc["readings"].is_object()) throw std::runtime_error(path.string() + ": \"readings\" is not an object");
    for (const auto& [key, value] : doc["readings"].items()) {
        if (!doc["captions"].contains(key))
            throw std::runtime_error(path.string() + ": a reading for \"" + key + "\", which is no caption of the file");
        set.reading[key] = slot_text(doc["readings"], "readings", key);
        (void)value;
    }
}

Captions read_captions(const std::filesystem::path& ui_dir, const std::string& file_name) {
    Captions set;
    add_captions(set, ui_dir / file_name);
    std::vector<std::filesystem::path> topics;
    for (const auto& entry : std::filesystem::directory_iterator(ui_dir))
        if (entry.is_directory() && std::filesystem::exists(entry.path() / file_name))
            topics.push_back(entry.path() / file_name);
    std::sort(topics.begin(), topics.end());
    for (const auto& t : topics) add_captions(set, t);
    return set;
}

// The spoken keys: each entry of "keys" is a key, or a beginning followed by
// "*" for every key that starts with it. An entry that names nothing is an
// error (a misspelt key would otherwise fall silent).
std::vector<std::string> spoken_keys(const json& spoken, const std::string& spoken_path,
                                     const std::map<std::string, std::string>& known) {
    if (!spoken.is_object() || !spoken.contains("keys") || !spoken["keys"].is_array())
        throw std::runtime_error(spoken_path + ": no \"keys\" list");
    std::vector<std::string> out;
    for (const auto& entry : spoken["keys"]) {
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty())
            throw std::runtime_error(spoken_path + ": a key that is not a text");
        std::string pattern = entry.get<std::string>();
        const bool many = pattern.back() == '*';
        if (many) pattern.pop_back();
        std::vector<std::string> found;
        for (const auto& [key, text] : known)
            if (many ? key.starts_with(pattern) : key == pattern) found.push_back(key);
        if (found.empty()) throw std::runtime_error(spoken_path + ": \"" + entry.get<std::string>() + "\" names no caption");
        // Numbered keys in their numbers' order: titulocena2 before titulocena10.
        auto number = [](const std::string& k) {
            const auto digits = k.find_last_not_of("0123456789") + 1;
            return std::make_pair(k.substr(0, digits), digits < k.size() ? std::stol(k.substr(digits)) : -1L);
        };
        std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) { return number(a) < number(b); });
        for (auto& key : found)
            if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(std::move(key));
    }
    return out;
}

std::map<std::string, std::string> read_pairs(const std::filesystem::path& path) {
    std::map<std::string, std::string> out;
    std::ifstream in(path);
    std::string a, b;
    while (in >> a >> b) out[a] = b;
    return out;
}

void write_lines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    const auto tmp = std::filesystem::path(path.string() + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (const auto& l : lines) out << l << "\n";
        if (!out.flush()) throw std::runtime_error("cannot write " + tmp.string());
    }
    std::filesystem::rename(tmp, path);
}

// rw_narrate --captions SPOKEN.json TEXTS.json UIDIR OUTDIR PREFIX
int speak_captions(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: rw_narrate --captions SPOKEN.json TEXTS.json UIDIR OUTDIR PREFIX\n";
        return 2;
    }
    const std::string spoken_path = argv[2], texts_path = argv[3];
    const std::filesystem::path ui_dir = argv[4], outdir = argv[5];
    const std::string prefix = argv[6];
    try {
        const json texts = read_json(texts_path);
        if (!texts.is_object() || !texts.contains("voice") || !texts["voice"].is_string() ||
            !texts.contains("texts") || !texts["texts"].is_object())
            throw std::runtime_error(texts_path + ": no \"voice\" or \"texts\"");
        const std::string voice = texts["voice"].get<std::string>();

        // What each key says: a caption (its reading when it has one) or,
        // for a lesson text slot that is no caption, the lesson text table's
        // slot (its reading likewise), as the game looks captions up.
        Captions set = read_captions(ui_dir, std::filesystem::path(texts_path).filename().string());
        for (const auto& [key, value] : texts["texts"].items()) {
            if (set.text.count(key)) continue;
            set.text[key] = slot_text(texts["texts"], "texts", key);
            if (texts.contains("readings") && texts["readings"].contains(key))
                set.reading[key] = slot_text(texts["readings"], "readings", key);
            (void)value;
        }
        const auto keys = spoken_keys(read_json(spoken_path), spoken_path, set.text);

        const std::string build = own_build();
        const auto index_path = outdir / ("speech-" + prefix + ".index");
        const auto list_path = outdir / ("speech-" + prefix + ".list");
        const auto made = read_pairs(index_path);
        std::map<std::string, std::string> file_of_text;  // spoken text -> file stem
        std::vector<std::string> list, index;
        int rate = 0;
        for (const auto& key : keys) {
            const std::string clip = prefix + "_" + key;
            const auto r = set.reading.find(key);
            const std::string& said = r != set.reading.end() ? r->second : set.text.at(key);
            auto [it, fresh] = file_of_text.emplace(said, clip);
            list.push_back(clip + " " + it->second + ".ogg");
            if (!fresh) continue;
            const std::string hash = Hash{}.add(build).add(voice).add(said).hex();
            index.push_back(clip + " " + hash);
            const auto file = outdir / (clip + ".ogg");
            if (auto m = made.find(clip); m != made.end() && m->second == hash && std::filesystem::exists(file))
                continue;
            if (rate == 0) rate = start_voice(voice);
            speak(said, clip, file, rate, -1, 0.2);
        }
        // Files this language made before and makes no more.
        for (const auto& [stem, hash] : made) {
            bool kept = false;
            for (const auto& [text, file] : file_of_text) kept = kept || file == stem;
            if (!kept) std::filesystem::remove(outdir / (stem + ".ogg"));
        }
        write_lines(index_path, index);
        write_lines(list_path, list);
        if (rate != 0) espeak_Terminate();
    } catch (const std::exception& e) {
        std::cerr << "rw_narrate: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--captions") return speak_captions(argc, argv);
    const auto order = lessons();
    if (argc != 3 + static_cast<int>(order.size())) {
        std::cerr << "usage: rw_narrate TEXTS.json OUTDIR CLIP1 ... CLIP13\n";
        return 2;
    }
    const std::string text_path = argv[1];
    const std::filesystem::path outdir = argv[2];
    try {
        std::ifstream in(text_path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open");
        json doc;
        try {
            doc = json::parse(in);
        } catch (const json::exception& e) {
            throw std::runtime_error(std::string("not valid JSON: ") + e.what());
        }
        if (!doc.is_object() || !doc.contains("texts") || !doc["texts"].is_object())
            throw std::runtime_error("no \"texts\" object");
        if (!doc.contains("voice") || !doc["voice"].is_string())
            throw std::runtime_error("no \"voice\"");
        const json& texts = doc.contains("readings") ? doc["readings"] : doc["texts"];
        const char* table_name = doc.contains("readings") ? "readings" : "texts";
        if (!texts.is_object()) throw std::runtime_error("\"readings\" is not an object");
        const std::string voice = doc["voice"].get<std::string>();

        const int rate = start_voice(voice);

        std::filesystem::create_directories(outdir);
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::string clip = argv[3 + i];
            const std::string text = utterance(slot_text(texts, table_name, order[i].first),
                                               slot_text(texts, table_name, order[i].second));
            speak(text, clip, outdir / (clip + ".ogg"), rate, 3, 0.5);
        }
        espeak_Terminate();
    } catch (const std::exception& e) {
        std::cerr << "rw_narrate: " << text_path << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
