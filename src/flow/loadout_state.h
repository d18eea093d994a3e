// LoadoutState: the game state registered as "Loadout", the menu before a run.
// It shows a live preview of the chosen character with its accessory, the
// chosen theme (name, icon, sky and ground behind the menu) and the power-up
// to take into the run; arrow controls cycle through what the player owns.
// The run button reads "Loading..." until both catalogues are loaded, then
// "Run!". Starting a run hands the modifier and the chosen power-up over to
// the run state. It also opens the leaderboard, the mission screen and the shop.
//
// Rules for users:
// - The choices live in the player profile (usedCharacter, usedTheme index the
//   owned lists; usedAccessory indexes the character's accessories, -1 none);
//   the power-up choice lives only here. Changing a choice does not save.
// - Every refresh of the character (entering, changing it, the shop closing)
//   resets the accessory to none.
// - The public operations without arguments are bound to controls by name;
//   the Change* operations take +1 or -1.
// - The shop and the music player are optional: without a "shop" scene the
//   store control logs a warning and the menu stays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "character/consumable_type.h"
#include "flow/a_state.h"
#include "flow/modifier.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/runtime/routine.h"
#include "platform/scene/scene.h"

namespace platform {
class AudioClip;
class Button;
class Camera;
class Canvas;
class Image;
class MeshFilter;
class RectTransform;
class Sprite;
class Text;
}  // namespace platform

namespace game {

class Leaderboard;
class MissionUI;

class LoadoutState : public AState {
public:
    static constexpr const char* k_ShopSceneName = "shop";
    // World x of charPosition when the character has owned accessories, making room for their selector.
    static constexpr float k_OwnedAccessoriesCharacterOffset = -0.1f;
    // Local x (world units) where a fresh preview waits one frame out of view.
    static constexpr float k_PreviewHiddenOffset = 1000.0f;
    // Seconds between lookups of a character the catalogue does not hold yet.
    static constexpr float k_CharacterRetryDelay = 1.0f;

    // --- scene settings ------------------------------------------------------
    platform::Ref<platform::Canvas> inventoryCanvas;  // the loadout screen
    platform::Ref<platform::Text> charNameDisplay;
    platform::Ref<platform::RectTransform> charSelect;  // shown with more than one owned character
    platform::Ref<platform::Transform> charPosition;    // the preview stands under it
    platform::Ref<platform::Text> themeNameDisplay;
    platform::Ref<platform::RectTransform> themeSelect;  // shown with more than one owned theme
    platform::Ref<platform::Image> themeIcon;
    platform::Ref<platform::RectTransform> powerupSelect;  // hidden while no power-up is owned
    platform::Ref<platform::Image> powerupIcon;
    platform::Ref<platform::Text> powerupCount;
    platform::Ref<platform::Sprite> noItemIcon;  // shown in powerupIcon when none is chosen
    // Said on the power-up card while the player owns none (optional).
    platform::Ref<platform::SceneObject> noPowerupText;
    platform::Ref<platform::RectTransform> accessoriesSelector;  // shown when the character has owned accessories
    // Spelt so on purpose: content files use this name (DEVELOPING.md).
    platform::Ref<platform::Text> accesoryNameDisplay;
    platform::Ref<platform::Image> accessoryIconDisplay;
    platform::Ref<Leaderboard> leaderboard;
    platform::Ref<MissionUI> missionPopup;
    platform::Ref<platform::Button> runButton;  // its first text label shows "Loading..." or "Run!"
    platform::Ref<platform::SceneObject> tutorialBlocker;
    // Shares the run button's row; hidden until the tutorial is done, and the
    // run button then stands alone in the middle of the row.
    platform::Ref<platform::SceneObject> challengesButton;
    platform::Ref<platform::SceneObject> tutorialPrompt;
    platform::Ref<platform::MeshFilter> skyMeshFilter;
    platform::Ref<platform::MeshFilter> UIGroundFilter;
    // Draws the preview street over the whole screen: it runs only while the
    // loadout is shown, or the street would cover the run (optional).
    platform::Ref<platform::Camera> previewCamera;
    platform::Ref<platform::AudioClip> menuTheme;

