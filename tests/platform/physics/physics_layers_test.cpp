// Layer names and masks, and the collider types as content sees them:
// registered by name with their fields, copied with a template, and taking
// part in physics only once the copy is live.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/core/reflect.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

// No engine is created here, so the built-in names must be there without one. An unknown name
// gives -1, and a layer that has no name or is outside 0..31 gives an empty string.
TEST(PhysicsLayers, TheEngineNamesOnlyItsOwnLayers) {
    struct Case {
        const char* name;
        int layer;
    };
    const Case cases[] = {
        {"Default", 0}, {"Ignore Raycast", 2}, {"UI", 5},
        {"ui", -1},  // names are case-sensitive
        {"", -1}, {"Nowhere", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
        // The way back is checked only for real layers, because an unknown name has no layer to be
        // read from.
        if (c.layer >= 0) { EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name); }
    }
    EXPECT_EQ(LayerMask::LayerToName(20), "");  // free for a game
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
}

TEST(PhysicsLayers, AGameNamesFreeLayersOnceAndCannotRenameAnyLayer) {
    // Started before the first registration, so that the count of zero errors covers both the new
    // name and its repetition.
    LogCapture capture;
    ASSERT_TRUE(LayerMask::RegisterLayerName(29, "Clouds"));
    EXPECT_EQ(LayerMask::NameToLayer("Clouds"), 29);
    EXPECT_EQ(LayerMask::LayerToName(29), "Clouds");
    EXPECT_TRUE(LayerMask::RegisterLayerName(29, "Clouds"));  // the same name again changes nothing
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);

    struct Refused {
        int layer;
        const char* name;
        const char* reason;  // in the error line
    };
    // Each row breaks one rule and keeps the others. Layer 28 is free, for example, so its two
    // rows can fail only because of the name: one is empty, the other is already used by layer 29.
    const Refused refused[] = {
        {32, "Beyond", "0..31"},
        {-1, "Below", "0..31"},
        {28, "", "empty name"},
        {29, "Rain", "already called \"Clouds\""},
        {5, "Menus", "already called \"UI\""},          // the engine's own layer
        {28, "Clouds", "layer 29 already has that name"},  // one name, one layer
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        // Without the clear, the second "0..31" row would pass on the error line left by the
        // first.
        capture.Clear();
        EXPECT_FALSE(LayerMask::RegisterLayerName(r.layer, r.name));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, r.reason));
    }
    // A refused call must leave the table as it was: 28 is still nameless and "Rain" still
    // unknown.
    EXPECT_EQ(LayerMask::LayerToName(29), "Clouds");
    EXPECT_EQ(LayerMask::LayerToName(28), "");
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(LayerMask::NameToLayer("Rain"), -1);
}

TEST(PhysicsLayers, MasksOfNamesAndBits) {
    Engine engine;
    // UI is layer 5, and 1 << 5 is 32.
    EXPECT_EQ(LayerMask::GetMask("UI"), 32);
    EXPECT_EQ(LayerMask::GetMask("Default", "UI"), 1 | (1 << 5));
    EXPECT_EQ(LayerMask::GetMask({"Ignore Raycast", "UI"}), (1 << 2) | (1 << 5));
    // Layer 31 is the sign bit of an int, so its mask is negative. Code that tests a mask with
    // "greater than zero" would lose this layer.
    EXPECT_EQ(LayerMask::Bit(31), static_cast<int>(0x80000000u));
    EXPECT_EQ(LayerMask::Bit(32), 0);
    EXPECT_TRUE(LayerMask::Contains(LayerMask::k_AllLayers, 31));
    EXPECT_FALSE(LayerMask::Contains(LayerMask::k_DefaultRaycastLayers, LayerMask::k_IgnoreRaycastLayer));

    LogCapture capture;
    // A misspelt name adds no bit and is warned about, while the valid names beside it still
    // count.
    EXPECT_EQ(LayerMask::GetMask("UI", "Uii"), 32);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Uii"));
}

TEST(PhysicsContent, ColliderTypesAreRegisteredWithTheirFields) {
    const TypeInfo* box = TypeRegistry::Find("BoxCollider");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isComponent);
    // Content refers to fields by these strings, so renaming a member without keeping its
    // registered name breaks this test.
    for (const char* field : {"size", "center", "isTrigger", "enabled"}) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(std::any_of(box->fields->begin(), box->fields->end(),
                                [&](const FieldInfo& f) { return f.name == field; }));
    }
    const TypeInfo* kinematic = TypeRegistry::Find("KinematicBody");
    ASSERT_NE(kinematic, nullptr);
    EXPECT_TRUE(kinematic->isComponent);
}

TEST(PhysicsContent, CopiesOfATemplateJoinTheWorldWithItsSettings) {
    Engine engine;
    // A template lives in the loader's store and is never live.
    auto coin = std::make_unique<SceneObject>("Coin");
    coin->SetLayer(8);
    auto* box = coin->AddComponent<BoxCollider>();
    box->size = {0.5f, 2, 0.5f};
    box->center = {0, 1, 0};
    box->isTrigger = true;
    // Adopt takes over the ownership. The raw box pointer is still used below, so the stored
    // template has to remain the same object.
    SceneObject* stored = SceneGraph::Get().TemplateStore().Adopt(std::move(coin));
    PhysicsWorld& world = PhysicsWorld::Get();
    // Registration comes with being live, so a template is not even counted as a disabled
    // collider.
    EXPECT_EQ(world.registeredCount(), 0);
    EXPECT_FALSE(box->isInWorld());

    SceneObject* copy = Instantiate(*stored, Vec3{3, 0, 0}, Quat::Identity());
    auto* copied = copy->GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->size, (Vec3{0.5f, 2, 0.5f}));
    EXPECT_TRUE(copied->isTrigger);
    EXPECT_TRUE(copied->isInWorld());
    EXPECT_EQ(world.registeredCount(), 1);

    // The copy's box is 0.5 wide, 2 tall, from y 0 to 2 around x = 3.
    Collider* results[2] = {};
    // The first query covers y 1.85 to 1.95, just under the top of the box at 2. The second covers
    // 2.05 to 2.15 and misses it.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({3, 1.9f, 0}, {0.05f, 0.05f, 0.05f}, results, 2), 1);
    EXPECT_EQ(results[0], copied);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({3, 2.1f, 0}, {0.05f, 0.05f, 0.05f}, results, 2), 0);
    // The object stands at y 0 and the box's center adds 1; half of the height of 2 gives the
    // extent of 1.
    EXPECT_NEAR(copied->worldCenter().y, 1.0f, 1e-5f);
    EXPECT_NEAR(copied->worldHalfExtents().y, 1.0f, 1e-5f);

    // A disabled collider is copied disabled.
    copied->SetEnabled(false);
    // This time the source is itself live, so the flag must come from the collider being copied
    // and not from the template, which is still enabled.
    SceneObject* second = Instantiate(*copy);
    EXPECT_FALSE(second->GetComponent<BoxCollider>()->enabled);
    EXPECT_FALSE(second->GetComponent<BoxCollider>()->isInWorld());
    // The two counts differ on purpose: a disabled collider on a live object stays registered but
    // is out of the world, hence 2 registered and 0 taking part.
    EXPECT_EQ(world.inWorldCount(), 0);
    EXPECT_EQ(world.registeredCount(), 2);
}

}  // namespace
