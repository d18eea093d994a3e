// Kept instances: while the loader keeps released instances, a released copy
// is taken out of play at the end of its frame as if destroyed, and the next
// instantiation of its address hands it back exactly as a new copy would be:
// template values, fresh component state, Refs into itself, the lifecycle
// run again. Copies of other templates inside it go back to their own.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/assets/asset_loader.h"
#include "platform/assets/assets.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_graph.h"
#include "support/engine_fixture.h"
#include "support/probes.h"

using namespace platform;
using testing_support::Probe;
using testing_support::ProbeCalls;

namespace {
class KeptInstancesTest : public testing_support::EngineFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/platform/fixtures/assets"; }

    SceneObject* Make(const char* address, Vec3 at = {}) {
        auto op = Assets::InstantiateAsync(address, at, Quat::Identity());
        Step();
        return op.Succeeded() ? op.Result().get() : nullptr;
    }
    static bool Called(const std::string& call) {
        return std::count(ProbeCalls().begin(), ProbeCalls().end(), call) > 0;
    }
};

TEST_F(KeptInstancesTest, AReleasedCopyComesBackAsANewCopyWouldBe) {
    Assets::KeepReleasedInstances(true);
    SceneObject* first = Make("Crate");
    ASSERT_NE(first, nullptr);
    Step(2);
    Probe* probe = first->GetComponent<Probe>();
    ASSERT_GT(probe->updates, 0);
    probe->value = 99;
    Transform* lid = first->transform().Find("Lid");
    lid->SetLocalPosition({7, 7, 7});
    CreateObject("Node", &first->transform());                             // made in play, no component
    CreateObject("Loose", lid)->AddComponent<Probe>();                     // made in play, with one
    const Ref<Probe> oldProbe(probe);
    const Ref<SceneObject> oldRoot(first);

    ASSERT_TRUE(Assets::ReleaseInstance(first));
    EXPECT_TRUE(oldProbe) << "a released copy is there until the end of its frame, as a destroyed one";
    ProbeCalls().clear();
    Step();
    EXPECT_FALSE(oldProbe);
    EXPECT_FALSE(oldRoot);
    for (const char* call : {"OnDisable:Crate", "OnDestroy:Crate", "OnDestroy:Lid", "OnDestroy:Loose"})
        EXPECT_TRUE(Called(call)) << call;
    EXPECT_EQ(AssetLoader::Get().keptInstanceCount(), 1);

    ProbeCalls().clear();
    // The kept copy and a new one, asked for in the same frame, must match.
    auto reused = Assets::InstantiateAsync("Crate", {5, 0, 0}, Quat::Identity());
    auto fresh = Assets::InstantiateAsync("Crate", {5, 0, 0}, Quat::Identity());
    Step();
    SceneObject* second = reused.Result().get();
    ASSERT_EQ(second, first) << "the kept copy is handed out again";
    ASSERT_TRUE(fresh.Result());
    EXPECT_EQ(AssetLoader::Get().keptInstanceCount(), 0);
    Probe* again = second->GetComponent<Probe>();
    Probe* made = fresh.Result()->GetComponent<Probe>();
    EXPECT_EQ(again->value, 3);
    EXPECT_EQ(again->updates, made->updates) << "state the component kept went with it";
    EXPECT_EQ(again->self.get(), second);
    Transform* newLid = second->transform().Find("Lid");
    ASSERT_NE(newLid, nullptr);
    EXPECT_EQ(again->target.get(), &newLid->sceneObject()) << "Refs point into the copy, not the template";
    EXPECT_EQ(newLid->localPosition(), (Vec3{0, 1, 0}));
    EXPECT_EQ(second->transform().position(), (Vec3{5, 0, 0}));
    EXPECT_NE(second->transform().Find("Node"), nullptr);
    EXPECT_EQ(newLid->Find("Loose"), nullptr);
    for (const char* call : {"Awake:Crate", "OnEnable:Crate", "Start:Crate", "Awake:Lid", "Start:Lid"})
        EXPECT_EQ(std::count(ProbeCalls().begin(), ProbeCalls().end(), call), 2) << call << ", once for each copy";
}

TEST_F(KeptInstancesTest, CopiesInsideAReleasedOneGoBackToTheirOwnTemplate) {
    Assets::KeepReleasedInstances(true);
    SceneObject* crate = Make("Crate");
    SceneObject* barrel = Make("Barrel");
    ASSERT_TRUE(crate && barrel);
    barrel->transform().SetParent(crate->transform().Find("Lid"), true);
    Assets::ReleaseInstance(crate);
    Step();
    EXPECT_EQ(AssetLoader::Get().keptInstanceCount(), 2);
    SceneObject* again = Make("Barrel");
    EXPECT_EQ(again, barrel);
    EXPECT_EQ(again->transform().parent(), nullptr);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(Make("Crate"), crate);
    EXPECT_EQ(crate->transform().Find("Lid")->childCount(), 0);
}

TEST_F(KeptInstancesTest, CopiesMadeAheadWakeWhenHandedOutAndGoWhenKeepingStops) {
    const int before = SceneGraph::Get().CountLiveObjects();
    Assets::KeepCopies("Crate", 2);
    EXPECT_EQ(AssetLoader::Get().keptInstanceCount(), 0) << "nothing is kept unless keeping is on";

    Assets::KeepReleasedInstances(true);
    ProbeCalls().clear();
    Assets::KeepCopies("Crate", 2);
    Assets::KeepCopies("Crate", 2);
    EXPECT_EQ(AssetLoader::Get().keptInstanceCount(), 2);
    EXPECT_TRUE(ProbeCalls().empty()) << "copies waiting are out of play";
    SceneObject* used = Make("Crate");
    ASSERT_NE(used, nullptr);
    EXPECT_TRUE(Called("Awake:Crate"));
    EXPECT_EQ(AssetLoader::Get().keptInstanceCount(), 1);

    Assets::ReleaseInstance(used);
    Assets::KeepReleasedInstances(false);  // the copy released this frame goes too
    Step();
    EXPECT_EQ(AssetLoader::Get().keptInstanceCount(), 0);
    EXPECT_EQ(SceneGraph::Get().CountLiveObjects(), before);
}

}  // namespace
