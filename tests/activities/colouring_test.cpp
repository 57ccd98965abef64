#include "activities/colouring.hpp"

#include "act_fixture.hpp"

namespace activities::testing {
namespace {

class ColouringTest : public ActivityTest {
protected:
    void SetUp() override {
        engine.scenes_dir = std::string(RW_SOURCE_ASSETS) + "/scenes";
        open("colorir");
        frames();
    }
    void tap(const std::string& path) {
        engine.tap(obj(path));
        frames();
    }
};

TEST_F(ColouringTest, TapsLogWhatTheyDo) {
    comp<proxcanvas>("ui").fase1();
    tap("ui/cores/verde");
    EXPECT_TRUE(logs.contains("0.1,0.75,0.2,1"));
    EXPECT_EQ(paint::currentColor, (rw::Color{0.1f, 0.75f, 0.2f, 1.0f}));
    tap("ui/canvas1/caixa");
    EXPECT_TRUE(logs.contains("clique"));
    tap("ui/cores/borracha");
    EXPECT_TRUE(logs.contains("eraser"));
    EXPECT_EQ(paint::tooltype, "eraser");
    tap("ui/cores/pincel");
    EXPECT_TRUE(logs.contains("pencil"));
    EXPECT_EQ(paint::tooltype, "pencel");
}

// The real pointer reaches swatches and regions once a picture is open.
TEST_F(ColouringTest, ThePointerPaintsARegion) {
    auto click_at = [&](const std::string& path) {
        rw::Vec2 at = engine.screen_position(obj(path));
        engine.pointer_down(at);
        engine.pointer_up(at);
        frames();
    };
    click_at("ui/escolhe/desenho2");
    ASSERT_TRUE(obj("ui/canvas2").active());
    click_at("ui/cores/azul");
    click_at("ui/canvas2/roda1");
    EXPECT_EQ(obj("ui/canvas2/roda1").get<rw::UiImage>()->color, (rw::Color{0.15f, 0.4f, 0.95f, 1.0f}));
    // The stop word written on the sign lets the tap through to the sign.
    comp<proxcanvas>("ui").fase3();
    frames();
    click_at("ui/canvas3/centro/palavra");
    EXPECT_EQ(obj("ui/canvas3/centro").get<rw::UiImage>()->color, (rw::Color{0.15f, 0.4f, 0.95f, 1.0f}));
}

// The chooser shows a small picture on every button, and the pictures are
// what their names say: the stop sign an octagon, the bicycle with a frame.
TEST_F(ColouringTest, TheChooserShowsPicturesAndThePicturesTheirThings) {
    for (int k = 1; k <= 14; ++k) {
        auto* img = obj("ui/escolhe/desenho" + std::to_string(k) + "/figura").get<rw::UiImage>();
        ASSERT_NE(img, nullptr) << k;
        EXPECT_TRUE(img->sprite.name.starts_with("colouring_thumb_")) << k;
    }
    for (const char* region : {"ui/canvas3/placa", "ui/canvas3/centro"})
        EXPECT_EQ(obj(region).get<rw::UiImage>()->sprite.name, "shape_octagon") << region;
    EXPECT_EQ(obj("ui/canvas5/quadro").get<rw::UiImage>()->sprite.name, "shape_bike_frame");
}

// Every chooser button opens its picture, and every picture is made of paintable regions.
TEST_F(ColouringTest, FourteenPicturesOfPaintableRegions) {
    auto& chooser = comp<proxcanvas>("ui");
    for (int k = 1; k <= 14; ++k) {
        auto* b = obj("ui/escolhe/desenho" + std::to_string(k)).get<rw::Button>();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->click());
        frames();
        for (int i = 1; i <= 14; ++i) EXPECT_EQ(obj("ui/canvas" + std::to_string(i)).active(), i == k) << k;
        rw::Object& pic = obj("ui/canvas" + std::to_string(k));
        ASSERT_GE(pic.children().size(), 3u);
        for (rw::Object* region : pic.children()) EXPECT_NE(region->get<dotcontrol>(), nullptr) << region->path();
        chooser.voltar();
    }
}

}  // namespace
}  // namespace activities::testing
