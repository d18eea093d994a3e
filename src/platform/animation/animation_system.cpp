/*
 * Keeps two lists of non-owning player pointers and, in the Update stage, evaluates the Animators
 * before the Animations with one shared delta time. Evaluating a player can lead back into Add or
 * Remove, so while m_Walking is set a removal only empties its slot and raises m_Holes. Both lists
 * are compacted once the walk is over.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animation.h"
#include "platform/runtime/time.h"

namespace platform {

AnimationSystem& AnimationSystem::Get() { return Engine::Get().System<AnimationSystem>(); }

AnimationSystem* AnimationSystem::Find() {
    return Engine::Exists() ? Engine::Get().FindSystem<AnimationSystem>() : nullptr;
}

template <class T>
void AnimationSystem::RemoveFrom(std::vector<T*>& list, T* item, bool walking, bool& holes) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // Erasing during a walk would shift later entries: if A in [A, B, C] removed itself at index
    // 0, B would be skipped and index 2 would lie past the end.
    if (walking) {
        *it = nullptr;
        holes = true;
    } else {
        list.erase(it);
    }
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void AnimationSystem::Add(Animator& animator) {
    // A repeated Add is ignored, so a player is not advanced twice per frame.
    if (std::find(m_Animators.begin(), m_Animators.end(), &animator) == m_Animators.end())
        m_Animators.push_back(&animator);
}
void AnimationSystem::Remove(Animator& animator) { RemoveFrom(m_Animators, &animator, m_Walking, m_Holes); }
void AnimationSystem::Add(Animation& animation) {
    if (std::find(m_Animations.begin(), m_Animations.end(), &animation) == m_Animations.end())
        m_Animations.push_back(&animation);
}
void AnimationSystem::Remove(Animation& animation) { RemoveFrom(m_Animations, &animation, m_Walking, m_Holes); }

// Skips holes, so the count also holds during a walk.
int AnimationSystem::animatorCount() const {
    return static_cast<int>(std::count_if(m_Animators.begin(), m_Animators.end(), [](auto* a) { return a; }));
}
int AnimationSystem::animationCount() const {
    return static_cast<int>(std::count_if(m_Animations.begin(), m_Animations.end(), [](auto* a) { return a; }));
}

void AnimationSystem::OnStage(FrameStage stage) {
    if (stage != FrameStage::Update) return;
    float dt = Time::deltaTime();
    m_Walking = true;
    // Players registered by a callback during the walk wait for the next frame.
    std::size_t animators = m_Animators.size();
    // Indexing survives a push_back that reallocates the list, which iterators would not.
    for (std::size_t i = 0; i < animators; ++i)
        if (Animator* a = m_Animators[i]) a->Evaluate(dt);
    std::size_t animations = m_Animations.size();
    for (std::size_t i = 0; i < animations; ++i)
        if (Animation* a = m_Animations[i]) a->Evaluate(dt);
    m_Walking = false;
    if (m_Holes) {
        Compact(m_Animators);
        Compact(m_Animations);
        m_Holes = false;
    }
}

}  // namespace platform
