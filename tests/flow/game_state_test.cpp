// Pins down the run state on a small scene: the head-up display's numbers and
// countdown and its length, the held power-up, a power-up's icon and its end,
// the death ending the power-ups and the blinking, a run with a death, the
// two-second wait and the popup (premium button usable from a balance of 3),
// the premium second chance (balance and the run's display), the advertised
// one used up only by a video that paid out, leaving during the wait, the rerun that
// dies going straight to the game-over state, the score entered once under
// the name on leaving it and the return to the loadout; the head-up display;
// pause and resume during the countdown and while running; application pause
// and focus loss acting only while the run is on top; and the quit (the
// power-up bar cleared, the profile saved, no rerun left behind).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "character/coin_magnet.h"
#include "character/powerup_icon.h"
#include "character/run_events.h"
#include "character/score2_multiplier.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/render/particle_system.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/ui/text_pop.h"
#include "run_fixture.h"
#include "track/track_manager_test_access.h"

using namespace platform;
using namespace game;

namespace {

using RunStateTest = flow_test::RunFixture;
using Access = TrackManagerTestAccess;

TEST_F(RunStateTest, EnteringStartsARunWithFullLivesAndTheHudShowing) {
    EXPECT_EQ(Top(), "Loadout");
    EXPECT_FALSE(canvas->sceneObject().activeSelf());
    StartRunAndWaitForMoving();
    EXPECT_EQ(Top(), "Game");
    EXPECT_TRUE(canvas->sceneObject().activeSelf());
    EXPECT_TRUE(pauseButton->sceneObject().activeSelf());
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(ctrl->currentLife(), ctrl->maxLife);
    EXPECT_FALSE(run->isTutorial());
    Step();
    for (Image* heart : hearts) EXPECT_EQ(heart->color, Color::White());
    EXPECT_EQ(multiplierText->text, "x 1") << "the lowest speed scores singly";
}

TEST_F(RunStateTest, HudWritesTheRunsNumbersAsWholeNumbers) {
    StartRunAndWaitForMoving();
    tm->StopMove();  // the numbers stay where the test puts them
    struct Case {
        float distance;
        int multiplier, coins, premium;
        const char *distanceShown, *multiplierShown;
    } cases[] = {{99.9f, 1, 0, 0, "99m", "x 1"}, {0.4f, 3, 12, 4, "0m", "x 3"}, {1250.0f, 10, 305, 1, "1250m", "x 10"}};
    for (const Case& c : cases) {
        Access::SetWorldDistance(*tm, c.distance);
        Access::SetMultiplier(*tm, c.multiplier);
        ctrl->SetCoins(c.coins);
        ctrl->SetPremium(c.premium);
        Step();
        EXPECT_EQ(distanceText->text, c.distanceShown);
        EXPECT_EQ(multiplierText->text, c.multiplierShown);
        EXPECT_EQ(coinText->text, std::to_string(c.coins));
        EXPECT_EQ(premiumText->text, std::to_string(c.premium));
    }
    const int before = tm->score();
    tm->AddScore(25);  // at multiplier 10
    Step();
    EXPECT_EQ(scoreText->text, std::to_string(before + 250));
}

TEST_F(RunStateTest, CountersPopWhenAPickupIsCollectedOrTheMultiplierRisesOnly) {
    // Each counter pops with its own label, as the scene's counters do.
    auto popFor = [](Text* label) {
        auto* pop = label->sceneObject().AddComponent<TextPop>();
        pop->text = Ref<Text>(label);
        return pop;
    };
    TextPop* coins = popFor(coinText);
    TextPop* premium = popFor(premiumText);
    TextPop* multiplier = popFor(multiplierText);
    StartRunAndWaitForMoving();
    Step(60);  // let any pop of the run's start die away
    ASSERT_FALSE(coins->popping() || premium->popping() || multiplier->popping());

    ctrl->SetCoins(ctrl->coins() + 1);
    RunEvents::Get().coinCollected.Raise();
    EXPECT_TRUE(coins->popping());
    EXPECT_FALSE(premium->popping());
    EXPECT_EQ(coinText->text, std::to_string(ctrl->coins())) << "the count shows at once";
    ctrl->SetPremium(ctrl->premium() + 1);
    RunEvents::Get().premiumCollected.Raise();
    EXPECT_TRUE(premium->popping());
    EXPECT_EQ(premiumText->text, std::to_string(ctrl->premium()));

    Access::SetSpeed(*tm, tm->maxSpeed);  // the multiplier climbs with the speed
    Step();
    ASSERT_GT(tm->multiplier(), 1);
    EXPECT_TRUE(multiplier->popping());
    EXPECT_EQ(multiplierText->text, "x " + std::to_string(tm->multiplier()));
    Step(60);
    ASSERT_FALSE(multiplier->popping());
    Access::SetSpeed(*tm, tm->minSpeed);  // falling back is shown, but does not pop
    Step();
    EXPECT_EQ(multiplierText->text, "x 1");
    EXPECT_FALSE(multiplier->popping());
}

TEST_F(RunStateTest, HeartsFollowTheLivesLeft) {
    StartRunAndWaitForMoving();
    ctrl->SetCurrentLife(1);
    Step();
    EXPECT_EQ(hearts[0]->color, Color::White());
    EXPECT_EQ(hearts[1]->color, Color::Black());
    EXPECT_EQ(hearts[2]->color, Color::Black());
}

TEST_F(RunStateTest, CountdownShowsTheWholeSecondsLeftGrowingWithinEachSecond) {
    gm->SwitchState("Game");
    ASSERT_TRUE(StepUntil([&] { return tm->isLoaded && tm->timeToStart() >= 0; }));
    struct Case {
        float left;
        const char* shown;
        float scale;
    } cases[] = {{2.25f, "3", 0.75f}, {0.5f, "1", 0.5f}, {3.0f, "3", 1.0f}, {4.9f, "5", 0.1f}};
    for (const Case& c : cases) {
        Access::SetTimeToStart(*tm, c.left);
        run->UpdateUI();  // within a frame the countdown moves on after the display was refreshed
        EXPECT_TRUE(countdownText->sceneObject().activeSelf());
        EXPECT_EQ(countdownText->text, c.shown) << c.left;
        EXPECT_NEAR(countdownText->transform().localScale().x, c.scale, 1e-4f) << c.left;
    }
    ASSERT_TRUE(StepUntil([&] { return tm->isMoving(); }));
    Step();
    EXPECT_EQ(countdownText->transform().localScale().x, 0.0f) << "no countdown: the number is invisible";
}

TEST_F(RunStateTest, ADeathWaitsTwoSecondsThenOpensThePopupOnce) {
    StartRunAndWaitForMoving();
    SceneObject* ko = CreateObject("KnockOut", &collider->transform());
    collider->koParticle = ko->AddComponent<ParticleSystem>();
    ko->SetActive(false);
    Edit(*profile).premium = 2;
    ctrl->SetCurrentLife(0);
    Step();
    EXPECT_TRUE(run->isFinished());
    EXPECT_TRUE(ko->activeSelf()) << "the knock-out effect shows at the death";
    EXPECT_FALSE(tm->isMoving());
    EXPECT_FALSE(pauseButton->sceneObject().activeSelf());
    Step(static_cast<int>(1.9f / k_Step));
    EXPECT_FALSE(popup->activeSelf()) << "the popup opened before the two seconds";
    Step(12);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(Top(), "Game");
    EXPECT_FALSE(premiumButton->interactable) << "a balance of 2 cannot pay for a second chance";
    EXPECT_EQ(premiumOwned->text, "2");
    // Without an advertising wrapper there is no video to offer.
    EXPECT_FALSE(adButton->sceneObject().activeSelf());
    // The death sequence ran once: no second wait reopens anything or switches state.
    popup->SetActive(false);
    Step(200);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(Top(), "Game");
}

TEST_F(RunStateTest, AFrameBeforeTheTrackIsLoadedChangesNothing) {
    gm->SwitchState("Game");
    ASSERT_FALSE(tm->isLoaded);
    ctrl->SetCurrentLife(0);
    run->Tick();
    EXPECT_FALSE(run->isFinished());
}

TEST_F(RunStateTest, PremiumSecondChanceThenASecondDeathGoesToGameOverAndTheScoreIsEnteredOnce) {
    StartRunAndWaitForMoving();
    Edit(*profile).premium = 3;  // of which 2 were picked up in this run
    ctrl->SetPremium(2);
    Step(30);
    DieAndWait();
    ASSERT_TRUE(popup->activeSelf());
    EXPECT_TRUE(premiumButton->interactable);
    const float distance = tm->worldDistance();

    run->PremiumForLife();
    run->PremiumForLife();  // a second press charges nothing more
    EXPECT_EQ(profile->premium(), 0);
    EXPECT_EQ(ctrl->premium(), 0);
    EXPECT_EQ(ctrl->currentLife(), 1);
    EXPECT_TRUE(tm->isRerun());
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(run->isFinished());
    Step();
    EXPECT_EQ(premiumText->text, "0");

    ASSERT_TRUE(StepUntil([&] { return tm->isMoving(); })) << "the rerun never moved";
    EXPECT_GE(tm->worldDistance(), distance) << "the rerun keeps the run's distance";
    Step(30);
    const int score = tm->score();
    DieAndWait();
    EXPECT_FALSE(popup->activeSelf()) << "a rerun gets no popup";
    EXPECT_EQ(Top(), "GameOver");
    EXPECT_EQ(profile->premium(), 0) << "no second charge";
    EXPECT_TRUE(profile->highscores().empty()) << "the score is entered when the screen is left";

    Edit(*profile).previousName = "Ada";
    gameOver->GoToLoadout();
    EXPECT_EQ(Top(), "Loadout");
    EXPECT_FALSE(tm->isRerun());
    ASSERT_EQ(profile->highscores().size(), 1u);
    EXPECT_EQ(profile->highscores()[0].name, "Ada");
    EXPECT_EQ(profile->highscores()[0].score, score);
    // Saved: a fresh read of the file holds the entry.
    PlayerData::Create();
    ASSERT_EQ(PlayerData::instance()->highscores().size(), 1u);
}

TEST_F(RunStateTest, PremiumSecondChanceTakesThePriceOffTheRunsDisplayOnlyUpToWhatWasPickedUp) {
    StartRunAndWaitForMoving();
    Edit(*profile).premium = 8;  // of which 5 were picked up in this run
    ctrl->SetPremium(5);
    DieAndWait();
    ASSERT_TRUE(popup->activeSelf());
    EXPECT_EQ(premiumOwned->text, "8");
    run->PremiumForLife();
    EXPECT_EQ(profile->premium(), 5);
    EXPECT_EQ(ctrl->premium(), 2);
    Step();
    EXPECT_EQ(premiumText->text, "2");
}

TEST_F(RunStateTest, APremiumSecondChanceWithABalanceShortOfThePriceBuysNothing) {
    StartRunAndWaitForMoving();
    Edit(*profile).premium = 2;
    DieAndWait();
    ASSERT_TRUE(popup->activeSelf());
    EXPECT_FALSE(premiumButton->interactable);
    LogCapture log;
    run->PremiumForLife();  // a press that reaches it all the same
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the balance is short"));
    EXPECT_EQ(profile->premium(), 2);
    EXPECT_FALSE(tm->isRerun());
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(run->gameoverSelectionDone()) << "the player can still watch a video or give up";
}

TEST_F(RunStateTest, RunAgainFromGameOverStartsAFreshRunWithFullLives) {
    StartRunAndWaitForMoving();
    run->SecondWind();  // straight to a rerun: its death goes to the game-over state
    ASSERT_TRUE(StepUntil([&] { return tm->isMoving(); }));
    DieAndWait();
    ASSERT_EQ(Top(), "GameOver");
    gameOver->RunAgain();
    EXPECT_EQ(Top(), "Game");
    EXPECT_FALSE(tm->isRerun());
    EXPECT_EQ(ctrl->currentLife(), ctrl->maxLife);
    EXPECT_EQ(profile->highscores().size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return tm->isMoving(); }));
    run->SecondWind();
    ASSERT_TRUE(StepUntil([&] { return tm->isMoving(); }));
    DieAndWait();
    gameOver->GoToLoadout();
    EXPECT_EQ(profile->highscores().size(), 2u) << "one entry per finished run";
}

