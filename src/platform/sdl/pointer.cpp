#include "platform/sdl/pointer.hpp"

namespace rw::sdl {

void PointerArbiter::set_modal(bool up) {
    if (up && !modal_up_ && owner_ != Owner::None && !to_modal_ && !dropped_) {
        game_(PointerPhase::Up, kNowhere);
        dropped_ = true;
    }
    modal_up_ = up;
}

void PointerArbiter::down(Owner o, std::int64_t id, Vec2 p) {
    if (owner_ != Owner::None) return;
    owner_ = o;
    finger_ = id;
    dropped_ = false;
    to_modal_ = modal_up_;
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
    if (!dropped_) target()(PointerPhase::Up, kNowhere);
    owner_ = Owner::None;
    dropped_ = false;
}

}  // namespace rw::sdl
