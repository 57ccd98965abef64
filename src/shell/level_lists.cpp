/*
 * Turns the stored progress into the look of the level buttons, reading the record again on each
 * update. A list script copies its track's level number into leveel and sets interactable on the
 * buttons that number reaches. marcasfases, on the same object, reads that flag back from the
 * buttons to decide on locks and stars, so the buttons are the link between the two scripts.
 * Tables of member pointers let both tracks share the same templates.
 */
#include "shell/level_lists.hpp"

#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "base/progress.hpp"

namespace rw::shell {

namespace {

using CarFase = Ref<Button> telacarro::*;
// Index k holds the button of level k + 1. unlock and mark_all count on this order, and describe
// pairs each entry with the name at the same index of kFaseNames.
constexpr std::array<CarFase, 22> kCarFases = {
    &telacarro::fase1,  &telacarro::fase2,  &telacarro::fase3,  &telacarro::fase4,  &telacarro::fase5,
    &telacarro::fase6,  &telacarro::fase7,  &telacarro::fase8,  &telacarro::fase9,  &telacarro::fase10,
    &telacarro::fase11, &telacarro::fase12, &telacarro::fase13, &telacarro::fase14, &telacarro::fase15,
    &telacarro::fase16, &telacarro::fase17, &telacarro::fase18, &telacarro::fase19, &telacarro::fase20,
    &telacarro::fase21, &telacarro::fase22};

using PedFase = Ref<Button> telapedestre::*;
constexpr std::array<PedFase, 8> kPedFases = {&telapedestre::fase1, &telapedestre::fase2, &telapedestre::fase3,
                                              &telapedestre::fase4, &telapedestre::fase5, &telapedestre::fase6,
                                              &telapedestre::fase7, &telapedestre::fase8};

// Shared by both lists: the pedestrian one uses just the first eight names, so this table must
// stay as long as the longer track.
constexpr std::array<const char*, 22> kFaseNames = {
    "fase1",  "fase2",  "fase3",  "fase4",  "fase5",  "fase6",  "fase7",  "fase8",  "fase9",  "fase10", "fase11",
    "fase12", "fase13", "fase14", "fase15", "fase16", "fase17", "fase18", "fase19", "fase20", "fase21", "fase22"};

// Opens the buttons of levels 2 ... reached when reached is 2 ... N.
template <class S, std::size_t N>
void unlock(S& list, const std::array<Ref<Button> S::*, N>& fases, int reached) {
    // 0 (the default when nothing is stored) and 1 change nothing, because the state of level 1
    // comes from the scene.
    if (reached < 2 || reached > static_cast<int>(N)) return;
    // With reached = 3 this sets indices 1 and 2, the buttons of levels 2 and 3.
    for (int k = 2; k <= reached; ++k) (list.*fases[static_cast<std::size_t>(k - 1)])->interactable = true;
}

}  // namespace

void telacarro::describe(Describe<telacarro>& d) {
    d.field("leveel", &telacarro::leveel);
    for (std::size_t i = 0; i < kCarFases.size(); ++i) d.field(kFaseNames[i], kCarFases[i]);
}

void telacarro::update() {
    leveel = prefs().get_int(progress::kLevell, 0);
    unlock(*this, kCarFases, leveel);
}

void telapedestre::describe(Describe<telapedestre>& d) {
    d.field("leveel", &telapedestre::leveel);
    for (std::size_t i = 0; i < kPedFases.size(); ++i) d.field(kFaseNames[i], kPedFases[i]);
}

void telapedestre::update() {
    leveel = prefs().get_int(progress::kLevelpedestre, 0);
    rw::log("level   " + to_text(leveel));
    unlock(*this, kPedFases, leveel);
}

namespace {

// Lock and stars of one level button.
void mark(Prefs& prefs, Button& button, bool pedestrian, int level) {
    Object& o = button.object();
    if (Object* lock = o.find_child("cadeado")) lock->set_active(!button.interactable);
    Object* row = o.find_child("estrelas");
    if (!row) return;
    int kept = prefs.get_int(progress::estrelas_key(pedestrian, level), 0);
    // Both tests are needed: stars kept for a level whose button is still locked stay hidden.
    row->set_active(kept > 0 && button.interactable);
    const char* names[] = {"e1", "e2", "e3"};
    // With kept = 2, e1 and e2 get "star_on" and e3 gets "star_off".
    for (int i = 0; i < 3; ++i)
        if (Object* star = row->find_child(names[i]))
            if (auto* img = star->get<UiImage>()) img->sprite = SpriteAsset{i < kept ? "star_on" : "star_off"};
}

template <class S, std::size_t N>
void mark_all(Prefs& prefs, S& list, const std::array<Ref<Button> S::*, N>& fases, bool pedestrian) {
    for (std::size_t k = 0; k < N; ++k) {
        Object* o = (list.*fases[k]).object();
        if (!o) continue;
        if (auto* b = o->get<Button>()) mark(prefs, *b, pedestrian, static_cast<int>(k + 1));
    }
}

}  // namespace

void marcasfases::describe(Describe<marcasfases>&) {}

void marcasfases::update() {
    // The flag chooses which track's star keys are read, so it must match the table passed beside
    // it.
    if (auto* car = object().get<telacarro>()) mark_all(prefs(), *car, kCarFases, false);
    if (auto* ped = object().get<telapedestre>()) mark_all(prefs(), *ped, kPedFases, true);
}

RW_REGISTER_SCRIPT(marcasfases)
RW_REGISTER_SCRIPT(telacarro)
RW_REGISTER_SCRIPT(telapedestre)

}  // namespace rw::shell
