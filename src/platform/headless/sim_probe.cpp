/*
 * Publishes a script's fields and commands by name, so that text from a scenario can read and
 * drive it. The engine callbacks only record what happened in plain fields, while the commands
 * change value, write log lines or ask the engine for another scene.
 */
#include "platform/headless/sim_probe.hpp"

#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"

namespace rw {

void sim_probe::describe(Describe<sim_probe>& d) {
    d.field("frames", &sim_probe::frames)
        .field("contacts", &sim_probe::contacts)
        .field("last_tag", &sim_probe::last_tag)
        .field("value", &sim_probe::value)
        .field("pressing", &sim_probe::pressing)
        .field("started", &sim_probe::started_flag)
        .field("other", &sim_probe::other)
        .field("button", &sim_probe::button)
        .field("label", &sim_probe::label)
        .command("bump", &sim_probe::bump)
        .command("add", &sim_probe::add)
        .command("say", &sim_probe::say)
        .command("write_label", &sim_probe::write_label)
        .command("go", &sim_probe::go);
}

void sim_probe::start() { started_flag = true; }
void sim_probe::update() { ++frames; }
void sim_probe::on_contact(const Contact& c) {
    ++contacts;
    last_tag = c.tag;
}
void sim_probe::bump() { value += 1.0f; }
void sim_probe::add(float v) { value += v; }
void sim_probe::say(std::string text) { log(text); }
void sim_probe::write_label() {
    // The two log lines stand on either side of the use of label, so the log shows whether the
    // assignment was reached and whether it completed.
    log("before label");
    label->text = "probe " + to_text(value);
    log("after label");
}
void sim_probe::go(std::string scene) {
    engine().load_scene(scene);
    log("requested " + scene);
}

void link_sim_probe() {}

RW_REGISTER_SCRIPT(sim_probe)

}  // namespace rw
