// The scene graph: lifecycle order, deferred destruction and Refs, hierarchy
// and placement, component lookup, template copies with internal references,
// objects kept across scene loads, and delayed calls by name.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/physics/layer_mask.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "support/engine_fixture.h"
#include "support/probes.h"

using namespace platform;
using testing_support::Probe;
using testing_support::ProbeCalls;

namespace {
// Builds small hierarchies or loads fixture scenes, then checks them before and after stepping
// frames. Probe components append their callbacks to one shared list, read through ProbeCalls, so
// tests compare whole call sequences and clear the list between phases. Activation and reparenting
// show their effect inside the call, while Destroy and LoadScene take effect during a later Step;
// several tests therefore look at both sides of that Step.
class SceneTest : public testing_support::EngineFixture {
protected:
    // The "Crate" template and the "start" and "other" scenes are looked up by name under this
    // directory.
    std::string AssetsDir() const override { return testing_support::TestDir() + "/platform/fixtures/assets"; }
};

// Drops the calls that begin with prefix and keeps the order of the rest. rfind with position 0
// matches only at the very start, so the prefix "Update" removes "Update:a" but leaves
// "LateUpdate:a".
std::vector<std::string> Without(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& c : calls)
        if (c.rfind(prefix, 0) != 0) out.push_back(c);
    return out;
}

TEST_F(SceneTest, LifecycleRunsInTheDocumentedOrder) {
    SceneObject* a = CreateObject("a");
    a->AddComponent<Probe>();
    // Both callbacks run inside AddComponent because the object is already active; Start waits for
    // the first frame.
    EXPECT_EQ(ProbeCalls(), (std::vector<std::string>{"Awake:a", "OnEnable:a"}));
    Step();
    EXPECT_EQ(ProbeCalls(), (std::vector<std::string>{"Awake:a", "OnEnable:a", "Start:a", "Update:a", "LateUpdate:a"}));
    ProbeCalls().clear();
    a->SetActive(false);
    Step();
    EXPECT_EQ(ProbeCalls(), (std::vector<std::string>{"OnDisable:a"}));
    ProbeCalls().clear();
    a->SetActive(true);
    // Enabled and marked for destruction before the same frame: the object still gets its
    // LateUpdate, and only then OnDisable and OnDestroy. Neither Awake nor Start comes a second
    // time.
    Destroy(a);
    Step();
    EXPECT_EQ(Without(ProbeCalls(), "Update"),
              (std::vector<std::string>{"OnEnable:a", "LateUpdate:a", "OnDisable:a", "OnDestroy:a"}));
}

namespace {
// One list for the whole process, so a test clears it before the frames it wants to compare.
std::vector<std::string>& TickCalls() {
    static std::vector<std::string> calls;
    return calls;
}
// Each overrides some of the per-frame callbacks and none of the others.
struct UpdateOnly : Behaviour {
    void Update() override { TickCalls().push_back("Update:" + sceneObject().name()); }
};
struct LateOnly : Behaviour {
    void LateUpdate() override { TickCalls().push_back("LateUpdate:" + sceneObject().name()); }
};
// Has neither Update nor LateUpdate of its own, so an entry from it can only come from the pause
// event.
struct Quiet : Behaviour {
    void OnApplicationPause(bool) override { TickCalls().push_back("Pause:" + sceneObject().name()); }
};
}  // namespace

