// Delayed sequences written as coroutines:  co_await Wait(0.1f);  waits scaled game time, so
// a time scale of 0 holds them.  A routine belongs to the behaviour that started it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace host {

// The clock routines wait on; the frame loop keeps it current.
struct RoutineClock {
    double scaledTime = 0;
    double realTime = 0;
    std::uint64_t frame = 0;
    static RoutineClock& current();
};

class Routine {
public:
    struct promise_type {
        // What the routine waits for; all conditions must hold before it resumes.
        double resumeAtScaled = 0;
        double resumeAtReal = 0;
        std::uint64_t earliestFrame = 0;
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    bool ready() const;
    // Runs the routine up to its next wait, if its wait is over.
    void resumeIfReady();
    // Runs it to its first wait regardless (used when it is started).
    void begin();
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

// Awaitables.
// The constructors let `Wait(t)` compile on compilers without parenthesised aggregate init.
struct Wait {  // scaled game seconds
    Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitRealtime {  // unscaled seconds
    WaitRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {  // checked once a frame, from the next frame on
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace host
