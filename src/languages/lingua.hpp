#pragma once
// lingua: the lesson text table. At scene start it fills the labels it holds
// from the texts of the chosen language (the data files read by
// lesson_texts()); a language number that is not a whole number 1 ... 14
// leaves every label as the scene made it. A label the scene did not assign
// is skipped, so a scene wires only the labels it shows.
#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace rw::languages {

class lingua : public rw::Script {
    RW_SCRIPT(lingua)
public:
    // The six labels showing the stop word.
    rw::Ref<rw::TextLabel> linguagemtxt, placa1, pare2, placa2, pare3, placa3;
    rw::Ref<rw::TextLabel> titulo1, descricao1, titulo2, descricao2, titulo3, descricao3, titulo4, descricao4,
        titulo5, descricao5, titulo6, descricao6, titulo7, descricao7, titulo8, descricao8, titulo9, descricao9;
    rw::Ref<rw::TextLabel> titulopedestre1, descricaopedestre1, titulopedestre2, descricaopedestre2,
        titulopedestre3, descricaopedestre3, titulopedestre4, descricaopedestre4;
    rw::Ref<rw::TextLabel> voceperdeu, voceganhou;  // the lose and win panel lines
    float nlingua = 0.0f;      // the language number read at scene start
    float levelnumero = 0.0f;  // "levell" at scene start (no rule reads it)

    void start() override;
};

}  // namespace rw::languages
