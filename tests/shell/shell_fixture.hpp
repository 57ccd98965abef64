#pragma once
// A running engine with the services the shell's scripts use: an in-memory
// progress record, the application services with a recording URL opener, the
// simulated ads SDK and the settings; the log is captured.
#include <gtest/gtest.h>

#include <string>

#include "platform/ads/ads.hpp"
#include "platform/app/app.hpp"
#include "platform/app/settings.hpp"
#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace shell_test {

class ShellTest : public ::testing::Test {
public:
    explicit ShellTest(const std::string& scenes = RW_SOURCE_ASSETS "/scenes") : app([](const std::string&) { return true; }) {
        engine.scenes_dir = scenes;
        engine.clips.load_manifest(engine.build_assets_dir / "audio" / "clips.json");
        engine.provide<rw::Prefs>(&prefs);
        engine.provide<rw::App>(&app);
        engine.provide<rw::ads::Sdk>(&sdk);
        engine.provide<rw::Settings>(&settings);
        engine.on_frame_start([this](float dt) { sdk.update(dt); });
        app.set_system_language("en");
    }

    void open(const std::string& scene) {
        ASSERT_TRUE(engine.open_scene_now(scene)) << (logs.lines().empty() ? "" : logs.lines().back());
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    rw::Object& obj(const std::string& path) {
        rw::Object* o = engine.find_object(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& comp(const std::string& path) {
        T* t = obj(path).get<T>();
        if (!t) throw std::runtime_error(path + " has no such component");
        return *t;
    }

    rw::LogCapture logs;  // first, so it sees everything the engine writes
    rw::Prefs prefs;
    rw::App app;
    rw::ads::Sdk sdk;
    rw::Settings settings;
    rw::Engine engine;
};

}  // namespace shell_test
