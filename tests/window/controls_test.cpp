// The keyboard and controllers as one set of keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/controls.hpp"

namespace {

using rw::Key;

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
    EXPECT_TRUE(r.controls.handle(key_event(SDL_KEYUP, SDLK_RETURN)));
    EXPECT_EQ(r.text(), "return+");
    EXPECT_TRUE(r.controls.handle(key_event(SDL_KEYDOWN, SDLK_BACKSPACE)));
    EXPECT_TRUE(r.controls.handle(key_event(SDL_KEYDOWN, SDLK_LEFT)));
    EXPECT_FALSE(r.controls.handle(key_event(SDL_KEYDOWN, SDLK_F11)));  // not a game key
    r.controls.release_all();
    EXPECT_EQ(r.text(), "return+ escape+ left+ return- left- escape-");
}

}  // namespace
