#pragma once
// sim_probe: a small script the runner carries so that its own command
// language can be tested on scene data without any game script.
#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace rw {

class sim_probe : public Script {
    RW_SCRIPT(sim_probe)
public:
    int frames = 0;          // frames run
    int contacts = 0;        // contacts received
    std::string last_tag;    // tag of the latest contact
    float value = 0.0f;
    bool pressing = false;
    bool started_flag = false;
    Ref<Object> other;
    Ref<Button> button;
    Ref<TextLabel> label;

    void start() override;
    void update() override;
    void on_contact(const Contact& c) override;
    void on_press(const PointerEvent&) override { pressing = true; }
    void on_release(const PointerEvent&) override { pressing = false; }
    void bump();
    void add(float v);
    void say(std::string text);
    void write_label();  // uses label: a missing reference stops here
    void go(std::string scene);
};

// Makes sure the probe is linked into the runner.
void link_sim_probe();

}  // namespace rw
