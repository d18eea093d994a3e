// EngineSystem: a service that takes part in every frame (physics, audio,
// rendering, ...), and the stages of the frame it is called at. The order of
// the stages is written in scene/scene.h.
#pragma once

namespace platform {

// The stages of a frame, numbered as in scene/scene.h.
enum class FrameStage {
    BeginFrame,        // pending scene loads applied
    Input,             // 1
    Physics,           // 2
    AssetCompletions,  // 3
    Start,             // 4
    Update,            // 5
    Routines,          // 6
    LateUpdate,        // 7
    Render,            // 8
    EndOfFrame,        // 9
    Destruction,       // 10
};

// A service that takes part in the frame (physics, audio, rendering, ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Called at every stage of every frame, in the order systems were created.
    virtual void OnStage(FrameStage stage) {}
    // Called before the engine destroys the scenes (objects still exist).
    virtual void OnShutdown() {}
};

}  // namespace platform