// Only a video that paid out uses up the popup's second chance: one closed
// before its end (no reward) leaves the premium button working.
TEST_F(RunStateTest, AVideoClosedBeforeItsEndLeavesTheSecondChanceOpen) {
    StartRunAndWaitForMoving();
    Edit(*profile).premium = 5;
    DieAndWait();
    run->ShowRewardedAd();  // no wrapper here: the video is closed without a reward
    EXPECT_FALSE(run->gameoverSelectionDone());
    run->PremiumForLife();
    EXPECT_EQ(profile->premium(), 2) << "the premium second chance still works";
    EXPECT_TRUE(tm->isRerun());
    run->RewardedVideoRewarded();  // a late reward gives no second rerun
    EXPECT_EQ(ctrl->currentLife(), 1);
    EXPECT_FALSE(run->isFinished());
}

TEST_F(RunStateTest, AVideoThatPaysOutUsesUpTheSecondChance) {
    StartRunAndWaitForMoving();
    Edit(*profile).premium = 5;
    DieAndWait();
    run->RewardedVideoRewarded();  // a reward nobody asked for in this popup
    EXPECT_FALSE(tm->isRerun());
    run->ShowRewardedAd();
    run->RewardedVideoRewarded();
    EXPECT_TRUE(tm->isRerun());
    EXPECT_TRUE(run->gameoverSelectionDone());
    run->PremiumForLife();
    EXPECT_EQ(profile->premium(), 5) << "the second chance was the video's";
}

