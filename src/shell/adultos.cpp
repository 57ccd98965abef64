/*
 * Fills the grown-ups' page from the stored records and carries out its buttons. Start loads the
 * profile names and builds the cells once; show then repaints them from the picked child's record,
 * and runs again after a change. The picked tab `crianca` indexes `names_`, from which the name
 * for store calls comes. Starting over and removing go through one question panel, where `passo`
 * remembers what a yes will do. The picker's answer is polled in update.
 */
#include "shell/adultos.hpp"

#include "base/animals.hpp"
#include "base/progress.hpp"
#include "languages/legenda.hpp"
#include "platform/engine/engine.hpp"
#include "platform/prefs/profiles.hpp"
#include "shell/perfil_figura.hpp"
#include "shell/tempojogo.hpp"

namespace rw::shell {

namespace {

// The car count is also the index in `lessons_` where the walking lessons begin, so lay_out_cells
// and show must split at the same place.
constexpr int kCarLessons = 9, kPedestrianLessons = 4;
// What starting over keeps: the child's language and sound.
const std::vector<std::string> kKept = {progress::kLinguaa, progress::kPegoulingua, progress::kVolume};

// Replaces the first occurrence only; a text without the slot comes back unchanged, so a caption
// may leave a slot out.
std::string replaced(std::string text, const std::string& slot, const std::string& value) {
    if (auto at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), value);
    return text;
}

// A missing child, or one without a picture, is skipped silently.
void set_sprite(Object& o, const char* child, const std::string& sprite) {
    if (Object* c = o.find_child(child))
        if (auto* image = c->get<UiImage>()) image->sprite.name = sprite;
}

void show_child(Object& o, const char* child, bool on) {
    if (Object* c = o.find_child(child)) c->set_active(on);
}

}  // namespace

void adultos::describe(Describe<adultos>& d) {
    d.field("criancas", &adultos::criancas)
        .field("figura", &adultos::figura)
        .field("nome", &adultos::nome)
        .field("semana", &adultos::semana)
        .field("celula", &adultos::celula)
        .field("carro", &adultos::carro)
        .field("pedestre", &adultos::pedestre)
        .field("licao", &adultos::licao)
        .field("licoes", &adultos::licoes)
        .field("trocar", &adultos::trocar)
        .field("remover", &adultos::remover)
        .field("confirmar", &adultos::confirmar)
        .field("pergunta", &adultos::pergunta)
        .field("aviso", &adultos::aviso)
        .field("escolha", &adultos::escolha)
        .field("crianca", &adultos::crianca)
        .field("passo", &adultos::passo)
        .field("passocelula", &adultos::passocelula)
        .field("passolicao", &adultos::passolicao)
        .field("passoaba", &adultos::passoaba)
        .command("mostrar", &adultos::mostrar)
        .command("trocaranimal", &adultos::trocaranimal)
        .command("recomecar", &adultos::recomecar)
        .command("removercrianca", &adultos::removercrianca)
        .command("sim", &adultos::sim)
        .command("nao", &adultos::nao)
        .command("fecharaviso", &adultos::fecharaviso)
        .command("menu", &adultos::menu);
}

const char* adultos::question_key(int step) {
    switch (step) {
        case 1: return "adultosconfirmarrecomecar";
        case 2: return "adultosconfirmarremover";
        case 3: return "adultosconfirmarremover2";
        default: return "";
    }
}

// Seconds are cut off, not rounded: 1559 gives 25 min. From 60 minutes on the hour form is used,
// so 3900 seconds are 65 minutes and give 1 h 5 min. The amount is built first and then put into
// the week's sentence.
std::string adultos::week_text(const Prefs& shown, const std::filesystem::path& assets, int seconds) {
    const int minutes = seconds / 60;
    const std::string m = std::to_string(minutes % 60);
    const std::string amount =
        minutes < 60 ? replaced(languages::shown_caption(shown, assets, "adultosminutos", "{m} min"), "{m}",
                                std::to_string(minutes))
                     : replaced(replaced(languages::shown_caption(shown, assets, "adultoshoras", "{h} h {m} min"), "{h}",
                                         std::to_string(minutes / 60)),
                                "{m}", m);
    return replaced(languages::shown_caption(shown, assets, "adultossemana", "{tempo}"), "{tempo}", amount);
}

void adultos::start() {
    // Must come before show, which reads the week's time from the record.
    tempojogo::save_now();  // the minutes of this run count too
    confirmar->set_active(false);
    aviso->set_active(false);
    escolha->fechar();
    passo = 0;
    names_.clear();
    if (Profiles* store = engine().try_service<Profiles>()) {
        store->refresh();
        for (const auto& p : store->list()) names_.push_back(p.name);
    }
    const bool profiles = engine().try_service<Profiles>() != nullptr;
    trocar->set_active(profiles);
    remover->set_active(profiles);
    lay_out_cells();
    // Tab 1 is picked even with no names; picked() then returns an empty name.
    crianca = 1;
    show();
}

