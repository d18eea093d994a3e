// Pins down the Animator's state machine: triggers fire one transition and are
// consumed, any-state transitions (with and without re-entering the current
// state), exit times on clips that loop and that do not, Play by name, speed
// parameters, the clip length query, cross-fades, root motion, and that a
// missing controller is skipped without a word.
#include <gtest/gtest.h>

#include "animation_fixture.h"
#include "platform/animation/animation_system.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"

using namespace platform;
using namespace animtest;

namespace {

// Records the states it sees entered and left, into a list shared by the test.
class AnimTestStateRecorder : public StateMachineBehaviour {
public:
    // Set from content through DescribeFields and compared with the state the callback reports, so
    // it has to equal the name of the state the recorder is attached to.
    std::string label;
    // Static because the recorders are created from a StateBehaviourDesc and the tests hold no
    // pointer to them. Recorders of different animators append to this same list, in the order
    // their callbacks run.
    static std::vector<std::string> s_Log;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override {
        // A mismatch adds a suffix instead of failing here. The line then no longer equals the
        // plain "enter X" that the tests compare with, so the count or the list comparison fails.
        s_Log.push_back("enter " + label + (info.IsName(label) ? "" : " (wrong info)"));
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) override {
        s_Log.push_back("exit " + label + (info.IsName(label) ? "" : " (wrong info)"));
    }
    static void DescribeFields(FieldList<AnimTestStateRecorder>& f) {
        // The string is the key that Recorder() writes below; the two have to be renamed together,
        // or the setting names an unknown field.
        f.Add("label", &AnimTestStateRecorder::label);
        f.Inherit<StateMachineBehaviour>();
    }
};
std::vector<std::string> AnimTestStateRecorder::s_Log;
RUNNER_REGISTER_TYPE(AnimTestStateRecorder)

// Picks a variant on entry, like the game's random idle: writes `value` into an int parameter.
class AnimTestSetInteger : public StateMachineBehaviour {
public:
    std::string parameter;
    int value = 0;
    // Left out of DescribeFields, so content cannot set it. A test reads it to see which object's
    // animator the callback was given.
    std::string objectSeen;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        // Writes through the animator passed in, so with two animators on one controller the
        // change lands on the one whose state was entered.
        animator.SetInteger(parameter, value);
        objectSeen = animator.sceneObject().name();
    }
    static void DescribeFields(FieldList<AnimTestSetInteger>& f) {
        f.Add("parameter", &AnimTestSetInteger::parameter);
        f.Add("value", &AnimTestSetInteger::value).Range(INT32_MIN, INT32_MAX);
    }
};
RUNNER_REGISTER_TYPE(AnimTestSetInteger)

StateBehaviourDesc Recorder(const std::string& label) {
    StateBehaviourDesc d;
    // The type is given by name and must match the class registered with RUNNER_REGISTER_TYPE
    // above.
    d.type = "AnimTestStateRecorder";
    d.fields.push_back({"label", label});
    return d;
}

// Compares whole lines: "enter A (wrong info)" does not count as "enter A".
int Count(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

class AnimatorTest : public AnimationFixture {
protected:
    // The log is static and outlives the fixture object, so lines from an earlier test in the same
    // process would otherwise spoil the counts.
    void SetUp() override { AnimTestStateRecorder::s_Log.clear(); }
    std::vector<std::string>& log() { return AnimTestStateRecorder::s_Log; }
};

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsConsumed) {
    auto c = std::make_unique<AnimatorController>();
    c->parameters = {Param("Hit", "trigger")};
    AnimatorLayerDesc layer;
    // Neither state has a clip, and a state without one lasts a second, so the exit time of 1.0
    // ends Stumble one second after it is entered.
    layer.states = {State("Run", nullptr, {To("Stumble", {When("Hit")})}),
                    State("Stumble", nullptr, {ToAfterExitTime("Run", 1.0f)})};
    layer.states[1].behaviours = {Recorder("Stumble")};
    c->layers = {layer};
    Animator* a = MakeAnimator(Keep(std::move(c)));

    Run(0.25f);
    a->SetTrigger("Hit");
    // A pending trigger reads as true through GetBool, which lets the test see it before and after
    // the tick that uses it.
    EXPECT_TRUE(a->GetBool("Hit"));
    engine.Tick(0.125f);
    EXPECT_TRUE(InState(*a, "Stumble"));
    EXPECT_FALSE(a->GetBool("Hit")) << "the transition consumes the trigger";
    Run(2.0f);  // the stumble ends after its second and the runner stays in Run
    EXPECT_TRUE(InState(*a, "Run"));
    // Two seconds outlast the one-second stumble, so a trigger left set would send Run back to
    // Stumble and make this count 2.
    EXPECT_EQ(Count(log(), "enter Stumble"), 1);
    EXPECT_EQ(Count(log(), "exit Stumble"), 1);
}

