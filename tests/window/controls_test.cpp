// The keyboard and controllers as one set of keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/controls.hpp"

namespace {

using rw::Key;

// Turns the calls Controls makes into text such as "space+ space-", so a test can compare order
// and count at once. The callback holds `this`, so a Recorder must stay where it was built, and
// `got` stands before `controls` so that it exists for as long as the callback can run.
struct Recorder {
    std::vector<std::string> got;
    rw::sdl::Controls controls{[this](Key k, bool down) { got.push_back(std::string(rw::key_name(k)) + (down ? "+" : "-")); }};
    std::string text() const {
        std::string s;
        for (auto& g : got) s += (s.empty() ? "" : " ") + g;
        return s;
    }
};

SDL_Event key_event(Uint32 type, SDL_Keycode sym, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

TEST(Controls, SeveralDevicesActAsOne) {
    Recorder r;
    // Keyboard Space and two controllers' A: one press, one release after the last.
    r.controls.set(1, Key::Space, true);
    // Holders of Space go 1, then 1 and 2, then 2, then 2 and 3, then 3. The set is not empty
    // until device 3 lets go, so no release is reported before that.
    r.controls.set(2, Key::Space, true);
    r.controls.set(1, Key::Space, false);
    r.controls.set(3, Key::Space, true);
    r.controls.set(2, Key::Space, false);
    EXPECT_EQ(r.text(), "space+");
    r.controls.set(3, Key::Space, false);
    EXPECT_EQ(r.text(), "space+ space-");
    // A release from a device that never pressed changes nothing.
    r.controls.set(4, Key::Up, false);
    EXPECT_EQ(r.text(), "space+ space-");
}

TEST(Controls, KeyboardKeysRepeatsAndLosingTheKeyboard) {
    Recorder r;
    EXPECT_TRUE(r.controls.handle(key_event(SDL_KEYDOWN, SDLK_RETURN)));
    EXPECT_TRUE(r.controls.handle(key_event(SDL_KEYDOWN, SDLK_RETURN, 1)));  // repeat: dropped
    EXPECT_TRUE(r.controls.handle(key_event(SDL_KEYDOWN, SDLK_KP_ENTER)));   // the same key from the keypad
    // Return and keypad Enter give the same game key but are held separately. Enter is still down
    // here, so no release is reported.
    EXPECT_TRUE(r.controls.handle(key_event(SDL_KEYUP, SDLK_RETURN)));
    EXPECT_EQ(r.text(), "return+");
    EXPECT_TRUE(r.controls.handle(key_event(SDL_KEYDOWN, SDLK_BACKSPACE)));
    EXPECT_TRUE(r.controls.handle(key_event(SDL_KEYDOWN, SDLK_LEFT)));
    // The result tells whether the event was a game key, not whether it changed anything: the
    // dropped repeat above still returned true.
    EXPECT_FALSE(r.controls.handle(key_event(SDL_KEYDOWN, SDLK_F11)));  // not a game key
    // This also ends the Return that the keypad was still holding. The releases do not come in the
    // order of the presses.
    r.controls.release_all();
    EXPECT_EQ(r.text(), "return+ escape+ left+ return- left- escape-");
}

}  // namespace

namespace {

// Virtual controllers through SDL's own game-controller layer: plugged in,
// pressed, stick pushed, unplugged.
class VirtualPads : public ::testing::Test {
protected:
    void SetUp() override {
        // Lets controller events arrive although the test has no focused window.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        // Detaching shifts the later indexes down, so the loop runs from the last to the first.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        // Delivers the removals to Controls while the controller subsystem is still running.
        pump();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    int plug() {
        // The virtual pad has the full set of controller axes and buttons, so the SDL_CONTROLLER
        // constants serve directly as its indexes.
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        pump();
        return index;
    }
    // SDL finds a joystick by instance id only once it is opened, so this relies on plug() having
    // pumped the added event through Controls.
    SDL_Joystick* stick(int index) { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }
    // A virtual button or axis set by a test takes effect at the update, so it must come before
    // the queue is drained.
    void pump() {
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) r.controls.handle(ev);
    }
    Recorder r;
};

TEST_F(VirtualPads, HotPluggedControllersActAsOneAndLetGoWhenUnplugged) {
    int first = plug();
    int second = plug();
    ASSERT_GE(second, 0);
    EXPECT_EQ(r.controls.controllers(), 2);
    SDL_JoystickSetVirtualButton(stick(first), SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    SDL_JoystickSetVirtualButton(stick(second), SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick(second), SDL_CONTROLLER_AXIS_LEFTX, -30000);
    pump();
    // -12000 of 32768 is about 0.37, so the stick still counts as held left and nothing new is
    // reported.
    SDL_JoystickSetVirtualAxis(stick(second), SDL_CONTROLLER_AXIS_LEFTX, -12000);  // still past a quarter
    pump();
    EXPECT_EQ(r.text(), "space+ left+");
    SDL_JoystickSetVirtualButton(stick(first), SDL_CONTROLLER_BUTTON_A, 0);
    pump();
    EXPECT_EQ(r.text(), "space+ left+");
    // Unplugging the controller that still holds A and the stick lets both go.
    SDL_JoystickDetachVirtual(second);
    pump();
    EXPECT_EQ(r.controls.controllers(), 1);
    EXPECT_EQ(r.text(), "space+ left+ left- space-");
    SDL_JoystickSetVirtualButton(stick(0), SDL_CONTROLLER_BUTTON_B, 1);
    pump();
    EXPECT_EQ(r.text(), "space+ left+ left- space- escape+");
}

}  // namespace
