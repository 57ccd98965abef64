// The world of the car levels: scenery strips that always fill the window,
// the hearts, the crash a touch shows and the broken rule a loss without one, the cars going round a ring and the
// siren of a released emergency vehicle, on the game's own level scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../shell/shell_fixture.hpp"
#include "car/colisao.hpp"
#include "car/lombada.hpp"
#include "platform/engine/components.hpp"
#include "level_kit/bump.hpp"
#include "level_kit/scenery.hpp"

namespace world_test {
namespace {

class WorldTest : public shell_test::ShellTest {
protected:
    void open_level(int k) {
        prefs.set_int("levell", 22);
        open("cena" + std::to_string(k));
        frames(1);
    }
    rw::world::batida& bump() { return comp<rw::world::batida>("car"); }
    std::string heart(int i) { return comp<rw::UiImage>("ui/coracao" + std::to_string(i)).sprite.name; }
    // A contact of the car with `other`, as the physics delivers it to every script on the car.
    void touch(const std::string& other) {
        rw::Object& o = obj(other);
        rw::Contact c{o.tag(), &o, nullptr, nullptr};
        for (auto& comp : obj("car").components())
            if (auto* s = dynamic_cast<rw::Script*>(comp.get())) s->on_contact(c);
    }
};

const char* const kStrips[] = {"fundo/ceu", "fundo/nuvens", "fundo/morros", "fundo/predios", "fundo/arvores",
                               "fundo/calcada", "fundo/pista", "fundo/calcada_perto"};

TEST_F(WorldTest, EveryStripCoversTheWindowAllTheWayThroughEveryLevel) {
    for (int k = 1; k <= 22; ++k) {
        SCOPED_TRACE("cena" + std::to_string(k));
        open_level(k);
        rw::Object& scenery = obj("cenario");
        // 300 units of road at 20 units a second, further than any level runs
        for (int f = 0; f < 900; ++f) {
            scenery.set_local_position({scenery.local_position().x - 0.333f, scenery.local_position().y});
            frames(1);
            for (const char* path : kStrips) {
                rw::Object& strip = obj(path);
                float half = std::fabs(comp<rw::SpriteDisplay>(path).size.x) / 2;
                float x = strip.world_position().x;
                ASSERT_LE(x - half, -10.0f) << path << " at frame " << f;
                ASSERT_GE(x + half, 10.0f) << path << " at frame " << f;
            }
        }
        // the ground keeps step with the road's things: whole periods apart
        float d = obj("fundo/pista").world_position().x - scenery.world_position().x;
        EXPECT_NEAR(std::remainder(d, 10.0f), 0.0f, 1e-3f);
    }
}

TEST_F(WorldTest, HeartsShowTheCrashesLeftAndACrashIsTwoPicturesTouching) {
    open_level(1);
    auto& c = comp<rw::car::colisao>("car");
    // one crash loses here (the stop zone has counted before any car can come): one heart
    EXPECT_EQ(heart(1), "heart_full");
    EXPECT_FALSE(obj("ui/coracao2").active());
    EXPECT_EQ(bump().cheios, 1);
    EXPECT_FALSE(obj("car/estouro").active());

    // a count nobody sees (the stop zone, a release line) takes no heart and shows nothing
    touch("cenario/gatilho34");  // a score area with no picture: the count stays 0
    frames(1);
    EXPECT_EQ(c.hitcount, 0.0f);
    c.hitcount = 1.0f;
    frames(1);
    EXPECT_EQ(heart(1), "heart_full");
    EXPECT_EQ(bump().batidas, 0);
    EXPECT_EQ(bump().infracoes, 0);

    // a crossing car whose picture meets the car's: the count reaches 2, the
    // burst shows where the two pictures meet, the car flashes, the crash sounds
    rw::Object& car = obj("car");
    rw::Object& other = obj("cenario/obstaculos/o1");
    other.set_world_position({car.world_position().x + 2.5f, car.world_position().y});
    touch("cenario/obstaculos/o1");
    frames(1);
    EXPECT_TRUE(c.result_lost());  // the physics may count the overlap again: the loss is what counts
    EXPECT_EQ(bump().batidas, 1);
    EXPECT_EQ(heart(1), "heart_empty");
    EXPECT_EQ(bump().cheios, 0);
    ASSERT_TRUE(obj("car/estouro").active());
    float x = obj("car/estouro").world_position().x;
    EXPECT_GT(x, car.world_position().x + 1.0f);   // the car's front: 1.5 ahead of its middle
    EXPECT_LT(x, other.world_position().x - 0.9f);  // the other's back: 1.25 behind its middle
    EXPECT_TRUE(comp<rw::AudioSource>("sons/batida").is_playing());
    EXPECT_FALSE(comp<rw::AudioSource>("sons/apito").is_playing());
    frames(40);  // the bump is over after 0.6 s
    EXPECT_FALSE(obj("car/estouro").active());
    EXPECT_EQ(comp<rw::SpriteDisplay>("car").color, (rw::Color{1, 1, 1, 1}));
}

TEST_F(WorldTest, AVehicleCountedFarFromTheCarIsNoCrash) {
    open_level(1);
    auto& c = comp<rw::car::colisao>("car");
    c.hitcount = 1.0f;
    frames(1);
    // the rule counts a crossing car whose picture is far from the car's
    touch("cenario/obstaculos/o1");
    frames(1);
    EXPECT_EQ(c.hitcount, 2.0f);
    EXPECT_EQ(bump().batidas, 0);
    EXPECT_FALSE(obj("car/estouro").active());
    EXPECT_FALSE(comp<rw::AudioSource>("sons/batida").is_playing());
    // it is told as the rule broken at the STOP sign
    EXPECT_EQ(bump().infracoes, 1);
    EXPECT_EQ(bump().placa.object(), &obj("cenario/placa_pare"));
    EXPECT_TRUE(comp<rw::AudioSource>("sons/apito").is_playing());
    EXPECT_EQ(heart(1), "heart_full");
}

TEST_F(WorldTest, ABrokenRuleFlashesTheSignNearestItAndWhistles) {
    open_level(9);
    EXPECT_EQ(heart(1), "heart_full");
    // speeding over the bump at 40: the controller's lost flag, no crash
    touch("cenario/lombada40");
    comp<rw::car::colisaolombada>("car").fim = true;
    frames(1);
    EXPECT_EQ(bump().batidas, 0);
    EXPECT_EQ(bump().infracoes, 1);
    EXPECT_FALSE(obj("car/estouro").active());
    EXPECT_TRUE(comp<rw::AudioSource>("sons/apito").is_playing());
    EXPECT_FALSE(comp<rw::AudioSource>("sons/batida").is_playing());
    ASSERT_EQ(bump().placa.object(), &obj("cenario/placa40"));
    EXPECT_EQ(heart(1), "heart_full") << "no crash took a heart";
    // the sign blinks, the other bump sign does not, and after the flashing the sign is itself again
    auto& sign = comp<rw::SpriteDisplay>("cenario/placa40");
    float least = 1.0f;
    for (int f = 0; f < 30; ++f) {
        frames(1);
        least = std::min(least, sign.color.a);
        EXPECT_EQ(comp<rw::SpriteDisplay>("cenario/placa100").color.a, 1.0f);
    }
    EXPECT_LT(least, 0.5f);
    frames(200);
    EXPECT_EQ(sign.color.a, 1.0f);
    EXPECT_EQ(bump().infracoes, 1) << "once";
}

TEST_F(WorldTest, RingCarsStayOnTheirRingAndFaceTheWayTheyGo) {
    open_level(21);
    rw::Object& car = obj("cenario/gira0_0");
    auto& ring = comp<rw::world::circula>("cenario/gira0_0");
    rw::Vec2 p0 = car.local_position();
    float a0 = ring.angulo;
    rw::Vec2 centre{p0.x - ring.raio.x * std::cos(a0), p0.y - ring.raio.y * std::sin(a0)};
    for (int f = 0; f < 240; ++f) {
        frames(1);
        rw::Vec2 p = car.local_position();
        float e = std::pow((p.x - centre.x) / ring.raio.x, 2.0f) + std::pow((p.y - centre.y) / ring.raio.y, 2.0f);
        ASSERT_NEAR(e, 1.0f, 1e-3f) << "frame " << f;
        // anticlockwise seen from above: the far half goes left, the picture flipped
        bool far_half = p.y > centre.y;
        ASSERT_EQ(comp<rw::SpriteDisplay>("cenario/gira0_0").size.x < 0, far_half) << "frame " << f;
    }
}

TEST_F(WorldTest, TheSirenSoundsWhileTheEmergencyVehicleDrivesAndNotBefore) {
    open_level(18);
    auto& siren = comp<rw::AudioSource>("cenario/obstaculos/o1");
    frames(30);
    EXPECT_FALSE(siren.is_playing());
    obj("cenario").set_local_position({-26.0f, 0.0f});  // the junction in view
    comp<rw::Body>("cenario/obstaculos/o1").set_gravity_scale(0.1f);
    frames(30);
    EXPECT_TRUE(siren.is_playing());
    EXPECT_EQ(siren.clip, "siren");
    // far below the window it is no longer heard
    obj("cenario/obstaculos/o1").set_local_position({32.0f, -30.0f});
    frames(2);
    EXPECT_FALSE(siren.is_playing());
}

}  // namespace
}  // namespace world_test
