// The player's car animation in the 22 car levels: in the levels whose
// controller switches a live hit box, the animation's events give that box the
// stored shapes as the body bobs; the stored shapes sit inside the car's box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../shell/shell_fixture.hpp"
#include "platform/engine/animation.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/physics.hpp"

namespace car_test {
namespace {

class CarAnimationTest : public shell_test::ShellTest {
protected:
    void open_level(int k) {
        prefs.set_int("levell", 22);
        open("cena" + std::to_string(k));
        frames(1);
    }
    // The live hit box: the polygon area the controller adds to the car.
    rw::Area* live_hitbox() {
        for (rw::Area* a : obj("car").get_all<rw::Area>())
            if (a->kind == rw::Area::Kind::Polygon) return a;
        return nullptr;
    }
    std::vector<rw::Vec2> stored(const char* name) { return comp<rw::Area>(std::string("car/") + name).path(0); }
    int animator_lines() {
        return static_cast<int>(std::count_if(logs.lines().begin(), logs.lines().end(), [](const std::string& l) {
            return l.rfind("Animator on", 0) == 0 || l.rfind("animation:", 0) == 0;
        }));
    }
};

const int kSwitching[] = {1, 2, 3, 4, 5, 6, 7, 8, 18, 19, 20, 21, 22};

TEST_F(CarAnimationTest, TheHitBoxFollowsTheBodyThroughTheWheelCycle) {
    for (int k : kSwitching) {
        SCOPED_TRACE("cena" + std::to_string(k));
        open_level(k);
        rw::Area* live = live_hitbox();
        ASSERT_NE(live, nullptr);
        // settling on the springs: no hit box yet
        EXPECT_EQ(comp<rw::Animator>("car").state(), "partida");
        EXPECT_EQ(live->path_count(), 0);
        // 1/3 s: rolling, body up (frame 0 of the cycle)
        frames(19);
        EXPECT_EQ(comp<rw::Animator>("car").state(), "rodando");
        ASSERT_EQ(live->path_count(), 1);
        EXPECT_EQ(live->path(0), stored("frame2"));
        // 1/2 s: body down (frame 2)
        frames(10);
        ASSERT_EQ(live->path_count(), 1);
        EXPECT_EQ(live->path(0), stored("frame3"));
        // 0.7 s: up again on the next round
        frames(12);
        EXPECT_EQ(live->path(0), stored("frame2"));
        EXPECT_EQ(animator_lines(), 0);
    }
}

TEST_F(CarAnimationTest, LevelsWithoutASwitcherRollWithoutHitBoxEvents) {
    for (int k = 9; k <= 17; ++k) {
        SCOPED_TRACE("cena" + std::to_string(k));
        logs.clear();
        open_level(k);
        frames(60);
        EXPECT_EQ(comp<rw::Animator>("car").state(), "rodando");
        EXPECT_EQ(animator_lines(), 0);
    }
}

// Between two physics steps the scenery moves up to two frames of driving
// (2 x 5/60 units) and a released vehicle falls about 0.1; a hit box set in
// from the car's box by more than that never meets something in the same step
// as the box, so two counted contacts never jump the count past 2 unseen.
TEST_F(CarAnimationTest, StoredShapesSitInsideTheCarBoxByMoreThanAStep) {
    const float kSideMargin = 0.17f, kTopBottomMargin = 0.12f;
    for (int k : kSwitching) {
        SCOPED_TRACE("cena" + std::to_string(k));
        open_level(k);
        rw::Vec2 half = comp<rw::SpriteDisplay>("car").size * 0.5f;
        for (const char* name : {"frame2", "frame3"}) {
            SCOPED_TRACE(name);
            auto shape = stored(name);
            ASSERT_GE(shape.size(), 3u);
            for (rw::Vec2 p : shape) {
                EXPECT_LE(std::abs(p.x), half.x - kSideMargin) << p.x;
                EXPECT_LE(std::abs(p.y), half.y - kTopBottomMargin) << p.y;
            }
            EXPECT_FALSE(comp<rw::Area>(std::string("car/") + name).enabled());
        }
    }
}

}  // namespace
}  // namespace car_test
