/*
 * Runs the traffic-light levels: contacts change the state through a table of rules, and update
 * carries that state on from frame to frame. A contact first goes through the rules and then
 * through common_step, which counts it and tests for the loss, so a rule steers the outcome by
 * changing hitcount beforehand. The light's time (temposemaforo) runs under the flag semaforo and
 * the clearance time (tempo) under timer; while the light runs, the clearance time stands still.
 * The two controllers differ in what arrive writes to the preferences, and the script semaforo
 * reads the car's flag but keeps its own time.
 */
#include "car/colisao.hpp"

#include "car/drive.hpp"
#include "car/level_common.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace rw::car {

namespace {

using L = LightController;

// The rules of the traffic-light levels, tested in this order on every
// contact; the common step follows whatever matched.
const TagRule<L> kLightRules[] = {
    {"score",
     [](L& c) {
         rw::log("colidiu score");
         c.pontuacao += 1;
         c.play(c.acertousom);
         c.timer = false;
         // The common step adds 1 afterwards, so -1 leaves the count at 0: this contact wipes
         // earlier hits and costs none.
         c.hitcount = -1.0f;
     }},
    {"obstaculo2",
     [](L& c) {
         rw::log("obstaculo2");
         c.release(c.obstaculo2, 0.3f);
     }},
    {"obstaculo3",
     [](L& c) {
         rw::log("obstaculo3");
         c.release(c.obstaculo3, 0.3f);
     }},
    {"chegada", [](L& c) { c.arrive(1); }},
    {"obstaculo21",
     [](L& c) {
         c.play(c.carropassando1);
         c.release(c.obstaculo1, 0.3f);
         c.release(c.obstaculo2, 0.3f);
     }},
    {"obstaculo22",
     [](L& c) {
         c.play(c.carropassando2);
         c.release(c.obstaculo3, 0.3f);
         c.release(c.obstaculo4, 0.3f);
     }},
    {"obstaculo23",
     [](L& c) {
         c.play(c.caminhaopassando);
         c.release(c.obstaculo5, 0.3f);
         c.release(c.obstaculo6, -0.3f);
     }},
    {"chegada2", [](L& c) { c.arrive(2); }},
    {"obstaculo31", [](L& c) { c.release(c.obstaculo2, -0.2f); }},
    {"obstaculo32",
     [](L& c) {
         c.play(c.caminhaopassando);
         c.release(c.obstaculo3, 0.3f);
     }},
    {"chegada3", [](L& c) { c.arrive(3); }},
    {"obstaculo41", [](L& c) { c.release(c.obstaculo2, 0.2f); }},
    {"obstaculo42", [](L& c) { c.release(c.obstaculo3, -0.2f); }},
    {"obstaculo43", [](L& c) { c.release(c.obstaculo4, 0.2f); }},
    {"chegada4", [](L& c) { c.arrive(4); }},
    {"obstaculo51",
     [](L& c) {
         c.semaforo = true;
         // Up to and including 5.0 the contact releases obstaculo1 and counts as a hit. Later, the
         // 1 taken off here cancels the 1 the common step adds, so the count stays as it was.
         if (c.temposemaforo <= 5.0f) c.release(c.obstaculo1, 0.2f);
         else c.hitcount -= 1.0f;
     }},
    {"obstaculo52",
     [](L& c) {
         // Rewinds and stops the light. Were semaforo left true, update would switch the clearance
         // timer off again in the next frame.
         c.temposemaforo = 0.0f;
         c.timer = true;
         c.semaforo = false;
         c.play(c.carropassando2);
         c.release(c.obstaculo3, 0.3f);
         c.release(c.obstaculo4, 0.3f);
         c.release(c.obstaculo5, 0.3f);
     }},
    {"obs5", [](L& c) { c.hitcount = 2.0f; }},
    {"obstaculo53", [](L& c) { c.release(c.obstaculo6, 0.1f); }},
    {"chegada5", [](L& c) { c.arrive(5); }},
    {"obstaculo61",
     [](L& c) {
         c.semaforo = true;
         if (c.temposemaforo <= 5.0f) {
             c.release(c.obstaculo1, 0.2f);
             c.carro->set_enabled(true);
         } else {
             c.carro->set_enabled(false);
         }
     }},
    {"obstaculo62", [](L& c) { c.hitcount += 1.0f; }},
    {"chegada6", [](L& c) { c.arrive(6); }},
    {"chegada7", [](L& c) { c.arrive(7); }},
    {"obstaculo81",
     [](L& c) {
         c.temposemaforo = 0.0f;
         c.play(c.caminhaopassando);
         c.release(c.obstaculo3, 0.2f);
     }},
    {"obstaculo82",
     [](L& c) {
         c.temposemaforo = 0.0f;
         c.release(c.obstaculo4, 0.2f);
     }},
    {"chegada8", [](L& c) { c.arrive(8); }},
};

}  // namespace

