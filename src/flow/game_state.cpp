/*
 * Drives one run from its start to its end and turns what the track manager and the runner report
 * into screens, sound and counters. Enter looks up the scene parts and calls StartGame, which
 * resets the per-run flags before launching the track's Begin routine; a second chance re-enters
 * at StartGame without a new Enter. From then on Tick does the per-frame work, while subscriptions
 * made in Awake bring in pickups, multiplier changes and advertisement rewards. Pausing has no
 * flag of its own: the global audio pause is the test that Pause, PauseByPlayer and the tutorial
 * read. m_Finished separates a live run from one that is ending, and blocks pausing and a second
 * game-over wait.
 */
#include "flow/game_state.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "ads/ads_manager.h"
#include "audio/music_player.h"
#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "character/consumable.h"
#include "character/run_events.h"
#include "flow/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/io/device.h"
#include "platform/render/particle_system.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/runtime/coroutine_handler.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_pop.h"
#include "progress/player_data.h"
#include "progress/powerup_upgrades.h"
#include "track/track_events.h"
#include "track/theme_data.h"
#include "track/theme_database.h"
#include "track/track_manager.h"
#include "track/track_segment.h"

#include "character/character.h"
#include "character/powerup_icon.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(GameState)

Ref<GameState> GameState::s_Instance;
// Hashed once at static initialisation, so setting the animator's "Dead" parameter needs no string
// lookup.
const int GameState::s_DeadHash = Animator::StringToHash("Dead");

namespace {

void SetDead(CharacterInputController& ctrl, int hash) {
    if (Character* ch = ctrl.character.get())
        if (Animator* animator = ch->animator.get()) animator->SetBool(hash, true);
}

void SetActive(const Ref<SceneObject>& obj, bool active) {
    if (SceneObject* o = obj.get()) o->SetActive(active);
}
// Switches the whole object that carries the component, so everything else on that object goes
// with it. A Ref<SceneObject> argument picks the plain overload above, because a non-template wins
// when both match equally.
template <class C>
void SetActive(const Ref<C>& component, bool active) {
    if (C* c = component.get()) c->sceneObject().SetActive(active);
}

void SetText(const Ref<Text>& label, std::string value) {
    if (Text* t = label.get()) t->text = std::move(value);
}

// The lesson counter names what it counts ("Jumps 1/3"), and says so when the
// last obstacle was touched and did not count.
std::string Counter(int level, int cleared, int total, bool missed = false) {
    static const char* const k_Moves[] = {"Lane changes", "Jumps", "Slides"};
    std::string s = missed ? "Try again! " : "";
    // A level outside 0 to 2 gets no move name, which also keeps the array index in range. Level 1
    // with 2 of 3 cleared after a touch gives "Try again! Jumps 2/3"; level 3 would give just
    // "2/3".
    if (level >= 0 && level < 3) s = s + k_Moves[level] + " ";
    return s + std::to_string(cleared) + "/" + std::to_string(total);
}

int TutorialLevel(const TrackManager* tm) {
    const CharacterInputController* ctrl = tm ? tm->characterController.get() : nullptr;
    return ctrl ? ctrl->currentTutorialLevel : 0;
}

// Stem 0 of the music player becomes `clip` (restarting the stems) when it is not already.
void PlayTheme(AudioClip* clip) {
    MusicPlayer* player = MusicPlayer::instance();
    if (!player || player->GetStem(0) == clip) return;
    player->SetStem(0, clip);
    CoroutineHandler::StartStaticCoroutine(player->RestartAllStems());
}

// The theme the coming run is laid from: the tutorial's until it is done, else the player's choice.
const ThemeData* RunTheme(const TrackManager* tm) {
    const PlayerData* profile = PlayerData::instance();
    if (!tm) return nullptr;
    // A missing profile counts as "tutorial not done", the same reading StartGame uses, so the
    // music and the kind of run agree.
    if (!profile || !profile->tutorialDone()) return tm->tutorialThemeData.get();
    const int used = profile->usedTheme();
    // usedTheme indexes the profile's own list of themes. With two themes, index 2 is out of range
    // and yields null, and PlayRunMusic then falls back to its lead clip.
    if (used < 0 || used >= static_cast<int>(profile->themes().size())) return nullptr;
    return ThemeDatabase::GetThemeData(profile->themes()[used]);
}

// A theme with music of its own puts its clips on the stems (restarting
// them once when any changed); otherwise stem 0 becomes `lead`.
void PlayRunMusic(const ThemeData* theme, AudioClip* lead) {
    MusicPlayer* player = MusicPlayer::instance();
    if (!player) return;
    if (!theme || theme->musicStems.empty()) {
        PlayTheme(lead);
        return;
    }
    // Stems that already hold the right clip are skipped, so starting another run in the same
    // theme leaves the music playing instead of cutting it back to the beginning.
    bool changed = false;
    for (std::size_t i = 0; i < theme->musicStems.size(); ++i) {
        AudioClip* clip = theme->musicStems[i].get();
        if (player->GetStem(static_cast<int>(i)) == clip) continue;
        player->SetStem(static_cast<int>(i), clip);
        changed = true;
    }
    if (changed) CoroutineHandler::StartStaticCoroutine(player->RestartAllStems());
}

bool HasAdsWrapper() { return AdsManager::instance() != nullptr; }

}  // namespace