// Leaving the run state during the two seconds after the last life stops
// the wait: no popup opens over the next run.
TEST_F(RunStateTest, LeavingDuringTheWaitAfterTheLastLifeStopsIt) {
    StartRunAndWaitForMoving();
    ctrl->SetCurrentLife(0);
    Step(static_cast<int>(1.0f / k_Step));
    ASSERT_TRUE(run->isFinished());
    run->QuitToLoadout();
    ASSERT_EQ(Top(), "Loadout");
    StartRunAndWaitForMoving();
    Step(static_cast<int>(2.0f / k_Step));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(run->isFinished());
    EXPECT_EQ(Top(), "Game");
    EXPECT_TRUE(tm->isMoving());
}

TEST_F(RunStateTest, CompleteMethodLogsAndOnlyACompletedVideoGivesTheSecondChance) {
    StartRunAndWaitForMoving();
    DieAndWait();
    LogCapture log;
    run->CompleteMethod(false, "Demo");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Closed rewarded from: Demo -> Completed False"));
    EXPECT_FALSE(tm->isRerun());
    run->CompleteMethod(true, "Demo");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Closed rewarded from: Demo -> Completed True"));
    EXPECT_TRUE(tm->isRerun());
    EXPECT_EQ(ctrl->currentLife(), 1);
}