TEST_F(AnimatorTest, ATriggerNoTransitionUsesWaitsUntilOneDoesOrItIsReset) {
    auto c = std::make_unique<AnimatorController>();
    c->parameters = {Param("Hit", "trigger")};
    AnimatorLayerDesc layer;
    layer.states = {State("Run", nullptr, {To("Stumble", {When("Hit")})}),
                    State("Stumble", nullptr, {ToAfterExitTime("Run", 1.0f)})};
    c->layers = {layer};
    Animator* a = MakeAnimator(Keep(std::move(c)));
    // Play enters the state at once and without using Hit, so the trigger set next finds the
    // animator in a state that has no transition for it.
    a->Play("Stumble");
    a->SetTrigger("Hit");      // nothing leaves Stumble on Hit: it stays set
    Run(1.0f);                 // back to Run at the exit time, where Hit takes it
    engine.Tick(0.125f);
    EXPECT_TRUE(InState(*a, "Stumble"));
    EXPECT_FALSE(a->GetBool("Hit"));

    Run(1.0f);
    EXPECT_TRUE(InState(*a, "Run"));
    // Set and reset with no tick between, so no transition gets to see the trigger. The half
    // second that follows would be ample for Run to leave if it were still set.
    a->SetTrigger("Hit");
    a->ResetTrigger("Hit");
    Run(0.5f);
    EXPECT_TRUE(InState(*a, "Run"));
}

TEST_F(AnimatorTest, AnyStateTransitionsWinAndReEnterOnlyWhenAllowed) {
    auto c = std::make_unique<AnimatorController>();
    c->parameters = {Param("Dead", "bool"), Param("Moving", "bool"), Param("Jump", "trigger")};
    AnimatorLayerDesc layer;
    layer.states = {State("Idle", nullptr, {To("Run", {When("Moving")})}),
                    State("Run", nullptr, {To("Idle", {When("Moving", "false")})}),
                    State("Death"), State("Jump")};
    layer.states[2].behaviours = {Recorder("Death")};
    layer.states[3].behaviours = {Recorder("Jump")};
    AnimatorTransitionDesc death = To("Death", {When("Dead")});
    AnimatorTransitionDesc jump = To("Jump", {When("Jump")});
    // Death keeps the default, which the check on Dead below relies on: a bool that stays true
    // would otherwise restart Death again and again. Jump can allow re-entry because one entry
    // uses up its trigger.
    jump.canTransitionToSelf = true;
    layer.anyStateTransitions = {death, jump};
    c->layers = {layer};
    Animator* a = MakeAnimator(Keep(std::move(c)));

    a->SetBool("Moving", true);
    engine.Tick(0.125f);
    EXPECT_TRUE(InState(*a, "Run"));

    // Both "Moving false" (Run -> Idle) and "Dead" hold: the any-state transition comes first.
    a->SetBool("Moving", false);
    a->SetBool("Dead", true);
    engine.Tick(0.125f);
    EXPECT_TRUE(InState(*a, "Death"));
    Run(1.0f);  // "Dead" still holds, but Death is not re-entered
    EXPECT_EQ(Count(log(), "enter Death"), 1);

    // Dead has to be cleared first. With it still true, the any-state transition to Death would
    // hold again as soon as Jump is the current state.
    a->SetBool("Dead", false);
    a->SetTrigger("Jump");
    // The first tick enters Jump and the second moves it off time zero, so the zero checked at the
    // end can come only from a restart.
    engine.Tick(0.125f);
    engine.Tick(0.125f);
    EXPECT_TRUE(InState(*a, "Jump"));
    a->SetTrigger("Jump");  // may re-enter itself: starts again from the beginning
    engine.Tick(0.125f);
    EXPECT_EQ(Count(log(), "enter Jump"), 2);
    // Re-entry is a full exit followed by an enter. The first entry came from Death, hence two
    // enters but one exit.
    EXPECT_EQ(Count(log(), "exit Jump"), 1);
    // The tick that takes a transition leaves the new state at time zero; its playback counts from
    // the next tick.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, ExitTimeOfAClipThatDoesNotLoopIsReachedOnce) {
    AnimationClip* half = MakeClip(0.5f, false, {{"Body", "position", {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}}}});
    auto c = std::make_unique<AnimatorController>();
    AnimatorLayerDesc layer;
    layer.states = {State("Intro", half, {ToAfterExitTime("Loop", 1.0f)}), State("Loop")};
    c->layers = {layer};
    Animator* a = MakeAnimator(Keep(std::move(c)));

    Run(0.375f);
    EXPECT_TRUE(InState(*a, "Intro"));
    // 0.375 s of a 0.5 s clip is 0.375 / 0.5 = 0.75. The next tick of 0.125 s brings it to 1.0,
    // and reaching the exit time is enough to leave.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    engine.Tick(0.125f);
    EXPECT_TRUE(InState(*a, "Loop"));
}

