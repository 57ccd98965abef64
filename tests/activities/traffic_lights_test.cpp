/*
 * Opens the lights scene and checks that the logger script has added two trigger areas to its own
 * object, a polygon and a box, then hands it two contacts by hand and counts one hit line for
 * each.
 */
#include "activities/traffic_lights.hpp"

#include "act_fixture.hpp"

namespace activities::testing {
namespace {

using LoggerTest = ActivityTest;

TEST_F(LoggerTest, AddsTwoTriggerAreasAndLogsEveryContact) {
    open("lights");
    frames();
    auto& h = comp<hitatividade>("logger");
    ASSERT_EQ(h.colliders.size(), 2u);
    EXPECT_EQ(h.colliders[0].raw(), h.frame2.raw());
    EXPECT_EQ(h.colliders[1].raw(), h.frame3.raw());
    ASSERT_TRUE(h.localCollider && h.carro);
    EXPECT_EQ(h.localCollider->kind, rw::Area::Kind::Polygon);
    EXPECT_EQ(h.carro->kind, rw::Area::Kind::Box);
    EXPECT_TRUE(h.localCollider->trigger);
    EXPECT_TRUE(h.carro->trigger);
    EXPECT_EQ(&h.localCollider->object(), &obj("logger"));
    // The two kinds differ, so this pair is the whole set.
    EXPECT_EQ(obj("logger").get_all<rw::Area>().size(), 2u);

    engine.deliver_contact(obj("logger"), "carro");
    engine.deliver_contact(obj("logger"), "");
    EXPECT_EQ(logs.count("hit"), 2u);
}

}  // namespace
}  // namespace activities::testing
