#pragma once
// Win and lose panels: a sprite display and a text label that sit hidden in
// the level scene and show for good once the level's controller reports the
// matching outcome. They poll the controller every frame; one member per kind
// of controller (result_kinds.hpp). Also the pulse sequences of the result
// objects.
#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"
#include "results/result_kinds.hpp"
#include "base/describe_base.hpp"

namespace rw::results {

class WinPanel : public rw::Script {
public:
    rw::Ref<rw::TextLabel> textoganhou;  // the line shown on a win
    // The object carrying the level controller; described as `telaperdeu`
    // or, for some kinds, `carro`.
    rw::Ref<rw::Object> telaperdeu;
    rw::Ref<rw::SpriteDisplay> ganhar;   // the panel's own picture, found at scene start

    void start() override;
    void update() override;
    const ResultKind& kind() const { return kind_; }

protected:
    explicit WinPanel(const ResultKind& k) : kind_(k) {}

private:
    const ResultKind& kind_;
};

class LosePanel : public rw::Script {
public:
    rw::Ref<rw::TextLabel> textoperdeu;  // the line shown on a loss
    // The object carrying the level controller; described as `telaperdeu`
    // or, for some kinds, `andarlombada`.
    rw::Ref<rw::Object> telaperdeu;
    rw::Ref<rw::SpriteDisplay> perder;   // the panel's own picture, found at scene start

    void start() override;
    void update() override;
    const ResultKind& kind() const { return kind_; }
    // The panel is up: the loss was seen kLoseBeat ago.
    bool shown() const { return shown_; }

protected:
    explicit LosePanel(const ResultKind& k) : kind_(k) {}

private:
    const ResultKind& kind_;
    LoseBeat beat_;
    bool shown_ = false;
};

// Describes a panel member's fields under the names its kind gives them.
template <class S>
void describe_win_panel(Describe<S>& d, const ResultKind& k) {
    base::field_of(d, "textoganhou", &WinPanel::textoganhou);
    base::field_of(d, k.win_ref, &WinPanel::telaperdeu);
    base::field_of(d, "ganhar", &WinPanel::ganhar);
}

template <class S>
void describe_lose_panel(Describe<S>& d, const ResultKind& k) {
    base::field_of(d, "textoperdeu", &LosePanel::textoperdeu);
    base::field_of(d, k.lose_ref, &LosePanel::telaperdeu);
    base::field_of(d, "perder", &LosePanel::perder);
}

RW_RESULT_MEMBER(ganhou, WinPanel, colisao)
RW_RESULT_MEMBER(ganhouemer, WinPanel, emer)
RW_RESULT_MEMBER(ganhourota, WinPanel, rota)
RW_RESULT_MEMBER(ganhoulombada, WinPanel, lombada)
RW_RESULT_MEMBER(ganhoucone, WinPanel, cone)
RW_RESULT_MEMBER(ganhoucontra, WinPanel, contra)
RW_RESULT_MEMBER(ganhoupedestre, WinPanel, pedestre)
RW_RESULT_MEMBER(ganhoufaixa, WinPanel, faixa)
RW_RESULT_MEMBER(ganhourampa, WinPanel, rampa)

RW_RESULT_MEMBER(perdeu, LosePanel, colisao)
RW_RESULT_MEMBER(perdeuemer, LosePanel, emer)
RW_RESULT_MEMBER(perdeurota, LosePanel, rota)
RW_RESULT_MEMBER(perderlombada, LosePanel, lombada)
RW_RESULT_MEMBER(perdercone, LosePanel, cone)
RW_RESULT_MEMBER(perdeucontra, LosePanel, contra)
RW_RESULT_MEMBER(perdeupedestre, LosePanel, pedestre)
RW_RESULT_MEMBER(perdeufaixa, LosePanel, faixa)
RW_RESULT_MEMBER(perdeurampa, LosePanel, rampa)

// Pulse: grows the object's scale to maxSize, waits, shrinks it to the floor,
// waits, for as long as the object lives. Only the x scale is compared; the
// same amount goes on x and y.
class Pulse : public rw::Script {
public:
    float maxSize = 0.0f;     // x scale at which growing stops
    float growFactor = 0.0f;  // scale units per second (times the member's factor)
    float waitTime = 0.0f;    // seconds after growing and after shrinking

    void start() override;

protected:
    Pulse(float factor, float floor) : factor_(factor), floor_(floor) {}

private:
    rw::Task pulse();
    float factor_;
    float floor_;
};

// Pulses between 1 and maxSize.
class scale : public Pulse {
    RW_SCRIPT(scale)
public:
    scale() : Pulse(1.0f, 1.0f) {}
};

// For an object resting at scale 93: steps 93 times larger, floor 93.
class scaleperdeu : public Pulse {
    RW_SCRIPT(scaleperdeu)
public:
    scaleperdeu() : Pulse(93.0f, 93.0f) {}
};

// Carries its data and does nothing.
class scalepontos : public rw::Script {
    RW_SCRIPT(scalepontos)
public:
    rw::Ref<rw::Object> telaperdeu;
    float maxSize = 0.02f;
    float growFactor = 0.5f;
    float waitTime = 0.0f;
    int vez = 0;
};

}  // namespace rw::results
