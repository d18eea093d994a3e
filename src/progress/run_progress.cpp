/*
 * Connects the run's and the track's events to the shared player profile. Listen registers the
 * handlers once and keeps their subscriptions in the engine's RunProgress system. Each handler
 * looks the profile up again when its event fires, so it may be created or replaced after Listen
 * has run.
 */
#include "progress/run_progress.h"

#include "character/run_events.h"
#include "platform/runtime/engine.h"
#include "progress/player_data.h"
#include "track/track_events.h"
#include "track/track_manager.h"

namespace game {

namespace {

void ChooseRun(RunSetup& setup) {
    const PlayerData* pd = PlayerData::instance();
    if (!pd) return;
    // An index outside the list leaves the name already in the setup unchanged; the theme below is
    // handled alike.
    if (pd->usedCharacter() >= 0 && pd->usedCharacter() < static_cast<int>(pd->characters().size()))
        setup.characterName = pd->characters()[pd->usedCharacter()];
    if (pd->usedTheme() >= 0 && pd->usedTheme() < static_cast<int>(pd->themes().size()))
        setup.themeName = pd->themes()[pd->usedTheme()];
    setup.accessory = pd->usedAccessory();
}

void Advance(TrackManager& track) {
    if (track.isTutorial()) return;  // the tutorial's run counts for nothing
    PlayerData* pd = PlayerData::instance();
    if (!pd) return;
    // At rank 2 the milestone is 3 x k_RankDistance, and the distance must exceed it. This is a
    // single test, not a loop, so one call passes at most one rank.
    const float milestone = static_cast<float>(pd->rank()) * TrackManager::k_RankDistance + TrackManager::k_RankDistance;
    if (track.worldDistance() > milestone) {
        pd->PassRank();
        pd->SaveAt(SaveMoment::RankPassed);
    }
    pd->UpdateMissions(&track);
}

}  // namespace

void RunProgress::Listen() {
    RunProgress& self = platform::Engine::Get().System<RunProgress>();
    // Registering twice would run every handler twice, banking two coins for each one collected.
    if (!self.m_Subscriptions.empty()) return;
    RunEvents& run = RunEvents::Get();
    TrackEvents& track = TrackEvents::Get();
    auto& subs = self.m_Subscriptions;
    subs.push_back(track.runSettingUp.Listen(ChooseRun));
    subs.push_back(run.coinCollected.Listen([] {
        if (PlayerData* pd = PlayerData::instance()) pd->EarnCoins(1);
    }));
    subs.push_back(run.coinsGranted.Listen([](int coins) {
        if (PlayerData* pd = PlayerData::instance()) pd->EarnCoins(coins);
    }));
    subs.push_back(run.premiumCollected.Listen([] {
        if (PlayerData* pd = PlayerData::instance()) pd->EarnPremium(1);
    }));
    subs.push_back(track.runStarted.Listen([](TrackManager& t) {
        if (PlayerData* pd = PlayerData::instance()) pd->StartRunMissions(&t);
    }));
    subs.push_back(track.trackAdvanced.Listen(Advance));
    subs.push_back(track.powerUpReturned.Listen([](ConsumableType type) {
        if (PlayerData* pd = PlayerData::instance()) {
            pd->GrantPowerup(type);
            pd->SaveAt(SaveMoment::PowerupReturned);
        }
    }));
}

}  // namespace game