// Behaviours whose Update or LateUpdate is Behaviour's own are not called for
// it again, while the others keep their enable order from frame to frame, also
// across a disable and enable, and the application's events still reach them all.
TEST_F(SceneTest, OnlyBehavioursWithTheirOwnUpdatesAreUpdatedInEnableOrder) {
    CreateObject("a")->AddComponent<UpdateOnly>();
    CreateObject("q")->AddComponent<Quiet>();
    CreateObject("b")->AddComponent<LateOnly>();
    Behaviour* c = CreateObject("c")->AddComponent<UpdateOnly>();
    CreateObject("d")->AddComponent<LateOnly>();
    TickCalls().clear();
    // Every Update comes before the first LateUpdate, whatever the creation order: a, b, c, d give
    // a, c and then b, d.
    const std::vector<std::string> frame{"Update:a", "Update:c", "LateUpdate:b", "LateUpdate:d"};
    // Repeated because an order that is right in the first frame could still change once the scene
    // has dropped the behaviours it need not call.
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(TickCalls(), frame) << "frame " << i;
        TickCalls().clear();
    }
    c->SetEnabled(false);
    Step();
    EXPECT_EQ(TickCalls(), (std::vector<std::string>{"Update:a", "LateUpdate:b", "LateUpdate:d"}));
    TickCalls().clear();
    c->SetEnabled(true);  // at the end now
    // Enabled after c was enabled again, so it must follow c in the update order.
    CreateObject("e")->AddComponent<UpdateOnly>();
    Step();
    Step();
    // The two frames after the change are discarded; the third shows the order that lasts.
    TickCalls().clear();
    Step();
    EXPECT_EQ(TickCalls(), (std::vector<std::string>{"Update:a", "Update:c", "Update:e", "LateUpdate:b", "LateUpdate:d"}));
    TickCalls().clear();
    engine->PostApplicationPause(true);
    Step();
    // Counts the one entry instead of comparing the list, since the same frame also logs the
    // updates.
    EXPECT_EQ(std::count(TickCalls().begin(), TickCalls().end(), "Pause:q"), 1);
}

TEST_F(SceneTest, AwakeIsDeferredUntilTheObjectFirstBecomesActive) {
    SceneObject* parent = CreateObject("parent");
    // Deactivated before the child exists, so the child is active in itself but not in the
    // hierarchy, and its component must not wake yet.
    parent->SetActive(false);
    SceneObject* child = CreateObject("child", &parent->transform());
    child->AddComponent<Probe>();
    EXPECT_TRUE(ProbeCalls().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    // Awake and OnEnable arrive within the parent's SetActive, with no frame stepped.
    EXPECT_EQ(ProbeCalls(), (std::vector<std::string>{"Awake:child", "OnEnable:child"}));
}

TEST_F(SceneTest, DestructionHappensAtTheEndOfTheFrameAndEmptiesRefs) {
    SceneObject* a = CreateObject("a");
    SceneObject* child = CreateObject("child", &a->transform());
    auto* probe = child->AddComponent<Probe>();
    // Only the parent is destroyed below; the Refs to its child and to the child's component must
    // empty along with it.
    Ref<SceneObject> ra(a), rc(child);
    Ref<Probe> rp(probe);
    Destroy(a);
    EXPECT_TRUE(ra);  // still there for the rest of the frame
    EXPECT_TRUE(a->isDestroying());
    Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rp);
    EXPECT_EQ(rp.get(), nullptr);
    Destroy(static_cast<SceneObject*>(nullptr));  // harmless
}