    LoadoutState();

    // --- AState --------------------------------------------------------------
    void Enter(AState* from) override;
    void Exit(AState* to) override;
    void Tick() override;
    std::string GetName() const override { return "Loadout"; }

    // Listens to the menus: the shop closing refreshes the loadout when it is
    // on top, a data deletion takes the power-up off and refreshes it.
    void Awake() override;
    void OnDestroy() override;

    // --- operations ----------------------------------------------------------
    // Redisplays the power-up, character and theme (Enter, the shop closing, data deletion).
    void Refresh();
    // Next (+1) or previous (-1) owned character, wrapping; reloads the preview.
    void ChangeCharacter(int dir);
    // Next or previous owned accessory of the character, through "none".
    void ChangeAccessory(int dir);
    // Next or previous owned theme, wrapping.
    void ChangeTheme(int dir);
    // Next or previous owned power-up, through "none".
    void ChangeConsumable(int dir);
    // Chooses no power-up (data deletion); the display changes at the next refresh.
    void UnequipPowerup();
    // Uses `modifier` for the next run only (special runs); null means a plain Modifier.
    void SetModifier(std::unique_ptr<Modifier> modifier);
    // The run button: marks the first run after the tutorial, then switches to "Game".
    void StartGame();
    // Opens the leaderboard without the player's row.
    void Openleaderboard();
    // Opens the shop on top of the game scene; without a "shop" scene logs a warning and stays.
    void GoToStore();

    // Routines hosted by this state: load the character preview, show the theme.
    platform::Routine PopulateCharacters();
    platform::Routine PopulateTheme();
    // Redisplays the chosen power-up and its count.
    void PopulatePowerup();
    // Applies the profile's usedAccessory to the preview and shows its name and icon.
    void SetupAccessory();

    // --- read-only views (screens, tests) ------------------------------------
    ConsumableType powerupToUse() const { return m_PowerupToUse; }
    int usedPowerupIndex() const { return m_UsedPowerupIndex; }
    int usedAccessoryPosition() const { return m_UsedAccessory; }
    const std::vector<int>& ownedAccessories() const { return m_OwnedAccesories; }
    platform::SceneObject* previewCharacter() const { return m_Character.get(); }
    bool isLoadingCharacter() const { return m_IsLoadingCharacter; }
    const Modifier* currentModifier() const { return m_CurrentModifier.get(); }

    static void DescribeFields(platform::FieldList<LoadoutState>& f);

private:
    std::vector<platform::Subscription> m_MenuSubscriptions;  // Awake to OnDestroy

    // The run button's label (its first text in its children), looked up once.
    platform::Text* RunButtonLabel();
    void ReleasePreview();
    // Shows the challenges button beside the run button, or hides it and centres the run button.
    void ShowChallengesButton(bool shown);

    ConsumableType m_PowerupToUse = ConsumableType::NONE;
    int m_UsedPowerupIndex = 0;  // position of the power-up cycle, 0..4
    platform::Ref<platform::SceneObject> m_Character;
    // Spelt so on purpose: the game's own name (DEVELOPING.md).
    std::vector<int> m_OwnedAccesories;  // indexes into the character's accessories
    int m_UsedAccessory = -1;            // position in m_OwnedAccesories, -1 none
    bool m_IsLoadingCharacter = false;
    std::unique_ptr<Modifier> m_CurrentModifier;
    int k_UILayer = 0;
    platform::Quat k_FlippedYAxisRotation;
    // True between Enter and Exit: a preview that arrives after the menu was left is released.
    bool m_IsActive = false;
    platform::Ref<platform::Text> m_RunButtonLabel;
    float m_RunButtonX = 0;           // the run button's place in its row beside the challenges (canvas units)
    bool m_RunButtonXKnown = false;   // m_RunButtonX was read from the scene
};

}  // namespace game
