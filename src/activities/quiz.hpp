#pragma once
// The picture quiz on the drag-and-drop cells. Every wrong picture carries the
// marker scriptteste: pressing it raises the wrong-pick flag "pegou" to 1, and
// the answer cell (a DropOnly DragAndDropCell) refuses the next drop while the
// flag reads 1. A right answer is placed, and about 201 frames later the
// answer cell is cleared and the next question panel is drawn (quiz.cpp holds
// the answer check, the wait and the question change of DragAndDropCell).
//
// rodadaquiz turns the endless questions into rounds a child can finish and
// answers every refused drop where the child looks.
#include <vector>

#include "activities/drag_and_drop.hpp"

namespace activities {

// Marker of a wrong picture.
class scriptteste : public rw::Script {
    RW_SCRIPT(scriptteste)
public:
    int pegou = 0;  // held, used by no rule

    void start() override;
    void on_press(const rw::PointerEvent&) override;
    void on_release(const rw::PointerEvent&) override;
};

// Rounds of the quiz, watching the answer cell. Each right answer fills the
// next mark of the progress strip (one mark per question of the round); when
// the wait after the round's last answer is over, the celebration shows for
// `duracaofesta` seconds with its sound, and a new round starts with an empty
// strip. A refused drop shows the "try again" line for `duracaotente`
// seconds and shakes the refused picture in its cell.
class rodadaquiz : public rw::Script {
    RW_SCRIPT(rodadaquiz)
public:
    Ref<DragAndDropCell> resposta;          // the answer cell
    std::vector<Ref<rw::UiImage>> pontos;   // the progress strip, one mark per question
    rw::SpriteAsset cheio, vazio;           // a mark answered, a mark still to come
    Ref<rw::Object> festa;                  // the celebration panel
    Ref<rw::AudioSource> somfesta;          // its sound
    Ref<rw::Object> tentenovamente;         // the "try again" line
    float duracaofesta = 4.0f;              // seconds
    float duracaotente = 1.6f;              // seconds
    int acertos = 0;                        // right answers in this round
    bool comemorando = false;               // the celebration is showing
    float tempofesta = 0.0f;
    float tempotente = 0.0f;
    float tempotremor = 0.0f;

    void start() override;
    void update() override;
    // Starts a new round: an empty strip, the celebration gone.
    void novarodada();

private:
    void draw_strip();
    void wobble();
    bool waiting_ = false;     // the answer cell's wait, as seen last frame
    int refused_seen_ = 0;
    Ref<rw::Object> shaking_;  // the picture being shaken
    rw::Vec2 rest_{};          // where it rests in its cell
};

}  // namespace activities
