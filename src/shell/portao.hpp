#pragma once
// portao: the parents' gate in front of anything that leaves the game. The
// menu's "Rate us" button opens it (`abrir`) instead of calling the store
// command at once. The gate asks a multiplication in digits ("7 × 8 = ?"),
// with four numbered answers: something a grown-up does without reading any
// language and a young child cannot. The right answer runs the hub's `loja`
// and closes the gate; a wrong one brings a new question, and the third wrong
// answer closes the gate. Every opening asks a new question, from the
// platform's seedable random integers. The gate's close button and the back
// key close it. The menu's grown-ups button opens the same gate with
// `abrirpara` and the hub command it leads to ("adultos": the grown-ups' page).
//
// The script sits on the gate's own object, which the scene keeps hidden:
// while hidden it runs nothing.
#include <string>
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace rw::shell {

class portao : public rw::Script {
    RW_SCRIPT(portao)
public:
    rw::Ref<rw::Object> hub;                  // carries the hub whose `loja` the gate lets through
    rw::Ref<rw::TextLabel> pergunta;          // shows the question, "7 × 8 = ?"
    std::vector<rw::Ref<rw::TextLabel>> respostas;  // the four answer buttons' numbers, in their order
    int a = 0, b = 0;       // the question's factors
    int certa = 0;          // which answer (1 ... 4) is the product
    int erros = 0;          // wrong answers since the gate opened
    int tentativas = 3;     // the wrong answer that closes the gate
    int menor = 6, maior = 9;  // the factors' range, both ends included
    std::string abre = "loja";  // the hub command the right answer runs
    rw::Ref<rw::Object> instrucao;  // the instruction, which names where the gate leads (may be none)

    void abrir();                         // for the store page (`loja`)
    void abrirpara(std::string comando);  // for another command of the hub
    void fechar();
    // The answer button number n (1 ... 4) was pressed; any other n does nothing.
    void responder(int n);
    void update() override;

    // The wrong answers a question of x * y may show: near the product, so
    // the right one does not stand out (one factor one more or less, ten or
    // a little more or less), distinct, never the product, two digits like it.
    static std::vector<int> near_answers(int x, int y);

private:
    void ask();
};

}  // namespace rw::shell
