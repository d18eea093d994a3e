/*
 * Runs the menu before a run, where the player picks a character, theme, accessory and power-up
 * from those the profile owns. Enter shows the menu's objects and locks the run button; Tick
 * unlocks it once both catalogues are loaded and the profile's choices are playable. The character
 * and theme arrows write to the profile, then start a routine that waits for the catalogue and
 * updates the display. The character routine spans many frames, so it relies on
 * m_IsLoadingCharacter and m_IsActive to prevent overlapping loads and late previews. Exit
 * releases the preview and hands the modifier and power-up to a following GameState.
 */
#include "flow/loadout_state.h"

#include <algorithm>

#include "audio/music_player.h"
#include "character/character.h"
#include "character/character_accessories.h"
#include "character/character_database.h"
#include "character/character_input_controller.h"
#include "character/consumable.h"
#include "character/consumable_database.h"
#include "flow/game_manager.h"
#include "flow/game_state.h"
#include "flow/loadout_choice.h"
#include "menus/helpers.h"
#include "menus/leaderboard.h"
#include "menus/menu_events.h"
#include "menus/mission_ui.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "track/theme_data.h"
#include "track/theme_database.h"
#include "track/track_manager.h"

namespace game {

using namespace platform;

namespace {

void Show(SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches the whole object that carries the component, not just the component; an unset reference
// is skipped.
template <class C>
void ShowObjectOf(const Ref<C>& component, bool shown) {
    if (C* c = component.get()) c->sceneObject().SetActive(shown);
}

// The name at `index` of an owned list, or null when the index is outside it.
const std::string* OwnedAt(const std::vector<std::string>& list, int index) {
    // The result points into the list itself, so it must not be kept across a wait or a change to
    // the list.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// `value` + `dir`, wrapped into [0, count): past the end goes to 0, below 0 to the last.
int Wrap(int value, int dir, int count) {
    // This clamps to the opposite end and is no modulo: 1 + 3 with count 3 gives 0, not 1. Callers
    // rule out an empty list first.
    int next = value + dir;
    if (next >= count) next = 0;
    if (next < 0) next = count - 1;
    return next;
}

// A type with no entry in the map counts as zero.
int OwnedCount(const PlayerData& data, ConsumableType type) {
    auto it = data.consumables().find(type);
    return it == data.consumables().end() ? 0 : it->second;
}

}  // namespace

// m_CurrentModifier is filled from the start and refilled by SetModifier and Exit, so a run is
// handed a modifier object even when none was chosen.
LoadoutState::LoadoutState()
    : m_CurrentModifier(std::make_unique<Modifier>()),
      k_FlippedYAxisRotation(Quat::AngleAxis(180.0f, Vec3::Up())) {}

void LoadoutState::Awake() {
    // The handlers capture this reference instead of a bare `this` and test it on every call,
    // since an event may arrive when the object is no longer there.
    Ref<LoadoutState> self(this);
    MenuEvents& menus = MenuEvents::Get();
    m_MenuSubscriptions.push_back(menus.shopClosed.Listen([self] {
        LoadoutState* loadout = self.get();
        GameManager* gm = GameManager::instance();
        // When another state is on top, nothing is redrawn here; Enter calls Refresh itself when
        // the loadout comes back.
        if (loadout && gm && gm->topState() == loadout) loadout->Refresh();
    }));
    m_MenuSubscriptions.push_back(menus.progressDeleted.Listen([self] {
        if (LoadoutState* loadout = self.get()) {
            // The power-up is dropped before Refresh, so the redraw shows the empty slot and not
            // an item chosen under the deleted progress.
            loadout->UnequipPowerup();
            loadout->Refresh();
        }
    }));
}

void LoadoutState::OnDestroy() { m_MenuSubscriptions.clear(); }

// --- AState ------------------------------------------------------------------

void LoadoutState::Enter(AState*) {
    m_IsActive = true;
    PlayerData* data = PlayerData::instance();
    // Without a profile the tutorial counts as not done, which shows the blocker and hides the
    // challenges button.
    const bool tutorialDone = data && data->tutorialDone();
    Show(tutorialBlocker.get(), !tutorialDone);
    Show(tutorialPrompt.get(), false);
    ShowChallengesButton(tutorialDone);

    ShowObjectOf(inventoryCanvas, true);
    ShowObjectOf(missionPopup, false);

    if (charNameDisplay) charNameDisplay->text = "";
    if (themeNameDisplay) themeNameDisplay->text = "";

    // A negative result means no layer has that name; the built-in constant then stands in.
    // PopulateCharacters later puts the preview model on this layer.
    k_UILayer = LayerMask::NameToLayer("UI");
    if (k_UILayer < 0) k_UILayer = LayerMask::k_UILayer;

    ShowObjectOf(skyMeshFilter, true);
    ShowObjectOf(UIGroundFilter, true);
    // The component, not its object: the save notice hides and shows the object.
    if (Camera* cam = previewCamera.get()) cam->SetEnabled(true);

    Shader::SetGlobalFloat("_BlinkingValue", 0.0f);

    if (MusicPlayer* player = MusicPlayer::instance())
        if (player->GetStem(0) != menuTheme.get()) {
            player->SetStem(0, menuTheme.get());
            StartRoutine(player->RestartAllStems());
        }

    // Besides blocking a press, the disabled button tells Tick that the catalogue check is still
    // to be done for this visit.
    if (Button* run = runButton.get()) run->interactable = false;
    if (Text* label = RunButtonLabel()) label->text = "Loading...";

    // The choice outlives a visit to the menu, so the stock may have run out since it was made.
    if (m_PowerupToUse != ConsumableType::NONE && (!data || OwnedCount(*data, m_PowerupToUse) <= 0))
        m_PowerupToUse = ConsumableType::NONE;

    Refresh();
}

void LoadoutState::Exit(AState* to) {
    // PopulateCharacters reads this after its load; a model that arrives after Exit is released
    // instead of shown.
    m_IsActive = false;
    ShowObjectOf(missionPopup, false);
    ShowObjectOf(inventoryCanvas, false);
    ReleasePreview();
    ShowObjectOf(skyMeshFilter, false);
    ShowObjectOf(UIGroundFilter, false);
    if (Camera* cam = previewCamera.get()) cam->SetEnabled(false);

    // For any state other than GameState the cast gives null, and the modifier and chosen power-up
    // stay here for later.
    auto* run = dynamic_cast<GameState*>(to);
    if (!run) return;

    // A modifier applies to one run only.
    run->currentModifier = std::move(m_CurrentModifier);
    // The move above left the pointer null, so a plain Modifier takes its place for the next run.
    m_CurrentModifier = std::make_unique<Modifier>();

    if (m_PowerupToUse == ConsumableType::NONE) return;
    PlayerData* data = PlayerData::instance();
    Consumable* templ = ConsumableDatabase::GetConsumbale(m_PowerupToUse);
    // The run's own track manager is preferred; the shared instance serves when that reference is
    // unset.
    TrackManager* track = run->trackManager ? run->trackManager.get() : TrackManager::instance();
    CharacterInputController* controller = track ? track->characterController.get() : nullptr;
    if (!data || !templ || !controller) {
        // Taking one from the stock with nowhere to put it would lose it.
        Log::Warning("[flow] The chosen power-up cannot be taken into the run; it stays in the stock.");
        return;
    }
    // Reached only when the profile, the template and the controller all exist, so an item leaves
    // the stock only when there is an inventory to receive it.
    data->UsePowerup(m_PowerupToUse);
    data->SaveAt(SaveMoment::PowerupTaken);
    Consumable* reserve = Instantiate(*templ);
    if (!reserve) return;
    // The copy is switched off before it goes into the inventory, so it does not act in the scene
    // while it is held in reserve.
    reserve->sceneObject().SetActive(false);
    controller->inventory = reserve;
}

void LoadoutState::Tick() {
    Button* run = runButton.get();
    bool repaired = false;
    // The order matters: RepairProfile comes last, so it runs only while the button is locked and
    // both catalogues are loaded. When it returns false the button stays locked and the next tick
    // tries again; once it succeeds, this block rests until Enter locks the button again.
    if (run && !run->interactable && ThemeDatabase::loaded() && CharacterDatabase::loaded() &&
        LoadoutChoice::RepairProfile(&repaired)) {
        // A choice of content this game lacks was moved: show the new one.
        if (repaired) Refresh();
        run->interactable = true;
        if (Text* label = RunButtonLabel()) label->text = "Run!";
        // The prompt belongs to the first run only: it leads into the tutorial.
        const PlayerData* profile = PlayerData::instance();
        Show(tutorialPrompt.get(), !(profile && profile->tutorialDone()));
    }
    PlayerData* data = PlayerData::instance();
    // Owned content this game does not ship is stepped over, so it does not count.
    const int characters = !data ? 0
                           : CharacterDatabase::loaded()
                               ? LoadoutChoice::CountPlayable(data->characters(), LoadoutChoice::IsPlayableCharacter)
                               : static_cast<int>(data->characters().size());
    const int themes = !data ? 0
                       : ThemeDatabase::loaded()
                           ? LoadoutChoice::CountPlayable(data->themes(), LoadoutChoice::IsPlayableTheme)
                           : static_cast<int>(data->themes().size());
    // The arrows need at least two choices: three owned characters of which one is playable give
    // 1, and the selector is hidden. Comparing with activeSelf first keeps SetActive from being
    // called on every tick.
    if (RectTransform* select = charSelect.get())
        if (select->sceneObject().activeSelf() != (characters > 1)) select->sceneObject().SetActive(characters > 1);
    if (RectTransform* select = themeSelect.get())
        if (select->sceneObject().activeSelf() != (themes > 1)) select->sceneObject().SetActive(themes > 1);
}

// --- operations ----------------------------------------------------------------

void LoadoutState::Refresh() {
    // The power-up is drawn at once, while the character and theme routines may finish frames
    // later.
    PopulatePowerup();
    StartRoutine(PopulateCharacters());
    StartRoutine(PopulateTheme());
}

void LoadoutState::ChangeCharacter(int dir) {
    PlayerData* data = PlayerData::instance();
    if (!data || data->characters().empty()) return;
    // Step skips names the catalogue lacks. Before the catalogue has loaded nothing can be tested,
    // so Wrap moves over all owned names and Tick's repair corrects a bad landing.
    data->SelectCharacter(
        CharacterDatabase::loaded()
            ? LoadoutChoice::Step(data->characters(), data->usedCharacter(), dir, LoadoutChoice::IsPlayableCharacter)
            : Wrap(data->usedCharacter(), dir, static_cast<int>(data->characters().size())));
    StartRoutine(PopulateCharacters());
}

void LoadoutState::ChangeTheme(int dir) {
    PlayerData* data = PlayerData::instance();
    if (!data || data->themes().empty()) return;
    data->SelectTheme(ThemeDatabase::loaded()
                          ? LoadoutChoice::Step(data->themes(), data->usedTheme(), dir, LoadoutChoice::IsPlayableTheme)
                          : Wrap(data->usedTheme(), dir, static_cast<int>(data->themes().size())));
    StartRoutine(PopulateTheme());
}

void LoadoutState::ChangeAccessory(int dir) {
    PlayerData* data = PlayerData::instance();
    if (!data) return;
    const int owned = static_cast<int>(m_OwnedAccesories.size());
    // m_UsedAccessory is a position in m_OwnedAccesories, with -1 for none. With two owned, +1
    // runs through -1, 0, 1 and back to -1, and -1 from none goes to 1. With none owned, both
    // directions end at -1.
    m_UsedAccessory += dir;
    if (m_UsedAccessory >= owned)
        m_UsedAccessory = -1;
    else if (m_UsedAccessory < -1)
        m_UsedAccessory = owned - 1;
    // The profile stores the index in the character's full accessory list, not the position among
    // the owned ones. With m_OwnedAccesories {0, 2}, position 1 selects 2.
    data->SelectAccessory(m_UsedAccessory == -1 ? -1 : m_OwnedAccesories[static_cast<std::size_t>(m_UsedAccessory)]);
    SetupAccessory();
}

void LoadoutState::ChangeConsumable(int dir) {
    PlayerData* data = PlayerData::instance();
    constexpr int k_Kinds = static_cast<int>(ConsumableType::MAX_COUNT);
    // NONE (0) is always accepted, so with +1/-1 the search ends within five
    // steps; any other step is bounded by the same count and falls back to NONE.
    bool found = false;
    for (int tries = 0; tries < k_Kinds && !found; ++tries) {
        // Kinds with no stock are passed over: from 0 with only kind 3 in stock, +1 tries 1 and 2
        // and stops at 3.
        m_UsedPowerupIndex += dir;
        if (m_UsedPowerupIndex > k_Kinds - 1) m_UsedPowerupIndex = 0;
        if (m_UsedPowerupIndex < 0) m_UsedPowerupIndex = k_Kinds - 1;
        found = m_UsedPowerupIndex == 0 ||
                (data && OwnedCount(*data, static_cast<ConsumableType>(m_UsedPowerupIndex)) > 0);
    }
    if (!found) m_UsedPowerupIndex = 0;
    m_PowerupToUse = static_cast<ConsumableType>(m_UsedPowerupIndex);
    PopulatePowerup();
}

// Changes the choice only; the display follows when Refresh or PopulatePowerup next runs.
void LoadoutState::UnequipPowerup() { m_PowerupToUse = ConsumableType::NONE; }

void LoadoutState::SetModifier(std::unique_ptr<Modifier> modifier) {
    // Null stands for no modifier and becomes a plain Modifier, which keeps m_CurrentModifier set.
    m_CurrentModifier = modifier ? std::move(modifier) : std::make_unique<Modifier>();
}

void LoadoutState::StartGame() {
    if (PlayerData* data = PlayerData::instance()) {
        // Only level 1 is moved on, so later starts neither change the stage nor save again.
        if (data->tutorialDone() && data->ftueLevel() == 1) {
            data->PassFtueStage(2);
            data->SaveAt(SaveMoment::FtueStagePassed);
        }
    }
    GameManager* gm = manager ? manager.get() : GameManager::instance();
    if (gm) gm->SwitchState("Game");
}

void LoadoutState::Openleaderboard() {
    Leaderboard* board = leaderboard.get();
    if (!board) return;
    // Both flags are set before Open so that they are in place when the board opens.
    board->displayPlayer = false;
    board->forcePlayerDisplay = false;
    board->Open();
}

void LoadoutState::GoToStore() {
    // The name is looked up first, so a build without the shop scene logs a warning and stays in
    // the menu.
    const std::vector<std::string> scenes = SceneManager::SceneNames();
    if (std::find(scenes.begin(), scenes.end(), k_ShopSceneName) == scenes.end()) {
        Log::Warning(std::string("[flow] There is no \"") + k_ShopSceneName + "\" scene; the shop cannot open.");
        return;
    }
    // Additive loading keeps the loadout's scene in place beneath the shop; the shopClosed handler
    // from Awake then refreshes it.
    SceneManager::LoadScene(k_ShopSceneName, LoadSceneMode::Additive);
}

// --- display -----------------------------------------------------------------------

Routine LoadoutState::PopulateCharacters() {
    ShowObjectOf(accessoriesSelector, false);
    PlayerData* data = PlayerData::instance();
    // An accessory index has meaning only within one character's list, so it is cleared whenever
    // the character is shown anew. This happens before the check below, so it also applies while a
    // load is running.
    if (data) data->SelectAccessory(-1);
    m_UsedAccessory = -1;

    if (m_IsLoadingCharacter) co_return;  // a load is already under way
    // Each way out below has to clear this flag; if one did not, later calls would return at the
    // check above and no preview would load again.
    m_IsLoadingCharacter = true;

    for (;;) {
        // Read again on every pass, since the profile or the choice may change during the wait.
        data = PlayerData::instance();
        const std::string* owned = data ? OwnedAt(data->characters(), data->usedCharacter()) : nullptr;
        if (!owned) {
            Log::Warning("[flow] The chosen character is not among the owned ones; no preview.");
            m_IsLoadingCharacter = false;
            co_return;
        }
        Character* character = CharacterDatabase::GetCharacter(*owned);
        // Null means the catalogue has not loaded or does not hold the name. In the second case
        // Tick's repair moves the choice to a playable name, and the next pass picks that up.
        if (!character) {
            co_await WaitSeconds(k_CharacterRetryDelay);
            continue;
        }

        // Collects indices into the full accessory list, skipping empty slots without renumbering.
        // If slots 0 and 2 are filled and only the one in slot 2 is owned, the list is {2}.
        // Ownership is keyed as character name, colon, accessory name, such as "A:Hat".
        m_OwnedAccesories.clear();
        for (std::size_t i = 0; i < character->accessories.size(); ++i) {
            CharacterAccessories* accessory = character->accessories[i].get();
            if (!accessory) continue;
            const std::string key = character->characterName + ":" + accessory->accessoryName;
            const auto& ownedAccessories = data->characterAccessories();
            if (std::find(ownedAccessories.begin(), ownedAccessories.end(), key) != ownedAccessories.end())
                m_OwnedAccesories.push_back(static_cast<int>(i));
        }

        if (Transform* place = charPosition.get()) {
            Vec3 p = place->position();
            // The character stands off centre only when the accessory selector is shown beside it.
            p.x = m_OwnedAccesories.empty() ? 0.0f : k_OwnedAccessoriesCharacterOffset;
            place->SetPosition(p);
        }
        if (!m_OwnedAccesories.empty()) ShowObjectOf(accessoriesSelector, true);

        // Copied because the name is needed after the wait below, when the catalogue's object is
        // no longer consulted.
        const std::string characterName = character->characterName;
        auto op = Assets::InstantiateAsync(characterName);
        co_await op;
        SceneObject* model = op.Succeeded() ? op.Result().get() : nullptr;
        if (!model) {
            Log::Warning("Unable to load character " + characterName + ".");
            m_IsLoadingCharacter = false;
            co_return;
        }
        if (!m_IsActive || !charPosition) {
            // The menu was left while the model loaded: no preview behind the run.
            Assets::ReleaseInstance(model);
            m_IsLoadingCharacter = false;
            co_return;
        }

        Helpers::SetRendererLayerRecursive(*model, k_UILayer);
        model->transform().SetParent(charPosition.get(), false);
        model->transform().SetRotation(k_FlippedYAxisRotation);
        // The old preview goes only now that its successor is ready, so it stays in view during
        // the load. It must go before m_Character is overwritten, or the reference needed to
        // release it would be lost.
        ReleasePreview();
        m_Character = model;
        if (charNameDisplay) charNameDisplay->text = characterName;

        // One frame out of view, so the model is never seen before it is set up.
        model->transform().SetLocalPosition(Vec3{k_PreviewHiddenOffset, 0, 0});
        co_await EndOfFrame();
        // Fetched through m_Character and not `model`, because Exit may have released the preview
        // during that frame.
        if (SceneObject* preview = m_Character.get()) preview->transform().SetLocalPosition(Vec3::Zero());

        SetupAccessory();
        break;
    }
    m_IsLoadingCharacter = false;
}

Routine LoadoutState::PopulateTheme() {
    ThemeData* theme = nullptr;
    while (!theme) {
        PlayerData* data = PlayerData::instance();
        const std::string* owned = data ? OwnedAt(data->themes(), data->usedTheme()) : nullptr;
        if (!owned) {
            Log::Warning("[flow] The chosen theme is not among the owned ones; no theme shown.");
            co_return;
        }
        // The lookup repeats once a frame until the catalogue holds the name. The wait follows
        // even a successful lookup, so the display changes a frame later at the earliest.
        theme = ThemeDatabase::GetThemeData(*owned);
        co_await NextFrame();
    }
    if (themeNameDisplay) themeNameDisplay->text = theme->themeName;
    // An icon that is missing or is not a Sprite casts to null, which clears the image.
    if (Image* icon = themeIcon.get()) icon->sprite = dynamic_cast<Sprite*>(theme->themeIcon.get());
    if (MeshFilter* sky = skyMeshFilter.get()) sky->mesh = theme->skyMesh;
    if (MeshFilter* ground = UIGroundFilter.get()) ground->mesh = theme->UIGroundMesh;
}

void LoadoutState::PopulatePowerup() {
    ShowObjectOf(powerupIcon, true);
    PlayerData* data = PlayerData::instance();
    // A missing profile counts as none, which is why *data can be used further down without
    // another check.
    const bool none = !data || data->consumables().empty();
    if (SceneObject* word = noPowerupText.get()) word->SetActive(none);
    if (none) {
        ShowObjectOf(powerupSelect, false);
        return;
    }
    ShowObjectOf(powerupSelect, true);
    // The empty icon is shown both for NONE and for a type the database does not return.
    Consumable* chosen = m_PowerupToUse == ConsumableType::NONE ? nullptr
                                                                 : ConsumableDatabase::GetConsumbale(m_PowerupToUse);
    if (chosen) {
        if (powerupIcon) powerupIcon->sprite = dynamic_cast<Sprite*>(chosen->icon.get());
        if (powerupCount) powerupCount->text = std::to_string(OwnedCount(*data, m_PowerupToUse));
    } else {
        if (powerupIcon) powerupIcon->sprite = noItemIcon;
        if (powerupCount) powerupCount->text = "";
    }
}

void LoadoutState::SetupAccessory() {
    PlayerData* data = PlayerData::instance();
    // This is the index into the character's full list that ChangeAccessory stored. It is passed
    // on even when it is -1, so the model is told about "none" as well.
    const int used = data ? data->usedAccessory() : -1;
    Character* character = m_Character ? m_Character->GetComponent<Character>() : nullptr;
    if (character) character->SetupAccesory(used);

    // Stays null when no preview is up, the index is out of range or the slot is empty; all three
    // show "None" and turn the icon off.
    CharacterAccessories* accessory = nullptr;
    if (character && used >= 0 && used < static_cast<int>(character->accessories.size()))
        accessory = character->accessories[static_cast<std::size_t>(used)].get();
    if (!accessory) {
        if (accesoryNameDisplay) accesoryNameDisplay->text = "None";
        if (accessoryIconDisplay) accessoryIconDisplay->SetEnabled(false);
        return;
    }
    if (accessoryIconDisplay) {
        accessoryIconDisplay->SetEnabled(true);
        accessoryIconDisplay->sprite = dynamic_cast<Sprite*>(accessory->accessoryIcon.get());
    }
    if (accesoryNameDisplay) accesoryNameDisplay->text = accessory->accessoryName;
}

// --- helpers -------------------------------------------------------------------------

void LoadoutState::ShowChallengesButton(bool shown) {
    Show(challengesButton.get(), shown);
    Button* run = runButton.get();
    RectTransform* rt = run ? run->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // The laid-out x is recorded once, before the first move. Read on a later call, it could be
    // the centred value, and the original place would be lost.
    if (!m_RunButtonXKnown) {
        m_RunButtonX = rt->anchoredPosition.x;
        m_RunButtonXKnown = true;
    }
    // Alone, the middle of the (fixed-width) button stands on its anchor, whatever its pivot.
    const float centred = (rt->pivot.x - 0.5f) * rt->sizeDelta.x;
    // With width 200, a pivot of 0.5 gives 0, a pivot of 1 gives 100 and a pivot of 0 gives -100;
    // each puts the button's middle on the anchor.
    rt->anchoredPosition.x = shown ? m_RunButtonX : centred;
}

Text* LoadoutState::RunButtonLabel() {
    // Searched for once and then kept; an empty result is looked up again on the next call.
    if (!m_RunButtonLabel && runButton) m_RunButtonLabel = runButton->GetComponentInChildren<Text>(true);
    return m_RunButtonLabel.get();
}

void LoadoutState::ReleasePreview() {
    // An instance that Assets does not take back is destroyed directly. The reference is then
    // cleared, so a second call does nothing.
    if (SceneObject* preview = m_Character.get())
        if (!Assets::ReleaseInstance(preview)) Destroy(preview);
    m_Character.Reset();
}

void LoadoutState::DescribeFields(FieldList<LoadoutState>& f) {
    // Each string repeats its member's exact spelling, odd ones included, so a renamed member
    // needs both halves of its line changed. The run-time m_ members are not registered.
    f.Inherit<AState>();
    f.Add("inventoryCanvas", &LoadoutState::inventoryCanvas);
    f.Add("charNameDisplay", &LoadoutState::charNameDisplay);
    f.Add("charSelect", &LoadoutState::charSelect);
    f.Add("charPosition", &LoadoutState::charPosition);
    f.Add("themeNameDisplay", &LoadoutState::themeNameDisplay);
    f.Add("themeSelect", &LoadoutState::themeSelect);
    f.Add("themeIcon", &LoadoutState::themeIcon);
    f.Add("powerupSelect", &LoadoutState::powerupSelect);
    f.Add("powerupIcon", &LoadoutState::powerupIcon);
    f.Add("powerupCount", &LoadoutState::powerupCount);
    f.Add("noItemIcon", &LoadoutState::noItemIcon);
    f.Add("noPowerupText", &LoadoutState::noPowerupText);
    f.Add("accessoriesSelector", &LoadoutState::accessoriesSelector);
    f.Add("accesoryNameDisplay", &LoadoutState::accesoryNameDisplay);
    f.Add("accessoryIconDisplay", &LoadoutState::accessoryIconDisplay);
    f.Add("leaderboard", &LoadoutState::leaderboard);
    f.Add("missionPopup", &LoadoutState::missionPopup);
    f.Add("runButton", &LoadoutState::runButton);
    f.Add("tutorialBlocker", &LoadoutState::tutorialBlocker);
    f.Add("challengesButton", &LoadoutState::challengesButton);
    f.Add("tutorialPrompt", &LoadoutState::tutorialPrompt);
    f.Add("skyMeshFilter", &LoadoutState::skyMeshFilter);
    f.Add("UIGroundFilter", &LoadoutState::UIGroundFilter);
    f.Add("previewCamera", &LoadoutState::previewCamera);
    f.Add("menuTheme", &LoadoutState::menuTheme);
    // The operations registered here take either no argument or a single int; SetModifier, which
    // takes ownership of an object, is not among them.
    f.Operation("Refresh", &LoadoutState::Refresh);
    f.Operation("UnequipPowerup", &LoadoutState::UnequipPowerup);
    f.Operation("StartGame", &LoadoutState::StartGame);
    f.Operation("Openleaderboard", &LoadoutState::Openleaderboard);
    f.Operation("GoToStore", &LoadoutState::GoToStore);
    // The arrows beside each choice pass -1 or +1.
    f.Operation("ChangeCharacter", &LoadoutState::ChangeCharacter);
    f.Operation("ChangeAccessory", &LoadoutState::ChangeAccessory);
    f.Operation("ChangeTheme", &LoadoutState::ChangeTheme);
    f.Operation("ChangeConsumable", &LoadoutState::ChangeConsumable);
}

RUNNER_REGISTER_TYPE(LoadoutState)

}  // namespace game