// ------------------------------------------------------------ LightController

void LightController::release(const rw::Ref<rw::Body>& body, float gravity_scale) {
    body->set_gravity_scale(gravity_scale);
}

void LightController::play(const rw::Ref<rw::AudioSource>& source) { source->play(); }

void LightController::update() {
    // The light timer; while the light runs the clearance timer is held off.
    if (semaforo) {
        // Repeated in every frame of a running light, because each contact can switch the timer on
        // again through the common step.
        timer = false;
        temposemaforo = clamp_time(temposemaforo + dt(), 11.0f);
    }
    // Lamps and stop areas. At exactly 1.0 the light is red, at exactly 5.0
    // green with the stop areas off.
    if (show_before_green(5.0f)) {
        enable_stops(false);
        hitcount = 0.0f;
        show_lamps(verde);
    }
    // Wraps only after the lamps are set, so the frame that reaches 11.0 still shows the lamps for
    // that time.
    if (temposemaforo >= 11.0f) temposemaforo = 0.0f;

    after_lamps();

    level_kit::engine_sound(fetch<Botaoandar>(btandarscript).input == 1.0f, *carroidle, *carroandandosom, false);
    score->text = rw::to_text(pontuacao);

    // The clearance timer: releases obstaculo1 for two seconds, then at 5.7 s
    // holds it and clears the hit count.
    if (timer) {
        // The limit of 6.0 lies above 5.7, so the last branch is reached even after a long frame.
        // tempo keeps its value while timer is off and goes on from there: paused at 3.0, it has
        // 2.7 s left before the count is cleared.
        tempo = clamp_time(tempo + dt(), 6.0f);
        if (tempo <= 2.0f) {
            rw::log("obstaculo");
            release(obstaculo1, 0.3f);
        } else if (tempo >= 5.7f) {
            obstaculo1->set_frozen(true);
            tempo = 0.0f;
            timer = false;
            hitcount = 0.0f;
        }
    }
}

void LightController::on_contact(const rw::Contact& c) {
    run_rules(*this, kLightRules, c.tag);
    common_step();
}

void LightController::common_step() {
    timer = true;
    hitcount += 1.0f;
    rw::log("Colidiu");
    // An exact test, so only the contact that lands on 2.0 loses. Two plain contacts before the
    // count is cleared give 1.0 and then 2.0; a jump from 1.0 to 3.0 does not trigger it.
    if (hitcount == 2.0f) {
        latch_loss();
        btvoltarmenu->set_enabled(false);
        carroidle->stop();
        perdeusom->play();
        rw::log("gravidadeobstaculo");
        // Undoes the start at the top of this step; otherwise the timer would go on to clear the
        // count after the loss.
        timer = false;
    }
}

// The body of this template is in this source file, so a script that calls it must be defined here
// too, as both controllers are. field_of is needed because the members belong to LightController
// and its bases, not to S itself.
template <class S>
void LightController::describe_fields(rw::Describe<S>& d) {
    describe_light(d);
    field_of(d, "carroidle", &L::carroidle);
    field_of(d, "carroandandosom", &L::carroandandosom);
    field_of(d, "acertousom", &L::acertousom);
    field_of(d, "perdeusom", &L::perdeusom);
    field_of(d, "passou", &L::passou);
    field_of(d, "carropassando1", &L::carropassando1);
    field_of(d, "carropassando2", &L::carropassando2);
    field_of(d, "caminhaopassando", &L::caminhaopassando);
    field_of(d, "obstaculo1", &L::obstaculo1);
    field_of(d, "obstaculo2", &L::obstaculo2);
    field_of(d, "obstaculo3", &L::obstaculo3);
    field_of(d, "obstaculo4", &L::obstaculo4);
    field_of(d, "obstaculo5", &L::obstaculo5);
    field_of(d, "obstaculo6", &L::obstaculo6);
    field_of(d, "frame2", &L::frame2);
    field_of(d, "frame3", &L::frame3);
    field_of(d, "colliders", &L::colliders);
    field_of(d, "localCollider", &L::localCollider);
    field_of(d, "carro", &L::carro);
    field_of(d, "btandarscript", &L::btandarscript);
    field_of(d, "btvoltarmenu", &L::btvoltarmenu);
    field_of(d, "score", &L::score);
    field_of(d, "hitcount", &L::hitcount);
    field_of(d, "timer", &L::timer);
    field_of(d, "tempo", &L::tempo);
    field_of(d, "pontuacao", &L::pontuacao);
    field_of(d, "chegou", &L::chegou);
    field_of(d, "leveltemporario", &L::leveltemporario);
    field_of(d, "frame4", &L::frame4);
    field_of(d, "gravidade", &L::gravidade);
    field_of(d, "obstaculo22", &L::obstaculo22);
    field_of(d, "semaforoo", &L::semaforoo);
    field_of(d, "maxSize", &L::maxSize);
    field_of(d, "growFactor", &L::growFactor);
    field_of(d, "waitTime", &L::waitTime);
    field_of(d, "foi", &L::foi);
    field_of(d, "timer2", &L::timer2);
    command_of(d, "setHitBox", &L::setHitBox);
}

