// The character catalogue: nothing before its load starts, an empty map while
// the labelled assets are on their way, every character by name once loaded
// (assets without a Character skipped, a second character of the same name
// refused), one load per engine, a failed asset logged while the rest load,
// and accessories switched on an instance by index.
#include <gtest/gtest.h>

#include "character/character.h"
#include "character/character_accessories.h"
#include "character/character_database.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"
#include "support/log_lines.h"

using namespace platform;
using game::Character;
using game::CharacterAccessories;
using game::CharacterDatabase;

namespace {

class CharacterDatabaseTest : public testing_support::GameFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/character/fixtures/catalogue"; }

    // Starts the load on the process-wide host, as the profile's start-up does.
    void StartLoad() { StartGlobalRoutine(CharacterDatabase::LoadDatabase()); }
    void LoadAll() {
        StartLoad();
        for (int i = 0; i < 10 && !CharacterDatabase::loaded(); ++i) Step();
        ASSERT_TRUE(CharacterDatabase::loaded());
    }
};

TEST_F(CharacterDatabaseTest, NothingBeforeTheLoadStarts) {
    EXPECT_EQ(CharacterDatabase::dictionary(), nullptr);
    EXPECT_EQ(CharacterDatabase::GetCharacter("Alpha"), nullptr);
    EXPECT_FALSE(CharacterDatabase::loaded());
}

TEST_F(CharacterDatabaseTest, WhileLoadingTheMapExistsAndHoldsWhatHasArrived) {
    LogCapture log;
    StartLoad();
    ASSERT_NE(CharacterDatabase::dictionary(), nullptr);
    EXPECT_TRUE(CharacterDatabase::dictionary()->empty());
    EXPECT_EQ(CharacterDatabase::GetCharacter("Alpha"), nullptr);
    EXPECT_FALSE(CharacterDatabase::loaded());
    Step();  // the labelled load completes in stage 3 of the next frame
    EXPECT_TRUE(CharacterDatabase::loaded());
    EXPECT_NE(CharacterDatabase::GetCharacter("Alpha"), nullptr);
}

TEST_F(CharacterDatabaseTest, LoadsEveryCharacterByNameAndSkipsTheRest) {
    LogCapture log;
    LoadAll();
    const auto* dict = CharacterDatabase::dictionary();
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->size(), 2u);  // Alpha and Beta; the prop has no Character

    Character* alpha = CharacterDatabase::GetCharacter("Alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->sceneObject().name(), "Alpha");  // the first of the two "Alpha"s wins
    EXPECT_EQ(alpha->cost, 0);
    ASSERT_EQ(alpha->accessories.size(), 3u);
    EXPECT_EQ(alpha->accessories[1]->accessoryName, "Bag");
    EXPECT_EQ(alpha->accessories[2]->premiumCost, 3);

    Character* beta = CharacterDatabase::GetCharacter("Beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->cost, 2000);
    EXPECT_EQ(beta->premiumCost, 20);

    EXPECT_EQ(CharacterDatabase::GetCharacter("Gamma"), nullptr);
    EXPECT_EQ(CharacterDatabase::GetCharacter(""), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Duplicate character name Alpha"), 1);
}

TEST_F(CharacterDatabaseTest, ASecondLoadEndsAtOnceAndReloadsNothing) {
    LogCapture log;
    // Called again while the first load is still under way: does not wait for it.
    StartLoad();
    Routine again = CharacterDatabase::LoadDatabase();
    EXPECT_TRUE(again.done());
    EXPECT_EQ(Assets::PendingCount(), 1);

    Step();
    ASSERT_TRUE(CharacterDatabase::loaded());
    Character* alpha = CharacterDatabase::GetCharacter("Alpha");
    Routine afterwards = CharacterDatabase::LoadDatabase();
    EXPECT_TRUE(afterwards.done());
    EXPECT_EQ(Assets::PendingCount(), 0);
    EXPECT_TRUE(CharacterDatabase::loaded());
    EXPECT_EQ(CharacterDatabase::GetCharacter("Alpha"), alpha);
}

TEST_F(CharacterDatabaseTest, AFailedCharacterIsLoggedAndTheOthersLoad) {
    LogCapture log;
    Assets::FailAddress("Beta");
    LoadAll();
    EXPECT_TRUE(testing_support::LoggedExactly(log, LogLevel::Warning, "Unable to load character Beta."));
    EXPECT_EQ(CharacterDatabase::GetCharacter("Beta"), nullptr);
    EXPECT_NE(CharacterDatabase::GetCharacter("Alpha"), nullptr);
}

TEST_F(CharacterDatabaseTest, EachEngineStartsWithItsOwnCatalogue) {
    LogCapture log;
    LoadAll();
    engine.reset();
    engine = std::make_unique<Engine>(EngineConfig{AssetsDir(), {}, true, 0});
    EXPECT_EQ(CharacterDatabase::dictionary(), nullptr);
    EXPECT_FALSE(CharacterDatabase::loaded());
}

TEST_F(CharacterDatabaseTest, SetupAccesoryShowsOnlyTheChosenAccessory) {
    LogCapture log;
    LoadAll();
    SceneObject* model = Instantiate(CharacterDatabase::GetCharacter("Alpha")->sceneObject());
    Character* c = model->GetComponent<Character>();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->accessories.size(), 3u);
    // The copy's accessories are its own children, not the template's.
    Transform* hat = model->transform().Find("Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(&c->accessories[0]->sceneObject(), &hat->sceneObject());

    struct Case {
        int index;
        bool hat, bag, scarf;
    };
    const Case cases[] = {
        {0, true, false, false}, {2, false, false, true}, {-1, false, false, false},
        {3, false, false, false}, {1, false, true, false}, {100, false, false, false},
    };
    for (const Case& k : cases) {
        c->SetupAccesory(k.index);
        EXPECT_EQ(c->accessories[0]->sceneObject().activeSelf(), k.hat) << "index " << k.index;
        EXPECT_EQ(c->accessories[1]->sceneObject().activeSelf(), k.bag) << "index " << k.index;
        EXPECT_EQ(c->accessories[2]->sceneObject().activeSelf(), k.scarf) << "index " << k.index;
    }
}

TEST_F(CharacterDatabaseTest, TheProfilesStartUpStartsLoadingTheCatalogue) {
    LogCapture log;
    game::PlayerData::Create();
    EXPECT_NE(CharacterDatabase::dictionary(), nullptr);  // started, not waited for
    EXPECT_FALSE(CharacterDatabase::loaded());
    Step(2);
    EXPECT_TRUE(CharacterDatabase::loaded());
    EXPECT_NE(CharacterDatabase::GetCharacter("Beta"), nullptr);
}

}  // namespace
