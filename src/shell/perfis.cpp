/*
 * Runs the profile screen, its animal picker and the menu button that leads there. The picker
 * hands its result over by polling: a tile's escolher stores a number, and perfis::update takes it
 * with tomar, adds a profile, switches to it and loads the menu. Existing profiles are chosen
 * through names_, which lay_out fills in tile order. The profile store is an optional service:
 * callers test for it before they reach lay_out or notice, which require it.
 */
#include "shell/perfis.hpp"

#include <cmath>

#include "base/animals.hpp"
#include "base/progress.hpp"
#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"
#include "platform/prefs/profiles.hpp"
#include "shell/perfil_figura.hpp"

namespace rw::shell {

namespace {

// A new child's record starts in the language and with the sound of the
// record shown when it was made (a brother's or sister's), not the device's.
void carry_settings(const Prefs& from, Prefs& to) {
    // A setting is copied only when it is present and of the expected type; otherwise the new
    // record is left without it.
    if (auto l = from.find(progress::kLinguaa); l && l->is_float) to.set_float(progress::kLinguaa, l->f);
    for (const char* key : {progress::kPegoulingua, progress::kVolume})
        if (auto v = from.find(key); v && !v->is_float) to.set_int(key, v->i);
}

}  // namespace

void escolhaanimal::describe(Describe<escolhaanimal>& d) {
    d.field("animais", &escolhaanimal::animais)
        .field("escolhido", &escolhaanimal::escolhido)
        .field("largura", &escolhaanimal::largura)
        .field("altura", &escolhaanimal::altura)
        .field("centro", &escolhaanimal::centro)
        .command("abrir", &escolhaanimal::abrir)
        .command("fechar", &escolhaanimal::fechar)
        .command("escolher", &escolhaanimal::escolher);
}

// Clears the previous pick before the panel shows, so that an old number cannot add a profile.
void escolhaanimal::abrir() {
    const Profiles* store = engine().try_service<Profiles>();
    escolhido = 0;
    std::vector<Object*> free;
    for (std::size_t i = 0; i < animais.size(); ++i) {
        // Tile i stands for animal i + 1. Without a store no animal counts as taken, so the whole
        // set is shown.
        const bool on = !store || !store->animal_taken(static_cast<int>(i) + 1);
        animais[i]->set_active(on);
        if (on) free.push_back(animais[i].object());
    }
    lay_out_tiles(free, 5, {largura, altura}, centro);
    object().set_active(true);
}

void escolhaanimal::fechar() { object().set_active(false); }

// The tile must be active, which refuses the animals abrir has hidden. The panel stays open until
// tomar collects the number.
void escolhaanimal::escolher(int animal) {
    if (animal >= 1 && animal <= static_cast<int>(animais.size()) && animais[static_cast<std::size_t>(animal - 1)]->active())
        escolhido = animal;
}

// Reading resets escolhido, so one pick yields one profile although perfis::update polls on each
// frame.
int escolhaanimal::tomar() {
    const int a = escolhido;
    if (a == 0) return 0;
    escolhido = 0;
    fechar();
    return a;
}

RW_REGISTER_SCRIPT(escolhaanimal)

void perfis::describe(Describe<perfis>& d) {
    d.field("perfil", &perfis::perfil)
        .field("novo", &perfis::novo)
        .field("aviso", &perfis::aviso)
        .field("avisofigura", &perfis::avisofigura)
        .field("escolha", &perfis::escolha)
        .field("voltar", &perfis::voltar)
        .field("mostrados", &perfis::mostrados)
        .field("largura", &perfis::largura)
        .field("altura", &perfis::altura)
        .field("centro", &perfis::centro)
        .command("escolher", &perfis::escolher)
        .command("adicionar", &perfis::adicionar)
        .command("fecharaviso", &perfis::fecharaviso)
        .command("menu", &perfis::menu);
}

void perfis::start() {
    Profiles* store = engine().try_service<Profiles>();
    aviso->set_active(false);
    escolha->fechar();
    if (!store) {
        // One record (given on the command line): no profiles to pick from.
        for (auto& tile : perfil) tile->set_active(false);
        novo->set_active(false);
        return;
    }
    // Comes before the questions below and lay_out, so that they are answered from the refreshed
    // store.
    store->refresh();
    voltar->set_active(store->chosen());
    lay_out();
    // Brought up because the remembered profile plays elsewhere: say so.
    if (!store->chosen() && !names_.empty() && store->in_use_elsewhere(names_.front())) notice(names_.front());
}

// Rebuilds names_ and the tiles together. Call it after anything that may change the list of
// profiles, because escolher turns a tile number into a name through names_.
void perfis::lay_out() {
    Profiles& store = engine().service<Profiles>();
    const Prefs& shown = store.prefs();
    names_.clear();
    // Profiles beyond the number of tiles are left out, so names_ is never longer than perfil.
    for (const auto& p : store.list())
        if (names_.size() < perfil.size()) names_.push_back(p.name);
    mostrados = static_cast<int>(names_.size());

    std::vector<Object*> tiles;
    for (std::size_t i = 0; i < perfil.size(); ++i) {
        Object& tile = *perfil[i];
        const bool used = i < names_.size();
        tile.set_active(used);
        if (!used) continue;
        // Dereferenced without a test because the name was taken from store.list() earlier in this
        // same call.
        const Profiles::Profile p = *store.find(names_[i]);
        show_profile(tile, base::animal_sprite(p.animal), profile_caption(shown, engine().assets_dir, p));
        if (Object* badge = tile.find_child("emuso")) badge->set_active(store.in_use_elsewhere(p.name));
        tiles.push_back(&tile);
    }
    // With three profiles the "+" tile becomes the fourth of the row. In a full store it is hidden
    // and also kept out of the layout, so the profiles are centred without a gap.
    novo->set_active(!store.full());
    if (!store.full()) tiles.push_back(novo.object());

    lay_out_tiles(tiles, 5, {largura, altura}, centro);
}

void perfis::notice(const std::string& name) {
    const auto p = engine().service<Profiles>().find(name);
    // The profile may be gone by now; the notice is then shown with an empty sprite name.
    avisofigura->sprite.name = p ? base::animal_sprite(p->animal) : "";
    aviso->set_active(true);
}

void perfis::escolher(int n) {
    if (n < 1 || n > static_cast<int>(names_.size()) || !engine().try_service<Profiles>()) return;
    Profiles& store = engine().service<Profiles>();
    // Only Ok leaves the screen. The other outcomes go on to lay_out, so the tiles and their
    // "emuso" badges are brought up to date; Missing refreshes the store first so that the removed
    // profile drops out.
    switch (store.use(names_[static_cast<std::size_t>(n - 1)])) {
        case Profiles::Use::Ok: engine().load_scene("menu"); return;
        case Profiles::Use::InUse: notice(names_[static_cast<std::size_t>(n - 1)]); break;
        case Profiles::Use::Missing: store.refresh(); break;  // removed by another copy meanwhile
        case Profiles::Use::Failed: break;
    }
    lay_out();
}

void perfis::adicionar() {
    const Profiles* store = engine().try_service<Profiles>();
    if (!store || store->full()) return;
    // Hidden first so that the notice and the picker are not up together.
    aviso->set_active(false);
    escolha->abrir();
}

void perfis::fecharaviso() { aviso->set_active(false); }

void perfis::menu() {
    const Profiles* store = engine().try_service<Profiles>();
    // With a store but no profile chosen there is nobody to show the menu for, so the app quits
    // instead.
    if (!store || store->chosen()) engine().load_scene("menu");
    else app().quit();
}

void perfis::update() {
    if (engine().back_pressed()) {
        // One press undoes one layer: the picker first, then the notice, then the screen itself.
        if (escolha->aberto()) escolha->fechar();
        else if (aviso->active()) fecharaviso();
        else menu();
        return;
    }
    Profiles* found = engine().try_service<Profiles>();
    // Taken before the store is tested, so a pick is cleared and the picker closed even when there
    // is no store.
    const int animal = escolha->tomar();
    if (animal == 0 || !found) return;
    Profiles& store = *found;
    Prefs& before = store.prefs();
    // Both steps must succeed: add may return no name, and the new profile must then be accepted
    // by use.
    if (auto name = store.add(animal); name && store.use(*name) == Profiles::Use::Ok) {
        // Compares addresses: settings are carried over only if switching profiles made a
        // different record the current one.
        if (&store.prefs() != &before) carry_settings(before, store.prefs());
        engine().load_scene("menu");
        return;
    }
    lay_out();  // another copy took the animal or the last place meanwhile
}

RW_REGISTER_SCRIPT(perfis)

void perfilatual::describe(Describe<perfilatual>& d) {
    d.field("figura", &perfilatual::figura).command("trocar", &perfilatual::trocar);
}

void perfilatual::start() {
    const Profiles* store = engine().try_service<Profiles>();
    // Ends up empty without a store, with no profile chosen, or when the current name is not
    // found; in each case the button hides itself.
    const auto p = store && store->chosen() ? store->find(store->current()) : std::nullopt;
    if (!p) {
        object().set_active(false);
        return;
    }
    figura->sprite.name = base::animal_sprite(p->animal);
}

void perfilatual::trocar() { engine().load_scene("perfis"); }

RW_REGISTER_SCRIPT(perfilatual)

}  // namespace rw::shell
