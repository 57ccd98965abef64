#pragma once
// The fixture the scene tests share: a running engine with the log captured,
// and the steps a test takes on it (open a scene, run frames, find an object
// or a component by path).
//
// Services is a struct of the services a fixture gives the engine (an
// in-memory progress record, the application services, ...). It is a base, so
// it is built before the engine and outlives it: the engine's teardown still
// runs scripts that use the services. The fixture's constructor provides them
// to the engine.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"

namespace rw_test {

// Whether an object is gone: marked destroyed, or already freed by the
// engine. Take the weak pointer before the step that may free the object,
// and never touch the object itself afterwards.
inline bool gone(const std::weak_ptr<rw::Object>& object) {
    auto o = object.lock();
    return !o || o->destroyed();
}

struct NoServices {};

template <class Services = NoServices>
class SceneTest : public ::testing::Test, public Services {
public:
    // Opens a scene at once; a failure names the scene and the last log line.
    void open(const std::string& scene) {
        ASSERT_TRUE(engine.open_scene_now(scene))
            << scene << ": " << (logs.lines().empty() ? "" : logs.lines().back());
    }
    // Runs n frames of 1/60 s.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    rw::Object& obj(const std::string& path) {
        rw::Object* o = engine.find_object(path);
        if (!o) throw std::runtime_error("test scene has no object " + path);
        return *o;
    }
    template <class T>
    T& comp(const std::string& path) {
        rw::Object& o = obj(path);
        T* t = o.get<T>();
        if (!t) throw std::runtime_error("test object " + path + " has no such component");
        return *t;
    }

    rw::LogCapture logs;  // before the engine, so it sees everything the engine writes
    rw::Engine engine;
};

}  // namespace rw_test
