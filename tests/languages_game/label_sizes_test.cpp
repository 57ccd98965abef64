// Every text stays readable: each label of every scene, in each of the
// fourteen languages, is laid out with the real fonts the way the window
// draws it (its box, its font size, the language's CJK face, shaping, wrap
// and shrink-to-fit) at the 1280 x 720 design size, and must fit its box
// whole at kSmallestCaptionPx or more. The texts scripts put into a label only
// later (the lose reasons, the first-time hints' words, the grown-ups' page's
// questions and time) are laid out in that
// label's box too, and so are the lines of the advertisement card.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "every_scene.hpp"
#include "languages/legenda.hpp"
#include "languages/lesson_texts.hpp"
#include "platform/engine/components.hpp"
#include "platform/sdl/ad_card.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/text.hpp"
#include "results/motivo.hpp"
#include "shell/adultos.hpp"
#include "shell/dicas.hpp"
#include "shell/portao.hpp"

namespace {

using namespace rw::sdl;

struct Shown {
    const rw::Object* object;
    std::string key;   // the caption key, "" for a text of the scene's own
    std::string text;
};

class LabelSizes : public languages_test::EveryScene {
public:
    TtfFonts fonts;
    std::vector<std::string> faults;
    std::size_t laid_out = 0;

    const std::string* caption(int language, const std::string& key) {
        return rw::caption_for(RW_SOURCE_ASSETS, language, key);
    }

    // The labels of the open scene with the texts they show now or later.
    std::vector<Shown> shown(int language) {
        std::vector<Shown> out;
        auto add = [&](const rw::TextLabel* label, const std::string& key) {
            if (const std::string* text = caption(language, key)) out.push_back({&label->object(), key, *text});
        };
        for (const auto& o : engine.scene()->objects()) {
            if (auto* label = o->get<rw::TextLabel>(); label && !label->text.empty()) {
                auto* legenda = o->get<rw::languages::legenda>();
                out.push_back({o.get(), legenda ? legenda->key : "", label->text});
            }
            if (auto* m = o->get<rw::results::motivo>(); m && m->texto) {
                for (const auto& [key, text] : rw::ui_captions(RW_SOURCE_ASSETS, language)->captions)
                    if (key.rfind("motivo", 0) == 0) add(m->texto.raw(), key);
            }
            if (auto* d = o->get<rw::shell::dicas>()) {
                if (d->gesto) {
                    add(d->gesto.raw(), "segure");
                    add(d->gesto.raw(), "dicatoque");
                }
                if (d->textotecla) add(d->textotecla.raw(), "teclaespaco");
            }
            // The gate's instruction when it leads to the grown-ups' page.
            if (auto* g = o->get<rw::shell::portao>(); g && g->instrucao)
                if (auto* label = g->instrucao->get<rw::TextLabel>()) add(label, "portaoinstrucaoadultos");
            if (auto* a = o->get<rw::shell::adultos>()) {
                for (int step = 1; step <= 3; ++step) add(a->pergunta.raw(), rw::shell::adultos::question_key(step));
                // The longest time the page shows in a week: hours and minutes of two digits.
                out.push_back({&a->semana->object(), "adultossemana",
                               rw::shell::adultos::week_text(prefs, RW_SOURCE_ASSETS, (99 * 60 + 59) * 60)});
            }
        }
        return out;
    }

    // Lays a text out as the window draws it at the design size; a fault names
    // where (scene and object), the key, the language and the size it reached.
    void lay_out(const std::string& where, const std::string& key, int language, const std::string& text, float w,
                 float h, float font_size, Align align) {
        const LabelSize size = label_size(w, h, font_size, 1.0f);
        const TextLayout l = layout_text(fonts, text, static_cast<float>(size.box_w), static_cast<float>(size.box_h),
                                         size.px, align, size.min_px);
        ++laid_out;
        if (l.fits && l.px >= kSmallestCaptionPx) return;
        std::ostringstream f;
        f << where << " key " << (key.empty() ? "(scene text)" : key) << " language " << language << " ("
          << rw::narration_prefix(language) << "): ";
        if (!l.fits) f << "overflows its " << size.box_w << " x " << size.box_h << " box even at " << l.px << " px";
        else f << "shrinks to " << l.px << " px";
        f << " \"" << text << "\"";
        faults.push_back(f.str());
    }

    void check(const std::string& scene, int language) {
        fonts.set_language(language);
        for (const Shown& s : shown(language)) {
            const auto* label = s.object->get<rw::TextLabel>();
            const auto box = ui_box(engine, *s.object);
            lay_out(scene + ": " + s.object->path(), s.key, language, s.text, box.size.x, box.size.y,
                    label->font_size, parse_align(label->align));
        }
    }

    // The simulated advertisement's card, drawn over any scene.
    void check_ad_card(int language) {
        fonts.set_language(language);
        for (const AdCard::Line& line : {AdCard::kTitleLine, AdCard::kNoteLine})
            if (const std::string* text = caption(language, line.key))
                lay_out("advertisement card", line.key, language, *text, line.w, line.h, line.font_size,
                        Align::Center);
    }
};

TEST_F(LabelSizes, EveryLabelOfEverySceneFitsAtAReadableSizeInEveryLanguage) {
    for (Face f : {Face::Sans, Face::Arabic, Face::Devanagari, Face::Japanese, Face::Korean, Face::Chinese})
        ASSERT_FALSE(font_file(f).path.empty()) << "the check needs the game's Noto fonts (scripts/install-deps)";
    const auto scenes = scene_names();
    ASSERT_GT(scenes.size(), 50u);
    for (const auto& scene : scenes)
        for (int language = 1; language <= 14; ++language)
            if (open_all_on(scene, static_cast<float>(language))) check(scene, language);
    for (int language = 1; language <= 14; ++language) check_ad_card(language);
    EXPECT_GT(laid_out, 10000u) << "the walk laid out too few labels";
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " labels below " << kSmallestCaptionPx << " px:" << all;
}

}  // namespace
