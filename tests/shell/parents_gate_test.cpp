// The grown-ups' gate with a real pointer: only one unbroken three-second
// hold on its button lets "Rate us" through. A release and a new press in the
// same frame start the count again, and so does sliding off the button.
#include <gtest/gtest.h>

#include "platform/engine/components.hpp"
#include "shell/portao.hpp"
#include "shell_fixture.hpp"

namespace {

class ParentsGate : public shell_test::ShellTest {
public:
    void SetUp() override {
        open("menu");
        frames(1);
        engine.click(obj("ui/btloja"));
        frames(1);
        ASSERT_TRUE(obj("portao").active_in_hierarchy());
        button = engine.screen_position(obj("portao/caixa/segurar"));
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    float tempo() { return obj("portao").get<rw::shell::portao>()->tempo; }
    bool opened() { return !app.url().empty(); }
    rw::Vec2 button;
};

TEST_F(ParentsGate, ReleaseAndNewPressInOneFrameStartTheCountAgain) {
    engine.pointer_down(button);
    seconds(2.5f);
    EXPECT_GT(tempo(), 2.4f);
    engine.pointer_up(button);
    engine.pointer_down(button);  // the same frame, as a quick double tap lands
    frames(1);
    EXPECT_LT(tempo(), 0.05f);
    seconds(2.5f);
    EXPECT_FALSE(opened());
    seconds(0.6f);
    EXPECT_TRUE(opened());  // one unbroken hold of three seconds
    engine.pointer_up(button);
    frames(1);
}

TEST_F(ParentsGate, SlidingOffTheButtonWhileHeldNeverPasses) {
    const rw::Vec2 off{button.x, button.y + 300.0f};
    engine.pointer_down(button);
    seconds(1.0f);
    engine.pointer_move(off);
    seconds(4.0f);
    EXPECT_FALSE(opened());
    EXPECT_EQ(tempo(), 0.0f);
    EXPECT_FALSE(obj("portao/caixa/segurar").get<rw::Button>()->pressed);  // drawn up while off it
    engine.pointer_move(button);  // back on: a new hold starts from nothing
    seconds(2.5f);
    EXPECT_FALSE(opened());
    EXPECT_NEAR(tempo(), 2.5f, 0.05f);
    engine.pointer_move(off);
    engine.pointer_move(button);  // off and on again within one frame
    frames(1);
    EXPECT_LT(tempo(), 0.05f);
    engine.pointer_move(off);
    engine.pointer_up(off);  // a release off the button clicks nothing
    seconds(0.5f);
    EXPECT_FALSE(opened());
    EXPECT_TRUE(obj("portao").active_in_hierarchy());
}

}  // namespace
