// The run's start and end on the shipped rig and characters: each countdown,
// the rerun's after a death included, shows the character in its "Start"
// state; a rerun starts running with two seconds of invincibility; a
// character that cannot be loaded stops Begin with its warning; End gives a
// power-up still held in reserve back to the player's stock; the effects the
// power-ups show are read while the run starts, not at their first use.
#include <gtest/gtest.h>

#include "character/consumable.h"
#include "character/consumable_database.h"
#include "character/content_rig.h"
#include "platform/animation/animator.h"
#include "platform/assets/asset_loader.h"
#include "platform/core/log.h"
#include "support/log_lines.h"

using namespace platform;
using namespace game;

namespace {

using RunStartContentTest = game::test::ContentRigFixture;

TEST_F(RunStartContentTest, EveryCountdownShowsStartAndARerunRunsInvincibleForTwoSeconds) {
    BeginRun(5);
    Animator* animator = ctrl->character->animator.get();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(body->invincible());  // a first run starts vulnerable

    // The last life goes: the character lies in "Death".
    ctrl->SetCurrentLife(1);
    Step(30);
    ASSERT_NO_FATAL_FAILURE(HitObstacleAhead());
    animator->SetBool("Dead", true);
    Step(120);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));

    // The second chance, as the game-over popup gives it.
    animator->SetBool("Dead", false);
    ctrl->SetCurrentLife(1);
    tm->SetIsRerun(true);
    host->StartRoutine(tm->Begin());
    Step(30);
    ASSERT_GE(tm->timeToStart(), 0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Start"));

    int frames = 0;
    for (; frames < 400 && !tm->isMoving(); ++frames) Step();
    ASSERT_TRUE(tm->isMoving());
    EXPECT_TRUE(body->invincible());
    Step(static_cast<int>(1.9f / k_Step));
    EXPECT_TRUE(body->invincible());
    Step(static_cast<int>(0.2f / k_Step));
    EXPECT_FALSE(body->invincible());
    tm->End();
}

TEST_F(RunStartContentTest, ACharacterThatCannotBeLoadedStopsTheRunStart) {
    LogCapture log;
    Edit(*PlayerData::instance()).characters[PlayerData::instance()->usedCharacter()] = "Nobody";
    host->StartRoutine(tm->Begin());
    Step(10);
    EXPECT_TRUE(testing_support::LoggedExactly(log, LogLevel::Warning, "Unable to load character Nobody."));
    EXPECT_FALSE(tm->isLoaded);
    EXPECT_FALSE(ctrl->character);
}

TEST_F(RunStartContentTest, EndGivesAPowerupHeldInReserveBackToTheStock) {
    PlayerData& pd = *PlayerData::instance();
    BeginRun(3);
    SceneObject* magnet = Instantiate(*Assets::GetTemplate("MagnetPowerup"));
    ASSERT_NE(magnet, nullptr);
    magnet->SetActive(false);
    ctrl->inventory = magnet->GetComponent<Consumable>();
    ASSERT_TRUE(ctrl->inventory);
    const int before = pd.powerupCount(ConsumableType::COIN_MAG);
    tm->End();
    EXPECT_EQ(pd.powerupCount(ConsumableType::COIN_MAG), before + 1);
    EXPECT_FALSE(ctrl->inventory);
}

TEST_F(RunStartContentTest, ThePowerupsEffectsAreLoadedWhileTheRunStarts) {
    tm->consumableDatabase = Assets::Get<ConsumableDatabase>("ConsumableDatabase");
    ASSERT_TRUE(tm->consumableDatabase);
    const char* const effects[] = {"MagnetEffect", "MultiplierEffect", "InvincibilityEffect", "ExtraLifeEffect"};
    AssetLoader& loader = AssetLoader::Get();
    for (const char* effect : effects) {
        ASSERT_NE(loader.Find(effect), nullptr) << effect;
        EXPECT_FALSE(loader.Find(effect)->loaded) << effect;  // nothing has read them yet
    }
    BeginRun(3);
    for (const char* effect : effects) EXPECT_TRUE(loader.Find(effect)->loaded) << effect;
    tm->End();
}

}  // namespace
