#pragma once
// Retry/next placers: park the retry button at a marker's position at scene
// start; every frame, on a loss bring it home, make it interactable and switch
// the next-level button off; on a win bring it home and switch the next-level
// button on (the win test runs last). One member per kind of controller.
#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"
#include "results/result_kinds.hpp"
#include "base/describe_base.hpp"

namespace rw::results {

class RetryPlacer : public rw::Script {
public:
    // The object carrying the level controller; described as `telaperdeu` or `carro`.
    rw::Ref<rw::Object> telaperdeu;
    rw::Ref<rw::Button> botaoretry;   // the retry button
    // The next-level button; described as `avancarfase` or `ganhou`.
    rw::Ref<rw::Button> avancarfase;
    rw::Ref<rw::Button> botaotemp;    // position marker: where the retry button waits
    rw::Vec2 localiza{};              // the retry button's home (world position at scene start)
    rw::Vec2 loctemp{};               // the marker's world position at scene start

    void start() override;
    void update() override;
    const ResultKind& kind() const { return kind_; }

protected:
    explicit RetryPlacer(const ResultKind& k) : kind_(k) {}

private:
    void bring_retry_home();
    const ResultKind& kind_;
    LoseBeat beat_;
};

// Describes a placer member's fields under the names its kind gives them.
template <class S>
void describe_retry_placer(Describe<S>& d, const ResultKind& k) {
    base::field_of(d, k.placer_ref, &RetryPlacer::telaperdeu);
    base::field_of(d, "botaoretry", &RetryPlacer::botaoretry);
    base::field_of(d, k.next_button, &RetryPlacer::avancarfase);
    base::field_of(d, "botaotemp", &RetryPlacer::botaotemp);
    base::field_of(d, "localiza", &RetryPlacer::localiza);
    base::field_of(d, "loctemp", &RetryPlacer::loctemp);
}

RW_RESULT_MEMBER(retry, RetryPlacer, colisao)
RW_RESULT_MEMBER(retryemer, RetryPlacer, emer)
RW_RESULT_MEMBER(retryrota, RetryPlacer, rota)
RW_RESULT_MEMBER(retrylombada, RetryPlacer, lombada)
RW_RESULT_MEMBER(retrycone, RetryPlacer, cone)
RW_RESULT_MEMBER(retrycontra, RetryPlacer, contra)
RW_RESULT_MEMBER(retrypedestre, RetryPlacer, pedestre)
RW_RESULT_MEMBER(retryfaixa, RetryPlacer, faixa)
RW_RESULT_MEMBER(retryrampa, RetryPlacer, rampa)

}  // namespace rw::results
