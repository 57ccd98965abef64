#pragma once
// Mouse and touch as one pointer. The first of the left mouse button or a
// finger to go down owns the pointer until it comes up; every other finger
// (and the mouse while a finger is down, and the other way round) is ignored,
// so a second touch never starts a second press or drag.
//
// Presses go to one of two receivers: the game, or a modal layer (the ad
// card) while it is up. A press keeps its receiver until it ends. When the
// modal layer comes up during a game press, the game gets a release far off
// screen (nothing is clicked, held buttons let go) and the rest of that press
// is dropped. When the modal layer goes away, the press that closed it stays
// with it to its end, and presses that begin within kAfterModalGuard seconds
// are dropped whole: the second tap of a double tap on a close button never
// lands on what lay beneath it.
#include <cstdint>
#include <functional>

#include "platform/engine/value.hpp"

namespace rw::sdl {

enum class PointerPhase { Down, Move, Up };

class PointerArbiter {
public:
    using Receiver = std::function<void(PointerPhase, Vec2)>;
    using Clock = std::function<double()>;  // seconds, never going back
    static constexpr double kAfterModalGuard = 0.4;
    // Where a cancelled press is released: outside every element.
    static constexpr Vec2 kNowhere{-100000.0f, -100000.0f};

    // The clock defaults to the system's monotonic one.
    PointerArbiter(Receiver game, Receiver modal, Clock clock = {});

    // Whether the modal layer is up; call every frame before input.
    void set_modal(bool up);

    void mouse_down(Vec2 p) { down(Owner::Mouse, 0, p); }
    void mouse_move(Vec2 p) { move(Owner::Mouse, 0, p); }
    void mouse_up(Vec2 p) { up(Owner::Mouse, 0, p); }
    void finger_down(std::int64_t id, Vec2 p) { down(Owner::Finger, id, p); }
    void finger_move(std::int64_t id, Vec2 p) { move(Owner::Finger, id, p); }
    void finger_up(std::int64_t id, Vec2 p) { up(Owner::Finger, id, p); }
    // The window lost focus or the touch was cancelled: release without a click.
    void cancel();

    bool down() const { return owner_ != Owner::None; }

private:
    enum class Owner { None, Mouse, Finger };
    void down(Owner o, std::int64_t id, Vec2 p);
    void move(Owner o, std::int64_t id, Vec2 p);
    void up(Owner o, std::int64_t id, Vec2 p);
    bool mine(Owner o, std::int64_t id) const { return owner_ == o && (o != Owner::Finger || finger_ == id); }
    Receiver& target() { return to_modal_ ? modal_ : game_; }

    Receiver game_, modal_;
    Owner owner_ = Owner::None;
    std::int64_t finger_ = 0;
    bool to_modal_ = false;   // the current press belongs to the modal layer
    bool dropped_ = false;    // the current press was cancelled
    bool modal_up_ = false;
    Clock clock_;
    double modal_gone_at_ = -1.0;  // when the modal layer last went away, -1 never
};

}  // namespace rw::sdl
