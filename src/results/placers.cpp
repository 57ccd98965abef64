/*
 * Moves the retry button between its home and a waiting spot, and switches the next-level button
 * by the controller's result. Start must have stored both positions before update uses them. A
 * loss turns the next-level button off at once, but the retry button returns only after the beat.
 */
#include "results/placers.hpp"

#include "base/describe_base.hpp"

namespace rw::results {

using base::field_of;

void RetryPlacer::start() {
    loctemp = botaotemp->object().world_position();
    // Home is read before the button moves; otherwise bring_retry_home would send it to the
    // marker.
    localiza = botaoretry->object().world_position();
    botaoretry->object().set_world_position(loctemp);
}

void RetryPlacer::bring_retry_home() {
    botaoretry->object().set_world_position(localiza);
    botaoretry->interactable = true;
}

void RetryPlacer::update() {
    const level_kit::LevelResult& c = controller_on(telaperdeu, kind_.controller);
    if (lost(c, kind_.loss)) avancarfase->set_enabled(false);
    if (beat_.over(lost(c, kind_.loss), dt())) bring_retry_home();
    if (c.result_chegou()) {
        bring_retry_home();
        avancarfase->set_enabled(true);
    }
}


#define RW_DESCRIBE_PLACER(NAME, KIND) \
    void NAME::describe(Describe<NAME>& d) { describe_retry_placer(d, kinds::KIND); } \
    RW_REGISTER_SCRIPT(NAME)

RW_DESCRIBE_PLACER(retry, colisao)
RW_DESCRIBE_PLACER(retryemer, emer)
RW_DESCRIBE_PLACER(retryrota, rota)
RW_DESCRIBE_PLACER(retrylombada, lombada)
RW_DESCRIBE_PLACER(retrycone, cone)
RW_DESCRIBE_PLACER(retrycontra, contra)
RW_DESCRIBE_PLACER(retrypedestre, pedestre)
RW_DESCRIBE_PLACER(retryfaixa, faixa)
RW_DESCRIBE_PLACER(retryrampa, rampa)

}  // namespace rw::results
