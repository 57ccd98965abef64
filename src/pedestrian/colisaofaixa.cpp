/*
 * Runs a crosswalk level from its trigger contacts: the tag decides whether the walker stops,
 * which arrow buttons appear and how the score or the hit count changes, and the loss test
 * follows. A stop leaves the body with speed 0 and gravity scale 0, so it waits until an arrow
 * button changes one of the two. Pressing an arrow also hides them all again.
 */
#include "pedestrian/colisaofaixa.hpp"

void colisaofaixa::start() { start_level({&setabaixo, &setacima, &setalado}); }

void colisaofaixa::arrival(int n) {
    prefs().set_int("loading", 3);
    walker().speed = 0.0f;
    // Level 8 is the last: it stores 8 again (its next-level button leads to the ending).
    arrive(n, 8);
}

void colisaofaixa::on_contact(const rw::Contact& c) {
    const std::string& tag = c.tag;
    if (tag == "score") {
        pontuacao += 0.5f;
        personagem->set_gravity_scale(0.0f);
        acertousom->play();
    } else if (tag == "obstaculo2") {
        // Set to 2 outright, not added: loss_test() wants exactly 2.0, and after one earlier hit
        // an added 2 would give 3 and no loss.
        hitcount = 2.0f;
        walker().speed = 0.0f;
    } else if (tag == "obstaculo3") {
        rw::log("obstaculo3");
    } else if (tag == "obstaculo21") {
        walker().speed = 0.0f;
        // With no pull up or down the pedestrian waits at this spot; the arrows shown are the ways
        // open here, down or walking on.
        personagem->set_gravity_scale(0.0f);
        show(setabaixo, true);
        show(setacima, false);
        show(setalado, true);
    } else if (tag == "obstaculo22") {
        walker().speed = 0.0f;
        personagem->set_gravity_scale(0.0f);
        show(setabaixo, false);
        show(setacima, true);
        show(setalado, true);
    } else if (tag == "obstaculo23") {
        caminhaopassando->play();
        // Starts the count of clearance_timer(), which puts the hit count back to 0 at 5.7 s. A
        // further contact while it runs does not restart it, as tempo is left alone.
        timer = true;
    } else if (tag == "obstaculo31" || tag == "obstaculo32") {
        show_looks();
    } else if (tag == "obstaculo41" || tag == "obstaculo42") {
        caminhaopassando->play();
        show_looks();
    } else if (tag == "obstaculo43") {
        show_looks();
    } else if (tag == "obs5") {
        hitcount = 2.0f;
    } else if (tag == "obstaculo62") {
        // Hits add up here: the first makes 1 and play goes on, the second makes 2 and loses,
        // unless a clearance came between them.
        hitcount += 1.0f;
    } else if (tag == "chegada7") {
        arrival(7);
    } else if (tag == "chegada8") {
        arrival(8);
    }
    // Runs on every contact: a contact while the count stays at 2.0 repeats the loss.
    loss_test();
}

void colisaofaixa::describe(rw::Describe<colisaofaixa>& d) {
    d.field("setacima", &colisaofaixa::setacima)
     .field("setabaixo", &colisaofaixa::setabaixo)
     .field("setalado", &colisaofaixa::setalado);
    describe_personagem(d);
    describe_sounds_and_hit_boxes(d);
    describe_walker(d);
    describe_links(d);
    describe_score(d);
    describe_tail(d);
}
RW_REGISTER_SCRIPT(colisaofaixa)

void btbaixofaixa::hide_arrows() {
    // Hides all three, though a stop shows only two, so a press need not know which pair was up.
    setacima->object().set_active(false);
    setabaixo->object().set_active(false);
    setalado->object().set_active(false);
}

void btbaixofaixa::btbaixo() {
    // The speed stays at the 0 set by the stop, so gravity alone moves the pedestrian, straight
    // down; btcima() does the same with the sign turned.
    personagem->set_gravity_scale(0.5f);
    hide_arrows();
}

void btbaixofaixa::btcima() {
    personagem->set_gravity_scale(-0.5f);
    hide_arrows();
}

void btbaixofaixa::btlado() {
    // Only the speed changes: the gravity scale is still the 0 from the stop, so the pedestrian
    // goes sideways without drifting off its line.
    fetch<andarfaixa>(andarrampa).speed = -5.0f;
    hide_arrows();
}

void btbaixofaixa::describe(rw::Describe<btbaixofaixa>& d) {
    d.field("personagem", &btbaixofaixa::personagem)
     .field("andarrampa", &btbaixofaixa::andarrampa)
     .field("setacima", &btbaixofaixa::setacima)
     .field("setabaixo", &btbaixofaixa::setabaixo)
     .field("setalado", &btbaixofaixa::setalado)
     .command("btbaixo", &btbaixofaixa::btbaixo)
     .command("btcima", &btbaixofaixa::btcima)
     .command("btlado", &btbaixofaixa::btlado);
}
RW_REGISTER_SCRIPT(btbaixofaixa)
