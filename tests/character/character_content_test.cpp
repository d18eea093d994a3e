// The shipped characters: "Zudaza" and the buyable "Raccoon" load by the
// label "characters" and by name, each with accessories, sounds and an
// animation controller that has the parameters and states the game drives.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "character/character.h"
#include "character/character_accessories.h"
#include "character/character_database.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::Character;
using game::CharacterDatabase;

namespace {

class CharacterContentTest : public testing_support::EngineFixture {};

TEST_F(CharacterContentTest, ZudazaAndRaccoonAreInTheCatalogue) {
    // The load is a routine that advances only as the engine steps. The ten-step limit turns a
    // load that never completes into a failed assertion below instead of an endless loop.
    StartGlobalRoutine(CharacterDatabase::LoadDatabase());
    for (int i = 0; i < 10 && !CharacterDatabase::loaded(); ++i) Step();
    ASSERT_TRUE(CharacterDatabase::loaded());

    Character* zudaza = CharacterDatabase::GetCharacter("Zudaza");
    Character* raccoon = CharacterDatabase::GetCharacter("Raccoon");
    ASSERT_NE(zudaza, nullptr);
    ASSERT_NE(raccoon, nullptr);
    EXPECT_EQ(zudaza->cost, 0);   // the starting character
    EXPECT_GT(raccoon->cost, 0);  // bought in the shop

    for (Character* c : {zudaza, raccoon}) {
        // The track manager instantiates the character by its name.
        EXPECT_EQ(c->sceneObject().name(), c->characterName);
        EXPECT_TRUE(Assets::Exists(c->characterName));

        // The accessory test below picks index 1, so it relies on there being at least two.
        EXPECT_GE(c->accessories.size(), 2u) << c->characterName;
        std::set<std::string> names;
        for (const auto& a : c->accessories) {
            // Stops the test at an empty reference, because the lines below dereference it.
            ASSERT_TRUE(a) << c->characterName;
            EXPECT_FALSE(a->accessoryName.empty());
            EXPECT_TRUE(a->accessoryIcon) << a->accessoryName;
            // Either price may be zero but not both: 0 and 5 pass, 0 and 0 fail.
            EXPECT_GT(a->cost + a->premiumCost, 0) << a->accessoryName;
            EXPECT_FALSE(a->sceneObject().activeSelf()) << "accessories start hidden";
            names.insert(a->accessoryName);
        }
        // The set drops duplicates, so three accessories with two sharing a name give 2 against 3
        // and fail.
        EXPECT_EQ(names.size(), c->accessories.size());

        EXPECT_TRUE(c->icon) << c->characterName;
        EXPECT_TRUE(c->jumpSound) << c->characterName;
        EXPECT_TRUE(c->hitSound) << c->characterName;
        EXPECT_TRUE(c->deathSound) << c->characterName;

        ASSERT_TRUE(c->animator) << c->characterName;
        const AnimatorController* controller = c->animator->controller.get();
        ASSERT_NE(controller, nullptr);
        std::set<std::string> params;
        // Name and type form one key, so a parameter "Dead" of type trigger would not satisfy
        // "Dead:bool". Extra parameters are accepted.
        for (const auto& p : controller->parameters) params.insert(p.name + ":" + p.type);
        for (const char* p : {"Dead:bool", "Moving:bool", "Jumping:bool", "JumpSpeed:float", "Sliding:bool", "Hit:trigger"})
            EXPECT_TRUE(params.count(p)) << c->characterName << " lacks " << p;
        // Must hold before layers[0] is read; the states are looked for in that first layer only.
        ASSERT_FALSE(controller->layers.empty());
        std::set<std::string> states;
        for (const auto& s : controller->layers[0].states) {
            states.insert(s.name);
            // Applies to each state of the layer, including those not in the required list below.
            EXPECT_TRUE(s.clip) << s.name;
        }
        for (const char* s : {"Start", "runStart", "Run", "Jump", "Slide", "Hit", "Death"})
            EXPECT_TRUE(states.count(s)) << c->characterName << " lacks state " << s;
    }
}

TEST_F(CharacterContentTest, AnInstanceShowsTheChosenAccessory) {
    SceneObject* model = Instantiate(*Assets::GetTemplate("Raccoon"));
    Character* c = model->GetComponent<Character>();
    ASSERT_NE(c, nullptr);
    c->SetupAccesory(1);
    for (int i = 0; i < static_cast<int>(c->accessories.size()); ++i) {
        // True needs the accessory and its parents all active, so this also fails for index 1 if
        // the model itself is inactive.
        EXPECT_EQ(c->accessories[i]->sceneObject().activeInHierarchy(), i == 1);
        // Catches an accessory reference that still points into the template instead of at the
        // instance's own child.
        EXPECT_TRUE(c->accessories[i]->sceneObject().transform().IsChildOf(model->transform()));
    }
}

}  // namespace
