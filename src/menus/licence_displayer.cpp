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
    if (Application::canQuit()) {
        Log::Info("[menus] The licence was refused; the game quits.");
        Application::Quit();
        return;
    }
    // A page cannot close itself: a popup left up with its buttons would look
    // frozen, so the player gets a plain answer and a way back to the text.
    Log::Info("[menus] The licence was refused; the game waits for it.");
    if (SceneObject* screen = refusedScreen.get()) {
        screen->SetActive(true);
        Close();
    }
}

void LicenceDisplayer::ReadAgain() {
    sceneObject().SetActive(true);
    if (SceneObject* screen = refusedScreen.get()) screen->SetActive(false);
}

void LicenceDisplayer::Close() { sceneObject().SetActive(false); }

void LicenceDisplayer::DescribeFields(FieldList<LicenceDisplayer>& f) {
    f.Inherit<Behaviour>();
    f.Add("refusedScreen", &LicenceDisplayer::refusedScreen);
    f.Operation("Accepted", &LicenceDisplayer::Accepted);
    f.Operation("Refuse", &LicenceDisplayer::Refuse);
    f.Operation("ReadAgain", &LicenceDisplayer::ReadAgain);
    f.Operation("Close", &LicenceDisplayer::Close);
}

RUNNER_REGISTER_TYPE(LicenceDisplayer)

}  // namespace game
