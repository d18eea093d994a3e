/*
 * Starts a new save and forgets the upgrades once the player confirms. The dialog is the
 * component's own object, shown and hidden by activating it.
 */
#include "menus/data_delete_confirmation.h"

#include "menus/menu_events.h"
#include "progress/player_data.h"
#include "progress/powerup_upgrades.h"

namespace game {

using namespace platform;

void DataDeleteConfirmation::Open() { sceneObject().SetActive(true); }

void DataDeleteConfirmation::Confirm() {
    PlayerData::NewSave();
    // The upgrades were bought with the coins just deleted: they go too.
    PowerupUpgrades upgrades;
    upgrades.Load();
    upgrades.Forget();
    // Raised after both the profile and the upgrades are reset, so listeners do not hear of it
    // halfway through, and before the dialog closes.
    MenuEvents::Get().progressDeleted.Raise();
    Close();
}

void DataDeleteConfirmation::Close() { sceneObject().SetActive(false); }

void DataDeleteConfirmation::DescribeFields(FieldList<DataDeleteConfirmation>& f) {
    f.Inherit<Behaviour>();
    f.Operation("Confirm", &DataDeleteConfirmation::Confirm);
    f.Operation("Deny", &DataDeleteConfirmation::Deny);
    f.Operation("Close", &DataDeleteConfirmation::Close);
}

RUNNER_REGISTER_TYPE(DataDeleteConfirmation)

}  // namespace game
