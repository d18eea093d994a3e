// GameState: the game state registered as "Game", the state of a run. On
// Enter it shows the run's screen, fills the lives and starts the track
// manager's Begin routine; every frame it watches for the character's death,
// ticks the running power-ups and keeps their icons, refreshes the head-up
// display and lets the run's Modifier act. It pauses and resumes the run
// (also when the application goes to the background), quits to the loadout,
// and after the last life waits two seconds before opening the game-over
// popup (premium or advertised second chance, or give up) or, after a second
// chance, switching to "GameOver". The tutorial run (three lessons taught at
// the first obstacles of the tutorial theme's zones) is driven from here too.
//
// Rules for users:
// - The public operations without arguments are bound to controls by name
//   (Behaviour::Invoke); "Pause" is the pause button's Pause(true).
// - Application pause and focus loss pause the run only while this state is
//   on top of the game manager's stack, so a notification that arrives while
//   the loadout or the game-over screen is shown cannot leave the time scale
//   and the audio paused into the next run.
// - Pause is refused once the run is finishing (m_Finished) or while the
//   audio is already paused, so a second request never overwrites what the
//   first one remembered.
// - The music player and the advertising wrapper are optional: when they are
//   absent (not built in, or no instance) their calls do nothing.
// - The head-up display's counters follow the run's events (a pickup, a hit,
//   a new multiplier; RunEvents and TrackEvents) and pop when they rise; the
//   score and the distance, which move every frame, are drawn every frame.
//   The run pauses when the run says an interstitial is due, and a rewarded
//   video's reward (AdsManager::rewarded) pays the second chance the
//   game-over popup offers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "flow/a_state.h"
#include "flow/modifier.h"
#include "platform/core/event.h"
#include "platform/runtime/routine.h"
#include "platform/scene/scene.h"

namespace platform {
class AudioClip;
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
class TextPop;
}  // namespace platform

namespace game {

class CharacterInputController;
class Consumable;
class TrackManager;
class TrackSegment;

class GameState : public AState {
public:
    static constexpr int k_MaxLives = 3;          // heart images under lifeRectTransform
    static constexpr int k_ObstacleToClear = 3;   // clean passes per tutorial lesson
    static constexpr int k_SecondChanceCost = 3;  // premium currency for a second chance

    // --- scene settings --------------------------------------------------
    platform::Ref<platform::Canvas> canvas;  // the run's screen, shown while the state is active
    platform::Ref<TrackManager> trackManager;
    platform::Ref<platform::AudioClip> gameTheme;  // music of the run (stem 0) when its theme has none of its own
    platform::Ref<platform::Text> coinText;
    platform::Ref<platform::Text> premiumText;
    platform::Ref<platform::Text> scoreText;
    platform::Ref<platform::Text> distanceText;
    platform::Ref<platform::Text> multiplierText;
    platform::Ref<platform::Text> countdownText;
    platform::Ref<platform::RectTransform> powerupZone;        // parent of the power-up icons
    platform::Ref<platform::RectTransform> lifeRectTransform;  // hearts are its first k_MaxLives children
    platform::Ref<platform::RectTransform> pauseMenu;
    platform::Ref<platform::RectTransform> wholeUI;  // the head-up display, hidden while paused
    platform::Ref<platform::Button> pauseButton;
    platform::Ref<platform::Image> inventoryIcon;  // its parent object is the icon's frame
    platform::Ref<platform::SceneObject> gameOverPopup;
    platform::Ref<platform::Button> premiumForLifeButton;
    // The popup's advertised second chance; hidden when there is no advertising wrapper.
    platform::Ref<platform::Button> adForLifeButton;
    platform::Ref<platform::Text> premiumCurrencyOwned;
    // Template of one power-up icon (carries a PowerupIcon).
    platform::Ref<platform::SceneObject> PowerupIconPrefab;
    // Tutorial: the lesson counter and the four panels.
    platform::Ref<platform::Text> tutorialValidatedObstacles;
    platform::Ref<platform::SceneObject> sideSlideTuto;
    platform::Ref<platform::SceneObject> upSlideTuto;
    platform::Ref<platform::SceneObject> downSlideTuto;
    platform::Ref<platform::SceneObject> finishTuto;

    // The rules of this run; a plain Modifier until the loadout hands one over. Never null.
    std::unique_ptr<Modifier> currentModifier = std::make_unique<Modifier>();

    // The run state of the loaded game scene, or null (the advertising wrapper grants second chances through it).
    static GameState* instance() { return s_Instance.get(); }

    // --- AState -------------------------------------------------------------
    void Enter(AState* from) override;
    void Exit(AState* to) override;
    void Tick() override;
    std::string GetName() const override { return "Game"; }

    // --- the run ------------------------------------------------------------
    // Sets up and starts a run, or a rerun after a second chance (Enter, SecondWind).
    void StartGame();
    // Freezes the run (time scale 0, audio paused); refused once finishing or when already paused.
    void Pause(bool displayMenu);
    // Unfreezes the run; the world moves again only if it was moving when paused.
    void Resume();
    // The player's pause (the pause control, the game losing the focus) and
    // resume (the pause menu): Pause(true) and Resume(), told as the player's
    // actions (RunEvents::runnerActed) when the pause took effect / always.
    void PauseByPlayer();
    void ResumeByPlayer();
    // Ends the run and returns to the loadout (pause menu, tutorial end, modifiers).
    void QuitToLoadout();
    // Removes every power-up icon and silences the power-up sound.
    void ClearPowerup();
    // Gives the runner the player's power-up upgrades (PowerupUpgrades) for the run that starts.
    void ApplyUpgrades(CharacterInputController& ctrl);
    // Refreshes what the head-up display shows of the moving run (Tick): the
    // score, the distance, the countdown and the power-up held in reserve.
    void UpdateUI();
    // Shows the runner's coins, premium and lives and the track's multiplier
    // (when the run starts and whenever one of them changes).
    void RefreshCounters();
    // The end of a run: stop, wait 2 s of game time, then the modifier decides
    // between popup / "GameOver" and its own ending.
    platform::Routine WaitForGameOver();
    // Shows the game-over popup with the premium balance.
    void OpenGameOverPopup();
    // Gives up: interstitial advertisement if one is ready, then "GameOver".
    void GameOver();

