// The handle of an operation that completes on a later frame (an asset load
// or instantiation). It can be polled, given a completion callback, or
// awaited from a routine. Completion is always delivered in stage 3 of a frame
// after the one that started it, never inside the call that started it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/inline_function.h"

namespace platform {

enum class AsyncStatus { None, Succeeded, Failed };

// Shared by the handle, the routine awaiting it and the service completing it.
struct AsyncOpState {
    AsyncStatus status = AsyncStatus::None;
    std::string error;  // why it failed
    // A completion handler with what it captures kept inline, in a list from
    // the block pool: the track starts operations all through a run, and a
    // handler that went to the heap each time would allocate per spawn.
    using Callback = InlineFunction<void(), 64>;
    std::vector<Callback, BlockPool::Allocator<Callback>> callbacks;
    // An operation that completes with this one, after its callbacks: the
    // same status and error, then its own callbacks (a typed load over the
    // loader's untyped one).
    std::shared_ptr<AsyncOpState> then;
    bool IsDone() const { return status != AsyncStatus::None; }
    // Sets the outcome and runs the callbacks, then those of `then`. Called
    // once, by the service completing the operation.
    void Finish(bool succeeded, const std::string& why) {
        for (AsyncOpState* st = this; st; st = st->then.get()) {
            st->status = succeeded ? AsyncStatus::Succeeded : AsyncStatus::Failed;
            st->error = why;
            auto run = std::move(st->callbacks);
            st->callbacks.clear();
            for (auto& cb : run) cb();
        }
    }
};

template <class T>
struct AsyncOpStateOf : AsyncOpState {
    T result{};
};

template <class T>
class AsyncOp {
public:
    AsyncOp() = default;
    explicit AsyncOp(std::shared_ptr<AsyncOpStateOf<T>> state) : m_State(std::move(state)) {}

    bool IsValid() const { return m_State != nullptr; }
    bool IsDone() const { return m_State && m_State->IsDone(); }
    AsyncStatus Status() const { return m_State ? m_State->status : AsyncStatus::Failed; }
    bool Succeeded() const { return Status() == AsyncStatus::Succeeded; }
    const std::string& Error() const { return m_State->error; }
    // The result once succeeded (a default value otherwise).
    const T& Result() const { return m_State->result; }
    // Called on completion (at once if already complete).
    template <class F>
    void OnCompleted(F&& fn) const {
        if (!m_State) return;
        if (m_State->IsDone()) {
            fn(*this);
            return;
        }
        // The callback lives inside the state, so it must not own it (a load that never
        // completes, at shutdown, would keep itself alive); whoever completes the
        // operation holds the state while the callbacks run.
        std::weak_ptr<AsyncOpStateOf<T>> weak = m_State;
        m_State->callbacks.emplace_back([weak, fn = std::forward<F>(fn)]() mutable {
            if (auto state = weak.lock()) fn(AsyncOp<T>(std::move(state)));
        });
    }
    const std::shared_ptr<AsyncOpStateOf<T>>& State() const { return m_State; }

private:
    std::shared_ptr<AsyncOpStateOf<T>> m_State;
};

}  // namespace platform
