/*
 * Holds one press at a time and sends its events to the receiver chosen in down(); a dropped press
 * still owns the pointer until its up or a cancel.
 */
#include "platform/sdl/pointer.hpp"

#include <chrono>

namespace rw::sdl {

PointerArbiter::PointerArbiter(Receiver game, Receiver modal, Clock clock)
    : game_(std::move(game)), modal_(std::move(modal)), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
}

void PointerArbiter::set_modal(bool up) {
    // Only a live game press needs the release; owner_ stays set so the real up is matched and
    // swallowed.
    if (up && !modal_up_ && owner_ != Owner::None && !to_modal_ && !dropped_) {
        game_(PointerPhase::Up, kNowhere);
        dropped_ = true;
    }
    // Only the change from up to gone starts the guard, so calling this every frame does not
    // extend it.
    if (!up && modal_up_) modal_gone_at_ = clock_();
    modal_up_ = up;
}

void PointerArbiter::down(Owner o, std::int64_t id, Vec2 p) {
    if (owner_ != Owner::None) return;
    owner_ = o;
    finger_ = id;
    dropped_ = false;
    to_modal_ = modal_up_;
    if (!modal_up_ && modal_gone_at_ >= 0.0 && clock_() - modal_gone_at_ < kAfterModalGuard) {
        dropped_ = true;  // its move and up are swallowed too
        return;
    }
    target()(PointerPhase::Down, p);
}

void PointerArbiter::move(Owner o, std::int64_t id, Vec2 p) {
    if (!mine(o, id) || dropped_) return;
    target()(PointerPhase::Move, p);
}

void PointerArbiter::up(Owner o, std::int64_t id, Vec2 p) {
    if (!mine(o, id)) return;
    owner_ = Owner::None;
    if (dropped_) {
        dropped_ = false;
        return;
    }
    target()(PointerPhase::Up, p);
}

void PointerArbiter::cancel() {
    if (owner_ == Owner::None) return;
    // A dropped press gets no Up here: the game already had one, or never saw its Down.
    if (!dropped_) target()(PointerPhase::Up, kNowhere);
    owner_ = Owner::None;
    dropped_ = false;
}

}  // namespace rw::sdl
