/*
 * Rates a won level with one to three stars and stores the rating under the level's progress key.
 * At start the script takes the panel beside it, settles the best score and the level, and hides
 * the stars. Each update then waits for the controller to report arrival, reads its score by
 * reflection, and compares it with that best to choose the sprites.
 */
#include "results/estrelas.hpp"

#include <algorithm>
#include <array>

#include "platform/engine/engine.hpp"
#include "platform/prefs/prefs.hpp"
#include "base/progress.hpp"

namespace rw::results {

namespace {

// What each score tag is worth to its controller; `sets` tags set the score
// rather than add to it.
struct ScoreTag {
    const char* controller;
    const char* tag;
    float points;
    bool sets;
};

constexpr std::array<ScoreTag, 13> kScoreTags{{
    {"colisao", "score", 1.0f, false},
    {"colisaoemer", "score", 1.0f, false},
    {"colisaoemerrota", "score", 0.5f, false},
    {"colisaolombada", "scorelombada", 0.5f, false},
    {"colisaolombada", "score", 1.0f, false},
    {"colisaolombada", "scoree", 3.0f, true},
    {"carrocone", "score", 0.5f, false},
    {"carrocontra", "score", 0.5f, false},
    {"colisaopedestre", "score", 1.0f, false},
    {"colisaopedestre", "score2", 1.0f, false},
    {"colisaofaixa", "score", 0.5f, false},
    {"colisaorampa", "score", 0.5f, false},
    {"colisaosemaforo", "score", 1.0f, false},
}};

constexpr const char* kStarOn = "star_on";
constexpr const char* kStarOff = "star_off";

}  // namespace

// With a best of 3, a score of 3 gives three stars, 1.5 gives two and 1 gives one. The zero test
// comes first, so a level without score areas gives three.
int stars_for(float score, float best) {
    if (best <= 0.0f || score >= best) return 3;
    if (score >= best / 2.0f) return 2;
    return 1;
}

float best_score(std::string_view controller) {
    float added = 0.0f;
    float set = 0.0f;
    for (Object* o : Engine::current().all_objects()) {
        if (!o->get<Area>()) continue;
        for (const auto& t : kScoreTags) {
            if (controller != t.controller || o->tag() != t.tag) continue;
            if (t.sets)
                set = std::max(set, t.points);
            else
                added += t.points;
        }
    }
    // The larger of the two wins, they are not summed: for colisaolombada, one "score" and two
    // "scorelombada" areas add up to 2, but a "scoree" area makes the best 3.
    return std::max(added, set);
}

float score_of(const Component& controller) {
    const TypeInfo* info = type_info_of(controller);
    const FieldInfo* f = info ? info->field("pontuacao") : nullptr;
    if (!f) return 0.0f;
    // The field goes through its printed text, so no controller type is needed here; text that
    // does not parse counts as 0.
    return parse_float(f->print(controller)).value_or(0.0f);
}

void estrelas::show(bool on) {
    for (auto* s : {&estrela1, &estrela2, &estrela3}) (*s)->object().set_active(on);
}

void estrelas::start() {
    panel_ = object().get<WinPanel>();
    if (panel_ && melhor <= 0.0f) melhor = best_score(panel_->kind().controller);
    if (fase == 0) {
        if (auto id = progress::level_of_scene(engine().active_scene_name())) {
            fase = id->level;
            pedestre = id->pedestrian;
        }
    }
    show(false);
}

void estrelas::update() {
    if (!panel_) return;
    const level_kit::LevelResult& c = controller_on(panel_->telaperdeu, panel_->kind().controller);
    if (!c.result_chegou()) return;
    // LevelResult is not a Component, so this casts across to the controller's other base.
    const auto* controller = dynamic_cast<const Component*>(&c);
    pontos = controller ? score_of(*controller) : 0.0f;
    ganhas = stars_for(pontos, melhor);
    std::array<Ref<UiImage>*, 3> row{&estrela1, &estrela2, &estrela3};
    for (int i = 0; i < 3; ++i) (*row[static_cast<std::size_t>(i)])->sprite = SpriteAsset{i < ganhas ? kStarOn : kStarOff};
    show(true);
    // A scene name that is no numbered level leaves fase at 0: stars show, but nothing is stored.
    if (fase <= 0) return;
    const std::string key = progress::estrelas_key(pedestre, fase);
    // This runs every frame after the win, so it writes only when the stored count is lower.
    if (prefs().get_int(key, 0) < ganhas) prefs().set_int(key, ganhas);
}

void estrelas::describe(Describe<estrelas>& d) {
    d.field("estrela1", &estrelas::estrela1)
        .field("estrela2", &estrelas::estrela2)
        .field("estrela3", &estrelas::estrela3)
        .field("melhor", &estrelas::melhor)
        .field("fase", &estrelas::fase)
        .field("pedestre", &estrelas::pedestre)
        .field("ganhas", &estrelas::ganhas)
        .field("pontos", &estrelas::pontos);
}

RW_REGISTER_SCRIPT(estrelas)

}  // namespace rw::results