void GameState::DescribeFields(FieldList<GameState>& f) {
    // The strings are the names under which scene data and controls find these members. Renaming
    // one here without changing the data that uses it breaks the binding, whereas the C++ member
    // can be renamed freely.
    f.Inherit<AState>();
    f.Add("canvas", &GameState::canvas);
    f.Add("trackManager", &GameState::trackManager);
    f.Add("gameTheme", &GameState::gameTheme);
    f.Add("coinText", &GameState::coinText);
    f.Add("premiumText", &GameState::premiumText);
    f.Add("scoreText", &GameState::scoreText);
    f.Add("distanceText", &GameState::distanceText);
    f.Add("multiplierText", &GameState::multiplierText);
    f.Add("countdownText", &GameState::countdownText);
    f.Add("powerupZone", &GameState::powerupZone);
    f.Add("lifeRectTransform", &GameState::lifeRectTransform);
    f.Add("pauseMenu", &GameState::pauseMenu);
    f.Add("wholeUI", &GameState::wholeUI);
    f.Add("pauseButton", &GameState::pauseButton);
    f.Add("inventoryIcon", &GameState::inventoryIcon);
    f.Add("gameOverPopup", &GameState::gameOverPopup);
    f.Add("premiumForLifeButton", &GameState::premiumForLifeButton);
    f.Add("adForLifeButton", &GameState::adForLifeButton);
    f.Add("premiumCurrencyOwned", &GameState::premiumCurrencyOwned);
    f.Add("PowerupIconPrefab", &GameState::PowerupIconPrefab);
    f.Add("tutorialValidatedObstacles", &GameState::tutorialValidatedObstacles);
    f.Add("sideSlideTuto", &GameState::sideSlideTuto);
    f.Add("upSlideTuto", &GameState::upSlideTuto);
    f.Add("downSlideTuto", &GameState::downSlideTuto);
    f.Add("finishTuto", &GameState::finishTuto);
    // The pause button always opens the pause menu (a lost focus pauses without it).
    f.Operation("Pause", &GameState::PauseByPlayer);
    f.Operation("Resume", &GameState::ResumeByPlayer);
    f.Operation("QuitToLoadout", &GameState::QuitToLoadout);
    f.Operation("GameOver", &GameState::GameOver);
    f.Operation("PremiumForLife", &GameState::PremiumForLife);
    f.Operation("ShowRewardedAd", &GameState::ShowRewardedAd);
    f.Operation("FinishTutorial", &GameState::FinishTutorial);
}

void GameState::Awake() {
    s_Instance = this;
    // The handlers capture a Ref instead of `this` and test it on each call, so an event that
    // arrives after the state is gone does nothing.
    Ref<GameState> self(this);
    RunEvents& run = RunEvents::Get();
    m_Subscriptions.push_back(run.runnerCountsChanged.Listen([self] {
        if (GameState* state = self.get()) state->RefreshCounters();
    }));
    m_Subscriptions.push_back(run.coinCollected.Listen([self] {
        if (GameState* state = self.get()) PopCounter(state->m_CoinPop);
    }));
    m_Subscriptions.push_back(run.premiumCollected.Listen([self] {
        if (GameState* state = self.get()) PopCounter(state->m_PremiumPop);
    }));
    // The run pauses with its pause menu for the interstitial the wrapper shows.
    m_Subscriptions.push_back(run.interstitialDue.Listen([self] {
        // The freeze comes before the request, so the run already stands still when the
        // advertisement covers it.
        if (GameState* state = self.get()) state->Pause(true);
        if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstitial();
    }));
    m_Subscriptions.push_back(TrackEvents::Get().multiplierChanged.Listen([self](int multiplier) {
        GameState* state = self.get();
        if (!state) return;
        // Compared before RefreshCounters, which overwrites m_ShownMultiplier with the new value;
        // afterwards the two would be equal and nothing would pop. Going from 2 to 3 pops, falling
        // from 3 to 1 only changes the text.
        const bool rose = multiplier > state->m_ShownMultiplier;
        state->RefreshCounters();
        if (rose) PopCounter(state->m_MultiplierPop);
    }));
    m_Subscriptions.push_back(AdsManager::rewarded().Listen(
        [self](const AdPlacement&) {
            if (GameState* state = self.get()) state->RewardedVideoRewarded();
        }));
}

