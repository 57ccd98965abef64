#pragma once
// The language screen and the one-time default from the device language.
#include <string_view>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace rw::languages {

// The language screen: fourteen buttons; a press stores that language's
// number under "linguaa" and returns to the menu. The script binds the
// buttons itself at scene start.
class lengpt : public rw::Script {
    RW_SCRIPT(lengpt)
public:
    rw::Ref<rw::Button> ptbr, enus, russo, espanhol, japones, chines, indonesio, frances, hindi, italiano, arabe,
        alemao, grego, coreano;
    float lingua = 0.0f;  // set by no code; only logged

    void start() override;
    void update() override;

    void portugues();
    void ingles();
    void russoo();
    void espanholl();
    void japoness();
    void chiness();
    void indonesioo();
    void francess();
    void hindii();
    void italianoo();
    void arabee();
    void alemaoo();
    void gregoo();
    void coreanoo();

private:
    void choose(int number);
};

// The system-language default: once per install ("pegoulingua" = 2 after),
// maps the device language to a language number (English when the game does
// not speak it).
class linguasistema : public rw::Script {
    RW_SCRIPT(linguasistema)
public:
    int pegou = 0;  // "pegoulingua" at scene start
    void start() override;
};

// The language number for a device language (a BCP-47 tag such as "pt-BR",
// "zh-Hant", "und"); English (2) for a language the game does not speak.
int system_language_number(std::string_view tag);

}  // namespace rw::languages
