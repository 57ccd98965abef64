#pragma once
// A running engine over the activity test scenes, with an in-memory store,
// a seeded random source and the activity sounds.
#include <string>

#include "../support/scene_test.hpp"
#include "platform/app/app.hpp"
#include "platform/prefs/prefs.hpp"

namespace activities::testing {

struct ActivityServices {
    rw::Prefs prefs;
    rw::App app;
};

class ActivityTest : public rw_test::SceneTest<ActivityServices> {
protected:
    ActivityTest() {
        engine.scenes_dir = std::string(RW_TEST_DIR) + "/activities/scenes";
        for (const char* clip : {"light_phase", "light_loop", "click", "right", "wrong", "arrived"}) engine.clips.add(clip, 0.5f);
        app.seed(1);
        engine.provide<rw::Prefs>(&prefs);
        engine.provide<rw::App>(&app);
    }
};

}  // namespace activities::testing
