// The asset loader: content files read with their fields and references,
// errors that name the file and path, and asynchronous operations that
// complete on a later frame, can fail, and call back once per labelled asset;
// loads asked for before the first frame can be finished there, never later.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/assets/asset_loader.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/physics/physics.h"
#include "platform/runtime/routine.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"
#include "support/probes.h"

using namespace platform;
using testing_support::Probe;
using testing_support::ProbeData;

namespace {
// Runs the engine on the folder of well-formed content. Files that are meant to fail belong in the
// other folder, since one of these tests expects ValidateAll to find nothing.
class AssetsTest : public testing_support::EngineFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/platform/fixtures/assets"; }
};

// Runs the same engine on content with deliberate mistakes. The last check of its test counts the
// findings for the whole folder, so adding a broken file there changes that number.
class BrokenAssetsTest : public testing_support::EngineFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/platform/fixtures/broken"; }
};

// Has no behaviour of its own; the tests need a component to call StartRoutine on.
class Waiter : public Behaviour {};

// Takes the address by value because the coroutine outlives the call that starts it. The two
// outputs are references, so the caller's variables must still exist when the routine resumes,
// several frames later.
Routine AwaitInstance(std::string address, Ref<SceneObject>& out, int& resumedAtFrame) {
    auto op = Assets::InstantiateAsync(address);
    co_await op;
    out = op.Result();
    resumedAtFrame = static_cast<int>(Engine::Get().frameCount());
}

TEST_F(AssetsTest, DataAssetFieldsAndReferencesAreRead) {
    auto* data = Assets::Get<ProbeData>("Settings");
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->speed, 2.5f);
    EXPECT_EQ(data->names, (std::vector<std::string>{"a", "b"}));
    // The reference leads to the very template the loader hands out, not to a copy of it.
    EXPECT_EQ(data->crate.get(), Assets::GetTemplate("Crate"));
    EXPECT_EQ(data->later.address, "Barrel");
    EXPECT_EQ(data->address(), "Settings");
    EXPECT_TRUE(Assets::ValidateAll().empty());
}

TEST_F(AssetsTest, InstantiationCompletesOnALaterFrameNeverInsideTheCall) {
    // Gets past frame 0, because loads asked for before the first frame can be finished early.
    Step();
    auto op = Assets::InstantiateAsync("Crate", Vec3{1, 2, 3}, Quat::Identity());
    EXPECT_FALSE(op.IsDone());
    EXPECT_EQ(FindObject("Crate"), nullptr);
    bool called = false;
    // Attached while the operation is still pending; it runs during the next Step and sees the
    // final outcome.
    op.OnCompleted([&](const AsyncOp<Ref<SceneObject>>& o) { called = o.Succeeded(); });
    Step();
    ASSERT_TRUE(op.IsDone());
    EXPECT_TRUE(called);
    ASSERT_TRUE(op.Result());
    EXPECT_EQ(op.Result()->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(op.Result()->activeInHierarchy());

    // Only an object the loader instantiated can be released this way; a plain object is refused
    // with false. The operation holds a Ref, which is empty once the released copy has gone at the
    // end of the frame.
    EXPECT_TRUE(Assets::ReleaseInstance(op.Result().get()));
    EXPECT_FALSE(Assets::ReleaseInstance(CreateObject("not an instance")));
    Step();
    EXPECT_FALSE(op.Result());
}

TEST_F(AssetsTest, LatencyAndFailuresAreUnderTheTestsControl) {
    // A latency of 3 means done on the third frame: still pending after the first Step, complete
    // after the two that follow.
    Assets::SetLatency("Barrel", 3);
    Assets::FailAddress("Crate");
    auto slow = Assets::InstantiateAsync("Barrel");
    auto broken = Assets::InstantiateAsync("Crate");
    auto unknown = Assets::InstantiateAsync("Nothing");
    // Starts only after the three requests, so the error about the unknown address must be logged
    // while the frame runs, not inside the call.
    LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown address \"Nothing\""));
    // A failed operation still counts as done. Code that waits on one has to ask Succeeded before
    // it uses the result.
    EXPECT_TRUE(broken.IsDone());
    EXPECT_FALSE(broken.Succeeded());
    EXPECT_FALSE(broken.Result());
    EXPECT_FALSE(unknown.Succeeded());
    EXPECT_FALSE(slow.IsDone());
    Step(2);
    EXPECT_TRUE(slow.Succeeded());
}

TEST_F(AssetsTest, ARoutineAwaitingAnOperationResumesWhenItCompletes) {
    Waiter* w = CreateObject("w")->AddComponent<Waiter>();
    Ref<SceneObject> made;
    int frame = -1;
    Assets::SetLatency("Crate", 2);
    // Read before the routine starts, so the wait is counted from the request. From frame 0 with a
    // latency of 2 it resumes at frame 2; the third Step leaves room for a late resume to show up
    // as a wrong number instead of -1.
    int startFrame = static_cast<int>(Engine::Get().frameCount());
    w->StartRoutine(AwaitInstance("Crate", made, frame));
    Step(3);
    EXPECT_TRUE(made);
    EXPECT_EQ(frame, startFrame + 2);
}

