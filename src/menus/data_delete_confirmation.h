// DataDeleteConfirmation: the popup that confirms deleting the saved
// progress. Confirm starts a new profile (currencies, possessions, missions
// and progression counters reset, saved at once; the leaderboard, the last
// name, the licence acceptance, the tutorial flag and the volumes stay),
// takes the power-up off the loadout and refreshes it; Deny and Close only
// hide the popup.
#pragma once

#include "platform/scene/scene.h"

namespace game {

class LoadoutState;

class DataDeleteConfirmation : public platform::Behaviour {
public:
    // Shows the popup; `owner` is the loadout to refresh after a deletion (may be null).
    void Open(LoadoutState* owner);
    void Confirm();
    void Deny() { Close(); }
    void Close();

    static void DescribeFields(platform::FieldList<DataDeleteConfirmation>& f);

private:
    platform::Ref<LoadoutState> m_LoadoutState;
};

}  // namespace game
