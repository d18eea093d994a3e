// Routines: behaviour that spans frames, written as C++20 coroutines.
//
//     Routine Countdown() {
//         m_Counting = true;              // runs inside StartRoutine
//         co_await WaitSeconds(3.0f);     // game seconds: frozen at time scale 0
//         co_await NextFrame();
//         co_await Spawn();               // a nested routine, run to its end
//         auto op = Assets::InstantiateAsync("Coin");
//         co_await op;                    // an asynchronous asset operation
//         if (!self) co_return;           // re-check Refs after every wait
//     }
//     StartRoutine(Countdown());
//
// A routine starts eagerly: it has run up to its first wait when the
// expression that creates it returns. Deactivating or destroying the host
// object stops its routines: their frames are destroyed (destructors run) and
// they never resume. A routine stopped while it is executing finishes its
// current step and is destroyed at its next wait.
//
// Resumption follows the frame order of scene/scene.h: asset operations in stage 3,
// NextFrame / WaitSeconds / WaitUntil in stage 6, EndOfFrame in stage 9.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/assets/async_op.h"
#include "platform/core/block_pool.h"
#include "platform/core/coro.h"

namespace platform {

class Behaviour;

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, SecondsRealtime, Until, AsyncOp, Child };

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        std::int64_t frame = 0;     // frame of the suspension (resume in a later one)
        double until = 0;           // game or real time to resume at
        std::function<bool()> predicate;
        std::shared_ptr<AsyncOpState> op;
        Handle child;                              // the nested routine awaited
        coro::coroutine_handle<> continuation;    // the routine awaiting this one

        // Frames come from the block pool: every spawn starts routines, and a
        // spawn should not reach the heap once the pool holds their frames.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // The game throws nothing of its own; an escaping exception is a bug.
        void unhandled_exception() noexcept { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(m_Handle); }
    // True when the routine has run to its end (or was never a routine).
    bool done() const { return !m_Handle || m_Handle.done(); }
    Handle handle() const { return m_Handle; }
    Handle Release() {
        Handle h = m_Handle;
        m_Handle = {};
        return h;
    }
    void Reset();

    // Awaiting a routine runs it to its end.
    struct ChildAwaiter {
        Routine& child;
        bool await_ready() const noexcept { return child.done(); }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait = WaitKind::Child;
            parent.promise().child = child.m_Handle;
            child.m_Handle.promise().continuation = parent;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{*this}; }
    ChildAwaiter operator co_await() & { return ChildAwaiter{*this}; }

private:
    Handle m_Handle;
};

// Identifies a started routine; empty when the start was refused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : m_Id(id) {}
    std::uint64_t id() const { return m_Id; }
    explicit operator bool() const { return m_Id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::uint64_t m_Id = 0;
};

namespace detail {
// Wait details written into the awaiting routine's promise.
struct WaitAwaiter {
    explicit WaitAwaiter(WaitKind k, double s = 0, std::function<bool()> p = {})
        : kind(k), seconds(s), predicate(std::move(p)) {}
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in stage 6 of the next frame.
inline detail::WaitAwaiter NextFrame() { return detail::WaitAwaiter(WaitKind::NextFrame); }
// Resume in stage 9 of this frame (or of the next one when already there).
inline detail::WaitAwaiter EndOfFrame() { return detail::WaitAwaiter(WaitKind::EndOfFrame); }
// Resume in stage 6 of the first later frame at which `seconds` of game time
// (scaled; frozen at time scale 0) have passed.
inline detail::WaitAwaiter WaitSeconds(float seconds) { return detail::WaitAwaiter(WaitKind::Seconds, seconds); }
// Same in unscaled time.
inline detail::WaitAwaiter WaitSecondsRealtime(float seconds) {
    return detail::WaitAwaiter(WaitKind::SecondsRealtime, seconds);
}
// Resume in stage 6 of the first later frame at which `predicate` is true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return detail::WaitAwaiter(WaitKind::Until, 0, std::move(predicate));
}

// Awaiting an asynchronous operation resumes in stage 3 after its callbacks.
template <class T>
struct AsyncOpAwaiter {
    std::shared_ptr<AsyncOpStateOf<T>> state;
    bool await_ready() const noexcept { return !state || state->IsDone(); }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::AsyncOp;
        h.promise().op = state;
    }
    void await_resume() const noexcept {}
};
template <class T>
AsyncOpAwaiter<T> operator co_await(const AsyncOp<T>& op) {
    return {op.State()};
}

}  // namespace platform
