/*
 * Runs a confirm-or-cancel popup: Open shows it and remembers the loadout, and Confirm resets the
 * profile, brings that loadout up to date and hides the popup.
 */
#include "menus/data_delete_confirmation.h"

#include "flow/loadout_state.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

void DataDeleteConfirmation::Open(LoadoutState* owner) {
    sceneObject().SetActive(true);
    m_LoadoutState = Ref<LoadoutState>(owner);
}

void DataDeleteConfirmation::Confirm() {
    // The reset comes first so that the loadout is refreshed from the new profile, not the old
    // one.
    PlayerData::NewSave();
    if (LoadoutState* loadout = m_LoadoutState.get()) {
        loadout->UnequipPowerup();
        loadout->Refresh();
    }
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
