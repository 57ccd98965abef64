#pragma once
// Traffic-light toys of the activity scenes: two lights driven by hand, the
// same two lights running by themselves, the switcher between their panels,
// a panel stepper and a trigger logger.
//
// A lamp is an object that is shown (lit) or hidden (dark). The automatic
// lights count a fixed 0.1 per frame (not frame time), so their bands fall on
// fixed frames: green on the 10th frame after a start, yellow on the 210th,
// red on the 290th, restart on the 491st (the two-lamp light: red on the
// 210th, restart on the 411th).
#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"
#include "platform/engine/script.hpp"

namespace activities {

using rw::Ref;

// Lamps of a light in a fixed order, as pointers to the script's own fields.
template <std::size_t N>
using LampSet = std::array<Ref<rw::Object>*, N>;

// Shows the lamps whose flag is set and hides the others, in lamp order.
template <std::size_t N>
void set_lamps(const LampSet<N>& lamps, const std::array<bool, N>& lit) {
    for (std::size_t i = 0; i < N; ++i) (*lamps[i])->set_active(lit[i]);
}

// ---------------------------------------------------------------- manual lights

// One press advances the phase 1 ... N (wrapping to 1), plays the phase sound
// and lights the lamp of phase `clique`. A phase below 1 (a scene starting below 0)
// does nothing.
template <std::size_t N>
void advance_manual_light(int& clique, const LampSet<N>& lamps, const Ref<rw::AudioSource>& sound) {
    clique = clique + 1;
    if (clique > static_cast<int>(N)) clique = 1;
    if (clique < 1) return;
    sound->play();
    std::array<bool, N> lit{};
    lit[static_cast<std::size_t>(clique - 1)] = true;
    set_lamps(lamps, lit);
}

// Car light by hand, in a road's order: red, green, yellow, red, ...
class semaforoatividade : public rw::Script {
    RW_SCRIPT(semaforoatividade)
public:
    int clique = 0;
    Ref<rw::Object> vermelho;
    Ref<rw::Object> amarelo;
    Ref<rw::Object> verde;
    Ref<rw::AudioSource> sompassa;

    void cliquesemaforo();
};

// Pedestrian light by hand: red, green, red, ...
class semaforoatividade2 : public rw::Script {
    RW_SCRIPT(semaforoatividade2)
public:
    int clique = 0;
    Ref<rw::Object> vermelho;
    Ref<rw::Object> verde;
    Ref<rw::AudioSource> sompassa;

    void cliquesemaforo();
};

// ---------------------------------------------------------------- automatic lights

// From the counter value t on, the lamps take `lit` (later bands override earlier ones).
template <std::size_t N>
struct LightBand {
    float from;
    std::array<bool, N> lit;
};

// The cycle of an automatic light and the fields of its toggle, shared by
// the three-lamp and the two-lamp light. Self supplies its lamps (lamps()),
// kBands, kRestart and kStopped.
template <class Self>
class AutoLight : public rw::Script {
public:
    float tempo = 0.0f;  // the cycle counter
    bool timer = false;  // the cycle runs
    int clique = 0;      // the toggle: 0 never pressed, 1 running, 2 stopped
    rw::SpriteAsset iconeverde;
    rw::SpriteAsset iconevermelho;
    Ref<rw::UiImage> botao;  // the toggle's icon
    Ref<rw::AudioSource> somauto;

    void update() override {
        if (!timer) {
            tempo = 0.0f;
            return;
        }
        tempo = tempo + 0.1f;
        const float t = tempo;
        for (const auto& band : Self::kBands)
            if (t >= band.from) set_lamps(self().lamps(), band.lit);
        if (t >= Self::kRestart) tempo = 0.0f;
    }

    // The toggle: start, stop, start, ... (the first press starts).
    void toggle() {
        clique = clique + 1;
        if (clique > 2) clique = 1;
        if (clique == 2) {
            somauto->stop();
            botao->sprite = iconevermelho;
            timer = false;
            set_lamps(self().lamps(), Self::kStopped);
        }
        if (clique == 1) {
            botao->sprite = iconeverde;
            somauto->play();
            timer = true;
        }
    }

