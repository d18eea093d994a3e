// Buttons call the operations bound to them in content: with no argument or
// with a fixed int, float, bool or string, on the first component of the
// target that registered the name, after the code listeners. A misspelt
// operation is reported when the scene loads and a call whose target has gone
// is skipped with an error; neither crashes nor calls anything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/headless/scripted_input.h"
#include "platform/scene/persistent_call.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Records every bound call it receives, in order.
class BindingProbe : public Behaviour {
public:
    std::vector<std::string> calls;
    void Plain() { calls.push_back("Plain"); }
    void Step(int dir) { calls.push_back("Step " + std::to_string(dir)); }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Flag(bool b) { calls.push_back(b ? "Flag true" : "Flag false"); }
    void Load(std::string_view name) { calls.push_back("Load " + std::string(name)); }
    static void DescribeFields(FieldList<BindingProbe>& f) {
        f.Inherit<Behaviour>();
        f.Operation("Plain", &BindingProbe::Plain);
        f.Operation("Step", &BindingProbe::Step);
        f.Operation("Scale", &BindingProbe::Scale);
        f.Operation("Flag", &BindingProbe::Flag);
        f.Operation("Load", &BindingProbe::Load);
    }
};
RUNNER_REGISTER_TYPE(BindingProbe)

// A subclass declares only what differs: its own "Plain"; the rest comes from its base.
class BindingProbeChild : public BindingProbe {
public:
    void OwnPlain() { calls.push_back("Child Plain"); }
    static void DescribeFields(FieldList<BindingProbeChild>& f) {
        f.Inherit<BindingProbe>();
        f.Operation("Plain", &BindingProbeChild::OwnPlain);
    }
};
RUNNER_REGISTER_TYPE(BindingProbeChild)

class UiBinding : public testing_support::EngineFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/platform/fixtures/bindings"; }
    BindingProbe* Probe() { return FindObject("Target")->GetComponent<BindingProbe>(); }
    void Tap(Vec2 p) {
        ScriptedInput::Get().Tap(p);
        Step(3);
    }
};

TEST_F(UiBinding, TapCallsTheBoundOperationsInOrderWithTheirFixedArguments) {
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow("menu"));
    Step();
    Tap({100, 50});
    EXPECT_EQ(Probe()->calls, (std::vector<std::string>{"Step 1", "Plain"}));
    Probe()->calls.clear();
    Tap({400, 50});
    EXPECT_EQ(Probe()->calls, (std::vector<std::string>{"Load shop", "Scale -0.500000", "Flag true"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(UiBinding, CodeListenersRunFirstAndANonInteractableButtonCallsNothing) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("menu"));
    Step();
    Button* next = FindObject("Menu/Next")->GetComponent<Button>();
    next->onClick.Subscribe([this] { Probe()->calls.push_back("listener"); });
    EXPECT_TRUE(next->Click());
    EXPECT_EQ(Probe()->calls, (std::vector<std::string>{"listener", "Step 1", "Plain"}));
    Probe()->calls.clear();
    next->interactable = false;
    EXPECT_FALSE(next->Click());
    Tap({100, 50});
    EXPECT_TRUE(Probe()->calls.empty());
}

TEST_F(UiBinding, MisspeltOperationIsReportedWhenTheSceneLoadsAndCallsNothing) {
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow("misspelt"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Button Broken: no operation \"Stpe\" on Target"));
    log.Clear();
    EXPECT_TRUE(FindObject("Menu/Broken")->GetComponent<Button>()->Click());
    EXPECT_TRUE(Probe()->calls.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no component of Target has an operation \"Stpe\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "(its components: BindingProbe)")) << "the registered type name";
}

TEST_F(UiBinding, ASubclassAnswersToItsBasesOperationsAndReplacesTheOnesItDeclares) {
    SceneObject* o = CreateObject("Child");
    auto* child = o->AddComponent<BindingProbeChild>();
    PersistentCall step;
    step.target = Ref<SceneObject>(o);
    step.method = "Step";
    step.intArgument = -1;
    PersistentCall plain = step;
    plain.method = "Plain";
    PersistentCall load = step;
    load.method = "Load";
    load.stringArgument = "shop";
    EXPECT_TRUE(step.IsResolvable());
    EXPECT_TRUE(step.Invoke("test"));
    EXPECT_TRUE(plain.Invoke("test"));
    EXPECT_TRUE(load.Invoke("test"));
    // Delayed calls by name find the same operations.
    child->Invoke("Plain", 0);
    Step();
    EXPECT_EQ(child->calls, (std::vector<std::string>{"Step -1", "Child Plain", "Load shop", "Child Plain"}));
}

TEST_F(UiBinding, CallWhoseTargetWasDestroyedIsSkippedAndTheRestStillRun) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("menu"));
    SceneObject* other = CreateObject("Other");
    auto* survivor = other->AddComponent<BindingProbe>();
    Button* named = FindObject("Menu/Named")->GetComponent<Button>();
    // First call goes to an object that is destroyed below, the second to one that stays.
    PersistentCall gone;
    gone.target = Ref<SceneObject>(FindObject("Target"));
    gone.method = "Plain";
    PersistentCall stays;
    stays.target = Ref<SceneObject>(other);
    stays.method = "Step";
    stays.intArgument = -1;
    named->onClickCalls = {gone, stays};
    Destroy(FindObject("Target"));
    Step();
    LogCapture log;
    EXPECT_TRUE(named->Click());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the target of \"Plain\" no longer exists"));
    EXPECT_EQ(survivor->calls, (std::vector<std::string>{"Step -1"}));
}

TEST_F(UiBinding, CopiedButtonCallsIntoTheCopyOfItsTarget) {
    // A template with its own target inside: the copy's binding must follow the copy.
    SceneObject* root = CreateObject("Row");
    auto* probe = root->AddComponent<BindingProbe>();
    root->AddComponent<Canvas>();
    SceneObject* b = CreateObject("Claim", &root->transform());
    b->AddComponent<Image>();
    auto* button = b->AddComponent<Button>();
    PersistentCall call;
    call.target = Ref<SceneObject>(root);
    call.method = "Plain";
    button->onClickCalls = {call};
    SceneObject* copy = Instantiate(*root);
    ASSERT_TRUE(copy->transform().Find("Claim")->sceneObject().GetComponent<Button>()->Click());
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(copy->GetComponent<BindingProbe>()->calls, (std::vector<std::string>{"Plain"}));
}

}  // namespace