// ------------------------------------------------------------ colisao

void colisao::start() {
    // Until an arrival changes it, mode 0 has the hub open the continue scene "loading", so a
    // level left unfinished does not lead on to the next one.
    prefs().set_int("loading", 0);
    LightController::start();
}

void colisao::after_lamps() { rw::log("level" + rw::to_text(level)); }

void colisao::arrive(int n) {
    prefs().set_int("loading", 2);
    passou->play();
    chegou = true;
    btvoltarmenu->set_enabled(false);
    record_arrival(prefs(), n, level, leveltemporario);
}

void colisao::describe(rw::Describe<colisao>& d) {
    describe_fields(d);
    d.field("level", &colisao::level);
}
RW_REGISTER_SCRIPT(colisao)

// ------------------------------------------------------------ colisaosemaforo

void colisaosemaforo::arrive(int n) {
    passou->play();
    if (n == 1) rw::log("chegou");
    chegou = true;
    btvoltarmenu->set_enabled(false);
    // Arrival at level 3 writes 4. Only the first level also touches "leveltemp", and never lowers
    // it: 1 becomes 2, while 5 stays 5.
    prefs().set_int("level", n + 1);
    if (n == 1) {
        leveltemporario = prefs().get_int("leveltemp", 0);
        if (leveltemporario <= 2) {
            prefs().set_int("level", 2);
            prefs().set_int("leveltemp", 2);
        }
    }
}

void colisaosemaforo::describe(rw::Describe<colisaosemaforo>& d) { describe_fields(d); }
RW_REGISTER_SCRIPT(colisaosemaforo)

// ------------------------------------------------------------ semaforo

void semaforo::start() {
    obstaculo11->set_enabled(false);
    spriterender.set(&rw::need(object().get<rw::SpriteDisplay>(), "the sprite display of the light"));
}

void semaforo::update() {
    rw::log("temposemaforo" + rw::to_text(temposemaforo));
    // Only the flag is shared: when a rule rewinds the car's light, this time is not rewound with
    // it, so the two can differ.
    if (fetch<colisao>(carro).semaforo) temposemaforo = clamp_time(temposemaforo + dt(), 11.0f);
    // The tests overlap and the last match wins: at exactly 1.0 vermelho replaces amarelo, and
    // from 5.0 on verde replaces vermelho.
    if (temposemaforo <= 1.0f) spriterender->sprite = amarelo;
    if (temposemaforo >= 1.0f) spriterender->sprite = vermelho;
    if (temposemaforo >= 5.0f) spriterender->sprite = verde;
    if (temposemaforo >= 11.0f) {
        temposemaforo = 0.0f;
        obstaculo11->set_enabled(true);
    } else if (temposemaforo <= 5.0f) {
        obstaculo11->set_enabled(true);
    }
}

void semaforo::describe(rw::Describe<semaforo>& d) {
    d.field("vermelho", &semaforo::vermelho)
        .field("amarelo", &semaforo::amarelo)
        .field("verde", &semaforo::verde)
        .field("spriterender", &semaforo::spriterender)
        .field("carro", &semaforo::carro)
        .field("obstaculo11", &semaforo::obstaculo11)
        .field("temposemaforo", &semaforo::temposemaforo);
}
RW_REGISTER_SCRIPT(semaforo)

}  // namespace rw::car
