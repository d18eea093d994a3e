#include "platform/runtime/routine_scheduler.h"

#include <algorithm>

#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"

namespace platform {

struct RoutineScheduler::Entry {
    std::uint64_t id = 0;
    Routine routine;
    const Behaviour* host = nullptr;  // null: the process-wide host
    bool stopped = false;
    bool executing = false;
};

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler& RoutineScheduler::Get() { return Engine::Get().routines(); }

RoutineHandle RoutineScheduler::Adopt(Routine routine, Behaviour* host) {
    if (routine.done()) return RoutineHandle(m_NextId++);  // finished inside its first step
    std::unique_ptr<Entry> e;
    if (!m_Spare.empty()) {
        e = std::move(m_Spare.back());
        m_Spare.pop_back();
    } else {
        e = std::make_unique<Entry>();
    }
    e->id = m_NextId++;
    e->routine = std::move(routine);
    e->host = host;
    e->stopped = false;
    e->executing = false;
    RoutineHandle h(e->id);
    m_Entries.push_back(std::move(e));
    return h;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    for (auto& e : m_Entries)
        if (e->id == handle.id()) e->stopped = true;
    Sweep();
}

void RoutineScheduler::StopAll(const Behaviour& host) {
    bool any = false;
    for (auto& e : m_Entries)
        if (e->host == &host && !e->stopped) {
            e->stopped = true;
            any = true;
        }
    if (any) Sweep();
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    for (auto& e : m_Entries)
        if (e->id == handle.id()) return !e->stopped && !e->routine.done();
    return false;
}

int RoutineScheduler::Count() const {
    int n = 0;
    for (auto& e : m_Entries)
        if (!e->stopped && !e->routine.done()) ++n;
    return n;
}

void RoutineScheduler::Sweep() {
    // Entries are erased only when no resumption is in flight, and never the one executing.
    if (m_Resuming > 0) {
        for (auto& e : m_Entries)
            if (e->stopped && !e->executing) e->routine.Reset();
        return;
    }
    // Finished entries are kept for the next routines to start: every spawn
    // starts a few, and a run would otherwise allocate an entry for each.
    const std::size_t spareBefore = m_Spare.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        std::unique_ptr<Entry>& e = m_Entries[i];
        if (!e->executing && (e->stopped || e->routine.done())) {
            if (m_Spare.size() < k_SpareEntries) m_Spare.push_back(std::move(e));
            else e.reset();
        } else {
            if (kept != i) m_Entries[kept] = std::move(e);
            ++kept;
        }
    }
    m_Entries.resize(kept);
    for (std::size_t i = spareBefore; i < m_Spare.size(); ++i) m_Spare[i]->routine.Reset();
}

void RoutineScheduler::ResumeWhere(bool (*ready)(const Routine::promise_type&, const RoutineScheduler&)) {
    ++m_Resuming;
    // Routines started during this pass are looked at in the next one.
    std::size_t n = m_Entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = m_Entries[i].get();
        if (e->stopped || e->routine.done()) continue;
        // The innermost routine of a chain of nested ones is the one waiting.
        Routine::Handle leaf = e->routine.handle();
        while (leaf.promise().wait == WaitKind::Child && leaf.promise().child) leaf = leaf.promise().child;
        if (!ready(leaf.promise(), *this)) continue;
        leaf.promise().wait = WaitKind::None;
        leaf.promise().op.reset();
        leaf.promise().predicate = nullptr;
        e->executing = true;
        leaf.resume();
        e->executing = false;
        if (e->stopped) e->routine.Reset();
    }
    --m_Resuming;
    Sweep();
}

void RoutineScheduler::ResumeAsyncWaits() {
    ResumeWhere([](const Routine::promise_type& p, const RoutineScheduler&) {
        return p.wait == WaitKind::AsyncOp && (!p.op || p.op->IsDone());
    });
}

void RoutineScheduler::ResumeFrameWaits() {
    ResumeWhere([](const Routine::promise_type& p, const RoutineScheduler& s) {
        switch (p.wait) {
            case WaitKind::NextFrame:
                return s.frame > p.frame;
            case WaitKind::Seconds:
                return s.frame > p.frame && s.gameTime >= p.until;
            case WaitKind::SecondsRealtime:
                return s.frame > p.frame && s.realTime >= p.until;
            case WaitKind::Until:
                return s.frame > p.frame && (!p.predicate || p.predicate());
            default:
                return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    inEndOfFrame = true;
    ResumeWhere([](const Routine::promise_type& p, const RoutineScheduler& s) {
        return p.wait == WaitKind::EndOfFrame && s.frame > p.frame;
    });
    inEndOfFrame = false;
}

void RoutineScheduler::Clear() {
    for (auto& e : m_Entries) e->routine.Reset();
    m_Entries.clear();
    m_Spare.clear();
}

RoutineHandle StartGlobalRoutine(Routine routine) {
    return RoutineScheduler::Get().Adopt(std::move(routine), nullptr);
}

}  // namespace platform