void GameState::OnDestroy() {
    // Clears the shared pointer only if it still points here, so a state that woke up later and
    // took the slot keeps it.
    if (s_Instance == this) s_Instance.Reset();
    m_Subscriptions.clear();
}

void GameState::PopCounter(const Ref<TextPop>& pop) {
    if (TextPop* p = pop.get()) p->Pop();
}

bool GameState::IsTopState() const {
    GameManager* gm = manager.get();
    return gm && gm->topState() == this;
}

// Only going to the background is acted on. Coming back leaves the run paused with its menu open,
// and the player resumes it.
void GameState::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus && IsTopState()) PauseByPlayer();
}

void GameState::OnApplicationFocus(bool focusStatus) {
    // One interruption may report both a pause and a lost focus. The second call finds the audio
    // already paused and is refused in PauseByPlayer, so the action is raised once.
    if (!focusStatus && IsTopState()) PauseByPlayer();
}

// ------------------------------------------------------------------ entering and leaving

void GameState::Enter(AState* from) {
    (void)from;
    // A phone must not dim or lock in the middle of a run.
    platform::Device::SetKeepScreenOn(true);
    Text* countdown = countdownText.get();
    m_CountdownRectTransform = countdown ? countdown->GetComponent<RectTransform>() : nullptr;

    auto popOf = [](const Ref<Text>& label) { return Ref<TextPop>(label ? TextPop::Of(*label) : nullptr); };
    m_CoinPop = popOf(coinText);
    m_PremiumPop = popOf(premiumText);
    m_MultiplierPop = popOf(multiplierText);

    // The list always has k_MaxLives entries. A missing child, or one without an Image, leaves a
    // null entry that RefreshCounters skips.
    m_LifeHearts.assign(k_MaxLives, Ref<Image>());
    if (RectTransform* lives = lifeRectTransform.get()) {
        Transform& t = lives->transform();
        for (int i = 0; i < k_MaxLives && i < t.childCount(); ++i)
            m_LifeHearts[i] = t.GetChild(i)->sceneObject().GetComponent<Image>();
    }

    PlayRunMusic(RunTheme(trackManager.get()), gameTheme.get());
    // Reset here and not in StartGame, so a rerun keeps it set: the second chance is open once per
    // entry into the state, not once per death.
    m_GameoverSelectionDone = false;
    StartGame();
}

void GameState::Exit(AState* to) {
    (void)to;
    // A wait still running would open the popup over whatever comes next.
    StopRoutine(m_GameOverWait);
    m_GameOverWait = RoutineHandle();
    platform::Device::SetKeepScreenOn(false);
    SetActive(canvas, false);
    ClearPowerup();
}

void GameState::StartGame() {
    SetActive(canvas, true);
    SetActive(pauseMenu, false);
    SetActive(wholeUI, true);
    PlayerData* profile = PlayerData::instance();
    const bool tutorialDone = profile && profile->tutorialDone();
    // A tutorial run starts without the pause button, since its panels do the pausing.
    SetActive(pauseButton, tutorialDone);
    SetActive(gameOverPopup, false);
    SetActive(sideSlideTuto, false);
    SetActive(upSlideTuto, false);
    SetActive(downSlideTuto, false);
    SetActive(finishTuto, false);
    SetActive(tutorialValidatedObstacles, false);

    TrackManager* tm = trackManager.get();
    if (!tm) {
        Log::Error("[flow] The run state has no track manager; the run cannot start.");
        return;
    }
    CharacterInputController* ctrl = tm->characterController.get();
    // A rerun keeps the single life SecondWind has just given; a fresh run fills up to maxLife.
    if (!tm->isRerun() && ctrl) ctrl->SetCurrentLife(ctrl->maxLife);
    if (ctrl) ApplyUpgrades(*ctrl);

    currentModifier->OnRunStart(*this);

    // The tutorial flag and TutorialSetup's subscriptions must be in place before Begin is started
    // below, so that no segment notification it raises is missed.
    m_IsTutorial = !tutorialDone;
    tm->SetIsTutorial(m_IsTutorial);
    if (m_IsTutorial) TutorialSetup();

    // From here Tick may detect a death again and Pause is accepted again. On a rerun this is what
    // takes the state out of its finished phase.
    m_Finished = false;
    m_RewardedVideoAsked = false;
    // Drops only the bookkeeping. The icon objects were destroyed by ClearPowerup, which runs when
    // the popup opens and when the state is left.
    m_PowerupIcons.clear();
    RefreshCounters();

    StartRoutine(tm->Begin());
}

