#include "menus/mission_ui.h"

#include <algorithm>

#include "menus/ads_for_mission.h"
#include "menus/menu_events.h"
#include "menus/mission_entry.h"
#include "menus/reward_effects.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

Routine MissionUI::Open() {
    const std::uint32_t generation = ++m_OpenGeneration;
    sceneObject().SetActive(true);
    RectTransform* place = missionPlace.get();
    if (!place) {
        Log::Warning("[menus] Mission screen " + name() + " has no missionPlace; nothing to show.");
        co_return;
    }

    // The previous slots go back to the loader (at the end of this frame).
    Transform& placeTransform = place->transform();
    for (int i = placeTransform.childCount() - 1; i >= 0; --i) {
        SceneObject* child = &placeTransform.GetChild(i)->sceneObject();
        if (!Assets::ReleaseInstance(child)) Destroy(child);  // a slot not made by the loader
    }

    for (int slot = 0; slot < k_SlotCount; ++slot) {
        PlayerData* data = PlayerData::instance();
        const int missionCount = data ? static_cast<int>(data->missions().size()) : 0;
        const bool isMission = slot < missionCount;
        const AssetReference& reference = isMission ? missionEntryPrefab : addMissionButtonPrefab;

        auto op = Assets::InstantiateAsync(reference);
        // A slot that arrives after a later rebuild took over, or after the popup
        // was closed (which stops this routine), goes straight back to the loader.
        Ref<MissionUI> self(this);
        op.OnCompleted([self, generation](const AsyncOp<Ref<SceneObject>>& done) {
            if (self && self->m_OpenGeneration == generation && self->missionPlace) return;
            if (SceneObject* stale = done.Result().get()) Assets::ReleaseInstance(stale);
        });
        co_await op;
        if (generation != m_OpenGeneration || !missionPlace) co_return;
        SceneObject* instance = op.Succeeded() ? op.Result().get() : nullptr;
        if (!instance) {
            Log::Warning(std::string("Unable to load ") + (isMission ? "mission entry " : "button ") +
                         reference.address + ".");
            co_return;
        }

        data = PlayerData::instance();
        if (isMission) {
            auto* entry = instance->GetComponent<MissionEntry>();
            // The list may have shrunk while the slot loaded (a claim elsewhere).
            if (!entry || !data || slot >= static_cast<int>(data->missions().size())) {
                if (!entry)
                    Log::Warning("Unable to load mission entry " + reference.address + ".");
                Assets::ReleaseInstance(instance);
                co_return;
            }
            instance->transform().SetParent(&missionPlace->transform(), false);
            entry->FillWithMission(data->missions()[static_cast<std::size_t>(slot)].get(), this);
        } else {
            auto* button = instance->GetComponent<AdsForMission>();
            if (!button) {
                Log::Warning("Unable to load button " + reference.address + ".");
                Assets::ReleaseInstance(instance);
                co_return;
            }
            button->missionUI = this;
            instance->transform().SetParent(&missionPlace->transform(), false);
        }
    }
}

void MissionUI::CallOpen() {
    sceneObject().SetActive(true);
    StartRoutine(Open());
}

void MissionUI::Claim(MissionBase* m) { Claim(m, nullptr); }

void MissionUI::Claim(MissionBase* m, const RectTransform* from) {
    PlayerData* data = PlayerData::instance();
    if (!data || !m) return;
    // Only a mission that is still active and complete pays out: a second tap on a
    // slot that is being replaced must not claim whatever took its place.
    const auto& missions = data->missions();
    auto it = std::find_if(missions.begin(), missions.end(),
                           [m](const std::unique_ptr<MissionBase>& owned) { return owned.get() == m; });
    if (it == missions.end() || !m->isComplete()) return;
    const int reward = m->reward;
    data->ClaimMission(m);
    MenuEvents::Get().missionClaimed.Raise();
    if (from && rewardCounter)
        if (auto* own = GetComponent<RectTransform>())
            if (RewardEffects* effects = RewardEffects::For(*own)) effects->Fly(*from, *rewardCounter, rewardIcon.get(), reward);
    CallOpen();
}

void MissionUI::Close() { sceneObject().SetActive(false); }

void MissionUI::OnDisable() {
    // Hiding the popup stops its rebuild; whatever that rebuild still waits for is stale.
    ++m_OpenGeneration;
}

void MissionUI::DescribeFields(FieldList<MissionUI>& f) {
    f.Inherit<Behaviour>();
    f.Add("missionPlace", &MissionUI::missionPlace);
    f.Add("missionEntryPrefab", &MissionUI::missionEntryPrefab);
    f.Add("rewardCounter", &MissionUI::rewardCounter);
    f.Add("rewardIcon", &MissionUI::rewardIcon);
    f.Add("addMissionButtonPrefab", &MissionUI::addMissionButtonPrefab);
    f.Operation("CallOpen", &MissionUI::CallOpen);
    f.Operation("Close", &MissionUI::Close);
}

RUNNER_REGISTER_TYPE(MissionUI)

}  // namespace game
