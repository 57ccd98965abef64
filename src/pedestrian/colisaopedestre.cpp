/*
 * Runs the crossing levels by polling in update() and reacting to triggers in on_contact(). The
 * two meet in hitcount: a contact adds to it and loss_test() compares it with 2, while update()
 * and the clearance put it back to 0. The look flags belong to the scripts btcima and btbaixo,
 * which are fetched from their linked objects before they are read or reset. A vehicle trigger
 * sets timer, and clearance_timer(), called at the end of update(), counts from there to
 * DisableRagdoll().
 */
#include "pedestrian/colisaopedestre.hpp"

#include "pedestrian/look.hpp"
#include "pedestrian/walk.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"


void colisaopedestre::start() {
    // The look buttons stay hidden until a trigger such as obstaculo31 shows them.
    show(olharcima, false);
    show(olharbaixo, false);
    lights(vermelho);
    prefs().set_int("loading", 0);
    prepare_hit_boxes();
    carroidle->loop = true;
    carroidle->play();
    chegou = false;
}

// Must run before cimascript or baixoscript is used. The score2 branch calls it as well, so that
// it does not depend on an earlier update().
void colisaopedestre::fetch_look_scripts() {
    cimascript.set(&fetch<btcima>(scriptolharcima));
    baixoscript.set(&fetch<btbaixo>(scriptolharbaixo));
}

void colisaopedestre::update() {
    rw::log("hitcount:    " + rw::to_text(hitcount));
    // Just the exact value 1.0 counts as walking for the sound switch below; 0.5 or -1.0 would
    // count as standing.
    const float input = fetch<Btandarpedestre>(btandarscript).input;
    fetch_look_scripts();
    const bool up = cimascript->olhoucima;
    const bool down = baixoscript->olhoubaixo;
    // Both flags stay set until score2 resets them, so the count is cleared in each frame until
    // then. A single contact between two updates brings it to 1 and is forgotten; two contacts
    // between updates still reach 2 and lose.
    if (up && down) {
        rw::log("olhouuuuuuuuuuuuuuu");
        hitcount = 0.0f;
    } else if (!up && !down) {
        rw::log("naoolhouuuuuuuuuuuuuuu");
    }
    sound_switch(input == 1.0f);
    score->text = rw::to_text(pontuacao);
    clearance_timer();
}

// Reached through clearance() when the timer runs out and also registered as a command. It
// therefore clears the timer state and hit count itself, although clearance_timer() does the same
// afterwards.
void colisaopedestre::DisableRagdoll() {
    lights(verde);
    obstaculo1->set_frozen(true);
    tempo = 0.0f;
    timer = false;
    hitcount = 0.0f;
}

void colisaopedestre::lights(const rw::SpriteAsset& picture) {
    for (auto* light : {&semaforo1, &semaforo2, &semaforo3, &semaforo4, &semaforo5, &semaforo6})
        (*light)->sprite = picture;
}

void colisaopedestre::arrival(int n) {
    prefs().set_int("loading", 3);
    // The next level is one higher: arrival(1) stores 2, and arrival(4) stores 5, the first
    // footbridge level.
    arrive(n, n + 1);
}

