// Shared set-up of the animation tests: an engine, clips and controllers built
// in code (owned by the fixture), and a rig of named children to animate.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"

namespace animtest {

// A curve given compactly: path, property, then (time, values) keys.
struct CurveSpec {
    std::string path;
    std::string property;
    std::vector<std::pair<float, std::vector<float>>> keys;
};

class AnimationFixture : public ::testing::Test {
protected:
    // Assets are declared before the engine so that they outlive every animator.
    std::vector<std::unique_ptr<platform::Asset>> m_Assets;
    platform::Engine engine;

    platform::AnimationClip* MakeClip(float length, bool loop, const std::vector<CurveSpec>& curves) {
        auto clip = std::make_unique<platform::AnimationClip>();
        clip->length = length;
        clip->loop = loop;
        for (const CurveSpec& c : curves) {
            platform::AnimationCurveDesc d;
            d.path = c.path;
            d.property = c.property;
            for (const auto& [t, v] : c.keys) d.keys.push_back({t, v});
            clip->curves.push_back(d);
        }
        std::string error;
        EXPECT_TRUE(clip->Build(error)) << error;
        platform::AnimationClip* raw = clip.get();
        m_Assets.push_back(std::move(clip));
        return raw;
    }

    // Builds `c` (expected to be valid) and keeps it alive for the test.
    platform::AnimatorController* Keep(std::unique_ptr<platform::AnimatorController> c) {
        std::string error;
        EXPECT_TRUE(c->Build(error)) << error;
        platform::AnimatorController* raw = c.get();
        m_Assets.push_back(std::move(c));
        return raw;
    }

    // An object "Rig" with a child "Body" that has a child "Head".
    platform::SceneObject* MakeRig() {
        platform::SceneObject* rig = platform::CreateObject("Rig");
        platform::SceneObject* body = platform::CreateObject("Body", &rig->transform());
        platform::CreateObject("Head", &body->transform());
        return rig;
    }

    platform::Animator* MakeAnimator(platform::AnimatorController* controller) {
        platform::SceneObject* rig = MakeRig();
        auto* animator = rig->AddComponent<platform::Animator>();
        animator->controller = controller;
        return animator;
    }

    // Runs frames of `dt` seconds until `seconds` have passed (dt should divide it exactly).
    void Run(float seconds, float dt = 0.125f) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }
};

inline platform::AnimatorParameterDesc Param(const std::string& name, const std::string& type) {
    platform::AnimatorParameterDesc p;
    p.name = name;
    p.type = type;
    return p;
}

inline platform::AnimatorConditionDesc When(const std::string& parameter, const std::string& mode = "true",
                                            float threshold = 0) {
    platform::AnimatorConditionDesc c;
    c.parameter = parameter;
    c.mode = mode;
    c.threshold = threshold;
    return c;
}

inline platform::AnimatorTransitionDesc To(const std::string& to, std::vector<platform::AnimatorConditionDesc> conditions = {}) {
    platform::AnimatorTransitionDesc t;
    t.to = to;
    t.conditions = std::move(conditions);
    return t;
}

inline platform::AnimatorTransitionDesc ToAfterExitTime(const std::string& to, float exitTime,
                                                        std::vector<platform::AnimatorConditionDesc> conditions = {}) {
    platform::AnimatorTransitionDesc t = To(to, std::move(conditions));
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
}

inline platform::AnimatorStateDesc State(const std::string& name, platform::AnimationClip* clip = nullptr,
                                         std::vector<platform::AnimatorTransitionDesc> transitions = {}) {
    platform::AnimatorStateDesc s;
    s.name = name;
    s.clip = clip;
    s.transitions = std::move(transitions);
    return s;
}

inline bool InState(const platform::Animator& a, const char* name, int layer = 0) {
    return a.GetCurrentAnimatorStateInfo(layer).IsName(name);
}

}  // namespace animtest
