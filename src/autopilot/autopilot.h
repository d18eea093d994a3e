// Autopilot: a bot that plays the game through the same touches a player
// makes. It never calls game operations: it taps buttons at their screen
// positions and swipes on the screen through the scripted input service, and
// types through the input service's text.
//
// What it does, by what is on screen:
// - start scene: taps the start button;
// - the licence popup: accepts it;
// - missions: claims every completed mission on the mission screen (opening
//   it from the loadout when one is complete), then closes it;
// - shop: when the profile can afford something it does not own, opens the
//   shop (from the loadout or game over) and buys, tab by tab: power-up kinds
//   it holds none of, then characters, themes and accessories, scrolling the
//   lists as a finger would, and last the power-up upgrades; then closes it;
// - daily reward: opens the calendar from the loadout when a day can be
//   claimed, claims it and closes it;
// - loadout: closes an open popup, picks what it bought last (character,
//   theme, that character's accessory) and a power-up to take along, then
//   taps the run button once it is usable (the first launch's run is the
//   tutorial), or plays the weekly challenge from the challenge list when
//   asked to (SetWeeklyChallenge);
// - run: reads the obstacles ahead (TrackReader) and swipes the move the
//   planner chooses; taps the reserve power-up once it can be of use; past
//   its run length (k_RunLength world units) it stops dodging, so that runs
//   end and their coins reach the shop; during the tutorial it makes each lesson's move when its
//   panel waits and taps the finish control; it resumes from the pause menu;
//   on the second-chance popup it pays with premium currency when the profile
//   can afford it and gives up otherwise;
// - game over: closes the mission screen if it opened, taps the name field,
//   clears it and types its name, then alternately runs again and goes back
//   to the loadout.
//
// Rules: an engine service; create it with Engine::System<Autopilot>() (the
// app does so for --autoplay) and it acts from the next frame on, deciding in
// the LateUpdate stage, after the UI's layout pass, so its touches arrive in
// the next frame. It holds no shortcut into the game (no invincibility, no
// direct calls); everything it reads is public state of the game's objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "autopilot/hazard.h"
#include "autopilot/move_planner.h"
#include "autopilot/overlooking.h"
#include "autopilot/track_reader.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/runtime/engine.h"
#include "progress/powerup_upgrades.h"

namespace platform {
class Button;
class InputField;
class SceneObject;
}  // namespace platform

namespace game {

class GameManager;
class GameState;
class LoadoutState;

class Autopilot final : public platform::EngineSystem {
public:
    // The name the bot types on the game-over screen.
    static constexpr const char* k_Name = "Autopilot";
    // Frames to wait after a tap before deciding again (the screen changes meanwhile).
    static constexpr int k_TapCooldownFrames = 6;
    // Swipe length, in screen widths (the game recognises a swipe past 0.01).
    static constexpr float k_SwipeLength = 0.1f;
    // World units of a run after which the bot stops dodging (about three game
    // minutes at the track's speeds): a bot that never dies would never spend.
    static constexpr float k_RunLength = 2000.0f;

    void OnStage(platform::FrameStage stage) override;

    // With steering off the bot still works every screen but leaves the runner
    // to run into whatever comes (tests use it to reach a game over quickly).
    void SetSteering(bool steering) { m_Steering = steering; }
    bool steering() const { return m_Steering; }
    // With shopping off the bot never opens the shop (its coins only grow).
    void SetShopping(bool shopping) { m_Shopping = shopping; }
    // A saving bot keeps the coins of the cheapest character, theme or
    // accessory it does not own and the premium currency of the cheapest one
    // priced in it, and spends only what is beyond them on power-ups,
    // upgrades and second chances, as a player saving for the next unlock
    // does (the balance simulation plays so).
    void SetSaving(bool saving) { m_Saving = saving; }
    // World units after which the bot stops dodging in a run; 0: it dodges for ever.
    void SetRunLength(float worldUnits) { m_RunLength = worldUnits; }
    // With the weekly challenge on, the bot's runs after the tutorial are
    // runs of the week's track: from the loadout it opens the challenges and
    // plays the weekly one instead of tapping the run button.
    void SetWeeklyChallenge(bool weekly) { m_Weekly = weekly; }
    // Makes the bot overlook a share `rate` (0 to 1) of the obstacles of a run,
    // as a less skilled player does (overlooking.h); the tutorial's obstacles
    // are never overlooked.
    void SetMissRate(float rate, std::uint32_t seed) { m_Overlooking.Set(rate, seed); }
    // What the bot did: the share asked for, obstacles it looked at while dodging, and those it overlooked.
    float missRate() const { return m_Overlooking.rate(); }
    std::int64_t obstaclesSeen() const { return m_Overlooking.seen(); }
    std::int64_t obstaclesOverlooked() const { return m_Overlooking.overlooked(); }
    // Moves swiped so far (for the report and tests).
    std::int64_t movesMade() const { return m_Moves; }
    // Game-over screens the bot has left so far.
    int gameOversLeft() const { return m_GameOvers; }
    // What the bot bought in the shop, in order: "power-up:Magnet", "character:Raccoon",
    // "theme:NightTime", "accessory:Raccoon:Sunglasses", "upgrade:Magnet".
    const std::vector<std::string>& purchases() const { return m_Purchases; }

private:
    // The shop's tabs in the order the bot shops them.
    enum class ShopTab { Powerups, Characters, Themes, Accessories, Upgrades, Done };

