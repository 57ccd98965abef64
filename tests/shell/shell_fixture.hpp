#pragma once
// A running engine with the services the shell's scripts use: an in-memory
// progress record, the application services with a recording URL opener, the
// simulated ads SDK and the settings; the log is captured.
#include <string>

#include "../support/scene_test.hpp"
#include "platform/ads/ads.hpp"
#include "platform/app/app.hpp"
#include "platform/app/settings.hpp"
#include "platform/prefs/prefs.hpp"

namespace shell_test {

struct ShellServices {
    rw::Prefs prefs;
    rw::App app{[](const std::string&) { return true; }};  // records the URL, opens nothing
    rw::ads::Sdk sdk;
    rw::Settings settings;
};

class ShellTest : public rw_test::SceneTest<ShellServices> {
public:
    explicit ShellTest(const std::string& scenes = RW_SOURCE_ASSETS "/scenes") {
        engine.scenes_dir = scenes;
        engine.clips.load_manifest(engine.build_assets_dir / "audio" / "clips.json");
        engine.provide<rw::Prefs>(&prefs);
        engine.provide<rw::App>(&app);
        engine.provide<rw::ads::Sdk>(&sdk);
        engine.provide<rw::Settings>(&settings);
        engine.on_frame_start([this](float dt) { sdk.update(dt); });
        app.set_system_language("en");
    }
};

}  // namespace shell_test
