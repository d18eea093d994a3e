// Pins down the checks an animator controller makes when it is built, so that
// content mistakes fail the load with the place named instead of animating
// wrongly, and the example controller shipped in assets/examples loaded
// through the asset loader and driven like a character.
#include <gtest/gtest.h>

#include <functional>

#include "animation_fixture.h"
#include "platform/assets/assets.h"

using namespace platform;
using namespace animtest;

namespace {

class AnimTestTunable : public StateMachineBehaviour {
public:
    // These defaults differ from the values the conversion test sets (-3, 0.25, true,
    // "RandomIdle"), so a setting that was never applied shows up there.
    int count = 0;
    float weight = 0;
    bool flag = false;
    std::string parameter;
    // Registered like the others, but a Vec3 has no text form. Setting it from content must
    // therefore fail the build with its own message, not as an unknown field.
    Vec3 offset;
    static void DescribeFields(FieldList<AnimTestTunable>& f) {
        f.Add("count", &AnimTestTunable::count).Range(INT32_MIN, INT32_MAX);
        f.Add("weight", &AnimTestTunable::weight).Range(-1e9, 1e9);
        f.Add("flag", &AnimTestTunable::flag);
        f.Add("parameter", &AnimTestTunable::parameter);
        f.Add("offset", &AnimTestTunable::offset);
    }
};
RUNNER_REGISTER_TYPE(AnimTestTunable)

// A valid controller: Idle <-> Run on "Moving", any state -> Hit on "Hit".
std::unique_ptr<AnimatorController> Valid() {
    auto c = std::make_unique<AnimatorController>();
    // Lane is there to be the wrong type for a speed parameter. Moving and Hit take different
    // condition modes: "false" fits the bool but not the trigger.
    c->parameters = {Param("Moving", "bool"), Param("Hit", "trigger"), Param("Speed", "float"), Param("Lane", "int")};
    AnimatorLayerDesc layer;
    layer.defaultState = "Idle";
    // The edits in the test below address these by index: 0 is Idle, 1 is Run, 2 is Hit, and
    // parameters[0] is Moving. A new order would aim them at the wrong place.
    layer.states = {State("Idle", nullptr, {To("Run", {When("Moving")})}),
                    State("Run", nullptr, {To("Idle", {When("Moving", "false")})}), State("Hit")};
    layer.anyStateTransitions = {To("Hit", {When("Hit")})};
    c->layers = {layer};
    return c;
}

class AnimatorControllerTest : public AnimationFixture {};

TEST_F(AnimatorControllerTest, BadContentFailsTheBuildWithThePlaceNamed) {
    using Edit = std::function<void(AnimatorController&)>;
    struct Case {
        const char* what;
        Edit edit;
        // A part of the expected error that names the place or the bad value, so the rest of the
        // wording can change without breaking the case.
        const char* fragment;
    };
    // Returns a reference, so the edits change the controller under test and not a copy of its
    // layer. The case lambdas capture this helper by reference, so it has to be declared before
    // them and live as long.
    auto base = [](AnimatorController& c) -> AnimatorLayerDesc& { return c.layers[0]; };
    const Case cases[] = {
        {"no layer", [](AnimatorController& c) { c.layers.clear(); }, "at least one layer"},
        {"no state", [&](AnimatorController& c) { base(c).states.clear(); }, "has no state"},
        {"unknown parameter type", [](AnimatorController& c) { c.parameters[0].type = "double"; }, "unknown type \"double\""},
        {"parameter twice", [](AnimatorController& c) { c.parameters.push_back(Param("Moving", "int")); }, "declared twice"},
        {"state twice", [&](AnimatorController& c) { base(c).states.push_back(State("Run")); }, "state \"Run\" is declared twice"},
        {"missing default state", [&](AnimatorController& c) { base(c).defaultState = "Sleep"; }, "default state \"Sleep\""},
        {"transition to nowhere", [&](AnimatorController& c) { base(c).states[0].transitions[0].to = "Fly"; },
         "state \"Idle\": transition: no state named \"Fly\""},
        {"unknown condition parameter", [&](AnimatorController& c) { base(c).states[1].transitions[0].conditions[0].parameter = "Movin"; },
         "unknown parameter \"Movin\""},
        {"mode that does not fit a bool", [&](AnimatorController& c) { base(c).states[0].transitions[0].conditions[0].mode = "greater"; },
         "mode \"greater\" does not fit"},
        {"false on a trigger", [&](AnimatorController& c) { base(c).anyStateTransitions[0].conditions[0].mode = "false"; },
         "any-state transition to \"Hit\""},
        {"unknown mode", [&](AnimatorController& c) { base(c).states[0].transitions[0].conditions[0].mode = "yes"; }, "mode \"yes\""},
        {"nothing to wait for", [&](AnimatorController& c) { base(c).states[0].transitions[0].conditions.clear(); },
         "neither a condition nor an exit time"},
        {"negative duration", [&](AnimatorController& c) { base(c).states[0].transitions[0].duration = -1; }, "must not be negative"},
        {"speed parameter not a float", [&](AnimatorController& c) { base(c).states[1].speedParameter = "Lane"; },
         "speed parameter \"Lane\" is not a float"},
        {"unknown behaviour type", [&](AnimatorController& c) { base(c).states[2].behaviours.push_back({"RestartRuning", {}}); },
         "\"RestartRuning\" is not a registered state behaviour type"},
        {"a component is not a state behaviour", [&](AnimatorController& c) { base(c).states[2].behaviours.push_back({"Animator", {}}); },
         "\"Animator\" is not a registered state behaviour type"},
        {"unknown behaviour field", [&](AnimatorController& c) { base(c).states[2].behaviours.push_back({"AnimTestTunable", {{"cuont", "3"}}}); },
         "AnimTestTunable.cuont: unknown field"},
        {"bad integer", [&](AnimatorController& c) { base(c).states[2].behaviours.push_back({"AnimTestTunable", {{"count", "three"}}}); },
         "AnimTestTunable.count: expected an integer"},
        {"bad number", [&](AnimatorController& c) { base(c).states[2].behaviours.push_back({"AnimTestTunable", {{"weight", "1.5x"}}}); },
         "expected a number"},
        {"bad bool", [&](AnimatorController& c) { base(c).states[2].behaviours.push_back({"AnimTestTunable", {{"flag", "yes"}}}); },
         "expected true or false"},
        {"field kind without text form", [&](AnimatorController& c) { base(c).states[2].behaviours.push_back({"AnimTestTunable", {{"offset", "1"}}}); },
         "cannot be set on a state behaviour"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh controller for each case keeps one mistake in it at a time, so an earlier edit
        // cannot be what fails the build.
        auto c = Valid();
        k.edit(*c);
        std::string error;
        EXPECT_FALSE(c->Build(error));
        // A failed build must leave the controller unbuilt, because an animator treats an unbuilt
        // controller like none at all; AnAnimatorThatIsNotBuiltDoesNothing relies on that.
        EXPECT_FALSE(c->isBuilt());
        EXPECT_NE(error.find(k.fragment), std::string::npos) << error;
    }
    std::string error;
    // The counter-check: the unedited controller builds, so the failures above come from the edits
    // and not from a mistake in Valid().
    EXPECT_TRUE(Valid()->Build(error)) << error;
}

TEST_F(AnimatorControllerTest, BehaviourSettingsAreConvertedToTheirFieldTypes) {
    auto c = Valid();
    c->layers[0].states[2].behaviours.push_back(
        {"AnimTestTunable", {{"count", "-3"}, {"weight", "0.25"}, {"flag", "true"}, {"parameter", "RandomIdle"}}});
    AnimatorController* controller = Keep(std::move(c));
    Animator* a = MakeAnimator(controller);
    // No tick is run here, so the behaviour can be found and has its settings before its state,
    // Hit, is ever entered.
    auto* t = a->GetBehaviour<AnimTestTunable>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->count, -3);
    EXPECT_FLOAT_EQ(t->weight, 0.25f);
    EXPECT_TRUE(t->flag);
    EXPECT_EQ(t->parameter, "RandomIdle");
}

TEST_F(AnimatorControllerTest, AnAnimatorThatIsNotBuiltDoesNothing) {
    AnimatorController unbuilt;  // filled but never built: treated like no controller
    // The content is the same that builds without error elsewhere, so the Build call left out is
    // the one reason why the animator ends up with no layers and ignores Moving.
    unbuilt.layers = Valid()->layers;
    unbuilt.parameters = Valid()->parameters;
    Animator* a = MakeAnimator(&unbuilt);
    a->SetBool("Moving", true);
    engine.Tick(0.125f);
    EXPECT_EQ(a->layerCount(), 0);
    EXPECT_FALSE(a->GetBool("Moving"));
    a->controller = nullptr;  // the controller dies before the animator
}

TEST_F(AnimatorControllerTest, TheExampleControllerLoadsFromContentAndRuns) {
    auto* controller = Assets::Get<AnimatorController>("ExampleRunnerController");
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->isBuilt());
    const SceneObject* prefab = Assets::GetTemplate("ExampleRunner");
    ASSERT_NE(prefab, nullptr);
    SceneObject* runner = Instantiate(*prefab);
    auto* a = runner->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    // The reference stored in the prefab has to resolve to the very object that Assets::Get
    // returns, not to a second copy.
    EXPECT_EQ(a->controller.get(), controller);
    // Read before the first tick, so this is the clip of the default state, Idle.
    EXPECT_FLOAT_EQ(a->GetCurrentClipLength(0), 2.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("RunSpeed"), 1.0f);

