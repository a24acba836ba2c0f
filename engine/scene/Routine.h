#pragma once
// Waiting routines: C++20 coroutines owned by a component and resumed by the scene once per frame, between
// the per-frame and after-frame handlers.
//
//   ash::Routine Blink() {
//       for (int i = 0; i < 3; ++i) { Toggle(); co_await ash::WaitSeconds{0.2f}; }
//   }
//   StartRoutine(Blink());
//
// The body runs at once up to its first co_await. A wait never ends in the frame it began, so even a wait of
// 0 seconds resumes on a later frame.
#include <coroutine>
#include <functional>
#include <utility>

namespace ash {

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, Until };

struct WaitState {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0.0;   // requested duration
    double deadline = -1.0; // absolute time on the chosen clock, set by the scheduler
    std::function<bool()> predicate;
    bool scheduled = false; // the scheduler has fixed the deadline and the frame
    unsigned long long frame = 0;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !_h || _h.done(); }
    Handle Release() { return std::exchange(_h, {}); }

private:
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes on the next frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {WaitState{WaitKind::NextFrame}}; }
};
/// Resumes once `seconds` of game time have passed (stops while the time scale is 0).
struct WaitSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {WaitState{WaitKind::GameSeconds, seconds}}; }
};
/// Resumes once `seconds` of real time have passed, also while game time is paused.
struct WaitSecondsRealtime {
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {WaitState{WaitKind::RealSeconds, seconds}}; }
};
/// Resumes on the first later frame where the predicate is true (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const {
        return {WaitState{WaitKind::Until, 0.0, -1.0, predicate}};
    }
};

}  // namespace ash
