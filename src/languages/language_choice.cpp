/*
 * Keeps the player's language in the preferences as a number from 1 to 14, set by a button press
 * or derived from the device language. On the screen, start() ties each button to its command, and
 * the command hands its number to choose(), which saves it and requests the menu. The device path
 * maps the platform's tag to a number and then sets a marker, so later scene starts leave the
 * stored number alone. Both paths write the same key as a float, the type lingua::start() reads.
 */
#include "languages/language_choice.hpp"

#include <array>
#include <cctype>
#include <string>

#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "base/progress.hpp"
#include "base/shown_language.hpp"

namespace rw::languages {

// ---------------------------------------------------------------- language screen

namespace {

constexpr const char* kChosenSprite = "btn_chosen";

// start() finds the button to mark by row position, while the number saved comes from the command,
// so the two must agree. Index 1 pairs enus with ingles(), which stores 2, and 2 - 1 leads back to
// index 1.
struct Choice {
    const char* button;   // the button field
    const char* command;  // its command
    Ref<Button> lengpt::*field;
    void (lengpt::*fn)();
};

// In language-number order: row n - 1 stores n.
const std::array<Choice, 14> kChoices = {{
    {"ptbr", "portugues", &lengpt::ptbr, &lengpt::portugues},
    {"enus", "ingles", &lengpt::enus, &lengpt::ingles},
    {"russo", "russoo", &lengpt::russo, &lengpt::russoo},
    {"espanhol", "espanholl", &lengpt::espanhol, &lengpt::espanholl},
    {"japones", "japoness", &lengpt::japones, &lengpt::japoness},
    {"chines", "chiness", &lengpt::chines, &lengpt::chiness},
    {"indonesio", "indonesioo", &lengpt::indonesio, &lengpt::indonesioo},
    {"frances", "francess", &lengpt::frances, &lengpt::francess},
    {"hindi", "hindii", &lengpt::hindi, &lengpt::hindii},
    {"italiano", "italianoo", &lengpt::italiano, &lengpt::italianoo},
    {"arabe", "arabee", &lengpt::arabe, &lengpt::arabee},
    {"alemao", "alemaoo", &lengpt::alemao, &lengpt::alemaoo},
    {"grego", "gregoo", &lengpt::grego, &lengpt::gregoo},
    {"coreano", "coreanoo", &lengpt::coreano, &lengpt::coreanoo},
}};

}  // namespace

void lengpt::describe(Describe<lengpt>& d) {
    for (const Choice& c : kChoices) d.field(c.button, c.field);
    d.field("lingua", &lengpt::lingua);
    for (const Choice& c : kChoices) d.command(c.command, c.fn);
}

void lengpt::start() {
    for (const Choice& c : kChoices) {
        auto fn = c.fn;
        (this->*c.field)->add_listener([this, fn] { (this->*fn)(); });
    }
    // The button of the language in use wears the "chosen" look.
    int in_use = base::chosen_language(prefs());
    // Number 0 means no language is chosen; it has no row, so no button is marked.
    if (in_use >= 1 && in_use <= static_cast<int>(kChoices.size())) {
        const rw::Ref<rw::Button>& button = this->*kChoices[in_use - 1].field;
        if (auto* image = button->object().get<rw::UiImage>()) image->sprite.name = kChosenSprite;
    }
}

void lengpt::update() { rw::log("lingua: " + to_text(lingua)); }

void lengpt::choose(int number) {
    prefs().set_float(progress::kLinguaa, static_cast<float>(number));
    engine().load_scene("menu");
}

void lengpt::portugues() {
    rw::log("cliquept");
    choose(1);
}
void lengpt::ingles() { choose(2); }
void lengpt::russoo() { choose(3); }
void lengpt::espanholl() { choose(4); }
void lengpt::japoness() { choose(5); }
void lengpt::chiness() {
    rw::log("cliquechines");
    choose(6);
}
void lengpt::indonesioo() { choose(7); }
void lengpt::francess() { choose(8); }
void lengpt::hindii() { choose(9); }
void lengpt::italianoo() { choose(10); }
void lengpt::arabee() { choose(11); }
void lengpt::alemaoo() { choose(12); }
void lengpt::gregoo() { choose(13); }
void lengpt::coreanoo() { choose(14); }

// ---------------------------------------------------------------- system default

int system_language_number(std::string_view tag) {
    // The primary language subtag, lower case: "pt-BR" -> "pt", "zh_Hant" -> "zh".
    std::string lang;
    // "zh_Hant" stops at the underscore and leaves "zh"; an empty tag leaves an empty string,
    // which matches no row. The cast to unsigned char is needed because std::tolower is undefined
    // for negative values other than EOF.
    for (char ch : tag) {
        if (ch == '-' || ch == '_') break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    struct Row {
        const char* lang;
        int number;
    };
    // German has its own texts and narration (12), as has Hindi (9); every
    // Chinese value (zh, zh-Hans, zh-Hant, zh-CN, zh-TW ...) takes Chinese.
    static constexpr Row kRows[] = {
        {"pt", 1}, {"en", 2}, {"ru", 3}, {"es", 4}, {"ja", 5}, {"zh", 6}, {"id", 7}, {"in", 7},
        {"fr", 8}, {"hi", 9}, {"it", 10}, {"ar", 11}, {"de", 12}, {"el", 13}, {"ko", 14},
    };
    // The whole subtag must match: "pt-BR" gives "pt" and 1, but a three-letter "por" finds no row
    // and ends as English.
    for (const Row& r : kRows)
        if (lang == r.lang) return r.number;
    // Any other language (Swedish, Dutch, Polish ...), and "und" when the
    // platform cannot tell: English, the language most parents there read.
    return 2;
}

void linguasistema::describe(Describe<linguasistema>& d) { d.field("pegou", &linguasistema::pegou); }

void linguasistema::start() {
    Prefs& p = prefs();
    pegou = p.get_int(progress::kPegoulingua, 0);
    // Both 0, the default for a missing key, and 1 go on to detection. The 2 stored at the end
    // stops it from the next start on, so a choice made on the language screen is not overwritten.
    if (pegou > 1) {
        rw::log("nao pegou lingua");
        return;
    }
    rw::log("pegou lingua");
    p.set_float(progress::kLinguaa, static_cast<float>(system_language_number(app().system_language())));
    p.set_int(progress::kPegoulingua, 2);
}

RW_REGISTER_SCRIPT(lengpt)
RW_REGISTER_SCRIPT(linguasistema)

}  // namespace rw::languages
