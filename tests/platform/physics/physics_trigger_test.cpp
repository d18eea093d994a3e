// Trigger entry: which pairs notify, exactly once per new overlap, to every
// enabled behaviour of both objects, and how disabling, deactivating and
// destroying a collider end its overlaps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

// Records every OnTriggerEnter it receives (the other collider's object name).
class TriggerRecorder : public Behaviour {
public:
    // Kept in order of delivery, so a name that appears twice means two separate overlaps.
    std::vector<std::string> entered;
    // Stores the name as a string and not the collider, so the record stays readable after the
    // other object is destroyed.
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.sceneObject().name()); }
};

// Deactivates a chosen object when told of any entry.
class DeactivateOnEnter : public Behaviour {
public:
    SceneObject* victim = nullptr;
    int calls = 0;
    // Changes the scene from inside a notification, while other entries of the same frame may
    // still be waiting. Without a victim it only counts.
    void OnTriggerEnter(Collider&) override {
        ++calls;
        if (victim) victim->SetActive(false);
    }
};

// As the fields are set after the component is added, the first frame must use their values at
// that time and not the defaults.
BoxCollider* MakeBoxCollider(const std::string& name, Vec3 position, bool trigger, Vec3 size = {1, 1, 1}) {
    SceneObject* o = CreateObject(name);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

class PhysicsTriggerTest : public ::testing::Test {
protected:
    Engine engine;

    // The character: a kinematic trigger box with a recorder.
    void MakeCharacter(Vec3 position = {0, 0, 0}) {
        character = MakeBoxCollider("Character", position, true);
        // The coins and obstacles in these tests mostly have no body of their own, so this one is
        // what makes their pairs with the character eligible.
        character->sceneObject().AddComponent<KinematicBody>();
        characterLog = character->sceneObject().AddComponent<TriggerRecorder>();
    }
    // Notifications are delivered in the tick, so a test makes its changes first, calls Frame and
    // then reads the recorders.
    void Frame() { engine.Tick(1.0f / 60); }

    // Both pointers are null until MakeCharacter has run, and the scene object owns what they
    // point to.
    BoxCollider* character = nullptr;
    TriggerRecorder* characterLog = nullptr;
};

TEST_F(PhysicsTriggerTest, EntryNotifiesBothSidesOncePerOverlap) {
    MakeCharacter();
    BoxCollider* coin = MakeBoxCollider("Coin", {0.5f, 0, 0}, true);
    auto* coinLog = coin->sceneObject().AddComponent<TriggerRecorder>();

    Frame();
    EXPECT_EQ(characterLog->entered, std::vector<std::string>{"Coin"});
    EXPECT_EQ(coinLog->entered, std::vector<std::string>{"Character"});

    // Still overlapping, even after moving inside the coin: no repeat.
    for (int i = 0; i < 3; ++i) {
        // The character moves to 0, 0.1 and 0.2 while the coin stays at 0.5, so the unit boxes
        // overlap throughout.
        character->transform().SetPosition({0.1f * i, 0, 0});
        Frame();
    }
    EXPECT_EQ(characterLog->entered.size(), 1u);
    EXPECT_EQ(coinLog->entered.size(), 1u);

    // Apart, then together again: a new overlap.
    character->transform().SetPosition({5, 0, 0});
    // A frame has to run while the boxes are apart, so that the old overlap ends before the
    // character returns.
    Frame();
    EXPECT_EQ(characterLog->entered.size(), 1u);
    character->transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(characterLog->entered, (std::vector<std::string>{"Coin", "Coin"}));
    EXPECT_EQ(coinLog->entered.size(), 2u);
}

TEST_F(PhysicsTriggerTest, OnlyPairsWithATriggerAndAKinematicSideNotify) {
    // A pair needs at least one trigger, on either side, and at least one kinematic body, on
    // either side. They may belong to the same object or to different ones.
    struct Case {
        const char* what;
        bool aTrigger, aKinematic, bTrigger, bKinematic;
        bool notifies;
    };
    const Case cases[] = {
        {"kinematic trigger, static trigger", true, true, true, false, true},
        {"kinematic solid, static trigger", false, true, true, false, true},
        {"kinematic trigger, static solid", true, true, false, false, true},
        {"kinematic solid, static solid", false, true, false, false, false},
        {"two static triggers", true, false, true, false, false},
        {"two kinematic triggers", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own engine on top of the fixture's one. The objects created after it
        // belong to it, and only this engine is ticked.
        Engine local;
        BoxCollider* a = MakeBoxCollider("A", {0, 0, 0}, c.aTrigger);
        // The boxes overlap by 0.5 in x and in y, so the flags alone decide the outcome.
        BoxCollider* b = MakeBoxCollider("B", {0.5f, 0.5f, 0}, c.bTrigger);
        if (c.aKinematic) a->sceneObject().AddComponent<KinematicBody>();
        if (c.bKinematic) b->sceneObject().AddComponent<KinematicBody>();
        auto* aLog = a->sceneObject().AddComponent<TriggerRecorder>();
        auto* bLog = b->sceneObject().AddComponent<TriggerRecorder>();
        local.Tick(1.0f / 60);
        // The second tick would reveal a repeated notification, as the boxes have not moved.
        local.Tick(1.0f / 60);
        EXPECT_EQ(aLog->entered.size(), c.notifies ? 1u : 0u);
        EXPECT_EQ(bLog->entered.size(), c.notifies ? 1u : 0u);
    }
}

TEST_F(PhysicsTriggerTest, KinematicBodyOnAParentCoversItsChildColliders) {
    SceneObject* rig = CreateObject("Rig");
    // The obstacle is solid and has no body, so the pair qualifies only if the child supplies the
    // trigger and this parent the kinematic side.
    rig->AddComponent<KinematicBody>();
    SceneObject* body = CreateObject("Body", &rig->transform());
    auto* box = body->AddComponent<BoxCollider>();
    box->isTrigger = true;
    auto* log = body->AddComponent<TriggerRecorder>();
    MakeBoxCollider("Obstacle", {0, 0, 0.7f}, false);

    Frame();
    EXPECT_EQ(log->entered, std::vector<std::string>{"Obstacle"});
}

TEST_F(PhysicsTriggerTest, SeparatedBoxesDoNotNotify) {
    MakeCharacter();
    // Both boxes are triggers and the character is kinematic, so the gap is the only reason for
    // silence.
    MakeBoxCollider("Near", {1.01f, 0, 0}, true);  // 0.01 units apart
    Frame();
    EXPECT_TRUE(characterLog->entered.empty());
}

TEST_F(PhysicsTriggerTest, DisabledColliderNoLongerTriggersAndReEnablingNotifiesAnew) {
    MakeCharacter();
    BoxCollider* obstacle = MakeBoxCollider("Obstacle", {0, 0, 0.5f}, true);
    Frame();
    ASSERT_EQ(characterLog->entered.size(), 1u);

    obstacle->SetEnabled(false);
    // Disabling through the setter takes the collider out at once, before any frame has run.
    EXPECT_FALSE(obstacle->isInWorld());
    // The character leaves and returns, which would count as a new entry if the obstacle were
    // still taking part.
    character->transform().SetPosition({5, 0, 0});
    Frame();
    character->transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(characterLog->entered.size(), 1u) << "a disabled collider must not trigger";

    // Re-enabled while overlapping: a new overlap.
    obstacle->SetEnabled(true);
    Frame();
    EXPECT_EQ(characterLog->entered.size(), 2u);
    // One more frame without a change: re-enabling gives one entry, not one in every frame.
    Frame();
    EXPECT_EQ(characterLog->entered.size(), 2u);
}

TEST_F(PhysicsTriggerTest, WritingTheEnabledFlagDirectlyTakesEffectAtTheNextFrame) {
    MakeCharacter();
    BoxCollider* coin = MakeBoxCollider("Coin", {0, 0, 0}, true);
    // A plain write to the field calls no setter, so the world can notice it only when the next
    // frame compares the flag.
    coin->enabled = false;
    Frame();
    EXPECT_TRUE(characterLog->entered.empty());
    EXPECT_FALSE(coin->isInWorld());
    coin->enabled = true;
    Frame();
    EXPECT_EQ(characterLog->entered.size(), 1u);
}

TEST_F(PhysicsTriggerTest, DeactivatingOrDestroyingEndsOverlapsSilently) {
    MakeCharacter();
    BoxCollider* pooled = MakeBoxCollider("Pooled", {0, 0, 0}, true);
    BoxCollider* doomed = MakeBoxCollider("Doomed", {0, 0.5f, 0}, true);
    auto* doomedLog = doomed->sceneObject().AddComponent<TriggerRecorder>();
    Frame();
    ASSERT_EQ(characterLog->entered.size(), 2u);
    ASSERT_EQ(doomedLog->entered.size(), 1u);

    PhysicsWorld& world = PhysicsWorld::Get();
    // The two ways an object goes: one can come back, the other is destroyed. Neither may send
    // anything or leave an overlap behind.
    pooled->sceneObject().SetActive(false);
    Destroy(&doomed->sceneObject());
    Frame();
    EXPECT_EQ(characterLog->entered.size(), 2u);
    // Unlike a disabled collider, one on an inactive object is not even registered.
    EXPECT_EQ(world.registeredCount(), 1);  // only the character is left
    EXPECT_EQ(world.overlapCount(), 0);

    // Back from the pool where it was: a new overlap.
    pooled->sceneObject().SetActive(true);
    Frame();
    // Two entries from before plus one for the returned object. The overlap was forgotten on
    // deactivation, so standing in the same place counts as new.
    EXPECT_EQ(characterLog->entered.size(), 3u);
}

TEST_F(PhysicsTriggerTest, OnlyEnabledBehavioursReceiveTheNotification) {
    MakeCharacter();
    auto* sleeping = character->sceneObject().AddComponent<TriggerRecorder>();
    // Disabled before the first frame. The recorder beside it on the same object still hears the
    // entry, so the flag is judged per behaviour and not per object.
    sleeping->SetEnabled(false);
    MakeBoxCollider("Coin", {0, 0, 0}, true);
    Frame();
    EXPECT_EQ(characterLog->entered.size(), 1u);
    EXPECT_TRUE(sleeping->entered.empty());
}

TEST_F(PhysicsTriggerTest, AnEntryTakenOutByAnEarlierNotificationIsNotDelivered) {
    MakeCharacter();
    MakeBoxCollider("First", {0, 0, 0.3f}, true);
    BoxCollider* second = MakeBoxCollider("Second", {0, 0, -0.3f}, true);
    auto* secondLog = second->sceneObject().AddComponent<TriggerRecorder>();
    // Whichever entry is delivered first deactivates the second coin.
    auto* picker = character->sceneObject().AddComponent<DeactivateOnEnter>();
    picker->victim = &second->sceneObject();
    Frame();
    // The expected list needs First to be delivered before Second. By the time Second's turn comes
    // its object is inactive, so the entry is dropped for both sides: the picker is called once
    // and Second's own recorder stays empty.
    EXPECT_EQ(characterLog->entered, std::vector<std::string>{"First"});
    EXPECT_EQ(picker->calls, 1);
    EXPECT_TRUE(secondLog->entered.empty());
}

TEST_F(PhysicsTriggerTest, MovingTheRootOfASubtreeMovesItsColliders) {
    MakeCharacter();
    SceneObject* segment = CreateObject("Segment");
    segment->transform().SetPosition({0, 0, 30});
    SceneObject* coin = CreateObject("Coin", &segment->transform());
    coin->transform().SetLocalPosition({0, 0, 2});
    coin->AddComponent<BoxCollider>()->isTrigger = true;
    // The coin is at z = 30 + 2 = 32, far from the character.
    Frame();
    EXPECT_TRUE(characterLog->entered.empty());

    // The floating origin shifts the whole segment back.
    segment->transform().SetPosition({0, 0, -2});
    // The coin is now at z = -2 + 2 = 0, on top of the character, although its own local position
    // was not touched.
    Frame();
    EXPECT_EQ(characterLog->entered, std::vector<std::string>{"Coin"});
}

TEST_F(PhysicsTriggerTest, ResizedBoxIsSeenByTheNextFrame) {
    MakeCharacter();
    MakeBoxCollider("Low", {0, 1.2f, 0}, true, {1, 0.2f, 1});  // y 1.1 .. 1.3, above the character's top at 0.5
    Frame();
    EXPECT_TRUE(characterLog->entered.empty());
    // The size is written straight to the field. Half of the new height is 1.5, which passes Low's
    // underside at 1.1, so the overlap arises without either object moving.
    character->size = {1, 3, 1};  // now reaches y 1.5
    Frame();
    EXPECT_EQ(characterLog->entered, std::vector<std::string>{"Low"});
}

}  // namespace
