// One hold per element, shared by the pointer and the keys.
#include <gtest/gtest.h>

#include "../engine_services/es_probe.hpp"

namespace es {
namespace {

using rw::Button;
using rw::Key;
using rw::Vec2;

class KeyHoldTest : public EngineTest {
protected:
    void SetUp() override {
        open("ui");
        frames(1);
        tap_key(Key::Tab);  // shows the focus, on the first button in reading order
        ASSERT_EQ(engine.focused(), &obj("ui/go"));
    }
    void key(Key k, bool down) {
        if (down) engine.key_down(k);
        else engine.key_up(k);
        frames(1);
    }
    void tap_key(Key k) {
        key(k, true);
        key(k, false);
    }
    int hits() { return comp<es_probe>("hub").count; }
    bool pressed() { return comp<Button>("ui/go").pressed; }
    static constexpr Vec2 kGo{340, 360}, kAway{640, 50};
};

TEST_F(KeyHoldTest, ReturnHoldsAndClicksWhenLetGo) {
    key(Key::Return, true);
    EXPECT_TRUE(pressed());
    EXPECT_EQ(hits(), 0);
    key(Key::Return, false);
    EXPECT_FALSE(pressed());
    EXPECT_EQ(hits(), 1);
}

TEST_F(KeyHoldTest, LosingTheKeyboardLetsGoWithoutAClick) {
    key(Key::Return, true);
    engine.release_keys();
    frames(1);
    EXPECT_FALSE(pressed());
    key(Key::Return, false);  // the late key-up of the lost key does nothing
    EXPECT_EQ(hits(), 0);
}

TEST_F(KeyHoldTest, MovingTheFocusLetsGoWithoutAClick) {
    key(Key::Return, true);
    tap_key(Key::Tab);
    EXPECT_FALSE(pressed());
    key(Key::Return, false);
    EXPECT_EQ(hits(), 0);
}

TEST_F(KeyHoldTest, PointerAndKeyTogetherLeaveNothingHeld) {
    // Return down, a finger on the button and off it elsewhere: still held by
    // the key, and the click comes once, when the key lets go.
    key(Key::Return, true);
    engine.pointer_down(kGo);
    engine.pointer_up(kAway);
    frames(1);
    EXPECT_TRUE(pressed());
    EXPECT_EQ(hits(), 0);
    key(Key::Return, false);
    EXPECT_FALSE(pressed());
    EXPECT_EQ(hits(), 1);
    // Return down, a finger on it, Return up: the finger holds it; the finger
    // lifted over it releases and clicks it.
    tap_key(Key::Tab);  // the pointer hid the focus: this shows it again, where it was
    ASSERT_EQ(engine.focused(), &obj("ui/go"));
    key(Key::Return, true);
    engine.pointer_down(kGo);
    frames(1);
    key(Key::Return, false);
    EXPECT_TRUE(pressed());
    EXPECT_EQ(hits(), 1);
    engine.pointer_up(kGo);
    frames(1);
    EXPECT_FALSE(pressed());
    EXPECT_EQ(hits(), 2);
}

}  // namespace
}  // namespace es
