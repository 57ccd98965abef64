#pragma once
// Test scripts shared by the engine-service tests: they write what happens to
// them into one journal ("object:event"), so a test can check the order.
#include <string>
#include <vector>

#include "../support/scene_test.hpp"
#include "platform/engine/animation.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/script.hpp"
#include "platform/log/log.hpp"

namespace es {

std::vector<std::string>& journal();
// Journal entries that start with prefix ("item:" or ":drop").
std::vector<std::string> entries_with(const std::string& part);

enum class es_box { small = 0, big = 1, clear = 2 };
inline const rw::EnumTable& enum_table(es_box*) {
    static const rw::EnumTable t{{"small", 0}, {"big", 1}, {"clear", 2}};
    return t;
}

// Records every hook; commands count, note text and use a reference.
class es_probe : public rw::Script {
    RW_SCRIPT(es_probe)
public:
    int count = 0;
    int updates = 0;
    std::string last;
    es_box box = es_box::clear;
    bool quiet_updates = true;  // updates are counted, not journalled
    rw::Ref<rw::TextLabel> label;

    void awake() override { note_event("awake"); }
    void start() override { note_event("start"); }
    void update() override {
        ++updates;
        if (!quiet_updates) note_event("update");
    }
    void on_enable() override { note_event("enable"); }
    void on_disable() override { note_event("disable"); }
    void on_destroy() override { note_event("destroy"); }
    void on_press(const rw::PointerEvent&) override { note_event("press"); }
    void on_release(const rw::PointerEvent&) override { note_event("release"); }
    void on_tap(const rw::PointerEvent&) override { note_event("tap"); }
    void on_drag_begin(const rw::PointerEvent&) override { note_event("drag_begin"); }
    void on_drag(const rw::PointerEvent&) override { note_event("drag"); }
    void on_drag_end(const rw::PointerEvent&) override { note_event("drag_end"); }
    void on_drop(const rw::PointerEvent&) override { note_event("drop"); }

    void hit() {
        ++count;
        note_event("hit");
    }
    void note(std::string text) {
        last = text;
        note_event("note " + text);
    }
    void set_box(es_box b) { box = b; }
    // Uses label: a missing reference stops the command after "before".
    void write_label() {
        ++count;
        note_event("before");
        label->text = "written";
        note_event("after");
    }
    void vanish() { engine().destroy(object()); }
    void note_event(const std::string& what) { journal().push_back(object().name() + ":" + what); }
};

// A fixture with an engine on the test scenes and controllers, and the log captured.
class EngineTest : public rw_test::SceneTest<> {
public:
    EngineTest() {
        engine.scenes_dir = RW_TEST_DIR "/engine_services/scenes";
        engine.assets_dir = RW_TEST_DIR "/engine_services";
        journal().clear();
    }
};

}  // namespace es