TEST_F(AnimatorTest, ExitTimeOfALoopingClipWaitsForThePointInTheNextLoop) {
    AnimationClip* loop = MakeClip(1, true, {{"Body", "position", {{0, {0, 0, 0}}, {1, {1, 0, 0}}}}});
    auto c = std::make_unique<AnimatorController>();
    c->parameters = {Param("Go", "bool")};
    AnimatorLayerDesc layer;
    // The exit time and Go are both needed. Go arrives at 0.75, when 0.5 has already gone by; that
    // earlier passing is not remembered, so the next chance is at 1.5.
    layer.states = {State("Walk", loop, {ToAfterExitTime("Stop", 0.5f, {When("Go")})}), State("Stop")};
    c->layers = {layer};
    Animator* a = MakeAnimator(Keep(std::move(c)));

    Run(0.75f);  // past the half-way point of the first loop
    a->SetBool("Go", true);
    Run(0.625f);  // 1.375 loops
    EXPECT_TRUE(InState(*a, "Walk"));
    // 1.375 + 0.125 lands exactly on 1.5, which counts as reached.
    engine.Tick(0.125f);  // passes 1.5
    EXPECT_TRUE(InState(*a, "Stop"));
}

TEST_F(AnimatorTest, StateBehavioursSeeExitBeforeEnterWithTheirOwnSettings) {
    auto c = std::make_unique<AnimatorController>();
    c->parameters = {Param("Go", "trigger"), Param("Variant", "int")};
    AnimatorLayerDesc layer;
    layer.states = {State("A", nullptr, {To("B", {When("Go")})}), State("B")};
    layer.states[0].behaviours = {Recorder("A")};
    StateBehaviourDesc setter;
    setter.type = "AnimTestSetInteger";
    // The value is written as text and arrives in the int field as the number 7, which GetInteger
    // reads back once B has been entered.
    setter.fields = {{"parameter", "Variant"}, {"value", "7"}};
    layer.states[1].behaviours = {Recorder("B"), setter};
    c->layers = {layer};
    // One controller drives both animators, so run-time state kept in the controller instead of
    // the animator would leak from one to the other.
    AnimatorController* controller = Keep(std::move(c));
    Animator* a = MakeAnimator(controller);
    Animator* other = MakeAnimator(controller);

    engine.Tick(0.125f);  // the first frame enters the default state of both
    EXPECT_EQ(log(), (std::vector<std::string>{"enter A", "enter A"}));
    log().clear();
    a->SetTrigger("Go");
    engine.Tick(0.125f);
    EXPECT_EQ(log(), (std::vector<std::string>{"exit A", "enter B"}));
    EXPECT_EQ(a->GetInteger("Variant"), 7);
    EXPECT_EQ(other->GetInteger("Variant"), 0) << "each animator has its own behaviours and parameters";
    ASSERT_NE(a->GetBehaviour<AnimTestSetInteger>(), nullptr);
    EXPECT_NE(a->GetBehaviour<AnimTestSetInteger>(), other->GetBehaviour<AnimTestSetInteger>());
    EXPECT_EQ(a->GetBehaviour<AnimTestSetInteger>()->objectSeen, "Rig");

    log().clear();
    a->Play("A");  // Play notifies at once, in the same order
    EXPECT_EQ(log(), (std::vector<std::string>{"exit B", "enter A"}));
}

