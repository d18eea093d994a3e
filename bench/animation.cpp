// Cost of animating characters: a frame with many Animators, each running a
// small controller (idle / run / stumble) whose clips pose four children, with
// parameters changed every frame so that transitions are taken.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/animation/animation.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {
// Each curve has keys at 0, half and full length, with the last equal to the first so the loop
// closes without a jump: length 2 gives keys at 0, 1 and 2.
std::unique_ptr<AnimationClip> MakeClip(float length) {
    auto clip = std::make_unique<AnimationClip>();
    clip->length = length;
    clip->loop = true;
    const char* paths[] = {"Body", "Body/Head", "Body/ArmL", "Body/ArmR"};
    for (const char* path : paths) {
        AnimationCurveDesc pos{path, "position", {{0, {0, 0, 0}}, {length / 2, {0, 0.2f, 0}}, {length, {0, 0, 0}}}};
        AnimationCurveDesc rot{path, "rotation", {{0, {0, -20, 0}}, {length / 2, {0, 20, 0}}, {length, {0, -20, 0}}}};
        clip->curves.push_back(pos);
        clip->curves.push_back(rot);
    }
    std::string error;
    clip->Build(error);
    return clip;
}

AnimatorTransitionDesc On(const char* to, const char* parameter, const char* mode) {
    AnimatorTransitionDesc t;
    t.to = to;
    AnimatorConditionDesc c;
    c.parameter = parameter;
    c.mode = mode;
    t.conditions.push_back(c);
    return t;
}

AnimatorStateDesc MakeState(const char* name, AnimationClip* clip) {
    AnimatorStateDesc s;
    s.name = name;
    s.clip = clip;
    return s;
}

// The states keep raw clip pointers, so the caller must keep both clips alive as long as the
// controller is used.
std::unique_ptr<AnimatorController> MakeController(AnimationClip* idle, AnimationClip* run) {
    auto c = std::make_unique<AnimatorController>();
    const char* names[] = {"Moving", "Hit", "Speed"};
    const char* types[] = {"bool", "trigger", "float"};
    for (int i = 0; i < 3; ++i) {
        AnimatorParameterDesc p;
        p.name = names[i];
        p.type = types[i];
        // Only Speed needs this: Run names it as its speed parameter and the benchmark never sets
        // it, so the default of 1 stands.
        p.defaultFloat = 1;
        c->parameters.push_back(p);
    }
    AnimatorStateDesc idleState = MakeState("Idle", idle);
    idleState.transitions = {On("Run", "Moving", "true")};
    AnimatorStateDesc runState = MakeState("Run", run);
    runState.speedParameter = "Speed";
    runState.transitions = {On("Idle", "Moving", "false")};
    runState.transitions[0].duration = 0.1f;
    AnimatorStateDesc stumble = MakeState("Stumble", idle);
    AnimatorTransitionDesc back;
    back.to = "Run";
    // This transition has no condition, so the exit time alone brings Stumble back to Run.
    back.hasExitTime = true;
    stumble.transitions = {back};
    AnimatorLayerDesc layer;
    layer.states = {idleState, runState, stumble};
    layer.anyStateTransitions = {On("Stumble", "Hit", "true")};
    c->layers = {layer};
    std::string error;
    c->Build(error);
    return c;
}
}  // namespace

// Declaration order matters: locals are destroyed in reverse, so the engine goes before the
// controller and clips that its animators point to.
static void BM_AnimatorFrame(benchmark::State& state) {
    auto idle = MakeClip(2);
    auto run = MakeClip(0.5f);
    auto controller = MakeController(idle.get(), run.get());
    Engine engine;
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject* rig = CreateObject("Rig");
        // Object names and nesting must match the clip paths, such as Body/ArmL, counted from the
        // rig that holds the Animator.
        SceneObject* body = CreateObject("Body", &rig->transform());
        for (const char* child : {"Head", "ArmL", "ArmR"}) CreateObject(child, &body->transform());
        auto* a = rig->AddComponent<Animator>();
        a->controller = controller.get();
        animators.push_back(a);
    }
    static const int s_Moving = Animator::StringToHash("Moving");
    static const int s_Hit = Animator::StringToHash("Hit");
    // One untimed tick keeps first-frame work out of the measurement.
    engine.Tick(1.0f / 60);
    std::int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < animators.size(); ++i) {
            // The value flips every 30 frames and neighbours hold opposite values: in frames 1 to
            // 29 even indices move, from frame 30 odd ones do.
            animators[i]->SetBool(s_Moving, (frame / 30 + static_cast<std::int64_t>(i)) % 2 == 0);
            // Adding the index staggers the hits: animator 0 is hit at frame 97, animator 1 at
            // frame 96.
            if ((frame + static_cast<std::int64_t>(i)) % 97 == 0) animators[i]->SetTrigger(s_Hit);
        }
        engine.Tick(1.0f / 60);
    }
    // One item is one animator advanced by one frame, which makes the runs with 10 and 100
    // comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(10)->Arg(100);