// A power-up used in the run shows one icon in the power-up bar while it acts;
// when its time is up it is ended (the doubling stops), released, and its icon goes.
TEST_F(RunStateTest, ARunningPowerupHasAnIconUntilItEndsAndIsEnded) {
    SceneObject* iconTemplate = CreateObject("IconTemplate");
    iconTemplate->AddComponent<RectTransform>();
    iconTemplate->AddComponent<PowerupIcon>();
    run->PowerupIconPrefab = iconTemplate;
    StartRunAndWaitForMoving();
    Step();
    ASSERT_EQ(tm->multiplier(), 1);
    ASSERT_EQ(powerupZone->transform().childCount(), 0);

    auto* x2 = CreateObject("Doubler")->AddComponent<Score2Multiplier>();
    x2->duration = 1.0f;
    ctrl->UseConsumable(x2);
    Step(2);
    ASSERT_EQ(powerupZone->transform().childCount(), 1) << "one icon for the running power-up";
    auto* icon = powerupZone->transform().GetChild(0)->sceneObject().GetComponent<PowerupIcon>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->linkedConsumable.get(), x2);
    EXPECT_EQ(tm->multiplier(), 2);
    EXPECT_EQ(multiplierText->text, "x 2");
    Step(20);
    EXPECT_EQ(powerupZone->transform().childCount(), 1) << "no second icon on later frames";

    Step(static_cast<int>(1.0f / k_Step));
    EXPECT_TRUE(ctrl->consumables().empty()) << "an expired power-up leaves the running list";
    EXPECT_EQ(powerupZone->transform().childCount(), 0) << "and its icon goes with it";
    EXPECT_EQ(tm->multiplier(), 1) << "its end stops the doubling";
    EXPECT_EQ(multiplierText->text, "x 1");
}