    // Taps OK on the notice that progress cannot be saved (it hides the
    // menus under it), so a bot on a folder it cannot write still plays; true when it tapped.
    bool DismissSaveNotice();
    // Agrees on the start screen's consent panel when it shows, as a player
    // does, so a data folder the bot played in opens in the window without
    // asking again; true when it tapped.
    bool GiveConsent();
    // Accepts the licence when its popup shows; true when it tapped.
    bool AcceptLicence();
    // On the mission screen: claims a completed mission, else closes it; true when it tapped.
    bool ClaimMissions();
    // Claims the daily reward when a day waits; true when it tapped.
    bool ClaimDailyReward(LoadoutState& loadout);
    // Coins a saving bot keeps for the next unlock (0 when it is not saving or nothing is left to unlock);
    // with `premium`, the premium currency it keeps instead.
    std::int32_t CoinsKept(bool premium = false) const;
    // True when the profile can pay for something it does not own yet.
    bool WantsToShop() const;
    void OnShop();
    // Records the purchase last tapped once the profile's money shows it was paid.
    void ResolvePurchase();
    // Taps what the bot wants in the open list; true when it tapped or scrolled.
    bool BuyInOpenList(ShopTab tab);
    // Taps the loadout's arrows towards what the bot bought; true when it tapped.
    bool PickPurchases(LoadoutState& loadout);
    // Uses the reserve power-up when it can help; true when it tapped.
    bool UseReserve(GameState& run);
    void Decide();
    void OnStartScreen();
    void OnLoadout(GameManager& gm);
    void OnRun(GameManager& gm, GameState& run);
    void OnGameOver(GameManager& gm);
    // The tutorial lesson whose panel waits for its move; true when one was handled.
    bool DoLessonMove(GameState& run);
    void Drive(GameState& run);
    void Swipe(BotMove move);
    // Taps the button's centre when it is usable and nothing covers it there.
    bool Tap(const platform::Button* button);
    bool TapPath(const char* path);
    // Closes the leaderboard or mission popup when one is open; true when it tapped.
    bool ClosePopups();
    bool TypeName(platform::InputField& field);
    void Key(int keyCode);

    TrackReader m_Reader;
    std::vector<Hazard> m_Hazards;
    int m_Cooldown = 0;
    int m_KeyUp = -1;  // a key pressed last frame, released this frame
    bool m_NameDone = false;
    bool m_WasOnGameOver = false;
    bool m_CaretAtEnd = false;
    int m_GameOvers = 0;
    bool m_Steering = true;
    bool m_Shopping = true;
    bool m_Saving = false;
    bool m_Weekly = false;
    float m_RunLength = k_RunLength;
    std::int64_t m_Moves = 0;
    Overlooking m_Overlooking;
    // The upgrade levels as last read from their file (read again after each shop visit).
    PowerupUpgrades m_Upgrades;
    bool m_UpgradesRead = false;
    // Shopping: the tab being shopped, decisions made in the shop without a
    // purchase (the bot leaves after too many), and the money it had when it
    // last left without buying (it comes back only when that has changed).
    ShopTab m_ShopTab = ShopTab::Powerups;
    int m_ShopIdle = 0;
    long long m_LeftShopWith = -1;
    std::vector<std::string> m_Purchases;
    // The buy button tapped last, until its price leaves the profile (-1: none waiting).
    long long m_PendingMoney = -1;
    ShopTab m_PendingTab = ShopTab::Done;
    std::string m_PendingName, m_PendingHeader;
    // What to pick in the loadout: the last character, theme and accessory bought.
    std::string m_WantCharacter, m_WantTheme, m_WantAccessory;
    int m_PickTaps = 0;
    // Game time the bot started waiting for the consent panel; -1 before.
    double m_ConsentSince = -1;
};

}  // namespace game
