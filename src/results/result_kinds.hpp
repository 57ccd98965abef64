#pragma once
// The nine kinds of level controller that the result panels and the
// retry/next placers watch. The members of each family differ only in a row
// of this table: the controller's type name, the field that means "lost",
// the names of their reference fields and their log lines.
#include "platform/engine/ref.hpp"
#include "level_kit/level_result.hpp"

namespace rw::results {

enum class LossTest {
    HitCount,  // lost once the hit count was exactly 2.0 (latched)
    Fim,       // lost while the controller's `fim` is set
};

struct ResultKind {
    const char* controller;   // the controller's script type name
    LossTest loss;
    const char* win_ref;      // the win panel's reference to the controller's object
    const char* lose_ref;     // the lose panel's reference to it
    const char* placer_ref;   // the placer's reference to it
    const char* next_button;  // the placer's next-level button field
    const char* win_log;      // written each frame the win panel sees a win ("" none)
    const char* lose_log;     // written each frame the lose panel sees a loss ("" none)
};

namespace kinds {
inline constexpr ResultKind colisao{"colisao", LossTest::HitCount, "telaperdeu", "telaperdeu", "telaperdeu", "avancarfase", "", "perdeu"};
inline constexpr ResultKind emer{"colisaoemer", LossTest::HitCount, "telaperdeu", "telaperdeu", "telaperdeu", "avancarfase", "ganhou", "perdeu"};
inline constexpr ResultKind rota{"colisaoemerrota", LossTest::HitCount, "telaperdeu", "telaperdeu", "telaperdeu", "avancarfase", "ganhou", "perdeu"};
inline constexpr ResultKind lombada{"colisaolombada", LossTest::Fim, "carro", "andarlombada", "carro", "avancarfase", "", ""};
inline constexpr ResultKind cone{"carrocone", LossTest::Fim, "carro", "andarlombada", "carro", "ganhou", "", ""};
inline constexpr ResultKind contra{"carrocontra", LossTest::Fim, "carro", "andarlombada", "carro", "ganhou", "", ""};
inline constexpr ResultKind pedestre{"colisaopedestre", LossTest::HitCount, "telaperdeu", "telaperdeu", "telaperdeu", "avancarfase", "", "perdeu"};
inline constexpr ResultKind faixa{"colisaofaixa", LossTest::HitCount, "telaperdeu", "telaperdeu", "telaperdeu", "avancarfase", "", "perdeu"};
inline constexpr ResultKind rampa{"colisaorampa", LossTest::HitCount, "telaperdeu", "telaperdeu", "telaperdeu", "avancarfase", "", "perdeu"};
}  // namespace kinds

// The controller of kind `type` on the referenced object. Throws
// MissingReference (the engine logs it and the frame's step is skipped) when
// the reference is empty or the object carries no such controller.
const level_kit::LevelResult& controller_on(const Ref<Object>& ref, const char* type);

// Whether the controller reports a loss by the kind's test.
inline bool lost(const level_kit::LevelResult& c, LossTest test) {
    return test == LossTest::HitCount ? c.result_lost() : c.result_fim();
}

// The lose panel and the retry button come up this long (game time) after the
// loss, so the crash burst or the flashing sign is seen first; the loss itself
// (counts, log lines, progress) is at its own frame.
inline constexpr float kLoseBeat = 1.2f;

// Times the beat from the first frame a loss is seen (and goes on after it);
// `over` once it is past.
class LoseBeat {
public:
    bool over(bool lost_now, float dt) {
        if (since_ >= 0.0f) since_ += dt;
        else if (lost_now) since_ = 0.0f;
        return since_ >= kLoseBeat - 1e-4f;
    }

private:
    float since_ = -1.0f;  // seconds since the loss was first seen; < 0 not yet
};

// One named script type per kind: its type name is what scene data carries.
#define RW_RESULT_MEMBER(NAME, BASE, KIND)          \
    class NAME : public BASE {                      \
        RW_SCRIPT(NAME)                             \
    public:                                         \
        NAME() : BASE(kinds::KIND) {}               \
    };

}  // namespace rw::results
