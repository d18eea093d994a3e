/*
 * Makes sure a profile exists, records the first press in it, then asks for the game scene.
 */
#include "flow/start_button.h"

#include "ads/gdpr_show.h"
#include "platform/scene/scene_manager.h"
#include "progress/player_data.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(StartButton)

void StartButton::DescribeFields(FieldList<StartButton>& f) {
    f.Inherit<Behaviour>();
    f.Add("GdprShow", &StartButton::GdprShow);
    f.Operation("StartGame", &StartButton::StartGame);
}

void StartButton::StartGame() {
    // The start scene may run before anything has loaded the profile.
    if (!PlayerData::instance()) PlayerData::Create();
    PlayerData* data = PlayerData::instance();
    // Only level 0 is advanced, so later presses neither lower a higher level nor save again.
    if (data->ftueLevel() == 0) {
        data->PassFtueStage(1);
        // Saved before the scene load is requested, so the passed stage does not depend on the
        // next scene.
        data->SaveAt(SaveMoment::FtueStagePassed);
    }
    SceneManager::LoadScene("main", LoadSceneMode::Single);
    if (GDPRShow* consent = GdprShow.get()) consent->HideBanner();
}

}  // namespace game
