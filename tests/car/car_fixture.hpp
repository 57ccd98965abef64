#pragma once
// A fixture with an engine on the car test scenes, an in-memory progress
// record and the log captured.
#include "../support/scene_test.hpp"
#include "platform/prefs/prefs.hpp"

namespace car_test {

struct CarServices {
    rw::Prefs prefs;
};

class CarSceneTest : public rw_test::SceneTest<CarServices> {
public:
    CarSceneTest() {
        engine.scenes_dir = RW_TEST_DIR "/car/scenes";
        engine.provide<rw::Prefs>(&prefs);
    }
};

}  // namespace car_test
