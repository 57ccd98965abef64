/*
 * Speaks a text when it becomes visible and has the scene's voice forget it when it is hidden.
 * Each update compares the text's visibility with the last state seen and acts only on a change.
 * Clip names are built at that moment from the shown language and the keys, so a changed key
 * counts from the next time it is spoken.
 */
#include "languages/fala.hpp"

#include "base/shown_language.hpp"
#include "base/voice.hpp"
#include "languages/legenda.hpp"
#include "languages/lesson_texts.hpp"
#include "platform/engine/engine.hpp"

namespace rw::languages {

namespace {

std::string legenda_key(const Object* text) {
    const legenda* l = text ? text->get<legenda>() : nullptr;
    return l ? l->key : std::string();
}

}  // namespace

std::string spoken_clip(int language, std::string_view key) {
    const auto prefix = narration_prefix(language);
    if (prefix.empty() || key.empty()) return {};
    return std::string(prefix) + "_" + std::string(key);
}

// A script without a label of its own serves its parent's text, as a separate button beneath it.
Object* fala::text() const {
    if (object().get<TextLabel>() || !object().parent()) return &object();
    return object().parent();
}

// An own key takes precedence over the text's legenda; the key of depois follows as a second clip.
// Empty keys are dropped.
std::vector<std::string> fala::keys() const {
    std::vector<std::string> out;
    if (std::string k = key.empty() ? legenda_key(text()) : key; !k.empty()) out.push_back(k);
    if (std::string k = legenda_key(depois.object()); !k.empty()) out.push_back(k);
    return out;
}

void fala::say(bool interrupt) {
    const int language = base::shown_language(prefs());
    std::vector<std::string> clips;
    for (const auto& k : keys()) clips.push_back(spoken_clip(language, k));
    if (clips.empty()) return;
    base::voz::of_scene().say(clips, &object(), interrupt);
}

void fala::show_button(bool on) {
    // On the text itself there is no separate button to switch.
    if (text() == &object()) return;
    if (auto* image = object().get<UiImage>()) image->set_enabled(on);
    if (auto* button = object().get<Button>()) button->set_enabled(on);
}

void fala::start() { show_button(false); }

void fala::on_disable() {
    if (!mostrando) return;
    // Cleared so that update() sees a change and speaks again if the object is enabled while its
    // text is visible.
    mostrando = false;
    if (base::voz* v = base::voz::existing()) v->forget(&object());
}

void fala::update() {
    const Object* t = text();
    const bool now = t->visible();
    if (now == mostrando) return;
    mostrando = now;
    show_button(now);
    if (now) {
        say(interrompe);
    } else if (base::voz* v = base::voz::existing()) {
        v->forget(&object());
    }
}

void fala::falar() { say(true); }

// Covers both placements text() allows, on the label or on a direct child; deeper descendants are
// not reached.
void speak_as(Object& text, const std::string& key) {
    if (fala* f = text.get<fala>()) f->key = key;
    for (Object* c : text.children())
        if (fala* f = c->get<fala>()) f->key = key;
}

void fala::describe(Describe<fala>& d) {
    d.field("key", &fala::key)
        .field("depois", &fala::depois)
        .field("interrompe", &fala::interrompe)
        .field("mostrando", &fala::mostrando)
        .command("falar", &fala::falar);
}

RW_REGISTER_SCRIPT(fala)

}  // namespace rw::languages
