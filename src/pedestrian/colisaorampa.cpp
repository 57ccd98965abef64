/*
 * Runs the footbridge levels: contact tags stop the walker, start groups of vehicles, count hits
 * or finish the level, and each contact ends in loss_test(). At the foot of the bridge the
 * controller shows two buttons and sets the speed to 0; btcimarampa then picks the direction by
 * gravity scale and sets the speed again. The two scripts work on the same walker and body, so a
 * stop made here relies on go() to end it.
 */
#include "pedestrian/colisaorampa.hpp"

void colisaorampa::start() { start_level({&botacima, &botabaixo, &olharcima, &olharbaixo}); }

// Starts a group of vehicles by giving each body the same gravity scale. Pointers are passed so
// that the list copies no Ref, and each one is dereferenced, so the scene has to assign every
// vehicle of a group whose tag it uses.
void colisaorampa::release(std::initializer_list<rw::Ref<rw::Body>*> vehicles, float gravity) {
    for (auto* v : vehicles) (*v)->set_gravity_scale(gravity);
}

void colisaorampa::on_contact(const rw::Contact& c) {
    const std::string& tag = c.tag;
    if (tag == "score") {
        pontuacao += 0.5f;
        // Undoes the -1 set by btcima(): with scale 1 the body is pulled down again after the
        // bridge.
        personagem->set_gravity_scale(1.0f);
        acertousom->play();
    } else if (tag == "scoree") {
        release({&obstaculo13, &obstaculo14, &obstaculo15, &obstaculo16, &obstaculo17, &obstaculo18}, 0.3f);
    } else if (tag == "obstaculo2") {
        // Jumps to the losing count at once, whatever the count was, and halts the pedestrian.
        hitcount = 2.0f;
        walker().speed = 0.0f;
    } else if (tag == "obstaculo3") {
        // Three tags each start a block of six vehicles: obstaculo3 takes 1 to 6, obs5 takes 7 to
        // 12 and scoree takes 13 to 18.
        release({&obstaculo1, &obstaculo2, &obstaculo3, &obstaculo4, &obstaculo5, &obstaculo6}, 0.3f);
    } else if (tag == "obstaculo21") {
        show(botacima, true);
        show(botabaixo, true);
        // The pedestrian stands here until go() sets the speed to -5.0.
        walker().speed = 0.0f;
    } else if (tag == "obstaculo22") {
        carropassando2->play();
        timer = true;
        release({&obstaculo3, &obstaculo4}, 0.3f);
    } else if (tag == "obstaculo23") {
        caminhaopassando->play();
        timer = true;
        obstaculo5->set_gravity_scale(0.3f);
        // Opposite sign, opposite direction: the two vehicles move against each other's way.
        obstaculo6->set_gravity_scale(-0.3f);
    } else if (tag == "obstaculo31" || tag == "obstaculo32") {
        show_looks();
    } else if (tag == "obstaculo41") {
        caminhaopassando->play();
        show_looks();
        obstaculo1->set_gravity_scale(0.2f);
    } else if (tag == "obstaculo42") {
        caminhaopassando->play();
        show_looks();
        obstaculo2->set_gravity_scale(0.2f);
    } else if (tag == "obstaculo43") {
        show_looks();
    } else if (tag == "obs5") {
        release({&obstaculo7, &obstaculo8, &obstaculo9, &obstaculo10, &obstaculo11, &obstaculo12}, 0.3f);
    } else if (tag == "obstaculo53") {
        obstaculo6->set_gravity_scale(0.1f);
    } else if (tag == "chegada5") {
        prefs().set_int("loading", 3);
        walker().speed = 0.0f;
        // Stores 6 as the next level; the saved progress changes only if it was 5 or lower.
        arrive(5, 6);
    } else if (tag == "obstaculo62") {
        // Here a contact is a hit only under this tag, unlike in colisaopedestre, where other
        // contacts count too. From 0 it takes two.
        hitcount += 1.0f;
    } else if (tag == "chegada6") {
        // The child stops at the flag, as at every arrival.
        prefs().set_int("loading", 3);
        walker().speed = 0.0f;
        arrive(6, 7);
    }
    // Runs for unknown tags too, but acts only on a count of exactly 2.0.
    loss_test();
}

void colisaorampa::describe(rw::Describe<colisaorampa>& d) {
    d.field("botacima", &colisaorampa::botacima).field("botabaixo", &colisaorampa::botabaixo);
    describe_personagem(d);
    describe_sounds_and_hit_boxes(d);
    d.field("obstaculo1", &colisaorampa::obstaculo1)
     .field("obstaculo2", &colisaorampa::obstaculo2)
     .field("obstaculo22", &colisaorampa::obstaculo22)
     .field("obstaculo3", &colisaorampa::obstaculo3)
     .field("obstaculo4", &colisaorampa::obstaculo4)
     .field("obstaculo5", &colisaorampa::obstaculo5)
     .field("obstaculo6", &colisaorampa::obstaculo6)
     .field("obstaculo7", &colisaorampa::obstaculo7)
     .field("obstaculo8", &colisaorampa::obstaculo8)
     .field("obstaculo9", &colisaorampa::obstaculo9)
     .field("obstaculo10", &colisaorampa::obstaculo10)
     .field("obstaculo11", &colisaorampa::obstaculo11)
     .field("obstaculo12", &colisaorampa::obstaculo12)
     .field("obstaculo13", &colisaorampa::obstaculo13)
     .field("obstaculo14", &colisaorampa::obstaculo14)
     .field("obstaculo15", &colisaorampa::obstaculo15)
     .field("obstaculo16", &colisaorampa::obstaculo16)
     .field("obstaculo17", &colisaorampa::obstaculo17)
     .field("obstaculo18", &colisaorampa::obstaculo18);
    describe_walker(d);
    describe_links(d);
    describe_score(d);
    describe_tail(d);
}
RW_REGISTER_SCRIPT(colisaorampa)

void btcimarampa::go(float gravity) {
    // Both buttons go away first, so one stop gets one answer.
    botacima->object().set_active(false);
    botabaixo->object().set_active(false);
    // Ends the stop made at obstaculo21. The walker script is looked up on the linked object,
    // while the gravity scale below is set directly on the body.
    fetch<andarrampa>(andarspeed).speed = -5.0f;
    gravidade->set_gravity_scale(gravity);
    rw::log("apertoucima");
}

// Scale -1 reverses gravity, so the pedestrian rises while walking on.
void btcimarampa::btcima() { go(-1.0f); }

// Straight on writes the same log line as the way up.
void btcimarampa::andarreto() { go(1.0f); }

// The command btcima belongs to this class and is unrelated to the look script class of the same
// name.
void btcimarampa::describe(rw::Describe<btcimarampa>& d) {
    d.field("gravidade", &btcimarampa::gravidade)
     .field("andarspeed", &btcimarampa::andarspeed)
     .field("botacima", &btcimarampa::botacima)
     .field("botabaixo", &btcimarampa::botabaixo)
     .command("btcima", &btcimarampa::btcima)
     .command("andarreto", &btcimarampa::andarreto);
}
RW_REGISTER_SCRIPT(btcimarampa)
