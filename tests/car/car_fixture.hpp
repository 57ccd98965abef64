#pragma once
// A fixture with an engine on the car test scenes, an in-memory progress
// record and the log captured.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace car_test {

class CarSceneTest : public ::testing::Test {
public:
    CarSceneTest() {
        engine.scenes_dir = RW_TEST_DIR "/car/scenes";
        engine.provide<rw::Prefs>(&prefs);
    }
    void open(const char* scene) {
        ASSERT_TRUE(engine.open_scene_now(scene)) << (logs.lines().empty() ? "" : logs.lines().back());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    rw::Object& obj(const char* path) {
        rw::Object* o = engine.find_object(path);
        if (!o) throw std::runtime_error(std::string("test scene has no object ") + path);
        return *o;
    }
    template <class T>
    T& comp(const char* path) {
        T* t = obj(path).get<T>();
        if (!t) throw std::runtime_error(std::string("test object has no such component: ") + path);
        return *t;
    }
    rw::LogCapture logs;
    rw::Prefs prefs;
    rw::Engine engine;
};

}  // namespace car_test
