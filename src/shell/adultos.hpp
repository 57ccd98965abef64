#pragma once
// adultos: the grown-ups' page ("adultos"), past the gate (the menu's
// grown-ups button opens the gate with `abrirpara adultos`). A tab per
// child's profile (its animal); for the child picked: the stars of every car
// and walking level (a lock on levels not reached yet), the lessons seen
// (a tick), the time played this week (tempojogo). Buttons change the
// child's animal (the animal picker), start the child's progress over (asked
// once; the language and the sound are kept) and remove the child (asked
// twice). A child another copy of the game plays now is neither started over
// nor removed: a notice says so. With one record and no store of profiles
// the page shows that record, and only starting over is offered.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"
#include "shell/perfis.hpp"

namespace rw::shell {

class adultos : public rw::Script {
    RW_SCRIPT(adultos)
public:
    std::vector<rw::Ref<rw::Object>> criancas;  // the tabs of profiles 1 ... 8 (children "figura", "marca")
    rw::Ref<rw::UiImage> figura;                // the picked child's animal
    rw::Ref<rw::TextLabel> nome;                // ... and name
    rw::Ref<rw::TextLabel> semana;              // "This week: 25 min"
    rw::Ref<rw::Object> celula;                 // a level cell, copied for every level ("numero", "e1" ... "e3", "cadeado")
    rw::Ref<rw::Object> carro;                  // holds the 22 car level cells
    rw::Ref<rw::Object> pedestre;               // holds the 8 walking level cells
    rw::Ref<rw::Object> licao;                  // a lesson's picture, copied for every lesson ("visto")
    rw::Ref<rw::Object> licoes;                 // holds the 13 lessons
    rw::Ref<rw::Object> trocar;                 // the buttons that need a store of profiles
    rw::Ref<rw::Object> remover;
    rw::Ref<rw::Object> confirmar;              // the question panel
    rw::Ref<rw::TextLabel> pergunta;            // ... its question
    rw::Ref<rw::Object> aviso;                  // the notice: this child plays in another window
    rw::Ref<escolhaanimal> escolha;             // the animal picker
    int crianca = 1;                            // the tab picked, 1 ... 8
    int passo = 0;                              // the question up: 0 none, 1 start over, 2 and 3 remove (twice)
    float passocelula = 100.0f;                 // between level cells
    float passolicao = 84.0f;                   // between lessons
    float passoaba = 104.0f;                    // between tabs

    void start() override;
    void update() override;

    // Commands.
    void mostrar(int n);  // tab n
    void trocaranimal();
    void recomecar();
    void removercrianca();
    void sim();
    void nao();
    void fecharaviso();
    void menu();

    // The question of step 1 ... 3, as a caption key.
    static const char* question_key(int step);
    // "This week: 1 h 5 min" in the shown language, from whole seconds.
    static std::string week_text(const Prefs& shown, const std::filesystem::path& assets, int seconds);

private:
    void lay_out_cells();
    void show();
    Prefs* record();
    std::string picked() const;  // the picked profile's name ("" with one record)
    bool busy_elsewhere();       // shows the notice when another copy plays the picked child
    std::vector<std::string> names_;
    std::vector<Object*> cells_, lessons_;
};

}  // namespace rw::shell