TEST_F(AssetsTest, LabelledLoadingCallsBackOncePerAsset) {
    std::vector<std::string> templates;
    // One label covers assets of different types, and the type asked for picks among them: scene
    // objects here, probe data in the load below.
    auto op = Assets::LoadAssetsAsync<SceneObject>("props", [&](SceneObject& o) { templates.push_back(o.name()); });
    std::vector<std::string> data;
    // The returned operation is dropped at once; the load goes on and calls back without it.
    Assets::LoadAssetsAsync<ProbeData>("props", [&](ProbeData& d) { data.push_back(d.address()); });
    EXPECT_TRUE(templates.empty());
    Step(3);
    // Sorted because the order of the callbacks is not part of what is tested.
    std::sort(templates.begin(), templates.end());
    EXPECT_EQ(templates, (std::vector<std::string>{"Barrel", "Crate"}));
    EXPECT_EQ(data, (std::vector<std::string>{"Settings"}));
    EXPECT_TRUE(op.Succeeded());
    EXPECT_EQ(op.Result().size(), 2u);

    auto one = Assets::LoadAssetAsync<ProbeData>(AssetReference{"Settings"});
    Step();
    EXPECT_TRUE(one.Succeeded());
    EXPECT_EQ(one.Result()->speed, 2.5f);
}

// Asks for its second load only after the first has resumed it, so whoever finishes the pending
// loads must also notice those that appear meanwhile.
Routine LoadPropsThenACrate(std::vector<std::string>& loaded, Ref<SceneObject>& crate, bool& resumed) {
    auto all = Assets::LoadAssetsAsync<SceneObject>("props", [&loaded](SceneObject& o) { loaded.push_back(o.name()); });
    co_await all;
    resumed = all.Succeeded();
    auto one = Assets::InstantiateAsync("Crate");
    co_await one;
    crate = one.Result();
}

TEST_F(AssetsTest, LoadsAskedForBeforeTheFirstFrameFinishThereWhateverTheirLatency) {
    ASSERT_EQ(Engine::Get().frameCount(), 0);
    // A labelled load takes its latency from the label, a single one from its address. No frame is
    // stepped in this test, so neither wait of 5 could run out by itself.
    Assets::SetLatency("props", 5);
    Assets::SetLatency("Crate", 5);
    Waiter* w = CreateObject("w")->AddComponent<Waiter>();
    std::vector<std::string> loaded;
    Ref<SceneObject> crate;
    bool resumed = false;
    w->StartRoutine(LoadPropsThenACrate(loaded, crate, resumed));
    EXPECT_TRUE(loaded.empty());

    EXPECT_TRUE(AssetLoader::Get().CompleteBeforeFirstFrame());
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Barrel", "Crate"}));
    EXPECT_TRUE(resumed);
    // The load its routine asked for once resumed is finished as well.
    EXPECT_TRUE(crate);
    EXPECT_EQ(Assets::PendingCount(), 0);
}

TEST_F(AssetsTest, OnceFramesRunLoadsKeepTheirPlaceInTheFrame) {
    Step();
    auto op = Assets::InstantiateAsync("Crate");
    // Returns false once a frame has run and leaves the pending load alone; the next Step
    // completes it as usual.
    EXPECT_FALSE(AssetLoader::Get().CompleteBeforeFirstFrame());
    EXPECT_FALSE(op.IsDone());
    Step();
    EXPECT_TRUE(op.Succeeded());
}

TEST_F(BrokenAssetsTest, ContentErrorsNameTheFileAndThePath) {
    struct Case {
        const char* address;
        const char* expected;
    };
    const Case cases[] = {
        {"TypoField", "typo_field.json: /template/children/0/components/0 (Probe): unknown field \"valeu\""},
        {"TypoType", "typo_type.json: /template/components/0: unknown component type \"Prbe\""},
        {"BadAddress", "bad_address.json: /asset/crate: unknown address \"Crat\""},
    };
    for (const Case& c : cases) {
        // A capture for each row, so a message from an earlier address cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ(Assets::GetAsset(c.address), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected)) << c.address << ": "
                                                               << (log.Messages().empty() ? "" : log.Messages()[0].text);
    }
    LogCapture quiet;
    // As many findings as there are rows above, although those assets have already failed to load
    // once.
    EXPECT_EQ(Assets::ValidateAll().size(), 3u);
}

TEST_F(AssetsTest, EnabledIsTheBehavioursFlagOrTheComponentsOwnField) {
    const SceneObject* fence = Assets::GetTemplate("Fence");
    ASSERT_NE(fence, nullptr);
    auto* box = fence->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The collider has a plain field named enabled, the probe a flag read through a method. The
    // same content key has to reach both.
    EXPECT_FALSE(box->enabled);
    EXPECT_TRUE(box->isTrigger);
    auto* probe = fence->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->enabled());
    EXPECT_EQ(probe->value, 5);
}

}  // namespace