// The shop's upgrades reach the run: each level lengthens a power-up by a
// quarter of its own time, read from the upgrades file when the run starts.
TEST_F(RunStateTest, AnUpgradedPowerupActsLongerInTheRun) {
    const std::string upgrades = R"({"version": 1, "levels": {"x2": 2}})";
    testing_support::WriteBytes(data.File("upgrades.json"), std::vector<std::uint8_t>(upgrades.begin(), upgrades.end()));
    StartRunAndWaitForMoving();
    auto* x2 = CreateObject("Doubler")->AddComponent<Score2Multiplier>();
    x2->duration = 1.0f;
    ctrl->UseConsumable(x2);
    EXPECT_FLOAT_EQ(x2->duration, 1.5f) << "two levels: 1 s and two quarters of it";
    Step(static_cast<int>(1.25f / k_Step));
    EXPECT_EQ(tm->multiplier(), 2) << "still doubling past its own second";
    Step(static_cast<int>(0.5f / k_Step));
    EXPECT_EQ(tm->multiplier(), 1) << "over at a second and a half";
    auto* magnet = CreateObject("Magnet")->AddComponent<CoinMagnet>();
    magnet->duration = 2.0f;
    ctrl->UseConsumable(magnet);
    EXPECT_FLOAT_EQ(magnet->duration, 2.0f) << "a power-up never upgraded keeps its time";
}

TEST_F(RunStateTest, TheDeathEndsTheRunningPowerupsAndTheBlinking) {
    StartRunAndWaitForMoving();
    auto* x2 = CreateObject("Doubler")->AddComponent<Score2Multiplier>();
    x2->duration = 30.0f;
    ctrl->UseConsumable(x2);
    Step(2);
    ASSERT_TRUE(static_cast<bool>(tm->modifyMultiply)) << "the doubler is in the multiplier chain";
    Shader::SetGlobalFloat("_BlinkingValue", 1.0f);  // the character blinking after a hit
    ctrl->SetCurrentLife(0);
    Step();
    EXPECT_TRUE(ctrl->consumables().empty());
    EXPECT_FALSE(static_cast<bool>(tm->modifyMultiply)) << "the doubler was ended";
    EXPECT_EQ(Shader::GetGlobalFloat("_BlinkingValue"), 0.0f);
}

TEST_F(RunStateTest, TheHeldPowerupShowsItsIconInTheReserveFrame) {
    std::unique_ptr<Sprite> picture = Sprite::Make(SpriteShape::Cross, 8, 8);
    StartRunAndWaitForMoving();
    Transform* frame = inventoryIcon->transform().parent();
    auto* held = CreateObject("Held")->AddComponent<Score2Multiplier>();
    held->icon = picture.get();
    held->sceneObject().SetActive(false);
    ctrl->inventory = held;
    Step();
    EXPECT_TRUE(frame->sceneObject().activeSelf());
    EXPECT_EQ(inventoryIcon->sprite.get(), picture.get());
    ctrl->inventory = nullptr;
    Step();
    EXPECT_FALSE(frame->sceneObject().activeSelf()) << "nothing held: no frame";
}

TEST_F(RunStateTest, TheCountdownLastsFiveUnitsAtOneAndAHalfASecond) {
    gm->SwitchState("Game");
    ASSERT_TRUE(StepUntil([&] { return tm->timeToStart() >= 0; }));
    int frames = 0;
    while (!tm->isMoving() && frames < 600) {
        Step();
        ++frames;
    }
    // 5 / 1.5 = 3.33 seconds: 200 frames, give or take the frame the countdown passes 0 in.
    EXPECT_GE(frames, 199);
    EXPECT_LE(frames, 202);
}

// Quitting from the pause menu after a second chance: the power-up bar is
// cleared, the profile saved, and the next run is a fresh one.
TEST_F(RunStateTest, QuittingClearsThePowerupBarSavesAndLeavesNoRerunBehind) {
    SceneObject* iconTemplate = CreateObject("IconTemplate");
    iconTemplate->AddComponent<RectTransform>();
    iconTemplate->AddComponent<PowerupIcon>();
    run->PowerupIconPrefab = iconTemplate;
    StartRunAndWaitForMoving();
    DieAndWait();
    run->SecondWind();
    ASSERT_TRUE(StepUntil([&] { return tm->isMoving(); }));
    auto* x2 = CreateObject("Doubler")->AddComponent<Score2Multiplier>();
    x2->duration = 30.0f;
    ctrl->UseConsumable(x2);
    Step(2);
    ASSERT_EQ(powerupZone->transform().childCount(), 1);
    Edit(*profile).coins = 77;  // as pickups leave it, unsaved

    run->Pause(true);
    run->QuitToLoadout();
    Step();
    EXPECT_EQ(powerupZone->transform().childCount(), 0) << "no icon is left behind";
    EXPECT_FALSE(tm->isRerun());
    EXPECT_EQ(SavedProfile().coins(), 77);

    gm->SwitchState("Game");
    EXPECT_EQ(ctrl->currentLife(), ctrl->maxLife) << "a fresh run, not the rest of the last one";
    ASSERT_TRUE(StepUntil([&] { return tm->isMoving(); }));
    EXPECT_LT(tm->worldDistance(), 1.0f);
}

