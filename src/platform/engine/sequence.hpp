#pragma once
// Timed sequences as C++20 coroutines:
//
//   rw::Task splash::wait_then_menu() {
//       co_await rw::seconds(3.0f);
//       engine().load_scene("menu");
//   }
//   ... start_sequence(wait_then_menu());
//
// A sequence runs at once up to its first wait. It resumes in the sequence
// phase of a later frame (next_frame, seconds) or at the end of a frame
// (end_of_frame). Stopping or destroying the script that started it ends it.
#include <coroutine>
#include <exception>
#include <utility>

namespace rw {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;   // game time, for Seconds
    float seconds = 0.0f; // requested length, for Seconds
    double stamp = 0.0;   // the frame phase in which it was suspended
};

class Task {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Task() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) noexcept { h.promise().wait = state; }
    void await_resume() const noexcept {}
};

inline WaitAwaiter next_frame() { return {{WaitKind::NextFrame, 0.0, 0.0f}}; }
inline WaitAwaiter end_of_frame() { return {{WaitKind::EndOfFrame, 0.0, 0.0f}}; }
inline WaitAwaiter seconds(float s) { return {{WaitKind::Seconds, 0.0, s}}; }

}  // namespace rw
