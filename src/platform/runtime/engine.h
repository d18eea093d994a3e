// The engine: owns the scene graph, the routine scheduler, the clocks and
// every service, and runs one frame per Tick in the order written in scene/scene.h.
//
// There is one Engine at a time; the static accessors of the services
// (Time, Random, Assets, Physics, ...) reach the running one. Tests create an
// Engine per test (see tests/support/engine_fixture.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/runtime/engine_system.h"

namespace platform {

class SceneGraph;
class RoutineScheduler;
class Backend;
class Behaviour;
struct OperationInfo;

struct EngineConfig {
    std::string assetsDir;      // content root; empty: the build's assets/ folder
    std::string dataDir;        // persistent data folder; empty: the platform's per-user folder
    bool headless = true;
    std::uint32_t seed = 0;     // initial state of the global generator
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; a fatal error when there is none.
    static Engine& Get();
    static bool Exists();

    const EngineConfig& config() const { return m_Config; }
    SceneGraph& graph() { return *m_Graph; }
    RoutineScheduler& routines() { return *m_Routines; }

    // The service of type S, created on first use (S needs a default constructor).
    template <class S>
    S& System() {
        auto it = m_SystemIndex.find(std::type_index(typeid(S)));
        if (it != m_SystemIndex.end()) return static_cast<S&>(*m_Systems[it->second]);
        m_Systems.push_back(std::make_unique<S>());
        m_SystemIndex.emplace(std::type_index(typeid(S)), m_Systems.size() - 1);
        return static_cast<S&>(*m_Systems.back());
    }
    template <class S>
    S* FindSystem() {
        auto it = m_SystemIndex.find(std::type_index(typeid(S)));
        return it == m_SystemIndex.end() ? nullptr : static_cast<S*>(m_Systems[it->second].get());
    }

    // Runs one frame of `unscaledDt` seconds (game time advances by it times
    // the time scale). Without `draw` the frame skips its Render stage: the
    // window simulates several steps for one displayed frame and draws the last.
    void Tick(float unscaledDt, bool draw = true);
    // The stage being run (BeginFrame between frames).
    FrameStage stage() const { return m_Stage; }

    // Clock state, read through Time.
    float deltaTime() const { return m_DeltaTime; }
    float unscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    double time() const { return m_Time; }
    double unscaledTime() const { return m_UnscaledTime; }
    float timeScale() const { return m_TimeScale; }
    void SetTimeScale(float s) { m_TimeScale = s < 0 ? 0 : s; }
    std::int64_t frameCount() const { return m_Frame; }

    // Application notifications, delivered to behaviours in stage 1 of the next frame.
    void PostApplicationPause(bool paused);
    void PostApplicationFocus(bool focused);
    // Tells every enabled behaviour of an active object, now, that the
    // application quits (Behaviour::OnApplicationQuit); only the first call
    // of an engine does anything. The main loop calls it when it ends.
    void NotifyApplicationQuit();
    // Asks the loop to stop after this frame.
    void RequestQuit() { m_QuitRequested = true; }
    bool quitRequested() const { return m_QuitRequested; }

    // Work to run at the start of the next frame (scene loads).
    void RunAtBeginFrame(std::function<void()> fn) { m_BeginFrame.push_back(std::move(fn)); }

    // Delayed calls by name (Behaviour::Invoke).
    struct DelayedCall {
        Ref<Behaviour> target;
        const OperationInfo* call = nullptr;  // an operation without argument of the target's type
        double due = 0;  // game time
    };
    void ScheduleCall(DelayedCall call);
    void CancelCalls(const void* behaviour);
    bool HasCalls(const void* behaviour) const;

private:
    void RunStage(FrameStage stage);
    void RunDelayedCalls();

    EngineConfig m_Config;
    std::unique_ptr<SceneGraph> m_Graph;
    std::unique_ptr<RoutineScheduler> m_Routines;
    std::vector<std::unique_ptr<EngineSystem>> m_Systems;
    std::unordered_map<std::type_index, std::size_t> m_SystemIndex;
    std::vector<std::function<void()>> m_BeginFrame;
    std::vector<std::pair<bool, bool>> m_AppEvents;  // (isPause, value)
    std::vector<std::unique_ptr<DelayedCall>> m_Calls;

    FrameStage m_Stage = FrameStage::BeginFrame;
    float m_DeltaTime = 0, m_UnscaledDeltaTime = 0, m_TimeScale = 1;
    double m_Time = 0, m_UnscaledTime = 0;
    std::int64_t m_Frame = 0;
    bool m_QuitRequested = false;
    bool m_QuitNotified = false;
    Engine* m_Previous = nullptr;
};

}  // namespace platform