TEST_F(RunStateTest, PauseDuringTheCountdownLeavesTheStartToTheCountdown) {
    gm->SwitchState("Game");
    ASSERT_TRUE(StepUntil([&] { return tm->timeToStart() >= 0; }));
    run->Pause(true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(pauseMenu->sceneObject().activeSelf());
    EXPECT_FALSE(hud->sceneObject().activeSelf());
    EXPECT_FALSE(pauseButton->sceneObject().activeSelf());
    const float frozen = tm->timeToStart();
    Step(30);
    EXPECT_EQ(tm->timeToStart(), frozen) << "the countdown is frozen while paused";

    run->Resume();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(pauseMenu->sceneObject().activeSelf());
    EXPECT_TRUE(hud->sceneObject().activeSelf());
    EXPECT_FALSE(tm->isMoving()) << "resume does not start a world that was not moving";
    ASSERT_TRUE(StepUntil([&] { return tm->isMoving(); })) << "the countdown still starts the run";
}

TEST_F(RunStateTest, PauseWhileRunningStopsTheWorldAndResumeMovesItOnAtTheSameSpeed) {
    StartRunAndWaitForMoving();
    Step(60);
    const float speed = tm->speed();
    run->Pause(true);
    EXPECT_FALSE(tm->isMoving());
    const float distance = tm->worldDistance();
    Step(30);
    EXPECT_EQ(tm->worldDistance(), distance);
    run->Pause(true);  // a second request changes nothing
    run->Resume();
    EXPECT_TRUE(tm->isMoving());
    EXPECT_NEAR(tm->speed(), speed, 1e-4f) << "a resume is not a restart";
    Step(10);
    EXPECT_GT(tm->worldDistance(), distance);
}

TEST_F(RunStateTest, PauseIsRefusedOnceTheRunIsFinishing) {
    StartRunAndWaitForMoving();
    ctrl->SetCurrentLife(0);
    Step();
    run->Pause(true);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(pauseMenu->sceneObject().activeSelf());
    engine->PostApplicationPause(true);
    Step();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Step(130);
    EXPECT_TRUE(popup->activeSelf()) << "the wait was never frozen";
}

TEST_F(RunStateTest, ApplicationPauseAndFocusLossPauseOnlyTheRunOnTop) {
    // Before the first run the loadout is on top: nothing may stay paused into the run.
    engine->PostApplicationPause(true);
    engine->PostApplicationFocus(false);
    Step();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());

    StartRunAndWaitForMoving();
    engine->PostApplicationPause(true);
    Step();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(pauseMenu->sceneObject().activeSelf());
    engine->PostApplicationPause(false);  // coming back does not resume by itself
    Step();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    run->Resume();

    engine->PostApplicationFocus(false);
    Step();
    EXPECT_TRUE(pauseMenu->sceneObject().activeSelf());
    EXPECT_TRUE(AudioListener::pause());
}

TEST_F(RunStateTest, QuitToLoadoutEndsTheRunAndUnpauses) {
    StartRunAndWaitForMoving();
    run->Pause(true);
    run->QuitToLoadout();
    EXPECT_EQ(Top(), "Loadout");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(canvas->sceneObject().activeSelf());
    EXPECT_FALSE(tm->sceneObject().activeSelf()) << "the track is torn down";
    EXPECT_TRUE(profile->highscores().empty()) << "a quit run enters no score";
}

TEST_F(RunStateTest, ControlsReachTheOperationsByName) {
    StartRunAndWaitForMoving();
    run->Invoke("Pause", 0);
    Step();
    EXPECT_TRUE(pauseMenu->sceneObject().activeSelf()) << "the pause button's Pause(true) shows the menu";
    run->Invoke("Resume", 0);
    Step();
    EXPECT_TRUE(tm->isMoving());
    run->Invoke("QuitToLoadout", 0);
    Step();
    EXPECT_EQ(Top(), "Loadout");
}

}  // namespace
