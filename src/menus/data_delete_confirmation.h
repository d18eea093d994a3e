// DataDeleteConfirmation: the popup that confirms deleting the saved
// progress. Confirm starts a new profile (currencies, possessions, missions
// and progression counters reset, saved at once; the leaderboard, the last
// name, the licence acceptance, the tutorial flag and the volumes stay),
// and tells the screens under it (MenuEvents::progressDeleted: the loadout
// takes its power-up off and shows the new profile); Deny and Close only
// hide the popup.
#pragma once

#include "platform/scene/scene.h"

namespace game {

class DataDeleteConfirmation : public platform::Behaviour {
public:
    // Shows the popup.
    void Open();
    void Confirm();
    void Deny() { Close(); }
    void Close();

    static void DescribeFields(platform::FieldList<DataDeleteConfirmation>& f);
};

}  // namespace game