    engine.Tick(0.125f);
    EXPECT_TRUE(InState(*a, "Idle"));
    a->SetBool("Moving", true);
    engine.Tick(0.125f);
    EXPECT_TRUE(InState(*a, "Run"));
    EXPECT_FLOAT_EQ(a->GetCurrentClipLength(0), 0.5f);
    a->SetFloat("RunSpeed", 2);
    Run(0.5f);
    // Run was entered at time zero by the tick before. 0.5 s at speed 2 plays 1 s of clip, and
    // over a length of 0.5 s that makes 2.0 loops.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 1e-4f);
    // Two whole loops bring the clip back to its start, where the body leans 10 degrees about x.
    EXPECT_LT(Quat::Angle(runner->transform().Find("Body")->localRotation(), Quat::Euler(10, 0, 0)), 0.1f);

    a->SetTrigger("Hit");
    engine.Tick(0.125f);
    EXPECT_TRUE(InState(*a, "Stumble"));
    // One second is enough for the stumble to end, and since Hit was used up on entry, nothing
    // sends Run back into it.
    Run(1.0f);
    EXPECT_TRUE(InState(*a, "Run")) << "the stumble plays once and returns to running";

    // the spinner's blade turns on its own
    SceneObject* spinner = Instantiate(*Assets::GetTemplate("ExampleSpinner"));
    Run(0.25f);
    // The spinner is given no parameter and no Play call; its default state alone has to bring the
    // blade to 90 degrees in a quarter of a second.
    EXPECT_LT(Quat::Angle(spinner->transform().Find("Blade")->localRotation(), Quat::AngleAxis(90, Vec3::Up())), 0.05f);
    EXPECT_TRUE(Assets::ValidateAll().empty());
}

}  // namespace