// Copies the two template objects into rows. The order of `cells_` and `lessons_` matters: show
// works out level and lesson numbers from the index alone.
void adultos::lay_out_cells() {
    cells_.clear();
    lessons_.clear();
    celula->set_active(false);
    licao->set_active(false);
    const float first = -450.0f;
    // Car levels 1 ... 22 in two rows of eleven, then walking levels 1 ... 8.
    for (int i = 0; i < progress::kLastCarLevel + progress::kLastPedestrianLevel; ++i) {
        const bool walking = i >= progress::kLastCarLevel;
        Object& c = engine().instantiate(*celula, walking ? pedestre.object() : carro.object());
        const int k = walking ? i - progress::kLastCarLevel : i;
        // Car level 12 has k = 11, so it starts the second row at x -450, y 70. Walking level 1
        // has k = 0 again and starts at the beginning of its own holder.
        c.set_local_position({first + static_cast<float>(k % 11) * passocelula, static_cast<float>(k / 11) * 70.0f});
        c.set_active(true);
        if (Object* n = c.find_child("numero"))
            if (auto* label = n->get<TextLabel>()) label->text = std::to_string(k + 1);
        cells_.push_back(&c);
    }
    for (int i = 0; i < kCarLessons + kPedestrianLessons; ++i) {
        Object& l = engine().instantiate(*licao, licoes.object());
        l.set_local_position({first + static_cast<float>(i) * passolicao, 0.0f});
        l.set_active(true);
        const bool walking = i >= kCarLessons;
        // Numbers restart for walking lessons: i = 9 gives n = 1 and the picture
        // lesson_aprendapedestre1.
        const int n = walking ? i - kCarLessons + 1 : i + 1;
        if (auto* image = l.get<UiImage>())
            image->sprite.name = std::string(walking ? "lesson_aprendapedestre" : "lesson_aprenda") + std::to_string(n);
        lessons_.push_back(&l);
    }
}

std::string adultos::picked() const {
    return crianca >= 1 && crianca <= static_cast<int>(names_.size()) ? names_[static_cast<std::size_t>(crianca - 1)] : "";
}

// Without a store this is the game's own prefs. With one it is the picked child's record, which
// may be null, so callers must check it.
Prefs* adultos::record() {
    Profiles* store = engine().try_service<Profiles>();
    if (!store) return &prefs();
    return store->record(picked());
}

void adultos::show() {
    Profiles* store = engine().try_service<Profiles>();
    const Prefs& shown = prefs();
    const auto& assets = engine().assets_dir;
    const float shown_tabs = static_cast<float>(std::min(names_.size(), criancas.size()));
    for (std::size_t i = 0; i < criancas.size(); ++i) {
        Object& tab = *criancas[i];
        // The store can be used unchecked here: `names_` is filled only from a store, so without
        // one the index test fails first.
        const auto p = i < names_.size() ? store->find(names_[i]) : std::nullopt;
        tab.set_active(p.has_value());
        if (!p) continue;
        // Centres the row on x 0: three tabs at a spacing of 104 stand at -104, 0 and 104.
        tab.set_local_position({(static_cast<float>(i) - (shown_tabs - 1.0f) / 2.0f) * passoaba, 0.0f});
        set_sprite(tab, "figura", base::animal_sprite(p->animal));
        show_child(tab, "marca", static_cast<int>(i) + 1 == crianca);
    }
    const auto p = store ? store->find(picked()) : std::nullopt;
    figura->object().set_active(p.has_value());
    if (p) figura->sprite.name = base::animal_sprite(p->animal);
    nome->text = p ? profile_caption(shown, assets, *p) : "";
    const Prefs* r = record();
    if (!r) return;
    semana->text = week_text(shown, assets, tempojogo::seconds_this_week(*r));
    // Levels up to the highest reached are open (a record never played has the first).
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const bool walking = i >= static_cast<std::size_t>(progress::kLastCarLevel);
        const int level = walking ? static_cast<int>(i) - progress::kLastCarLevel + 1 : static_cast<int>(i) + 1;
        const int reached = std::max(1, r->get_int(walking ? progress::kLevelpedestre : progress::kLevell, 0));
        const bool open = level <= reached;
        const int stars = r->get_int(progress::estrelas_key(walking, level), 0);
        Object& c = *cells_[i];
        show_child(c, "cadeado", !open);
        for (int s = 1; s <= 3; ++s) {
            const std::string star = "e" + std::to_string(s);
            show_child(c, star.c_str(), open);
            // With 2 stars, e1 and e2 get the lit picture and e3 the unlit one.
            set_sprite(c, star.c_str(), stars >= s ? "star_on" : "star_off");
        }
    }
    for (std::size_t i = 0; i < lessons_.size(); ++i) {
        const bool walking = i >= static_cast<std::size_t>(kCarLessons);
        const int n = walking ? static_cast<int>(i) - kCarLessons + 1 : static_cast<int>(i) + 1;
        // Only the value 1 counts as seen; a missing key reads as 0 and leaves the picture faded.
        const bool seen = r->get_int(progress::licao_key(walking, n), 0) == 1;
        show_child(*lessons_[i], "visto", seen);
        if (auto* image = lessons_[i]->get<UiImage>()) image->color = seen ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.35f};
    }
}

