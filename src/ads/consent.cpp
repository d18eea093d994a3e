#include "ads/consent.h"

#include "platform/ads/ads_sdk.h"
#include "platform/io/prefs.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace game {

void Consent::EnsureEntry() {
    if (!Prefs::HasKey(k_PrefKey)) Prefs::SetInt(k_PrefKey, 0);
}

bool Consent::IsGiven() { return Prefs::GetInt(k_PrefKey, 0) != 0; }

Routine Consent::Decide(Ref<SceneObject> adsManager, Ref<SceneObject> panel) {
    co_await WaitSeconds(k_DecisionDelay);
    if (IsGiven()) {
        if (SceneObject* ads = adsManager.get()) ads->SetActive(true);
        if (SceneObject* p = panel.get()) p->SetActive(false);
    } else {
        // There is no refusal: the panel stays until the player agrees.
        if (SceneObject* p = panel.get()) p->SetActive(true);
    }
}

void Consent::Agree(SceneObject* adsManager, SceneObject* panel) {
    // The SDK hears of the consent before the wrapper starts it (on the wrapper's first frame).
    AdsSdk::Agent().SetConsent(true);
    if (adsManager) adsManager->SetActive(true);
    if (panel) panel->SetActive(false);
    Prefs::SetInt(k_PrefKey, 1);
    Prefs::Save();
}

}  // namespace game