void GameState::ApplyUpgrades(CharacterInputController& ctrl) {
    // Read at every run start: the shop may have sold a level since the last run.
    PowerupUpgrades upgrades;
    upgrades.Load();
    // Starts at 1, so the type with value 0 gets no factor, and stops before MAX_COUNT, which is a
    // bound and not a type.
    for (int k = 1; k < static_cast<int>(ConsumableType::MAX_COUNT); ++k) {
        const auto type = static_cast<ConsumableType>(k);
        ctrl.SetDurationFactor(type, upgrades.DurationFactor(type));
    }
}

void GameState::ClearPowerup() {
    for (PowerupIconEntry& entry : m_PowerupIcons)
        if (SceneObject* icon = entry.icon.get()) Destroy(icon);
    TrackManager* tm = trackManager.get();
    if (CharacterInputController* ctrl = tm ? tm->characterController.get() : nullptr)
        if (AudioSource* source = ctrl->powerupSource.get()) source->Stop();
    m_PowerupIcons.clear();
}

// ------------------------------------------------------------------ every frame

void GameState::Tick() {
    TrackManager* tm = trackManager.get();
    // Until the track is loaded the runner's lives and the distances are not looked at, so a
    // half-built run cannot be taken for a finished one.
    if (!tm || !tm->isLoaded) return;
    CharacterInputController* ctrl = tm->characterController.get();
    if (!ctrl) return;

    // WaitForGameOver sets m_Finished, which keeps this block from running again on later frames
    // while the lives stay at zero. Only StartGame clears it.
    if (ctrl->currentLife() <= 0 && !m_Finished) {
        SetActive(pauseButton, false);
        // Done before PowerupUpkeep, so that icons left without a power-up can be removed in this
        // same frame.
        ctrl->CleanConsumable();
        SetDead(*ctrl, s_DeadHash);
        if (CharacterCollider* collider = ctrl->characterCollider.get())
            if (ParticleSystem* ko = collider->koParticle.get()) ko->sceneObject().SetActive(true);
        m_GameOverWait = StartRoutine(WaitForGameOver());
    }

    PowerupUpkeep();
    if (m_IsTutorial) TutorialCheckObstacleClear();
    UpdateUI();
    // Comes last so the modifier sees this frame's finished state. It may also end the run through
    // QuitToLoadout, and nothing after it in Tick then works on a run that is over.
    currentModifier->OnRunTick(*this);
}

SceneObject* GameState::PowerupIconFor(const Consumable* c) const {
    for (const PowerupIconEntry& entry : m_PowerupIcons)
        if (entry.linkedConsumable.get() == c) return entry.icon.get();
    return nullptr;
}

