#pragma once
// carregatela: the menu hub. Every scene whose buttons change scene carries
// one; at scene start it requests an interstitial, keeps the screen awake and
// stores the first-run defaults of the progress record. Its commands are
// bound to buttons.
#include <memory>

#include "platform/ads/ads.hpp"
#include "platform/engine/script.hpp"

namespace rw::shell {

class carregatela : public rw::Script {
    RW_SCRIPT(carregatela)
public:
    carregatela();

    int levemtempopedestre = 0;  // "levelpedestre" as read at scene start
    int leveltempo = 0;          // "leveltemp" after the first-run default (no rule reads it)
    float nlingua = 0.0f;        // "linguaa" (no rule reads it)
    int level = 0;               // "levell": picks the lesson of btplay
    int levelpedestre = 0;       // "levelpedestre": picks the lesson of btplaypedestre
    int load = 0;                // the load mode read by `loading`
    rw::ads::InterstitialPtr interstitial;  // the ad loaded for this scene, or none
    int tela = 0;                // the list to open once the ad is gone: 0 none, 1 car, 2 pedestrian

    void start() override;
    void on_destroy() override;

    // Commands.
    void menu();
    void retry();
    void loading();
    void proxima();
    void btplay();
    void btplaypedestre();
    void telalistacarro();
    void telalistapedestre();
    void colorir();
    void voltarcolor();
    void linguagem();
    void telatividade();
    void atividade1();
    void atividade2();
    void loadingatividade();
    void loadingatividade2();
    void loadingpedestre();
    void loja();
    void adultos();  // the grown-ups' page, past the gate
    template <int K> void cena();              // cena1 ... cena20
    template <int K> void cenapedestre();      // cenapedestre1 ... cenapedestre10
    template <int K> void aprender();          // aprender1 ... aprender8
    template <int K> void aprenderpedestre();  // aprenderpedestre1 ... aprenderpedestre4

    // Whether an interstitial is held (for tests and the runner).
    bool holds_ad() const { return interstitial != nullptr; }

private:
    void request_interstitial();
    void open_list(int list);
    void ad_gone();
    void release_ad();
    // Alive as long as this hub; load call-backs that arrive later see it gone.
    std::shared_ptr<bool> alive_;
};

}  // namespace rw::shell
