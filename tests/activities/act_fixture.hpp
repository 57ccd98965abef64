#pragma once
// A running engine over the activity test scenes, with an in-memory store,
// a seeded random source and the five activity sounds.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace activities::testing {

class ActivityTest : public ::testing::Test {
protected:
    ActivityTest() {
        engine.scenes_dir = std::string(RW_TEST_DIR) + "/activities/scenes";
        for (const char* clip : {"light_phase", "light_loop", "click", "right", "wrong"}) engine.clips.add(clip, 0.5f);
        app.seed(1);
        engine.provide<rw::Prefs>(&prefs);
        engine.provide<rw::App>(&app);
    }

    void open(const std::string& scene) { ASSERT_TRUE(engine.open_scene_now(scene)) << scene; }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    rw::Object& obj(const std::string& path) {
        rw::Object* o = engine.find_object(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& script(const std::string& path) {
        T* t = obj(path).get<T>();
        if (!t) throw std::runtime_error("no script on " + path);
        return *t;
    }

    rw::Prefs prefs;
    rw::App app;
    rw::Engine engine;
    rw::LogCapture log;
};

}  // namespace activities::testing
