// rw_narrate: speaks the thirteen lessons of one language into Ogg Vorbis clips.
//
//   rw_narrate TEXTS.json OUTDIR CLIP1 ... CLIP13
//   rw_narrate --line TEXTS.json CAPTIONS.json KEY OUT.ogg
//
// The second form speaks one caption of a caption file (assets/text/ui/...) in
// the voice of the language's lesson text table; a caption file's "readings"
// object, when it has the key, is spoken instead of the caption.
//
// TEXTS.json is a lesson text table of assets/text (see tools/README.md). The
// clip names are given in lesson order: car lessons 1 to 9, then pedestrian
// lessons 1 to 4; the build decides the names. Each clip says the lesson's
// title, a pause, and its description, in the file's espeak-ng "voice". When
// the file has "readings" (Japanese kana, Mandarin pinyin, vowelled Arabic) those are spoken
// instead of the on-screen texts, and every title and description must have one.

#include "../common/ogg_writer.hpp"

#include <espeak-ng/speak_lib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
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

void speak(const std::string& text, const std::string& clip, const std::filesystem::path& out, int rate) {
    g_samples.clear();
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) != EE_OK ||
        espeak_Synchronize() != EE_OK)
        throw std::runtime_error("espeak-ng failed on clip " + clip);
    if (g_samples.size() < static_cast<std::size_t>(rate) / 2)
        throw std::runtime_error("clip " + clip + " came out (nearly) silent");
    rwtools::write_ogg(out, g_samples, rate, 3);
}

// rw_narrate --line TEXTS.json CAPTIONS.json KEY OUT.ogg
int speak_line(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: rw_narrate --line TEXTS.json CAPTIONS.json KEY OUT.ogg\n";
        return 2;
    }
    const std::string texts_path = argv[2], captions_path = argv[3], key = argv[4];
    const std::filesystem::path out = argv[5];
    try {
        json texts = read_json(texts_path);
        if (!texts.is_object() || !texts.contains("voice") || !texts["voice"].is_string())
            throw std::runtime_error(texts_path + ": no \"voice\"");
        json captions = read_json(captions_path);
        if (!captions.is_object() || !captions.contains("captions") || !captions["captions"].is_object())
            throw std::runtime_error(captions_path + ": no \"captions\" object");
        const bool read = captions.contains("readings") && captions["readings"].is_object() &&
                          captions["readings"].contains(key);
        const std::string text = read ? slot_text(captions["readings"], "readings", key)
                                      : slot_text(captions["captions"], "captions", key);
        const int rate = start_voice(texts["voice"].get<std::string>());
        if (!out.parent_path().empty()) std::filesystem::create_directories(out.parent_path());
        speak(text, out.stem().string(), out, rate);
        espeak_Terminate();
    } catch (const std::exception& e) {
        std::cerr << "rw_narrate: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--line") return speak_line(argc, argv);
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
            speak(text, clip, outdir / (clip + ".ogg"), rate);
        }
        espeak_Terminate();
    } catch (const std::exception& e) {
        std::cerr << "rw_narrate: " << text_path << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
