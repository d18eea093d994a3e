/*
 * Drives the scene graph, the routine scheduler and the systems through one frame per Tick, and
 * tears them down in a fixed order. Tick advances the clocks and copies them to the scheduler
 * before any stage runs. Application events, begin-frame work and delayed calls are queued when
 * requested and drained at their own point in Tick.
 */
#include "platform/runtime/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/scene/scene.h"

namespace platform {

namespace {
Engine* s_Current = nullptr;
}

Engine::Engine(EngineConfig config) : m_Config(std::move(config)) {
    if (m_Config.assetsDir.empty()) m_Config.assetsDir = RUNNER_ASSETS_DIR;
    // The previous engine is kept and put back by the destructor, so nested engines must be
    // destroyed in reverse order of creation.
    m_Previous = s_Current;
    s_Current = this;
    Random::InitState(m_Config.seed);
    m_Routines = std::make_unique<RoutineScheduler>();
    m_Graph = std::make_unique<SceneGraph>();
}

Engine::~Engine() {
    for (auto& s : m_Systems) s->OnShutdown();
    m_Routines->Clear();
    m_Graph->Shutdown();
    m_Graph.reset();
    m_Routines->Clear();
    m_Calls.clear();
    while (!m_Systems.empty()) m_Systems.pop_back();
    m_SystemIndex.clear();
    m_Routines.reset();
    s_Current = m_Previous;
}

Engine& Engine::Get() {
    if (!s_Current) {
        std::fprintf(stderr, "error: [engine] no engine is running\n");
        std::abort();
    }
    return *s_Current;
}

bool Engine::Exists() { return s_Current != nullptr; }

void Engine::NotifyApplicationQuit() {
    if (m_QuitNotified) return;
    m_QuitNotified = true;
    m_Graph->DeliverApplicationQuit();
}

void Engine::PostApplicationPause(bool paused) { m_AppEvents.emplace_back(true, paused); }
void Engine::PostApplicationFocus(bool focused) { m_AppEvents.emplace_back(false, focused); }

void Engine::ScheduleCall(DelayedCall call) { m_Calls.push_back(std::make_unique<DelayedCall>(std::move(call))); }

void Engine::CancelCalls(const void* behaviour) {
    // Entries are blanked, not erased, because a cancel can come from a call that RunDelayedCalls
    // is making while it walks m_Calls by index; its closing sweep removes them.
    for (auto& c : m_Calls)
        if (c && c->target.get() == behaviour) c->call = nullptr;
}

bool Engine::HasCalls(const void* behaviour) const {
    for (auto& c : m_Calls)
        if (c && c->call && c->target.get() == behaviour) return true;
    return false;
}

void Engine::RunDelayedCalls() {
    // Calls scheduled by calls wait for the next frame.
    std::size_t n = m_Calls.size();
    for (std::size_t i = 0; i < n; ++i) {
        DelayedCall* c = m_Calls[i].get();
        if (!c->call || c->due > m_Time) continue;
        const OperationInfo* fn = c->call;
        c->call = nullptr;
        // A due call whose target is gone, or is inactive and has no owner, is dropped, not
        // postponed.
        if (Behaviour* b = c->target.get())
            if (b->isActiveAndEnabled() || b->hasOwner()) fn->call(*b, OperationArguments{});
    }
    m_Calls.erase(std::remove_if(m_Calls.begin(), m_Calls.end(), [](auto& c) { return !c->call; }), m_Calls.end());
}

void Engine::RunStage(FrameStage stage) {
    m_Stage = stage;
    // The size is read anew on each pass because OnStage may create a system and grow the vector;
    // the newcomer then gets this same stage.
    for (std::size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->OnStage(stage);
}

void Engine::Tick(float unscaledDt, bool draw) {
    if (unscaledDt < 0) unscaledDt = 0;
    ++m_Frame;
    m_UnscaledDeltaTime = unscaledDt;
    // At time scale 0.5, a 0.02 s frame adds 0.01 to m_Time and 0.02 to m_UnscaledTime.
    m_DeltaTime = unscaledDt * m_TimeScale;
    m_UnscaledTime += unscaledDt;
    m_Time += m_DeltaTime;
    m_Routines->frame = m_Frame;
    m_Routines->gameTime = m_Time;
    m_Routines->realTime = m_UnscaledTime;

    m_Stage = FrameStage::BeginFrame;
    // The queue is moved out first, so work added by a running function waits for the next frame
    // instead of growing the vector being walked.
    auto begin = std::move(m_BeginFrame);
    m_BeginFrame.clear();
    for (auto& fn : begin) fn();
    RunStage(FrameStage::BeginFrame);

    RunStage(FrameStage::Input);
    auto events = std::move(m_AppEvents);
    m_AppEvents.clear();
    for (auto [isPause, value] : events) {
        if (isPause)
            m_Graph->DeliverApplicationPause(value);
        else
            m_Graph->DeliverApplicationFocus(value);
    }

    RunStage(FrameStage::Physics);

    RunStage(FrameStage::AssetCompletions);
    // Here the systems go first, so a routine awaiting an operation they complete resumes in the
    // same frame.
    m_Routines->ResumeAsyncWaits();

    m_Stage = FrameStage::Start;
    m_Graph->RunStarts();
    RunStage(FrameStage::Start);

    m_Stage = FrameStage::Update;
    m_Graph->RunUpdates();
    RunStage(FrameStage::Update);

    m_Stage = FrameStage::Routines;
    m_Routines->ResumeFrameWaits();
    RunDelayedCalls();
    RunStage(FrameStage::Routines);

    m_Stage = FrameStage::LateUpdate;
    m_Graph->RunLateUpdates();
    RunStage(FrameStage::LateUpdate);

    if (draw) RunStage(FrameStage::Render);

    m_Stage = FrameStage::EndOfFrame;
    m_Routines->ResumeEndOfFrame();
    RunStage(FrameStage::EndOfFrame);

    m_Stage = FrameStage::Destruction;
    m_Graph->FlushDestroyed();
    RunStage(FrameStage::Destruction);
    m_Stage = FrameStage::BeginFrame;
}

}  // namespace platform