    // --- the second chance ----------------------------------------------------
    // Pays k_SecondChanceCost premium currency and reruns; once per popup. A
    // balance short of the price buys nothing (warning logged) and leaves the
    // popup's choices open.
    void PremiumForLife();
    // Asks for a rewarded video (the rerun follows its reward). Only a video
    // that pays out uses up the popup's second chance: one closed before its
    // end leaves the premium button and another video to the player.
    void ShowRewardedAd();
    // Asks the advertising wrapper for a rewarded video.
    void ShowRewarded();
    // Restarts the run on its track with one life (premium, rewarded video).
    void SecondWind();
    // A rewarded video paid out: reruns when the game-over popup asked for it
    // and its second chance is still open (and only then: a reward during a run, after giving up
    // or in the loadout would restart a run the state machine is not in).
    void RewardedVideoRewarded();
    // Rewarded-video completion callback: logs, and reruns if `completed`.
    void CompleteMethod(bool completed, const std::string& advertiser);
    // Asks the advertising wrapper for an interstitial.
    void ShowInterstitial();

    // --- the tutorial -----------------------------------------------------------
    // Each frame of a tutorial run: resume after the awaited move, count the
    // obstacles passed, show the lesson's panel at its first obstacle.
    void TutorialCheckObstacleClear();
    // Shows (pausing) or hides (resuming) the panel of the current lesson.
    void DisplayTutorial(bool value);
    // The finish panel's control: marks the tutorial done, saves, quits to the loadout.
    void FinishTutorial();

    // --- read-only views (screens, the bot, tests) ------------------------------
    bool isFinished() const { return m_Finished; }
    bool isTutorial() const { return m_IsTutorial; }
    bool gameoverSelectionDone() const { return m_GameoverSelectionDone; }
    // Icons shown now, one per running power-up.
    int powerupIconCount() const { return static_cast<int>(m_PowerupIcons.size()); }
    // The icon object shown for `c`, or null.
    platform::SceneObject* PowerupIconFor(const Consumable* c) const;
    int tutorialClearedObstacle() const { return m_TutorialClearedObstacle; }
    bool tutorialCountingObstacles() const { return m_CountObstacles; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationFocus(bool focusStatus) override;

    static void DescribeFields(platform::FieldList<GameState>& f);

protected:
    // The tutorial set-up within StartGame.
    void TutorialSetup();
    // Segment notifications of the track manager during a tutorial run.
    void OnNewSegment(TrackSegment& segment);
    void OnSegmentChanged(TrackSegment& segment);

private:
    struct PowerupIconEntry {
        platform::Ref<platform::SceneObject> icon;  // the copy of PowerupIconPrefab
        platform::Ref<Consumable> linkedConsumable;
    };
    // True while this state is the top of its manager's stack.
    bool IsTopState() const;
    void PowerupUpkeep();
    // Pops `pop` (a counter that rose), when it exists.
    static void PopCounter(const platform::Ref<platform::TextPop>& pop);

    static platform::Ref<GameState> s_Instance;
    static const int s_DeadHash;

    bool m_Finished = false;
    bool m_WasMoving = false;
    bool m_IsTutorial = false;
    // The popup's one second chance was used: paid for with premium, or a
    // rewarded video paid out. A video asked for and closed before its end
    // leaves the choice open.
    bool m_GameoverSelectionDone = false;
    bool m_RewardedVideoAsked = false;  // the popup asked for a video that has not paid out yet
    // The two seconds between the last life and the popup; stopped when the state is left.
    platform::RoutineHandle m_GameOverWait;
    std::vector<PowerupIconEntry> m_PowerupIcons;
    std::vector<platform::Ref<platform::Image>> m_LifeHearts;
    platform::Ref<platform::RectTransform> m_CountdownRectTransform;
    // The counters' pops, found when the state is entered.
    platform::Ref<platform::TextPop> m_CoinPop, m_PremiumPop, m_MultiplierPop;
    int m_ShownMultiplier = 0;  // the multiplier last shown, to pop only on a rise
    // On the run's, the track's and the advertising wrapper's events, for this state's life.
    std::vector<platform::Subscription> m_Subscriptions;
    // Scratch lists of the power-up upkeep, kept to avoid per-frame allocation.
    std::vector<platform::Ref<Consumable>> m_EndedConsumables;
    std::vector<platform::Ref<platform::SceneObject>> m_EndedIcons;

    // Tutorial progress.
    int m_TutorialClearedObstacle = 0;
    bool m_CountObstacles = true;
    bool m_DisplayTutorial = false;
    int m_CurrentSegmentObstacleIndex = 0;
    platform::Ref<TrackSegment> m_NextValidSegment;
    // On the track manager's segment notifications, from a tutorial run's set-up.
    platform::Subscription m_NewSegment, m_SegmentChanged;
};

}  // namespace game
