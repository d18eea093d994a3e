// RoutineScheduler: the engine's scheduler of routines, which resumes them at
// the stages of the frame written in routine.h and scene/scene.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/routine.h"

namespace platform {

class Behaviour;

// The engine's scheduler of routines.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    static RoutineScheduler& Get();

    // Takes ownership of a started routine hosted by `host` (null: the
    // process-wide host, which survives scene changes).
    RoutineHandle Adopt(Routine routine, Behaviour* host);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Behaviour& host);
    bool IsRunning(const RoutineHandle& handle) const;
    int Count() const;

    // Frame stages.
    void ResumeAsyncWaits();   // stage 3
    void ResumeFrameWaits();   // stage 6
    void ResumeEndOfFrame();   // stage 9
    // Destroys every routine (engine shutdown).
    void Clear();

private:
    struct Entry;
    void ResumeWhere(bool (*ready)(const Routine::promise_type&, const RoutineScheduler&));
    void Sweep();

    std::vector<std::unique_ptr<Entry>> m_Entries;
    std::vector<std::unique_ptr<Entry>> m_Spare;  // finished entries, reused by Adopt
    static constexpr std::size_t k_SpareEntries = 256;
    std::uint64_t m_NextId = 1;
    int m_Resuming = 0;

public:
    // read by the readiness tests
    std::int64_t frame = 0;
    double gameTime = 0, realTime = 0;
    bool inEndOfFrame = false;  // true during stage 9
};

// Starts a routine on the process-wide host (never stopped by scene changes).
RoutineHandle StartGlobalRoutine(Routine routine);

}  // namespace platform
