/*
 * Moves the player between scenes on button commands, through a helper that ignores an empty name.
 * At scene start it reads the saved progress into fields and asks for an interstitial; the list
 * commands show that ad if it is ready and open the list once it is gone, otherwise at once. The
 * play commands store a load mode in the prefs, which loading and proxima read back to choose the
 * next scene. Teardown releases the ad and drops the token that late load call-backs check.
 */
#include "shell/carregatela.hpp"

#include <array>
#include <string>
#include <utility>

#include "lessons/lesson_scenes.hpp"
#include "platform/app/app.hpp"
#include "platform/app/settings.hpp"
#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "base/progress.hpp"

namespace rw::shell {

namespace {

// Falls back to default settings when no such service is registered; being static, they outlive
// the call that returns a reference to them.
const Settings& game_settings() {
    static const Settings defaults;
    const Settings* s = Engine::current().try_service<Settings>();
    return s ? *s : defaults;
}

void go(const std::string& scene) {
    if (!scene.empty()) Engine::current().load_scene(scene);
}

// Indexed directly by tela and by open_list's argument, so the order matters; entry 0 is empty and
// makes go do nothing.
constexpr const char* kListScenes[] = {"", "telacarro", "telapedestre"};

// The numbered scene commands: prefix1 ... prefixN, each the command `pick`
// gives for its number (the names must outlive the type registry).
template <class Pick, std::size_t... I>
void describe_numbered(Describe<carregatela>& d, const char* prefix, Pick pick, std::index_sequence<I...>) {
    static const std::array<std::string, sizeof...(I)> names{(prefix + std::to_string(I + 1))...};
    (d.command(names[I].c_str(), pick.template operator()<static_cast<int>(I) + 1>()), ...);
}

}  // namespace

// Only the token's lifetime carries meaning; the bool inside is never read.
carregatela::carregatela() : alive_(std::make_shared<bool>(true)) {}

void carregatela::describe(Describe<carregatela>& d) {
    d.field("levemtempopedestre", &carregatela::levemtempopedestre)
        .field("leveltempo", &carregatela::leveltempo)
        .field("nlingua", &carregatela::nlingua)
        .field("level", &carregatela::level)
        .field("levelpedestre", &carregatela::levelpedestre)
        .field("load", &carregatela::load)
        .field("tela", &carregatela::tela)
        .command("menu", &carregatela::menu)
        .command("retry", &carregatela::retry)
        .command("loading", &carregatela::loading)
        .command("proxima", &carregatela::proxima)
        .command("btplay", &carregatela::btplay)
        .command("btplaypedestre", &carregatela::btplaypedestre)
        .command("telalistacarro", &carregatela::telalistacarro)
        .command("telalistapedestre", &carregatela::telalistapedestre)
        .command("colorir", &carregatela::colorir)
        .command("voltarcolor", &carregatela::voltarcolor)
        .command("linguagem", &carregatela::linguagem)
        .command("telatividade", &carregatela::telatividade)
        .command("atividade1", &carregatela::atividade1)
        .command("atividade2", &carregatela::atividade2)
        .command("loadingatividade", &carregatela::loadingatividade)
        .command("loadingatividade2", &carregatela::loadingatividade2)
        .command("loadingpedestre", &carregatela::loadingpedestre)
        .command("loja", &carregatela::loja)
        .command("adultos", &carregatela::adultos);
    describe_numbered(d, "cena", []<int K>() { return &carregatela::cena<K>; }, std::make_index_sequence<20>{});
    describe_numbered(d, "cenapedestre", []<int K>() { return &carregatela::cenapedestre<K>; },
                      std::make_index_sequence<10>{});
    describe_numbered(d, "aprender", []<int K>() { return &carregatela::aprender<K>; }, std::make_index_sequence<8>{});
    describe_numbered(d, "aprenderpedestre", []<int K>() { return &carregatela::aprenderpedestre<K>; },
                      std::make_index_sequence<4>{});
}

void carregatela::start() {
    request_interstitial();
    app().set_sleep_timeout_never();

    Prefs& p = prefs();
    // A missing key reads as 0, so 0 means "not stored yet" in the tests below.
    leveltempo = p.get_int(progress::kLeveltemp, 0);
    nlingua = p.get_float(progress::kLinguaa, 0.0f);
    level = p.get_int(progress::kLevell, 0);
    levelpedestre = p.get_int(progress::kLevelpedestre, 0);
    // Copied before the defaults are applied: on a fresh install this stays 0 while levelpedestre
    // becomes 1.
    levemtempopedestre = levelpedestre;

    // First-run defaults: the pedestrian next-level key follows the test on
    // "levelpedestre", so a fresh install gets both from one test.
    if (levemtempopedestre == 0) p.set_int(progress::kLeveltemppedestre, 1);
    // Key and field change together because btplaypedestre uses the field; with only the key
    // written, the first play would ask for the lesson of level 0. The same holds for level and
    // btplay.
    if (levelpedestre == 0) {
        p.set_int(progress::kLevelpedestre, 1);
        levelpedestre = 1;
    }
    if (leveltempo == 0) {
        p.set_int(progress::kLeveltemp, 1);
        leveltempo = 1;
    }
    if (level == 0) {
        p.set_int(progress::kLevell, 1);
        level = 1;
    }
}

// Once the token is reset, a load call-back still pending finds it expired, releases its ad and
// touches no member of this hub.
void carregatela::on_destroy() {
    release_ad();
    alive_.reset();
}

// ---------------------------------------------------------------- ads

void carregatela::release_ad() {
    if (interstitial) interstitial->release();
    interstitial.reset();
}

void carregatela::request_interstitial() {
    auto* sdk = engine().try_service<ads::Sdk>();
    if (!sdk) return;  // a program without an ads SDK shows no ads
    // An ad kept from an earlier request is given back first, so the hub holds at most one.
    release_ad();
    // Every request of this game is child-directed: when no scene has set up
    // the SDK yet (a scene opened directly), the configuration is applied here.
    if (!sdk->configured()) sdk->set_request_configuration(ads::RequestConfiguration{true});
    ads::AdRequest request = sdk->build_request();
    // The lambda gets a weak pointer because a copy of the shared one would keep the token alive
    // and its expiry test would never succeed.
    std::weak_ptr<bool> alive = alive_;
    sdk->load_interstitial(game_settings().interstitial_unit_id, request,
                           [this, alive](ads::InterstitialPtr ad, std::optional<ads::AdError>) {
                               if (alive.expired()) {
                                   // The hub went with its scene before the ad arrived.
                                   if (ad) ad->release();
                                   return;
                               }
                               // A null ad is stored too; open_list then goes straight to the
                               // list.
                               interstitial = ad;
                               if (!ad) return;
                               // Closing and failing to show end the same way, so the player
                               // reaches the list whether or not the ad appeared.
                               ad->set_closed_handler([this] { ad_gone(); });
                               ad->set_failed_to_show_handler([this](const ads::AdError&) { ad_gone(); });
                           });
}

// With an ad ready, the scene change is left to ad_gone, and tela carries the choice to it: for
// list 2, the ad's end loads "telapedestre".
void carregatela::open_list(int list) {
    if (interstitial && interstitial->can_show()) {
        interstitial->show();
        tela = list;
        return;
    }
    go(kListScenes[list]);
}

void carregatela::ad_gone() {
    // While tela is 0 no list was asked for and the scene stays; the test also keeps the index
    // inside the table.
    if (tela == 1 || tela == 2) go(kListScenes[tela]);
}

void carregatela::telalistacarro() { open_list(1); }
void carregatela::telalistapedestre() { open_list(2); }

// ---------------------------------------------------------------- routing

void carregatela::loading() {
    load = prefs().get_int(progress::kLoading, 0);
    rw::log("LOAADDDD::::::    " + to_text(load));
    // kModeContinueCar, which btplay stores, has no case of its own and takes the default with any
    // unknown value.
    switch (load) {
        case progress::kModeNextPedestrian: go("loadingtemppedestre"); break;
        case progress::kModeNextCar: go("loadingtemp"); break;
        case progress::kModeContinuePedestrian: go("loadingpedestre"); break;
        default: go("loading"); break;
    }
}

// The win panel's next-level button. After the last level of a track, the
// ending; else the level `loading` opens, with its lesson first when that
// level starts a topic whose lesson this profile has not been shown (the
// lesson's play button then goes on to it by the same load mode and keys).
void carregatela::proxima() {
    // Empty when the active scene is not a level; the ending is then skipped and current below
    // becomes 0.
    const auto here = progress::level_of_scene(engine().active_scene_name());
    if (here && here->level == (here->pedestrian ? progress::kLastPedestrianLevel : progress::kLastCarLevel)) {
        go("fim");
        return;
    }
    Prefs& p = prefs();
    const int mode = p.get_int(progress::kLoading, 0);
    const bool pedestrian = progress::pedestrian_mode(mode);
    // These keys must stay in step with the switch in loading: a mode added there but not here
    // would look up its lesson by kLevell.
    const char* key = mode == progress::kModeNextCar             ? progress::kLeveltemp
                      : mode == progress::kModeNextPedestrian    ? progress::kLeveltemppedestre
                      : mode == progress::kModeContinuePedestrian ? progress::kLevelpedestre
                                                                  : progress::kLevell;
    const int next = p.get_int(key, 0);
    const int lesson = lessons::lesson_of(pedestrian, next);
    // Lessons are compared only within one track; when the tracks differ, current is 0 and any
    // lesson of the next level counts as new. If this level belongs to lesson 2 and the next to
    // lesson 3, lesson 3 opens provided its key still reads 0; if both belong to lesson 2, loading
    // runs directly.
    const int current = here && here->pedestrian == pedestrian ? lessons::lesson_of(pedestrian, here->level) : 0;
    if (lesson != 0 && lesson != current && p.get_int(progress::licao_key(pedestrian, lesson), 0) == 0) {
        go(lessons::lesson_scene(pedestrian, next));
        return;
    }
    loading();
}

// The mode is stored before the scene changes, since loading reads it from the prefs and not from
// a field of this hub.
void carregatela::btplay() {
    prefs().set_int(progress::kLoading, progress::kModeContinueCar);
    go(lessons::car_lesson_scene(level));
}

void carregatela::btplaypedestre() {
    prefs().set_int(progress::kLoading, progress::kModeContinuePedestrian);
    go(lessons::pedestrian_lesson_scene(levelpedestre));
}

void carregatela::loja() { app().open_store_page(game_settings()); }

void carregatela::menu() { go("menu"); }
void carregatela::adultos() { go("adultos"); }
void carregatela::retry() { engine().reload_scene(); }
void carregatela::colorir() { go("colorir"); }
void carregatela::voltarcolor() { go("menu"); }
void carregatela::linguagem() { go("linguagem"); }
void carregatela::telatividade() { go("telatividade"); }
void carregatela::atividade1() { go("atividade1"); }
void carregatela::atividade2() { go("atividade2"); }
void carregatela::loadingatividade() { go("loadingatividade"); }
void carregatela::loadingatividade2() { go("loadingatividade2"); }
// Opens the scene without touching the stored load mode, unlike btplaypedestre.
void carregatela::loadingpedestre() { go("loadingpedestre"); }

// K is the scene number, but command and scene stems can differ: cena7 loads "cena7", while
// cenapedestre3 loads "pedestre3" and aprender2 loads "aprenda2".
template <int K>
void carregatela::cena() { go("cena" + std::to_string(K)); }
template <int K>
void carregatela::cenapedestre() { go("pedestre" + std::to_string(K)); }
template <int K>
void carregatela::aprender() { go("aprenda" + std::to_string(K)); }
template <int K>
void carregatela::aprenderpedestre() { go("aprendapedestre" + std::to_string(K)); }

RW_REGISTER_SCRIPT(carregatela)

}  // namespace rw::shell
