/*
 * Turns trigger contacts and frame time into play for two kinds of car level. Each contact's tag
 * selects at most one row of a rule table, whose effect can release a vehicle, score, arrive or
 * raise the hit count; the contact handler then tests that count and plays the loss. The per-frame
 * updates advance the timers the rules switch on, and refresh the engine sound and the score
 * label. Both controllers share one scene start, one engine shutdown and one loss.
 */
#include "car/emer.hpp"

#include "car/drive.hpp"
#include "car/level_common.hpp"
#include "level_kit/score_text.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace rw::car {

// ------------------------------------------------------------ shared

void EmergencyController::start() {
    prefs().set_int("loading", 0);
    HitBoxController::start();
}

void EmergencyController::silence_engine() {
    // The updates go on passing this source to engine_sound after a win or a loss, so a stop alone
    // would not promise silence; the zero volume covers a later restart.
    carroandandosom->stop();
    carroandandosom->volume = 0.0f;
    carroidle->stop();
}

void EmergencyController::lose_level() {
    // The latch is separate from hitcount, which a later "score" contact can set back to 0.0 in
    // colisaoemer; the drive button stops its movers on the latch.
    latch_loss();
    btvoltarmenu->set_enabled(false);
    silence_engine();
    perdeusom->play();
    rw::log("gravidadeobstaculo");
}

// Defined in this source file, so only controllers described here can instantiate it; one
// described elsewhere would need the definition moved to the header.
template <class S>
void EmergencyController::describe_fields(rw::Describe<S>& d) {
    using H = EmergencyController;
    field_of(d, "carroidle", &H::carroidle);
    field_of(d, "carroandandosom", &H::carroandandosom);
    field_of(d, "acertousom", &H::acertousom);
    field_of(d, "perdeusom", &H::perdeusom);
    field_of(d, "passou", &H::passou);
    field_of(d, "obstaculo1", &H::obstaculo1);
    field_of(d, "obstaculo2", &H::obstaculo2);
    field_of(d, "obstaculo3", &H::obstaculo3);
    field_of(d, "frame2", &H::frame2);
    field_of(d, "frame3", &H::frame3);
    field_of(d, "colliders", &H::colliders);
    field_of(d, "localCollider", &H::localCollider);
    field_of(d, "carro", &H::carro);
    field_of(d, "btandarscript", &H::btandarscript);
    field_of(d, "btvoltarmenu", &H::btvoltarmenu);
    field_of(d, "score", &H::score);
    field_of(d, "hitcount", &H::hitcount);
    field_of(d, "chegou", &H::chegou);
    field_of(d, "level", &H::level);
    field_of(d, "leveltemporario", &H::leveltemporario);
    command_of(d, "setHitBox", &H::setHitBox);
}

// ------------------------------------------------------------ colisaoemer

namespace {

using E = colisaoemer;

// Tags run one ahead of the bodies: touching "obstaculo2" lets obstaculo1 fall, and so on.
// Matching is by whole tag, so "chegada" does not catch "chegada2".
const TagRule<E> kEmergencyRules[] = {
    {"obstaculo2",
     [](E& c) {
         // Starts the light. Until then temposemaforo is not advanced, and at 0.0 the lamps are
         // yellow with the stop areas on.
         c.semaforo = true;
         c.obstaculo1->set_gravity_scale(0.1f);
     }},
    {"obstaculo3",
     [](E& c) {
         // Restarts the cycle without touching semaforo: a light resting on green at 15.0 goes
         // back to yellow, turns red at 1.0 and green again at 5.0.
         c.temposemaforo = 0.0f;
         c.obstaculo2->set_gravity_scale(0.1f);
     }},
    {"lombada", [](E& c) { c.hitcount += 2.0f; }},
    {"obstaculo4",
     [](E& c) {
         c.temposemaforo = 0.0f;
         c.obstaculo3->set_gravity_scale(0.1f);
     }},
    {"chegada", [](E& c) { c.arrive(18); }},
    {"chegada2", [](E& c) { c.arrive(19); }},
    {"chegada3", [](E& c) { c.arrive(20); }},
    {"score",
     [](E& c) {
         c.pontuacao += 1;
         c.acertousom->play();
         c.hitcount = 0.0f;
         c.carro->set_enabled(true);
     }},
};

}  // namespace

void colisaoemer::update() {
    // The light never wraps: it holds green at 15 s until a contact resets it.
    if (semaforo) temposemaforo = clamp_time(temposemaforo + dt(), 15.0f);
    // Between 4.9 and 5.0 the stop areas keep their state.
    if (show_before_green(4.9f)) {
        show_lamps(verde);
        enable_stops(false);
    }
    // The button clamps its input to 0 ... 1, so the exact comparison holds at full drive; a
    // partial input such as 0.5 counts as not driving.
    level_kit::engine_sound(fetch<Botaoandaremer>(btandarscript).input == 1.0f, *carroidle, *carroandandosom, true);
    score->text = rw::to_text(pontuacao);
}

