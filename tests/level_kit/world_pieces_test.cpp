// The world of the car levels: scenery strips that always fill the window,
// the hearts, the crash a touch shows and the broken rule a loss without one,
// the cars going round a ring, the siren of a released emergency vehicle, the
// cross traffic coming down its side street and the people crossing on a
// crosswalk, on the game's own level scenes.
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
    rw::level_kit::batida& bump() { return comp<rw::level_kit::batida>("car"); }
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
    // held where the test puts it, at its size on the car's lane
    comp<rw::level_kit::trafego>("cenario/obstaculos/o1").set_enabled(false);
    comp<rw::SpriteDisplay>("cenario/obstaculos/o1").size = {2.5f, 1.6f};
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
    touch("cenario/lombada1_area");
    comp<rw::car::colisaolombada>("car").fim = true;
    frames(1);
    EXPECT_EQ(bump().batidas, 0);
    EXPECT_EQ(bump().infracoes, 1);
    EXPECT_FALSE(obj("car/estouro").active());
    EXPECT_TRUE(comp<rw::AudioSource>("sons/apito").is_playing());
    EXPECT_FALSE(comp<rw::AudioSource>("sons/batida").is_playing());
    ASSERT_EQ(bump().placa.object(), &obj("cenario/placalombada1"));
    EXPECT_EQ(heart(1), "heart_full") << "no crash took a heart";
    // the sign blinks, the other bump sign does not, and after the flashing the sign is itself again
    auto& sign = comp<rw::SpriteDisplay>("cenario/placalombada1");
    float least = 1.0f;
    for (int f = 0; f < 30; ++f) {
        frames(1);
        least = std::min(least, sign.color.a);
        EXPECT_EQ(comp<rw::SpriteDisplay>("cenario/placalombada2").color.a, 1.0f);
    }
    EXPECT_LT(least, 0.5f);
    frames(200);
    EXPECT_EQ(sign.color.a, 1.0f);
    EXPECT_EQ(bump().infracoes, 1) << "once";
}

TEST_F(WorldTest, AReleasedRingCarDrivesDownToTheRingRoundItsLeftAndAwayDownTheNearArm) {
    for (int k : {21, 22}) {
        SCOPED_TRACE("cena" + std::to_string(k));
        open_level(k);
        rw::Object& car = obj("cenario/obstaculos/o1");
        auto& route = comp<rw::level_kit::contorna>("cenario/obstaculos/o1");
        auto& body = comp<rw::Body>("cenario/obstaculos/o1");
        rw::Vec2 p0 = car.local_position();
        frames(60);  // waits behind the horizon until the rules release it
        EXPECT_EQ(car.local_position(), p0);
        EXPECT_GT(car.world_position().y - 0.65f, 3.875f);
        body.set_gravity_scale(0.2f);
        rw::Vec2 c = route.centro;
        bool went_left = false;
        rw::Vec2 before = p0;
        for (int f = 0; f < 600; ++f) {
            frames(1);
            rw::Vec2 p = car.local_position();
            ASSERT_LE(p.y, before.y + 1e-4f) << "frame " << f;  // always on towards the viewer
            ASSERT_TRUE(body.frozen());                          // gravity no longer takes it
            float e = std::pow((p.x - c.x) / route.raio.x, 2.0f) + std::pow((p.y - c.y) / route.raio.y, 2.0f);
            if (std::fabs(p.x - p0.x) > 1e-3f) {  // off its arm it is on the ring
                ASSERT_NEAR(e, 1.0f, 1e-2f) << "frame " << f;
                ASSERT_LT(p.x, p0.x + 1e-3f) << "frame " << f;  // round the left, past the entry
                went_left = went_left || p.x < c.x - route.raio.x + 0.01f;
            }
            before = p;
        }
        EXPECT_TRUE(went_left);
        EXPECT_EQ(car.local_position().x, p0.x);
        EXPECT_EQ(car.local_position().y, route.saida);  // below the window, and there it stays
    }
}

TEST_F(WorldTest, CrossTrafficComesFromTheHorizonOnItsLaneInTheStreetsPerspective) {
    open_level(1);
    rw::Object& car = obj("cenario/obstaculos/o1");
    auto& t = comp<rw::level_kit::trafego>("cenario/obstaculos/o1");
    auto& pic = comp<rw::SpriteDisplay>("cenario/obstaculos/o1");
    auto& body = comp<rw::Body>("cenario/obstaculos/o1");
    // Waiting beyond the horizon it draws nothing.
    EXPECT_EQ(pic.size.x, 0.0f);
    float lane_x = car.local_position().x - t.fuga * (1.0f - t.escala(car.local_position().y));
    t.partir();
    float last_y = car.local_position().y;
    bool seen_lane = false;
    for (int f = 0; f < 360 && car.local_position().y > -6.0f; ++f) {
        frames(1);
        rw::Vec2 p = car.local_position();
        float s = t.escala(p.y);
        ASSERT_LE(p.y, last_y) << "frame " << f;  // it only ever comes nearer
        last_y = p.y;
        ASSERT_NEAR(p.x, lane_x + t.fuga * (1.0f - s), 1e-3f) << "frame " << f;
        ASSERT_NEAR(pic.size.x, 2.5f * s, 1e-3f) << "frame " << f;
        ASSERT_LE(std::fabs(body.velocity.y), t.velocidade * std::max(s, 0.25f) + 0.25f) << "frame " << f;
        if (std::fabs(p.y - t.referencia) < 0.2f) {
            seen_lane = true;
            EXPECT_NEAR(pic.size.x, 2.5f, 0.15f);  // its scene size on the player's lane
        }
    }
    EXPECT_TRUE(seen_lane);
}

TEST_F(WorldTest, PeopleCrossOnTheCrosswalkAndStopOnTheFarPavement) {
    open_level(3);
    rw::Object& people = obj("cenario/obstaculos/o2");
    auto& t = comp<rw::level_kit::trafego>("cenario/obstaculos/o2");
    float x = people.local_position().x;
    t.partir();
    frames(60 * 8);
    EXPECT_TRUE(comp<rw::Body>("cenario/obstaculos/o2").frozen());
    EXPECT_FLOAT_EQ(people.local_position().y, t.ate);
    EXPECT_FLOAT_EQ(people.local_position().x, x);  // straight along the crosswalk
    EXPECT_GT(t.ate, 0.25f);                        // beyond the far kerb, not in the sky
    EXPECT_LT(t.ate, 2.0f);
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