void GameState::PowerupUpkeep() {
    CharacterInputController* ctrl = trackManager ? trackManager->characterController.get() : nullptr;
    if (!ctrl) return;
    std::vector<Ref<Consumable>>& running = ctrl->consumables();
    // Ended power-ups are collected first and removed in a second pass, because erasing from
    // `running` inside the first loop would shift the entries still to be ticked. The two scratch
    // lists run in parallel: entry i of one belongs to entry i of the other, and an icon may be
    // null.
    m_EndedConsumables.clear();
    m_EndedIcons.clear();
    // Tick may end the run's last power-up or start nothing; the list is not
    // changed by anyone else during this loop.
    for (std::size_t i = 0; i < running.size(); ++i) {
        Consumable* c = running[i].get();
        if (!c) continue;
        // Looked up before Tick, so the icon is known even for a power-up that ends in this very
        // call.
        SceneObject* icon = PowerupIconFor(c);  // a destroyed icon counts as none
        c->Tick(*ctrl);
        if (!c->active()) {
            m_EndedConsumables.emplace_back(c);
            m_EndedIcons.emplace_back(icon);
        } else if (!icon && PowerupIconPrefab) {
            Transform* zone = powerupZone ? &powerupZone->transform() : nullptr;
            SceneObject* copy = Instantiate(*PowerupIconPrefab, zone);
            copy->transform().SetParent(zone, false);
            if (PowerupIcon* shown = copy->GetComponent<PowerupIcon>()) shown->linkedConsumable = c;
            m_PowerupIcons.push_back({Ref<SceneObject>(copy), Ref<Consumable>(c)});
        }
    }

    for (std::size_t i = 0; i < m_EndedConsumables.size(); ++i) {
        Consumable* c = m_EndedConsumables[i].get();
        if (!c) continue;
        // Ended needs the power-up and the runner intact, so it comes before the object is given
        // back or destroyed on the next line.
        c->Ended(*ctrl);
        Assets::ReleaseOrDestroy(&c->sceneObject());
        SceneObject* icon = m_EndedIcons[i].get();
        if (icon) Destroy(icon);
        // Searched by pointer and not by the index from the first loop, since Ended and earlier
        // removals in this pass can have moved the entries.
        for (std::size_t k = 0; k < running.size(); ++k)
            if (running[k].get() == c) {
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
        for (std::size_t k = 0; k < m_PowerupIcons.size(); ++k)
            if (m_PowerupIcons[k].linkedConsumable.get() == c) {
                m_PowerupIcons.erase(m_PowerupIcons.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
    }
    // Icons whose power-up is gone by other means (the controller cleaned its list) go too.
    for (std::size_t k = m_PowerupIcons.size(); k-- > 0;) {
        // A live link means the icon is still wanted. The loop runs from the back, so erasing
        // entry k shifts only entries already visited: with three icons it visits 2, 1, 0.
        if (m_PowerupIcons[k].linkedConsumable) continue;
        if (SceneObject* icon = m_PowerupIcons[k].icon.get()) Destroy(icon);
        m_PowerupIcons.erase(m_PowerupIcons.begin() + static_cast<std::ptrdiff_t>(k));
    }
    m_EndedConsumables.clear();
    m_EndedIcons.clear();
}

void GameState::RefreshCounters() {
    TrackManager* tm = trackManager.get();
    CharacterInputController* ctrl = tm ? tm->characterController.get() : nullptr;
    if (!ctrl) return;
    SetText(coinText, std::to_string(ctrl->coins()));
    SetText(premiumText, std::to_string(ctrl->premium()));
    // Hearts below the life count are white, the others black: 2 lives give white, white, black.
    // More lives than k_MaxLives simply show all hearts white.
    for (int i = 0; i < k_MaxLives && i < static_cast<int>(m_LifeHearts.size()); ++i)
        if (Image* heart = m_LifeHearts[i].get()) heart->color = i < ctrl->currentLife() ? Color::White() : Color::Black();
    m_ShownMultiplier = tm->multiplier();
    SetText(multiplierText, "x " + std::to_string(m_ShownMultiplier));
}

void GameState::UpdateUI() {
    TrackManager* tm = trackManager.get();
    CharacterInputController* ctrl = tm ? tm->characterController.get() : nullptr;
    if (!ctrl) return;

    SetText(scoreText, std::to_string(tm->score()));
    // Rounded down, so a metre appears only once it is fully covered: 12.9 reads "12m".
    SetText(distanceText, std::to_string(static_cast<long long>(std::floor(tm->worldDistance()))) + "m");

    const float timeToStart = tm->timeToStart();
    RectTransform* countdownRect = m_CountdownRectTransform.get();
    if (timeToStart >= 0) {
        SetActive(countdownText, true);
        // The digit rounds up while the scale below grows from near 0 to 1 within each second. At
        // 2.9 s it shows 3 at scale 0.1, at 2.3 s still 3 at 0.7, and at exactly 2 s it shows 2 at
        // full size.
        SetText(countdownText, std::to_string(static_cast<long long>(std::ceil(timeToStart))));
        if (countdownRect) countdownRect->transform().SetLocalScale(std::floor(timeToStart) - timeToStart + 1.0f);
    } else if (countdownRect) {
        // A negative time means the countdown is over. The text stays active and is hidden by
        // shrinking it to nothing.
        countdownRect->transform().SetLocalScale(0.0f);
    }

    Image* held = inventoryIcon.get();
    Transform* frame = held ? held->transform().parent() : nullptr;
    // Without an icon or its frame there is no reserve to draw. This leaves the method, so
    // anything that must always be refreshed belongs above this point.
    if (!frame) return;
    if (Consumable* reserve = ctrl->inventory.get()) {
        frame->sceneObject().SetActive(true);
        // The cast yields null when the icon asset is not a Sprite, and the image then has no
        // sprite.
        held->sprite = dynamic_cast<Sprite*>(reserve->icon.get());
    } else {
        frame->sceneObject().SetActive(false);
    }
}

// ------------------------------------------------------------------ pause, resume, quit

void GameState::Pause(bool displayMenu) {
    // Because a repeated call is refused, DisplayTutorial(true) can come every frame while a panel
    // is up without m_WasMoving being overwritten by the already stopped track.
    if (m_Finished || AudioListener::pause()) return;
    AudioListener::SetPause(true);
    Time::SetTimeScale(0);
    SetActive(pauseButton, false);
    SetActive(pauseMenu, displayMenu);
    SetActive(wholeUI, false);
    TrackManager* tm = trackManager.get();
    // Read before StopMove, which would turn the answer into false. A pause during the start
    // countdown remembers "not moving", so Resume does not set the track going early.
    m_WasMoving = tm && tm->isMoving();
    if (tm) tm->StopMove();
}

void GameState::PauseByPlayer() {
    // The same test as in Pause, repeated so that a refused pause is not announced as a player's
    // action.
    if (m_Finished || AudioListener::pause()) return;
    Pause(true);
    RunEvents::Get().runnerActed.Raise(RunAction::PAUSE);
}

void GameState::ResumeByPlayer() {
    Resume();
    RunEvents::Get().runnerActed.Raise(RunAction::RESUME);
}

void GameState::Resume() {
    Time::SetTimeScale(1);
    SetActive(pauseButton, true);
    SetActive(pauseMenu, false);
    SetActive(wholeUI, true);
    if (m_WasMoving)
        if (TrackManager* tm = trackManager.get()) tm->StartMove(false);
    AudioListener::SetPause(false);
}

void GameState::QuitToLoadout() {
    // Time scale and audio pause are global and outlive this state, and the pause menu calls this
    // while both are frozen. Left as they are, the loadout would inherit them.
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    if (TrackManager* tm = trackManager.get()) {
        tm->End();
        // Without this the next StartGame would take the new run for a rerun and skip filling the
        // lives.
        tm->SetIsRerun(false);
    }
    if (PlayerData* profile = PlayerData::instance()) profile->SaveAt(SaveMoment::RunEnded);
    if (GameManager* gm = manager.get()) gm->SwitchState("Loadout");
}

// ------------------------------------------------------------------ the end of a run

Routine GameState::WaitForGameOver() {
    // Set before the wait, so the run can no longer be paused during it. A pause would set the
    // time scale to 0 and hold up the two seconds, which are game time.
    m_Finished = true;
    if (TrackManager* tm = trackManager.get()) tm->StopMove();
    Shader::SetGlobalFloat("_BlinkingValue", 0.0f);
    co_await WaitSeconds(2.0f);
    // The host object going inactive stops this routine, so `this` is alive here.
    if (!currentModifier->OnRunEnd(*this)) co_return;
    // A run that already had its second chance goes straight to "GameOver"; only a first death is
    // offered the popup.
    TrackManager* tm = trackManager.get();
    if (tm && tm->isRerun()) {
        if (GameManager* gm = manager.get()) gm->SwitchState("GameOver");
    } else {
        OpenGameOverPopup();
    }
}

void GameState::OpenGameOverPopup() {
    PlayerData* profile = PlayerData::instance();
    const int balance = profile ? profile->premium() : 0;
    // Exactly the price is enough: with a cost of 3, a balance of 3 enables the button and 2
    // disables it.
    if (Button* b = premiumForLifeButton.get()) b->interactable = balance >= k_SecondChanceCost;
    // Without an advertising wrapper there is no video to watch for a second chance.
    SetActive(adForLifeButton, HasAdsWrapper());
    SetText(premiumCurrencyOwned, std::to_string(balance));
    ClearPowerup();
    SetActive(gameOverPopup, true);
}

void GameState::GameOver() {
    ShowInterstitial();
    // Told after the request, so the run that has just ended is not yet counted for it.
    if (AdsManager* ads = AdsManager::instance()) ads->RunFinished();
    if (GameManager* gm = manager.get()) gm->SwitchState("GameOver");
}

// ------------------------------------------------------------------ second chance

void GameState::PremiumForLife() {
    if (m_GameoverSelectionDone) return;
    // The button only takes presses with the price in hand (OpenGameOverPopup);
    // a press without it buys nothing and leaves the popup's other choices.
    if (PlayerData* profile = PlayerData::instance(); profile && !profile->Spend(0, k_SecondChanceCost)) {
        Log::Warning("[flow] The second chance costs " + std::to_string(k_SecondChanceCost) +
                     " premium; the balance is short, nothing is bought.");
        return;
    }
    // Set only after the payment went through, and before the rerun starts, so a second press on
    // the button cannot pay again.
    m_GameoverSelectionDone = true;
    TrackManager* tm = trackManager.get();
    // The run's own premium count goes down along with the profile's, but never below zero: 5
    // becomes 2, while 2 becomes 0 because only min(2, 3) is taken off.
    if (CharacterInputController* ctrl = tm ? tm->characterController.get() : nullptr)
        ctrl->SetPremium(ctrl->premium() - std::min(ctrl->premium(), k_SecondChanceCost));
    SecondWind();
}

void GameState::ShowRewardedAd() {
    if (m_GameoverSelectionDone) return;
    // The choice is used up only when the video pays out (RewardedVideoRewarded).
    m_RewardedVideoAsked = true;
    ShowRewarded();
}

void GameState::ShowRewarded() {
    if (AdsManager* ads = AdsManager::instance()) ads->ShowRewardVideo();
}

void GameState::ShowInterstitial() {
    if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstitial();
}

void GameState::SecondWind() {
    TrackManager* tm = trackManager.get();
    if (!tm) return;
    // The life and the rerun flag must both be set before StartGame, which fills the lives to
    // maxLife whenever the flag is down.
    if (CharacterInputController* ctrl = tm->characterController.get()) ctrl->SetCurrentLife(1);
    tm->SetIsRerun(true);
    StartGame();
}

void GameState::RewardedVideoRewarded() {
    SceneObject* popup = gameOverPopup.get();
    // A reward counts only if the run has ended, this popup asked for a video, the choice is still
    // open and the popup is really visible. activeInHierarchy also turns false when a parent is
    // hidden, not just the popup itself.
    const bool offering = m_Finished && m_RewardedVideoAsked && !m_GameoverSelectionDone && popup &&
                          popup->activeInHierarchy();
    if (!offering) return;
    m_GameoverSelectionDone = true;
    SecondWind();
}

void GameState::CompleteMethod(bool completed, const std::string& advertiser) {
    Log::Info("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
    if (!completed) return;
    m_GameoverSelectionDone = true;
    SecondWind();
}

// ------------------------------------------------------------------ tutorial

void GameState::TutorialSetup() {
    SetActive(tutorialValidatedObstacles, true);
    SetText(tutorialValidatedObstacles, Counter(0, 0, k_ObstacleToClear));  // every tutorial starts at lesson 0
    m_DisplayTutorial = true;

    // Every tutorial run starts at the first lesson: the track starts again in
    // the theme's first zone, so lessons left over from an abandoned tutorial
    // would show the wrong panel there.
    m_TutorialClearedObstacle = 0;
    m_CountObstacles = true;
    m_NextValidSegment.Reset();
    m_CurrentSegmentObstacleIndex = 0;
    // Not tested for null: StartGame, the one caller, has already returned when there is no track
    // manager.
    TrackManager* tm = trackManager.get();
    if (CharacterInputController* ctrl = tm->characterController.get()) {
        ctrl->currentTutorialLevel = 0;
        if (CharacterCollider* collider = ctrl->characterCollider.get()) collider->SetTutorialHitObstacle(false);
    }

    // The handlers replace the ones of an earlier tutorial run.
    m_NewSegment.Reset();
    m_SegmentChanged.Reset();
    Ref<GameState> self(this);
    m_NewSegment = tm->newSegmentCreated.Listen([self](TrackSegment& s) {
        if (GameState* state = self.get()) state->OnNewSegment(s);
    });
    m_SegmentChanged = tm->currentSegementChanged.Listen([self](TrackSegment& s) {
        if (GameState* state = self.get()) state->OnSegmentChanged(s);
    });
}

void GameState::TutorialCheckObstacleClear() {
    TrackManager* tm = trackManager.get();
    if (!tm || tm->segments().empty()) return;
    CharacterInputController* ctrl = tm->characterController.get();
    TrackSegment* segment = tm->currentSegment();
    if (!ctrl || !segment) return;

    // DisplayTutorial(true) pauses the audio and raises the waiting flag, so paused audio with the
    // flag down is the signal to close the panel. This must run before the panel branch below:
    // that branch would raise the flag again, and the panel would never close.
    if (AudioListener::pause() && !ctrl->tutorialWaitingForValidation) {
        m_DisplayTutorial = false;
        DisplayTutorial(false);
    }

    const float length = segment->worldLength();
    const float ratio = length > 0 ? tm->currentSegmentDistance() / length : 0.0f;
    const std::vector<float>& positions = segment->obstaclePositions;
    // With no obstacle left in the segment, `next` is the largest float, so neither comparison
    // below can be true until the segment changes.
    const float next = m_CurrentSegmentObstacleIndex >= 0 &&
                               m_CurrentSegmentObstacleIndex < static_cast<int>(positions.size())
                           ? positions[m_CurrentSegmentObstacleIndex]
                           : std::numeric_limits<float>::max();

    // Positions are fractions of the segment's length. For an obstacle at 0.5 on a 40 m segment,
    // the panel opens beyond 0.4 (16 m) and the obstacle counts as passed beyond 0.55 (22 m). The
    // margin past the obstacle gives a collision time to register before the hit flag is read.
    if (m_CountObstacles && ratio > next + 0.05f) {
        m_CurrentSegmentObstacleIndex += 1;
        CharacterCollider* collider = ctrl->characterCollider.get();
        const bool hit = collider && collider->tutorialHitObstacle();
        if (!hit) m_TutorialClearedObstacle += 1;
        SetText(tutorialValidatedObstacles,
                Counter(ctrl->currentTutorialLevel, m_TutorialClearedObstacle, k_ObstacleToClear, hit));
        // Cleared after each obstacle, so one touch spoils only the obstacle just passed and not
        // the next.
        if (collider) collider->SetTutorialHitObstacle(false);
        if (m_TutorialClearedObstacle == k_ObstacleToClear) {
            // Counting stops until the runner reaches the new zone, because segments of the old
            // lesson still lie ahead. OnNewSegment then remembers the first segment made after the
            // change, which is why the old reference is dropped before ChangeZone.
            m_CountObstacles = false;
            m_TutorialClearedObstacle = 0;
            m_NextValidSegment.Reset();
            tm->ChangeZone();
            SetText(tutorialValidatedObstacles, "Passed!");
            // Being back in zone 0 means the zones have wrapped round and no lesson is left. The
            // level jumps straight to 3, the finish panel, without waiting for a segment;
            // OnNewSegment ignores zone 0 for the same reason.
            if (tm->currentZone() == 0) {
                ctrl->currentTutorialLevel = 3;
                DisplayTutorial(true);
            }
        }
    } else if (ratio > next - 0.1f && m_DisplayTutorial) {
        DisplayTutorial(true);
    }
}

void GameState::DisplayTutorial(bool value) {
    if (value)
        Pause(false);
    else
        Resume();
    TrackManager* tm = trackManager.get();
    CharacterInputController* ctrl = tm ? tm->characterController.get() : nullptr;
    if (!ctrl) return;
    // The level picks the panel, so it must not change between showing and hiding, or the wrong
    // panel would be switched off.
    switch (ctrl->currentTutorialLevel) {
        case 0: SetActive(sideSlideTuto, value); break;
        case 1: SetActive(upSlideTuto, value); break;
        case 2: SetActive(downSlideTuto, value); break;
        case 3:
            SetActive(finishTuto, value);
            ctrl->StopSliding();
            break;
        default: return;
    }
    ctrl->tutorialWaitingForValidation = value;
}

void GameState::OnNewSegment(TrackSegment& segment) {
    TrackManager* tm = trackManager.get();
    // Only the first segment after a zone change is kept. Later ones find m_NextValidSegment set
    // and are ignored, so the next lesson starts right where its zone begins.
    if (tm && tm->currentZone() != 0 && !m_CountObstacles && !m_NextValidSegment) m_NextValidSegment = &segment;
}

void GameState::OnSegmentChanged(TrackSegment& segment) {
    (void)segment;
    // Obstacle positions belong to a single segment, so the index starts over with each one, even
    // while counting is suspended.
    m_CurrentSegmentObstacleIndex = 0;
    if (m_CountObstacles) return;
    TrackManager* tm = trackManager.get();
    if (!tm || tm->currentSegment() != m_NextValidSegment.get()) return;
    // The runner has stepped onto the first segment of the new zone, and only now does the lesson
    // advance. "Passed!" gives way to the next counter, for example "Jumps 0/3" when going from
    // level 0 to 1.
    if (CharacterInputController* ctrl = tm->characterController.get()) ctrl->currentTutorialLevel += 1;
    m_NextValidSegment.Reset();
    m_CountObstacles = true;
    m_DisplayTutorial = true;
    SetText(tutorialValidatedObstacles, Counter(TutorialLevel(tm), m_TutorialClearedObstacle, k_ObstacleToClear));
}

void GameState::FinishTutorial() {
    if (PlayerData* profile = PlayerData::instance()) {
        // Marked as done before leaving, so the next StartGame sets up a normal run with its pause
        // button, and RunTheme follows the player's chosen theme.
        profile->CompleteTutorial();
        profile->SaveAt(SaveMoment::TutorialCompleted);
    }
    QuitToLoadout();
}

}  // namespace game
