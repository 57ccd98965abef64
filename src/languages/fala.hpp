#pragma once
// fala: a text that speaks. It sits on the speaker button beside a text, the
// button a child of the text's object (prefab "speaker"), or on the text
// itself when a line shows too briefly for a button: when the text shows, the
// game's voice (base/voice.hpp) says its caption in the shown language, and a
// press of the button says it again; the button shows only while its text
// does. The caption is `key`, or else the key of the legenda on the text;
// `depois` names another text whose caption follows (a level's hint after its
// title). A text that comes up by itself waits for what is being said; one
// that `interrompe` (a result panel, a quiz's answer) cuts it, as a press
// does. When the text goes away, what it asked for stops.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace rw::languages {

// The clip that says caption `key` in language 1 ... 14: the language's
// narration prefix, "_" and the key ("en_titulocena1"); "" for another
// number. The build makes one for every key of assets/text/spoken.json.
std::string spoken_clip(int language, std::string_view key);

class fala : public rw::Script {
    RW_SCRIPT(fala)
public:
    std::string key;              // the caption said; "" for the legenda's key on the text
    rw::Ref<rw::Object> depois;   // a text whose caption is said next (may be none)
    bool interrompe = false;      // cuts what is being said when the text shows

    bool mostrando = false;       // the text shows (and so does the button)

    void start() override;
    void on_disable() override;
    void update() override;
    // The speaker pressed: says it again, now.
    void falar();

    // The text it speaks for: its own object when that carries the text, else its parent.
    rw::Object* text() const;
    // The captions said, in order.
    std::vector<std::string> keys() const;

private:
    void say(bool interrupt);
    void show_button(bool on);
};

// The speaking text of `text` (on it, or its speaker button) says `key` from
// now on; nothing when `text` has none.
void speak_as(rw::Object& text, const std::string& key);

}  // namespace rw::languages
