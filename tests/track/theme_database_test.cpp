// Pins down the theme registry: it loads every "themeData" asset once, the
// first theme delivered under a name wins, lookups of unknown names (or
// before loading) yield null, and a second load ends at once.
#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"
#include "track/theme_data.h"
#include "track/theme_database.h"

using namespace platform;
using namespace game;

namespace {

class ThemeDatabaseTest : public testing_support::GameFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/track/fixtures/assets"; }
};

TEST_F(ThemeDatabaseTest, LoadsEveryThemeOnceAndFirstNameWins) {
    EXPECT_EQ(ThemeDatabase::dictionnary(), nullptr);
    EXPECT_EQ(ThemeDatabase::GetThemeData("Fixture"), nullptr);
    StartGlobalRoutine(ThemeDatabase::LoadDatabase());
    ASSERT_NE(ThemeDatabase::dictionnary(), nullptr);  // present while loading
    EXPECT_FALSE(ThemeDatabase::loaded());
    Step(5);
    ASSERT_TRUE(ThemeDatabase::loaded());
    EXPECT_EQ(ThemeDatabase::dictionnary()->size(), 2u);
    ThemeData* theme = ThemeDatabase::GetThemeData("Fixture");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->cost, 100);  // the copy delivered later is ignored
    ASSERT_EQ(theme->zones.size(), 2u);
    EXPECT_EQ(theme->zones[0].prefabList.size(), 2u);
    ASSERT_TRUE(theme->collectiblePrefab);
    EXPECT_EQ(theme->collectiblePrefab->name(), "FixCoin");
    EXPECT_EQ(theme->cloudNumber, 4);
    EXPECT_EQ(theme->cloudMinimumDistance, (Vec3{0, 20, 15}));  // default kept
    EXPECT_EQ(ThemeDatabase::GetThemeData("Night"), nullptr);
}

TEST_F(ThemeDatabaseTest, SecondLoadEndsAtOnce) {
    StartGlobalRoutine(ThemeDatabase::LoadDatabase());
    Step(5);
    ASSERT_TRUE(ThemeDatabase::loaded());
    const auto* dict = ThemeDatabase::dictionnary();
    Routine again = ThemeDatabase::LoadDatabase();
    EXPECT_TRUE(again.done());
    EXPECT_TRUE(ThemeDatabase::loaded());
    EXPECT_EQ(ThemeDatabase::dictionnary(), dict);
}

}  // namespace

namespace {
TEST_F(ThemeDatabaseTest, TheProfilesStartUpStartsLoadingTheThemes) {
    game::PlayerData::Create();
    EXPECT_NE(ThemeDatabase::dictionnary(), nullptr);  // started, not waited for
    EXPECT_FALSE(ThemeDatabase::loaded());
    Step(2);
    EXPECT_TRUE(ThemeDatabase::loaded());
    EXPECT_NE(ThemeDatabase::GetThemeData("Fixture"), nullptr);
}
}  // namespace
