#include "platform/runtime/routine.h"

#include "platform/runtime/routine_scheduler.h"

namespace platform {

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A nested routine hands control straight back to the routine awaiting it.
    if (auto parent = h.promise().continuation) {
        auto p = Routine::Handle::from_address(parent.address());
        p.promise().wait = WaitKind::None;
        p.promise().child = {};
        return parent;
    }
    return coro::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        Reset();
        m_Handle = o.m_Handle;
        o.m_Handle = {};
    }
    return *this;
}

void Routine::Reset() {
    if (m_Handle) {
        m_Handle.destroy();
        m_Handle = {};
    }
}

// Every wait lasts at least until a later stage or frame, even WaitSeconds(0).
bool detail::WaitAwaiter::await_ready() const noexcept { return false; }

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    RoutineScheduler& s = RoutineScheduler::Get();
    p.wait = kind;
    p.frame = s.frame;
    p.predicate = predicate;
    if (kind == WaitKind::Seconds) p.until = s.gameTime + seconds;
    if (kind == WaitKind::SecondsRealtime) p.until = s.realTime + seconds;
    if (kind == WaitKind::EndOfFrame && !s.inEndOfFrame) p.frame = s.frame - 1;  // this frame's stage 9
}

}  // namespace platform