void colisaoemer::on_contact(const rw::Contact& c) {
    // The rule must run before the test below: a bump takes hitcount from 0.0 to 2.0 and loses on
    // the same contact, while "score" clears it first and so does not lose.
    run_rules(*this, kEmergencyRules, c.tag);
    // Two or more is a loss; every contact after it replays the lose branch.
    if (hitcount >= 2.0f) lose_level();
}

void colisaoemer::arrive(int n) {
    prefs().set_int("loading", 2);
    chegou = true;
    passou->play();
    silence_engine();
    // With n = 18, a "levell" of 18 or less becomes 19, and "leveltemp" becomes 19 in either case.
    record_arrival(prefs(), n, level, leveltemporario);
}

void colisaoemer::describe(rw::Describe<colisaoemer>& d) {
    describe_light(d);
    d.field("pontuacao", &E::pontuacao);
    describe_fields(d);
}
RW_REGISTER_SCRIPT(colisaoemer)

// ------------------------------------------------------------ colisaoemerrota

namespace {

using R = colisaoemerrota;

const TagRule<R> kRoundaboutRules[] = {
    {"obstaculo2",
     [](R& c) {
         c.obstaculo1->set_gravity_scale(0.2f);
         // tempo is not reset here, so a release while the timer is running continues the current
         // count; the "score" row is what returns it to 0.0.
         c.timer = true;
     }},
    {"obstaculo3",
     [](R& c) {
         c.obstaculo2->set_gravity_scale(0.2f);
         c.timer = true;
     }},
    {"obstaculo41",
     [](R& c) {
         c.obstaculo3->set_gravity_scale(0.2f);
         c.timer = true;
     }},
    {"chegada", [](R& c) { c.arrive(21); }},
    {"chegada2", [](R& c) { c.arrive(22); }},
    {"chegada3", [](R& c) { c.arrive_third(); }},
    {"score",
     [](R& c) {
         // Two contacts make one whole point, and halves add exactly in a float.
         c.pontuacao += 0.5f;
         c.acertousom->play();
         c.timer = false;
         c.tempo = 0.0f;
     }},
    {"lombada", [](R& c) { c.hitcount = 2.0f; }},
};

}  // namespace

void colisaoemerrota::update() {
    level_kit::engine_sound(fetch<Botaoandarrota>(btandarscript).input == 1.0f, *carroidle, *carroandandosom, true);
    score->text = level_kit::shown_score(pontuacao, level_kit::kHalfPoints);  // whole points: the ring scores halves
    // The danger timer arms the three danger areas for three seconds after a
    // vehicle is released; between 3.0 and 3.1 they keep their state.
    if (timer) {
        // The cap must stay above 3.1, or the branch that switches the areas off would never be
        // reached.
        tempo = clamp_time(tempo + dt(), 6.0f);
        if (tempo <= 3.0f) {
            perdeu->set_enabled(true);
            perdeu2->set_enabled(true);
            perdeu3->set_enabled(true);
        } else if (tempo >= 3.1f) {
            perdeu->set_enabled(false);
            perdeu2->set_enabled(false);
            perdeu3->set_enabled(false);
        }
    }
}

void colisaoemerrota::on_contact(const rw::Contact& c) {
    run_rules(*this, kRoundaboutRules, c.tag);
    // The bump rule assigns 2.0 instead of adding, so the exact comparison is dependable. No rule
    // lowers the count again, so each contact after a bump replays the loss.
    if (c.tag == "lombada" || hitcount == 2.0f) lose();
}

void colisaoemerrota::lose() {
    lose_level();
    // With the timer off, update() leaves the danger areas in the state they had at the loss.
    timer = false;
}

void colisaoemerrota::arrive(int test_value) {
    prefs().set_int("loading", 2);
    chegou = true;
    passou->play();
    silence_engine();
    timer = false;
    // The next level is fixed at 22, so arriving with test value 22 rewrites a stored 22 as 22 and
    // never opens a level 23.
    record_arrival(prefs(), test_value, 22, level, leveltemporario);
}

// Unlike arrive(), this leaves "loading", "leveltemp" and the two level fields untouched.
void colisaoemerrota::arrive_third() {
    chegou = true;
    passou->play();
    silence_engine();
    timer = false;
    // Never lowers the record: a player who has opened level 22 keeps it.
    if (prefs().get_int("levell", 0) < 21) prefs().set_int("levell", 21);
}

void colisaoemerrota::describe(rw::Describe<colisaoemerrota>& d) {
    d.field("perdeu", &R::perdeu)
        .field("perdeu2", &R::perdeu2)
        .field("perdeu3", &R::perdeu3)
        .field("tempo", &R::tempo)
        .field("timer", &R::timer)
        .field("pontuacao", &R::pontuacao);
    describe_fields(d);
}
RW_REGISTER_SCRIPT(colisaoemerrota)

}  // namespace rw::car
