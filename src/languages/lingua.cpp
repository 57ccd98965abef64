/*
 * Fills the lesson scene's labels with texts in the stored language when the scene starts. One
 * table links each label field to a slot of the lesson text table; describe() walks it to register
 * the fields, and start() walks it to set the texts. The language number comes from the
 * preferences, where the language screen or the device default put it. If there is no valid
 * language or the table can't be loaded, start() returns before it touches a label.
 */
#include "languages/lingua.hpp"

#include <array>
#include <exception>
#include <string>

#include "languages/lesson_texts.hpp"
#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "base/progress.hpp"
#include "base/shown_language.hpp"

namespace rw::languages {

namespace {

using Label = Ref<TextLabel> lingua::*;

// The field name and the slot name are separate because several labels can share one text: placa1
// and pare2 both show "stop". The slot must be one of lesson_text_slots, or the at() in start()
// throws.
struct Slot {
    const char* field;  // the label field
    const char* text;   // the slot of the text table it shows
    Label label;
};

// In the order the labels are filled.
const std::array<Slot, 34> kSlots = {{
    {"titulo1", "titulo1", &lingua::titulo1},
    {"descricao1", "descricao1", &lingua::descricao1},
    {"titulo2", "titulo2", &lingua::titulo2},
    {"descricao2", "descricao2", &lingua::descricao2},
    {"titulo3", "titulo3", &lingua::titulo3},
    {"descricao3", "descricao3", &lingua::descricao3},
    {"titulo4", "titulo4", &lingua::titulo4},
    {"descricao4", "descricao4", &lingua::descricao4},
    {"titulo5", "titulo5", &lingua::titulo5},
    {"descricao5", "descricao5", &lingua::descricao5},
    {"titulo6", "titulo6", &lingua::titulo6},
    {"descricao6", "descricao6", &lingua::descricao6},
    {"titulo7", "titulo7", &lingua::titulo7},
    {"descricao7", "descricao7", &lingua::descricao7},
    {"titulo8", "titulo8", &lingua::titulo8},
    {"descricao8", "descricao8", &lingua::descricao8},
    {"titulo9", "titulo9", &lingua::titulo9},
    {"descricao9", "descricao9", &lingua::descricao9},
    {"titulopedestre1", "titulopedestre1", &lingua::titulopedestre1},
    {"descricaopedestre1", "descricaopedestre1", &lingua::descricaopedestre1},
    {"titulopedestre2", "titulopedestre2", &lingua::titulopedestre2},
    {"descricaopedestre2", "descricaopedestre2", &lingua::descricaopedestre2},
    {"titulopedestre3", "titulopedestre3", &lingua::titulopedestre3},
    {"descricaopedestre3", "descricaopedestre3", &lingua::descricaopedestre3},
    {"titulopedestre4", "titulopedestre4", &lingua::titulopedestre4},
    {"descricaopedestre4", "descricaopedestre4", &lingua::descricaopedestre4},
    {"linguagemtxt", "stop", &lingua::linguagemtxt},
    {"placa1", "stop", &lingua::placa1},
    {"pare2", "stop", &lingua::pare2},
    {"placa2", "stop", &lingua::placa2},
    {"pare3", "stop", &lingua::pare3},
    {"placa3", "stop", &lingua::placa3},
    {"voceperdeu", "voceperdeu", &lingua::voceperdeu},
    {"voceganhou", "voceganhou", &lingua::voceganhou},
}};

// The declared order of the label fields: the stop-word labels first.
constexpr std::array<int, 34> kDeclared = {26, 27, 28, 29, 30, 31, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                           11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 32, 33};

}  // namespace

void lingua::describe(Describe<lingua>& d) {
    // kDeclared holds row positions in kSlots: its first entry, 26, is linguagemtxt, and 0,
    // titulo1, comes seventh. Inserting or moving a row in kSlots shifts these positions, so both
    // tables have to change together, and a row left out of kDeclared is not registered as a
    // field.
    for (int i : kDeclared) d.field(kSlots[static_cast<std::size_t>(i)].field, kSlots[static_cast<std::size_t>(i)].label);
    d.field("nlingua", &lingua::nlingua).field("levelnumero", &lingua::levelnumero);
}

void lingua::start() {
    Prefs& p = prefs();
    levelnumero = static_cast<float>(p.get_int(progress::kLevell, 0));
    nlingua = p.get_float(progress::kLinguaa, 0.0f);
    rw::log("lingua:" + to_text(nlingua));
    // The preference is a float, and language_number() turns it into a usable number, or 0 when it
    // is not a whole number from 1 to 14.
    int language = base::language_number(nlingua);
    if (language == 0) return;
    const LessonTexts* texts = nullptr;
    try {
        texts = lesson_texts(engine().assets_dir, language);
    } catch (const std::exception& e) {
        // A broken text file keeps the scene's own texts.
        rw::log(std::string("lingua: ") + e.what());
        return;
    }
    if (!texts) return;
    for (const Slot& s : kSlots) {
        const Ref<TextLabel>& label = this->*s.label;
        // A scene wires just the labels it shows, so an unassigned one is normal and must be
        // skipped before it is dereferenced.
        if (!label) continue;
        label->text = texts->slots.at(s.text);
    }
}

RW_REGISTER_SCRIPT(lingua)

}  // namespace rw::languages
