#include "menus/licence_displayer.h"

#include "platform/core/log.h"
#include "platform/io/application.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

void LicenceDisplayer::Start() {
    PlayerData::Create();
    const PlayerData* data = PlayerData::instance();
    if (data && data->licenceAccepted()) Close();
}

void LicenceDisplayer::Accepted() {
    if (PlayerData* data = PlayerData::instance()) {
        data->AcceptLicence();
        data->SaveAt(SaveMoment::LicenceAccepted);
    }
    Close();
}

void LicenceDisplayer::Refuse() {
    Log::Info("[menus] The licence was refused; the game quits.");
    Application::Quit();
}

void LicenceDisplayer::Close() { sceneObject().SetActive(false); }

void LicenceDisplayer::DescribeFields(FieldList<LicenceDisplayer>& f) {
    f.Inherit<Behaviour>();
    f.Operation("Accepted", &LicenceDisplayer::Accepted);
    f.Operation("Refuse", &LicenceDisplayer::Refuse);
    f.Operation("Close", &LicenceDisplayer::Close);
}

RUNNER_REGISTER_TYPE(LicenceDisplayer)

}  // namespace game