TEST_F(AnimatorTest, PlayJumpsToAStateByNameOrHash) {
    AnimationClip* clip = MakeClip(2, false, {{"Body", "position", {{0, {0, 0, 0}}, {2, {4, 0, 0}}}}});
    auto c = std::make_unique<AnimatorController>();
    AnimatorLayerDesc layer;
    layer.states = {State("Idle"), State("runStart", clip)};
    c->layers = {layer};
    Animator* a = MakeAnimator(Keep(std::move(c)));
    engine.Tick(0.125f);

    // The third argument is normalised time: 0.5 of a 2 s clip is 1 s. The half-second tick below
    // brings it to 1.5 s, where x is 4 * 1.5 / 2 = 3.
    a->Play("runStart", 0, 0.5f);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("runStart"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    engine.Tick(0.5f);  // 1.5 s into the clip: the pose follows
    EXPECT_NEAR(a->transform().Find("Body")->localPosition().x, 3.0f, 1e-4f);

    a->Play(Animator::StringToHash("Idle"));
    EXPECT_TRUE(InState(*a, "Idle"));

    LogCapture capture;
    a->Play("Nowhere");
    a->Play("Nowhere");
    // Three bad calls give two warnings: the repeated name is reported once and the layer that
    // does not exist adds the other. Idle stays current throughout.
    a->Play("Idle", 3);
    EXPECT_TRUE(InState(*a, "Idle"));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "[animation]"), 2) << "one warning per unknown name";
}

TEST_F(AnimatorTest, ClipsPoseTheNamedChildrenAndLoop) {
    AnimationClip* clip = MakeClip(1, true,
                                   {{"Body", "position", {{0, {0, 0, 0}}, {1, {0, 2, 0}}}},
                                    {"Body/Head", "rotation", {{0, {0, 0, 0}}, {1, {0, 360, 0}}}},
                                    {"Body/Head", "scale", {{0, {1, 1, 1}}, {1, {3, 3, 3}}}},
                                    {"Missing/Child", "position", {{0, {9, 9, 9}}}}});
    auto c = std::make_unique<AnimatorController>();
    AnimatorLayerDesc layer;
    layer.states = {State("Loop", clip)};
    c->layers = {layer};
    Animator* a = MakeAnimator(Keep(std::move(c)));
    Transform* body = a->transform().Find("Body");
    Transform* head = a->transform().Find("Body/Head");

    struct Case { float after; float y; float turn; float scale; };
    // The times are totals since the start and must rise, because the loop runs just the
    // difference. 2.75 wraps to 0.75, which gives y = 2 * 0.75 = 1.5, a turn of 270 degrees and a
    // scale of 1 + 2 * 0.75 = 2.5.
    const Case cases[] = {{0.25f, 0.5f, 90, 1.5f}, {0.5f, 1.0f, 180, 2}, {1.25f, 0.5f, 90, 1.5f}, {2.75f, 1.5f, 270, 2.5f}};
    float elapsed = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.after);
        Run(k.after - elapsed);
        elapsed = k.after;
        EXPECT_NEAR(body->localPosition().y, k.y, 1e-4f);
        EXPECT_LT(Quat::Angle(head->localRotation(), Quat::AngleAxis(k.turn, Vec3::Up())), 0.05f);
        EXPECT_NEAR(head->localScale().x, k.scale, 1e-4f);
    }
}

TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeedScalePlayback) {
    AnimationClip* clip = MakeClip(1, true, {{"Body", "position", {{0, {0, 0, 0}}, {1, {1, 0, 0}}}}});
    struct Case { float parameter; float animatorSpeed; float stateSpeed; float normalizedAfterQuarter; };
    // The three speeds multiply: in the last case 0.25 s * 1.5 * 1 * 2 is 0.75 of the one-second
    // clip. A parameter of zero holds the state at its start.
    const Case cases[] = {{1, 1, 1, 0.25f}, {2, 1, 1, 0.5f}, {2, 0.5f, 1, 0.25f}, {0, 1, 1, 0}, {1.5f, 1, 2, 0.75f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.parameter);
        auto c = std::make_unique<AnimatorController>();
        AnimatorParameterDesc p = Param("JumpSpeed", "float");
        p.defaultFloat = 1;
        c->parameters = {p};
        AnimatorLayerDesc layer;
        layer.states = {State("Jump", clip)};
        layer.states[0].speedParameter = "JumpSpeed";
        layer.states[0].speed = k.stateSpeed;
        c->layers = {layer};
        Animator* a = MakeAnimator(Keep(std::move(c)));
        a->SetFloat("JumpSpeed", k.parameter);
        a->speed = k.animatorSpeed;
        Run(0.25f);
        AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        EXPECT_NEAR(info.normalizedTime, k.normalizedAfterQuarter, 1e-5f);
        // The multiplier reported is the parameter alone: 1.5 in the last case, although the state
        // plays at 3 times normal speed.
        EXPECT_FLOAT_EQ(info.speedMultiplier, k.parameter);
        EXPECT_NEAR(a->transform().Find("Body")->localPosition().x, k.normalizedAfterQuarter, 1e-4f);
    }
}

TEST_F(AnimatorTest, TheLengthOfThePlayingClipIsReported) {
    AnimationClip* walk = MakeClip(1.5f, true, {{"Body", "position", {{0, {0, 0, 0}}}}});
    auto c = std::make_unique<AnimatorController>();
    AnimatorLayerDesc base, upper;
    base.states = {State("Walk", walk), State("Empty")};
    upper.name = "Upper";
    upper.states = {State("Nothing")};
    c->layers = {base, upper};
    Animator* a = MakeAnimator(Keep(std::move(c)));

    // Asked before any tick: the animator already answers for its default state.
    EXPECT_FLOAT_EQ(a->GetCurrentClipLength(0), 1.5f);
    std::vector<AnimatorClipInfo> clips = a->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip, walk);
    EXPECT_FLOAT_EQ(clips[0].weight, 1.0f);
    EXPECT_FLOAT_EQ(a->GetCurrentClipLength(1), 0.0f) << "a state without clip";
    EXPECT_TRUE(a->GetCurrentAnimatorClipInfo(1).empty());
    EXPECT_FLOAT_EQ(a->GetCurrentClipLength(2), 0.0f) << "no such layer";
    a->Play("Empty");
    EXPECT_FLOAT_EQ(a->GetCurrentClipLength(0), 0.0f);
    // The two lengths differ on purpose for a state without clip. The clip length is zero, while
    // the state still has a length, so that normalised time and exit times keep a meaning.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 1.0f) << "a state without clip lasts a second";
}