void colisaopedestre::on_contact(const rw::Contact& c) {
    const std::string& tag = c.tag;
    if (tag == "score") {
        // The crossing is over, so the lights go back to red and the pending clearance is called
        // off, which would otherwise turn them green again.
        lights(vermelho);
        rw::log("colidiu score");
        pontuacao += 1;
        acertousom->play();
        timer = false;
        hitcount = -1.0f;
    } else if (tag == "score2") {
        hitcount = -1.0f;
        pontuacao += 1;
        acertousom->play();
        // Clears both looks so that the next crossing needs new ones. If they stayed set, update()
        // would go on wiping out every hit.
        fetch_look_scripts();
        cimascript->olhoucima = false;
        baixoscript->olhoubaixo = false;
        pontoolhar = true;
        hitchao1->set_enabled(true);
        hitchao2->set_enabled(true);
        hitchao3->set_enabled(true);
        show(olharcima, false);
        show(olharbaixo, false);
    } else if (tag == "obstaculo2") {
        rw::log("obstaculo2");
        // Vehicles are driven by gravity: giving the body a scale is what sets it moving.
        obstaculo2->set_gravity_scale(0.3f);
    } else if (tag == "obstaculo3") {
        rw::log("obstaculo3");
        obstaculo3->set_gravity_scale(0.3f);
    } else if (tag == "chegada") {
        arrival(1);
    } else if (tag == "obstaculo21") {
        carropassando1->play();
        // Arms the clearance: 5.7 s of counted frame time later the lights turn green and the hits
        // are cleared.
        timer = true;
        obstaculo1->set_gravity_scale(0.3f);
        obstaculo2->set_gravity_scale(0.3f);
    } else if (tag == "obstaculo22") {
        carropassando2->play();
        timer = true;
        obstaculo3->set_gravity_scale(0.3f);
        obstaculo4->set_gravity_scale(0.3f);
    } else if (tag == "obstaculo23") {
        caminhaopassando->play();
        timer = true;
        obstaculo5->set_gravity_scale(0.3f);
        // The opposite sign sends this vehicle the other way from obstaculo5.
        obstaculo6->set_gravity_scale(-0.3f);
    } else if (tag == "chegada2") {
        arrival(2);
    } else if (tag == "obstaculo31" || tag == "obstaculo32") {
        show(olharcima, true);
        show(olharbaixo, true);
    } else if (tag == "chegada3") {
        arrival(3);
    } else if (tag == "obstaculo41") {
        caminhaopassando->play();
        show(olharcima, true);
        show(olharbaixo, true);
        obstaculo1->set_gravity_scale(0.2f);
    } else if (tag == "obstaculo42") {
        caminhaopassando->play();
        show(olharcima, true);
        show(olharbaixo, true);
        obstaculo2->set_gravity_scale(0.2f);
    } else if (tag == "obstaculo43") {
        show(olharcima, true);
        show(olharbaixo, true);
    } else if (tag == "chegada4") {
        arrival(4);
    }
    // Every contact is a hit; the scoring tags set -1 first and so leave 0.
    hitcount += 1.0f;
    // Has to follow the addition. Tested before it, the second hit would be noticed one contact
    // late.
    loss_test();
}

void colisaopedestre::describe(rw::Describe<colisaopedestre>& d) {
    d.field("vermelho", &colisaopedestre::vermelho)
     .field("verde", &colisaopedestre::verde)
     .field("semaforo1", &colisaopedestre::semaforo1)
     .field("semaforo2", &colisaopedestre::semaforo2)
     .field("semaforo3", &colisaopedestre::semaforo3)
     .field("semaforo4", &colisaopedestre::semaforo4)
     .field("semaforo5", &colisaopedestre::semaforo5)
     .field("semaforo6", &colisaopedestre::semaforo6)
     .field("temposemaforo", &colisaopedestre::temposemaforo);
    describe_sounds_and_hit_boxes(d);
    d.field("obstaculo1", &colisaopedestre::obstaculo1)
     .field("obstaculo2", &colisaopedestre::obstaculo2)
     .field("obstaculo22", &colisaopedestre::obstaculo22)
     .field("obstaculo3", &colisaopedestre::obstaculo3)
     .field("obstaculo4", &colisaopedestre::obstaculo4)
     .field("obstaculo5", &colisaopedestre::obstaculo5)
     .field("obstaculo6", &colisaopedestre::obstaculo6);
    describe_links(d);
    // pontuacao is this class's own int, counted in whole points, so it is registered here and not
    // through describe_score() as in the self-walking controllers.
    d.field("cimascript", &colisaopedestre::cimascript)
     .field("baixoscript", &colisaopedestre::baixoscript)
     .field("pontuacao", &colisaopedestre::pontuacao);
    describe_tail(d);
    d.command("DisableRagdoll", &colisaopedestre::DisableRagdoll);
}
RW_REGISTER_SCRIPT(colisaopedestre)