void adultos::mostrar(int n) {
    // Numbers without a profile are ignored, so the current pick stays.
    if (n < 1 || n > static_cast<int>(names_.size())) return;
    crianca = n;
    show();
}

// Without a store the answer is no, which lets starting over go ahead on the single record.
bool adultos::busy_elsewhere() {
    const Profiles* store = engine().try_service<Profiles>();
    if (!store || !store->in_use_elsewhere(picked())) return false;
    aviso->set_active(true);
    return true;
}

void adultos::trocaranimal() {
    if (!engine().try_service<Profiles>() || picked().empty()) return;
    // Only opens the picker; the chosen animal is stored later, in update.
    escolha->abrir();
}

void adultos::recomecar() {
    if (busy_elsewhere()) return;
    // Nothing is erased yet: the step tells sim what to do if the answer is yes.
    passo = 1;
    pergunta->text = languages::shown_caption(prefs(), engine().assets_dir, question_key(passo), pergunta->text);
    confirmar->set_active(true);
}

void adultos::removercrianca() {
    if (!engine().try_service<Profiles>() || picked().empty() || busy_elsewhere()) return;
    passo = 2;
    pergunta->text = languages::shown_caption(prefs(), engine().assets_dir, question_key(passo), pergunta->text);
    confirmar->set_active(true);
}

// Step 1 resets the record, step 2 only moves on to the second question, and step 3 removes the
// child.
void adultos::sim() {
    Profiles* store = engine().try_service<Profiles>();
    if (passo == 2) {
        passo = 3;  // removing asks once more
        pergunta->text = languages::shown_caption(prefs(), engine().assets_dir, question_key(passo), pergunta->text);
        return;
    }
    // The step is copied because nao sets `passo` back to 0 as it closes the panel.
    const int step = passo;
    nao();
    if (step == 1) {
        if (store) store->reset(picked(), kKept);
        else prefs().reset(kKept);
    } else if (step == 3 && store) {
        // The page keeps the language it shows, even with no child left.
        const auto language = prefs().find(progress::kLinguaa);
        // The language was read before the removal, which may leave prefs() without one. It is
        // written back only then, so a language already there is not overwritten.
        if (store->remove(picked()) && language && language->is_float && !prefs().find(progress::kLinguaa))
            prefs().set_float(progress::kLinguaa, language->f);
        // The names are read again because picked() indexes them, and a removal shifts the later
        // ones.
        names_.clear();
        for (const auto& p : store->list()) names_.push_back(p.name);
        // Removing tab 3 of 3 leaves two names and picks tab 2; with none left the pick stays at
        // 1.
        crianca = std::min(crianca, std::max(1, static_cast<int>(names_.size())));
    }
    show();
}

void adultos::nao() {
    passo = 0;
    confirmar->set_active(false);
}

void adultos::fecharaviso() { aviso->set_active(false); }

void adultos::menu() {
    // With the child who played removed, the children pick again.
    const Profiles* store = engine().try_service<Profiles>();
    engine().load_scene(store && !store->chosen() ? "perfis" : "menu");
}

void adultos::update() {
    if (engine().back_pressed()) {
        // Back undoes one layer at a time: the picker first, then the question, then the notice,
        // and the page itself last.
        if (escolha->aberto()) escolha->fechar();
        else if (confirmar->active()) nao();
        else if (aviso->active()) fecharaviso();
        else menu();
        return;
    }
    const int animal = escolha->tomar();
    Profiles* store = engine().try_service<Profiles>();
    // 0 means no animal was chosen, so on such frames nothing is stored or repainted.
    if (animal == 0 || !store) return;
    store->set_animal(picked(), animal);
    show();
}

RW_REGISTER_SCRIPT(adultos)

}  // namespace rw::shell
