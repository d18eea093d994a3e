// The animation service: advances every enabled Animator and Animation once
// per frame, in stage 5 (after every behaviour's Update, before routines and
// LateUpdate), by the scaled frame time. Players register themselves while
// enabled; game code never calls this directly.
#pragma once

#include <vector>

#include "platform/runtime/engine.h"

namespace platform {

class Animator;
class Animation;

class AnimationSystem final : public EngineSystem {
public:
    // The running engine's service (created on first use).
    static AnimationSystem& Get();
    // The running engine's service if it exists (null during or after shutdown, or before first use).
    static AnimationSystem* Find();

    // Called by the players from OnEnable / OnDisable. Safe during a frame's walk:
    // a player added while walking starts on the next frame.
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(Animation& animation);
    void Remove(Animation& animation);

    // Number of registered players (tests and reports).
    int animatorCount() const;
    int animationCount() const;

    void OnStage(FrameStage stage) override;

private:
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item, bool walking, bool& holes);
    template <class T>
    static void Compact(std::vector<T*>& list);

    std::vector<Animator*> m_Animators;    // null entries are holes left during a walk
    std::vector<Animation*> m_Animations;
    bool m_Walking = false;
    bool m_Holes = false;
};

}  // namespace platform
