/*
 * Turns SDL keyboard and game-controller events into presses and releases of the engine's keys.
 * Each event is mapped to a key and to a number for the physical button, and both go through set,
 * which records who holds the key and calls the sink when its state changes. Stick motion becomes
 * button-like sources first, so it shares that path. Controllers must be opened by their device
 * event before their buttons and sticks count.
 */
#include "platform/sdl/controls.hpp"

#include <optional>
#include <vector>

#include "platform/log/log.hpp"

namespace rw::sdl {

namespace {

constexpr int kStickOn = 16384;  // half way
constexpr int kStickOff = 8192;  // a quarter

std::optional<Key> keyboard_key(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return Key::Escape;
        default: return std::nullopt;
    }
}

std::optional<Key> pad_key(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::Space;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
        case SDL_CONTROLLER_BUTTON_START: return Key::Return;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
        default: return std::nullopt;
    }
}

// Sources: the keyboard's by key code, a controller's by its id and button
// (an axis direction counts as a button of its own).
std::uint64_t keyboard_source(SDL_Keycode k) { return static_cast<std::uint32_t>(k); }
// Bit 63 marks a controller, bits 16 to 47 hold its id and the low 16 bits the button: pad 2,
// button 3 is 2^63 + 131072 + 3. Key codes fill only 32 bits, so the two kinds cannot collide.
std::uint64_t pad_source(SDL_JoystickID pad, int button) {
    return (std::uint64_t{1} << 63) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pad)) << 16) |
           static_cast<std::uint16_t>(button);
}
constexpr int kAxisButton = 1000;  // axis a, direction d: kAxisButton + 2a + (d > 0)

}  // namespace

Controls::~Controls() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// Because the holders are a set, pressing twice from one source or releasing a source that holds
// nothing changes nothing and does not reach the sink.
void Controls::set(std::uint64_t source, Key k, bool down) {
    auto& who = held_[k];
    bool was = !who.empty();
    if (down) who.insert(source);
    else who.erase(source);
    bool is = !who.empty();
    if (was != is) sink_(k, is);
}

// The stick directions are forgotten as well, so a stick still pushed out presses its key again at
// its next motion event. A key still down on the keyboard stays released, because handle drops its
// repeats.
void Controls::release_all() {
    for (auto& [k, who] : held_) {
        bool was = !who.empty();
        who.clear();
        if (was) sink_(k, false);
    }
    stick_.clear();
}

void Controls::axis(SDL_JoystickID pad, int axis, int value) {
    Key neg, pos;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        neg = Key::Left;
        pos = Key::Right;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        neg = Key::Up;
        pos = Key::Down;
    } else {
        return;
    }
    int& dir = stick_[{pad, axis}];
    int next = dir;
    // Between the two thresholds the old direction stays, so a stick trembling near one of them
    // does not flicker: 12000 keeps a held Right held, but does not press it from the centre.
    if (value <= -kStickOn) next = -1;
    else if (value >= kStickOn) next = 1;
    else if (value > -kStickOff && value < kStickOff) next = 0;
    if (next == dir) return;
    // A fast swing can go from -1 to 1 without passing 0, so the old direction is released before
    // the new one is pressed. With the horizontal axis as 0, left is button 1000 and right 1001.
    if (dir != 0) set(pad_source(pad, kAxisButton + 2 * axis + (dir > 0)), dir < 0 ? neg : pos, false);
    dir = next;
    if (dir != 0) set(pad_source(pad, kAxisButton + 2 * axis + (dir > 0)), dir < 0 ? neg : pos, true);
}

void Controls::close(SDL_JoystickID pad) {
    auto it = pads_.find(pad);
    if (it == pads_.end()) return;
    // Whatever it held lets go.
    for (auto& [k, who] : held_) {
        std::vector<std::uint64_t> gone;
        // The sources are collected first because set erases from the very set being walked here.
        for (auto s : who)
            if ((s >> 63) && static_cast<SDL_JoystickID>((s >> 16) & 0xffffffffu) == pad) gone.push_back(s);
        for (auto s : gone) set(s, k, false);
    }
    for (auto s = stick_.begin(); s != stick_.end();) s = s->first.first == pad ? stick_.erase(s) : std::next(s);
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    log("controls: game controller " + std::to_string(pad) + " removed; " + std::to_string(pads_.size()) + " left");
}

bool Controls::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            auto k = keyboard_key(ev.key.keysym.sym);
            if (!k) return false;
            // Repeats count as handled, so the caller does not see them as unknown keys.
            if (ev.type == SDL_KEYDOWN && ev.key.repeat) return true;
            set(keyboard_source(ev.key.keysym.sym), *k, ev.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (!SDL_IsGameController(ev.cdevice.which)) return true;
            // The added event carries a device index, while the removed, button and axis events
            // carry the instance id. pads_ is keyed by the instance id so that those later events
            // find the controller.
            SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(ev.cdevice.which);
            if (pads_.count(id)) return true;  // already open (reported again at start-up)
            if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
                pads_[id] = pad;
                const char* name = SDL_GameControllerName(pad);
                log("controls: game controller " + std::to_string(id) + " (" + (name ? name : "unnamed") + ") added; " +
                    std::to_string(pads_.size()) + " in all");
            } else {
                log(std::string("controls: a game controller cannot be opened: ") + SDL_GetError());
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            close(ev.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!pads_.count(ev.cbutton.which)) return true;
            if (auto k = pad_key(ev.cbutton.button))
                set(pad_source(ev.cbutton.which, ev.cbutton.button), *k, ev.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (pads_.count(ev.caxis.which)) axis(ev.caxis.which, ev.caxis.axis, ev.caxis.value);
            return true;
        default: return false;
    }
}

}  // namespace rw::sdl
