#pragma once
// The keyboard and any number of game controllers as the engine's keys.
//
// Keyboard: Space, Return (and the keypad's Enter), the arrows, Tab, either
// Shift, and Escape, Backspace or the phone's back key as Escape.
// Controllers (SDL's game-controller mapping, plugged in or out at any time):
// A is Space, B and Back are Escape, Start is Return, the d-pad and the left
// stick are the arrows (the stick takes a direction past half way and lets it
// go under a quarter).
// All devices act as one: a key goes down when the first device presses it
// and up when the last one lets it go, so two controllers or a controller and
// the keyboard never press or release anything twice. Key repeats are dropped.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "platform/engine/keys.hpp"

namespace rw::sdl {

class Controls {
public:
    using Sink = std::function<void(Key, bool down)>;
    explicit Controls(Sink sink) : sink_(std::move(sink)) {}
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // Takes key, controller and controller-device events; false for any other event.
    bool handle(const SDL_Event& ev);
    // Every held key lets go (the window lost the keyboard).
    void release_all();
    int controllers() const { return static_cast<int>(pads_.size()); }

    // One device's key (source: a number of its own per device and button).
    void set(std::uint64_t source, Key k, bool down);

private:
    void axis(SDL_JoystickID pad, int axis, int value);
    void close(SDL_JoystickID pad);

    Sink sink_;
    std::map<Key, std::set<std::uint64_t>> held_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<std::pair<SDL_JoystickID, int>, int> stick_;  // pad, axis -> -1, 0, 1
};

}  // namespace rw::sdl