    // Stopped from outside (the panel switcher): counter cleared, sound off,
    // toggle in its stopped state; the lamps stay as they are.
    void halt() {
        tempo = 0.0f;
        somauto->stop();
        timer = false;
        clique = 2;
        botao->sprite = iconevermelho;
    }

protected:
    // Describes the cycle's fields with the member's lamps (name, field) in
    // between, in the order tempo, timer, clique, iconeverde, iconevermelho,
    // botao, the lamps, somauto; and the toggle as the command "auto".
    static void describe_cycle(rw::Describe<Self>& d,
                               std::initializer_list<std::pair<const char*, Ref<rw::Object> Self::*>> lamps);

private:
    Self& self() { return static_cast<Self&>(*this); }
};

// Car light by itself: green from 1.0, yellow from 21.0, red from 29.0, restart at 49.0.
class automatico : public AutoLight<automatico> {
    RW_SCRIPT(automatico)
public:
    Ref<rw::Object> vermelho;
    Ref<rw::Object> amarelo;
    Ref<rw::Object> verde;

    // Lamp order: vermelho, amarelo, verde.
    LampSet<3> lamps() { return {&vermelho, &amarelo, &verde}; }
    static constexpr std::array<LightBand<3>, 3> kBands{{
        {1.0f, {false, false, true}},
        {21.0f, {false, true, false}},
        {29.0f, {true, false, false}},
    }};
    static constexpr float kRestart = 49.0f;
    static constexpr std::array<bool, 3> kStopped{false, false, true};
};

// Pedestrian light by itself: green from 1.0, red from 21.0, restart at 41.0.
class automatico2 : public AutoLight<automatico2> {
    RW_SCRIPT(automatico2)
public:
    Ref<rw::Object> vermelho;
    Ref<rw::Object> verde;

    // Lamp order: vermelho, verde.
    LampSet<2> lamps() { return {&vermelho, &verde}; }
    static constexpr std::array<LightBand<2>, 2> kBands{{
        {1.0f, {false, true}},
        {21.0f, {true, false}},
    }};
    static constexpr float kRestart = 41.0f;
    static constexpr std::array<bool, 2> kStopped{false, true};
};

// ---------------------------------------------------------------- panel switcher

// Moves between the car light panel and the pedestrian light panel and stops
// the automatic cycle of the light that is left.
class canvas : public rw::Script {
    RW_SCRIPT(canvas)
public:
    Ref<rw::Object> carro;
    Ref<rw::Object> pedestre;
    Ref<rw::Object> auto1;  // carries the car light's automatico
    Ref<rw::Object> auto2;  // carries the pedestrian light's automatico2

    void carroo();
    void pedestree();
};

// ---------------------------------------------------------------- panel stepper

// Steps through panels fase1 ... fase5 with a click; fase6 ... fase8 keep
// whatever state the scene gives them.
class btatividade : public rw::Script {
    RW_SCRIPT(btatividade)
public:
    Ref<rw::Object> fase1, fase2, fase3, fase4, fase5, fase6, fase7, fase8;
    Ref<rw::AudioSource> clique;

    void start() override;
    void fasee1() { step(1, 2); }
    void fasee2() { step(2, 3); }
    void fasee3() { step(3, 4); }
    void fasee4() { step(4, 5); }
    void fasee5() { step(5, 0); }
    void fasee6() { step(5, 0); }

private:
    // Plays the click, hides fase1 ... fase<hide_to>, then shows fase<show> (0: none).
    void step(int hide_to, int show);
    Ref<rw::Object>& panel(int k);
};

// ---------------------------------------------------------------- trigger logger

// Adds a polygon and a box trigger area to its object at scene start and
// writes "hit" on every trigger contact.
class hitatividade : public rw::Script {
    RW_SCRIPT(hitatividade)
public:
    Ref<rw::Area> frame2;
    Ref<rw::Area> frame3;
    std::vector<Ref<rw::Area>> colliders;
    Ref<rw::Area> localCollider;
    Ref<rw::Area> carro;

    void start() override;
    void on_contact(const rw::Contact&) override;
};

}  // namespace activities