TEST_F(SceneTest, ReparentingKeepsWorldOrLocalPlacement) {
    SceneObject* p = CreateObject("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(Quat::Euler(0, 90, 0));
    SceneObject* c = CreateObject("c");
    c->transform().SetPosition({1, 2, 3});

    // With true the world position is kept, so the local one is recalculated against the moved and
    // rotated parent.
    c->transform().SetParent(&p->transform(), true);
    Vec3 world = c->transform().position();
    EXPECT_NEAR(world.x, 1, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    EXPECT_NEAR(world.z, 3, 1e-4);

    // Detaching with true brings the local values back to (1, 2, 3), which the next call, with
    // false, then takes unchanged as the placement under p.
    c->transform().SetParent(nullptr, true);
    c->transform().SetParent(&p->transform(), false);
    Vec3 local = c->transform().localPosition();
    EXPECT_NEAR(local.x, 1, 1e-4);
    EXPECT_NEAR(local.y, 2, 1e-4);
    EXPECT_NEAR(local.z, 3, 1e-4);
    world = c->transform().position();  // rotated 90 degrees about y, then moved
    // The turn about y takes local (1, 2, 3) to (3, 2, -1), and the parent's position adds 10 to
    // x, giving (13, 2, -1).
    EXPECT_NEAR(world.x, 10 + 3, 1e-4);
    EXPECT_NEAR(world.z, -1, 1e-4);

    // no cycles
    LogCapture log;
    // c is a child of p at this point, so the call would close a loop; it must log an error and
    // leave p without a parent.
    p->transform().SetParent(&c->transform());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
    EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST_F(SceneTest, SiblingOrderAndLookupInChildren) {
    SceneObject* root = CreateObject("root");
    SceneObject* a = CreateObject("a", &root->transform());
    SceneObject* b = CreateObject("b", &root->transform());
    SceneObject* c = CreateObject("c", &root->transform());
    // Moves c from index 2 to the front, which shifts a from 0 to 1 and b from 1 to 2.
    c->transform().SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0), &c->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(root->transform().Find("b"), &b->transform());

    auto* hidden = b->AddComponent<Probe>();
    b->SetActive(false);
    // By default the search passes over inactive objects; the argument true includes them.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), hidden);
}

TEST_F(SceneTest, CopiedTemplateReferencesPointIntoTheCopy) {
    const SceneObject* crate = Assets::GetTemplate("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->activeInHierarchy());  // templates never run
    EXPECT_TRUE(ProbeCalls().empty());
    EXPECT_EQ(crate->layer(), LayerMask::k_IgnoreRaycastLayer);  // named "Ignore Raycast" in the file

    SceneObject* copy = Instantiate(*crate, Vec3{5, 0, 0}, Quat::Identity());
    auto* probe = copy->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 3);
    EXPECT_EQ(probe->self.get(), copy);
    // In the template these references join the root and its lid in both directions. Each must now
    // lead to its counterpart in the copy, since one left as it was would reach into the template.
    EXPECT_EQ(probe->target.get(), &copy->transform().Find("Lid")->sceneObject());
    auto* lid = copy->transform().Find("Lid")->sceneObject().GetComponent<Probe>();
    EXPECT_EQ(lid->target.get(), copy);
    // Only the root was given a position; the lid follows it through the hierarchy.
    EXPECT_NEAR(lid->transform().position().x, 5, 1e-5);
    // the whole copy wakes before any of it is enabled
    EXPECT_EQ(ProbeCalls(), (std::vector<std::string>{"Awake:Crate", "Awake:Lid", "OnEnable:Crate", "OnEnable:Lid"}));
}

TEST_F(SceneTest, KeptObjectsSurviveSceneLoads) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("start"));
    SceneObject* kept = CreateObject("kept");
    DontDestroyOnLoad(kept);
    // Held as a Ref so that the unloading of its scene can be seen below; a plain pointer would be
    // left dangling.
    Ref<SceneObject> manager(FindObject("Manager"));
    ASSERT_TRUE(manager);
    // the scene's references resolve across its roots, into a nested template copy
    EXPECT_EQ(manager->GetComponent<Probe>()->target.get(), FindObject("World/Crate"));
    EXPECT_NEAR(FindObject("World/Crate")->transform().position().x, 2, 1e-5);
    // a copy of a template can rewrite its children's components
    auto* lid = FindObject("World/Crate/Lid")->GetComponent<Probe>();
    EXPECT_EQ(lid->value, 42);
    EXPECT_EQ(lid->target.get(), manager.get());

    SceneManager::LoadScene("other");
    EXPECT_TRUE(manager);  // applied at the start of the next frame
    Step();
    EXPECT_FALSE(manager);
    EXPECT_NE(FindObject("Other"), nullptr);
    // Compares addresses: the very same object must survive, not a new one with its name.
    EXPECT_EQ(FindObject("kept"), kept);

    // Additive loading keeps the current scene, so Other and Manager are both found afterwards.
    SceneManager::LoadScene("start", LoadSceneMode::Additive);
    Step();
    EXPECT_NE(FindObject("Other"), nullptr);
    EXPECT_NE(FindObject("Manager"), nullptr);

    LogCapture log;
    SceneManager::LoadScene("nowhere");
    // An unknown scene is reported by the call itself, before any frame runs.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nowhere"));
}

TEST_F(SceneTest, InvokeCallsARegisteredMethodAfterADelay) {
    SceneObject* a = CreateObject("a");
    auto* probe = a->AddComponent<Probe>();
    // The call is due between the second and the fourth frame: not made after two, made exactly
    // once after four, and no longer pending then.
    probe->Invoke("Ping", 0.05f);
    EXPECT_TRUE(probe->IsInvoking());
    Step(2);
    EXPECT_EQ(std::count(ProbeCalls().begin(), ProbeCalls().end(), "Ping:a"), 0);
    Step(2);
    EXPECT_EQ(std::count(ProbeCalls().begin(), ProbeCalls().end(), "Ping:a"), 1);
    EXPECT_FALSE(probe->IsInvoking());

    LogCapture log;
    // No method is registered under this name, and the error comes at once instead of when the
    // delay ends.
    probe->Invoke("Pong", 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to Invoke method: Probe.Pong")) << "the registered type name";
}

}  // namespace