TEST_F(AnimatorTest, ATransitionWithADurationCrossFadesThePose) {
    AnimationClip* left = MakeClip(1, true, {{"Body", "position", {{0, {0, 0, 0}}}}});
    AnimationClip* right = MakeClip(1, true, {{"Body", "position", {{0, {2, 0, 0}}}}});
    auto c = std::make_unique<AnimatorController>();
    c->parameters = {Param("Go", "trigger")};
    AnimatorTransitionDesc go = To("Right", {When("Go")});
    go.duration = 0.5f;
    AnimatorLayerDesc layer;
    layer.states = {State("Left", left, {go}), State("Right", right)};
    c->layers = {layer};
    Animator* a = MakeAnimator(Keep(std::move(c)));
    Transform* body = a->transform().Find("Body");
    engine.Tick(0.125f);
    a->SetTrigger("Go");
    engine.Tick(0.125f);  // the fade starts
    EXPECT_TRUE(InState(*a, "Right")) << "the state changes at once; only the pose blends";
    EXPECT_TRUE(a->IsInTransition(0));
    Run(0.25f);
    // The clips hold x at 0 and at 2, so x shows the blend directly. 0.25 into a fade of 0.5 gives
    // both an equal share: (0 + 2) / 2 = 1.
    EXPECT_NEAR(body->localPosition().x, 1.0f, 1e-4f);
    // While the fade runs, the clip being left is reported along with the one being entered.
    EXPECT_EQ(a->GetCurrentAnimatorClipInfo(0).size(), 2u);
    Run(0.25f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_NEAR(body->localPosition().x, 2.0f, 1e-4f);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhenSwitchedOn) {
    AnimationClip* walk = MakeClip(1, true,
                                   {{"", "position", {{0, {0, 0, 0}}, {1, {0, 0, 2}}}},
                                    {"Body", "position", {{0, {0, 0, 0}}, {1, {0, 1, 0}}}}});
    for (bool root : {true, false}) {
        SCOPED_TRACE(root);
        auto c = std::make_unique<AnimatorController>();
        AnimatorLayerDesc layer;
        layer.states = {State("Walk", walk)};
        c->layers = {layer};
        Animator* a = MakeAnimator(Keep(std::move(c)));
        a->applyRootMotion = root;
        // Starting away from zero shows that root motion is added to the position, not written
        // over it. After 1.5 loops the curve itself reads z = 1, but the object stands at 2 + 1 =
        // 3, because the jump back at the end of the loop is not applied as motion.
        a->transform().SetLocalPosition({5, 0, 0});
        Run(1.5f);
        // through one whole loop and half of the next: 3 units forward when on
        EXPECT_NEAR(a->transform().localPosition().z, root ? 3.0f : 0.0f, 1e-3f);
        EXPECT_NEAR(a->transform().localPosition().x, 5.0f, 1e-4f);
        EXPECT_NEAR(a->transform().Find("Body")->localPosition().y, 0.5f, 1e-4f) << "children animate either way";
    }
}

TEST_F(AnimatorTest, AMissingControllerIsSkippedSilently) {
    // Created before the animator, so that a message logged while it is added, called or ticked
    // reaches the final check.
    LogCapture capture;
    SceneObject* rig = MakeRig();
    auto* a = rig->AddComponent<Animator>();
    a->SetBool("Dead", true);
    a->SetTrigger("Hit");
    a->SetFloat("JumpSpeed", 2);
    a->Play("runStart");
    Run(0.5f);
    // Values set without a controller are not stored, so the getters answer false or zero.
    EXPECT_FALSE(a->GetBool("Dead"));
    EXPECT_EQ(a->GetInteger("Variant"), 0);
    EXPECT_FLOAT_EQ(a->GetCurrentClipLength(0), 0.0f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
    EXPECT_EQ(a->layerCount(), 0);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    auto c = std::make_unique<AnimatorController>();
    c->parameters = {Param("Moving", "bool"), Param("SpeedRatio", "float")};
    AnimatorLayerDesc layer;
    layer.states = {State("Idle")};
    c->layers = {layer};
    Animator* a = MakeAnimator(Keep(std::move(c)));
    LogCapture capture;
    // Repeats of the same mistake stay quiet after the first. "Movng" is misspelt on purpose, and
    // SpeedRatio is a float written as an int: the 4 is refused, not converted.
    for (int i = 0; i < 3; ++i) {
        a->SetBool("Movng", true);
        a->SetInteger("SpeedRatio", 4);
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no such parameter"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "wrong type"), 1);
    EXPECT_FLOAT_EQ(a->GetFloat("SpeedRatio"), 0.0f);
    EXPECT_FALSE(a->GetBool("Moving"));
}

TEST_F(AnimatorTest, DisabledAnimatorsStandStillAndDestroyedOnesLeaveTheService) {
    AnimationClip* clip = MakeClip(1, true, {{"Body", "position", {{0, {0, 0, 0}}, {1, {1, 0, 0}}}}});
    auto c = std::make_unique<AnimatorController>();
    AnimatorLayerDesc layer;
    layer.states = {State("Loop", clip)};
    c->layers = {layer};
    AnimatorController* controller = Keep(std::move(c));
    Animator* a = MakeAnimator(controller);
    Animator* b = MakeAnimator(controller);
    EXPECT_EQ(AnimationSystem::Get().animatorCount(), 2);
    Run(0.25f);
    a->SetEnabled(false);
    Run(0.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(b->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    Destroy(&b->sceneObject());
    engine.Tick(0.125f);
    // Zero although a's object still exists: a disabled animator is not counted, and b went with
    // its object.
    EXPECT_EQ(AnimationSystem::Get().animatorCount(), 0);
    Run(0.25f);  // nothing dangles
}

}  // namespace
