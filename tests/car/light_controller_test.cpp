// The traffic-light controller's hit boxes, added areas and log lines.
#include <gtest/gtest.h>

#include "car/colisao.hpp"
#include "car_fixture.hpp"

namespace car_test {
namespace {

using rw::car::colisao;
using rw::level_kit::hitBoxes;

// Drives one colisao script on the object 'carro' through setHitBox calls and contacts delivered
// by the engine, then reads back its areas, counters and log lines. SetUp opens the scene and runs
// a frame before it looks the script up, so each test begins with the scene already started.
// Expected shapes come from the areas stored in the scene, not from points written out here.
class LightControllerTest : public CarSceneTest {
protected:
    void SetUp() override {
        open("luz");
        frames(1);
        c = &comp<colisao>("carro");
    }
    std::vector<rw::Vec2> stored(const char* path) { return comp<rw::Area>(path).path(0); }
    colisao* c = nullptr;
};

TEST_F(LightControllerTest, SceneStartAddsAnEmptyHitBoxAndABoxArea) {
    // Both areas sit on the same object, so they are told apart by the script's own references and
    // by their kind: a polygon with no paths yet, and a box.
    rw::Area& live = *c->localCollider;
    rw::Area& box = *c->carro;
    EXPECT_NE(&live, &box);
    EXPECT_EQ(&live.object(), &obj("carro"));
    EXPECT_EQ(&box.object(), &obj("carro"));
    EXPECT_EQ(live.kind, rw::Area::Kind::Polygon);
    EXPECT_TRUE(live.trigger);
    EXPECT_EQ(live.path_count(), 0);
    EXPECT_EQ(box.kind, rw::Area::Kind::Box);
    EXPECT_TRUE(box.trigger);
    EXPECT_TRUE(box.enabled());
    ASSERT_EQ(c->colliders.size(), 2u);
    // The order matters, because setHitBox picks by place: acertobox takes place 0 (frame2) and
    // frame2box takes place 1 (frame3).
    EXPECT_EQ(c->colliders[0].raw(), &comp<rw::Area>("carro/frame2"));
    EXPECT_EQ(c->colliders[1].raw(), &comp<rw::Area>("carro/frame3"));
}

TEST_F(LightControllerTest, SetHitBoxCopiesTheStoredShapesAndClears) {
    c->setHitBox(hitBoxes::acertobox);
    ASSERT_EQ(c->localCollider->path_count(), 1);
    EXPECT_EQ(c->localCollider->path(0), stored("carro/frame2"));
    c->setHitBox(hitBoxes::frame2box);
    ASSERT_EQ(c->localCollider->path_count(), 1);
    EXPECT_EQ(c->localCollider->path(0), stored("carro/frame3"));
    c->setHitBox(hitBoxes::clear);
    EXPECT_EQ(c->localCollider->path_count(), 0);
    // the box area still counts contacts
    EXPECT_TRUE(c->carro->enabled());
    engine.deliver_contact(obj("carro"), "");
    EXPECT_EQ(c->hitcount, 1.0f);
}

TEST_F(LightControllerTest, SetHitBoxPastTheStoredShapesIsRefusedAndLogged) {
    // Starting from a valid shape shows that a refusal keeps it, instead of leaving the area
    // empty.
    c->setHitBox(hitBoxes::frame2box);
    for (hitBoxes v : {hitBoxes::frame3box, hitBoxes::frame4box}) {
        logs.clear();
        c->setHitBox(v);
        ASSERT_EQ(c->localCollider->path_count(), 1);
        EXPECT_EQ(c->localCollider->path(0), stored("carro/frame3"));
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find("setHitBox(" + std::string(rw::level_kit::hitbox_name(v)) + ") refused"),
                  std::string::npos)
            << logs.lines()[0];
    }
    // through the command an animation event uses, by name
    logs.clear();
    // The command itself reports no error. The refusal shows only in the log and in the unchanged
    // shape.
    EXPECT_EQ(engine.call_command(*c, "setHitBox", "frame3box"), "");
    EXPECT_EQ(c->localCollider->path(0), stored("carro/frame3"));
    EXPECT_EQ(logs.count("setHitBox(frame3box) refused: colisao on 'carro' stores 2 hit-box shapes, none at place 2; "
                         "the hit box keeps its shape"),
              1u);
}

TEST_F(LightControllerTest, Obstaculo61SwitchesTheBoxAreaByTheLightTimer) {
    c->temposemaforo = 6.0f;
    engine.deliver_contact(obj("carro"), "obstaculo61");
    EXPECT_FALSE(c->carro->enabled());
    EXPECT_TRUE(c->semaforo);
    EXPECT_EQ(c->hitcount, 1.0f);
    c->temposemaforo = 5.0f;
    engine.deliver_contact(obj("carro"), "obstaculo61");
    EXPECT_TRUE(c->carro->enabled());
    EXPECT_EQ(c->obstaculo1->gravity_scale(), 0.2f);
}

TEST_F(LightControllerTest, LogLines) {
    logs.clear();
    engine.deliver_contact(obj("carro"), "score");
    engine.deliver_contact(obj("carro"), "");
    engine.deliver_contact(obj("carro"), "obstaculo3");
    // The whole list is compared, so a repeated, missing or reordered line fails the test.
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"colidiu score", "Colidiu", "Colidiu", "obstaculo3", "Colidiu",
                                                      "gravidadeobstaculo"}));
    prefs.set_int("levell", 7);
    engine.deliver_contact(obj("carro"), "chegada3");
    // Cleared after the contact, so that the level line has to come from the next frame.
    logs.clear();
    frames(1);
    EXPECT_TRUE(logs.contains("level7"));
}

}  // namespace
}  // namespace car_test
