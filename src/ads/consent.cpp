#include "ads/consent.h"

#include "ads/ads_manager.h"
#include "platform/ads/ads_sdk.h"
#include "platform/io/prefs.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/engine_system.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace game {

namespace {

// The wrapper's object a screen left off (no consent yet, or refused), so
// that agreeing later in the settings of another scene can start it.
struct KeptWrapper final : EngineSystem {
    Ref<SceneObject> object;
};

void KeepForLater(SceneObject* adsManager) {
    if (!adsManager || adsManager->activeSelf()) return;
    KeptWrapper& kept = Engine::Get().System<KeptWrapper>();
    SceneObject* previous = kept.object.get();
    if (previous == adsManager) return;
    // One kept wrapper: an earlier one (the start scene loaded again) goes.
    if (previous && !previous->activeSelf()) Destroy(previous);
    if (adsManager->transform().parent()) adsManager->transform().SetParent(nullptr);
    DontDestroyOnLoad(adsManager);
    kept.object = adsManager;
}

void StoreAnswer(bool given) {
    Prefs::SetInt(Consent::k_PrefKey, given ? 1 : 0);
    Prefs::SetInt(Consent::k_RefusedKey, given ? 0 : 1);
    Prefs::Save();
}

}  // namespace

void Consent::EnsureEntry() {
    if (!Prefs::HasKey(k_PrefKey)) Prefs::SetInt(k_PrefKey, 0);
}

bool Consent::IsGiven() { return Prefs::GetInt(k_PrefKey, 0) != 0; }

bool Consent::IsRefused() { return !IsGiven() && Prefs::GetInt(k_RefusedKey, 0) != 0; }

Routine Consent::Decide(Ref<SceneObject> adsManager, Ref<SceneObject> panel) {
    co_await WaitSeconds(k_DecisionDelay);
    if (IsGiven()) {
        if (SceneObject* ads = adsManager.get()) ads->SetActive(true);
        if (SceneObject* p = panel.get()) p->SetActive(false);
        co_return;
    }
    KeepForLater(adsManager.get());
    if (SceneObject* p = panel.get()) p->SetActive(!IsRefused());
}

void Consent::Agree(SceneObject* adsManager, SceneObject* panel) {
    // The SDK hears of the consent before the wrapper starts it (on the wrapper's first frame).
    AdsSdk::Agent().SetConsent(true);
    if (adsManager) adsManager->SetActive(true);
    if (panel) panel->SetActive(false);
    StoreAnswer(true);
}

void Consent::Refuse(SceneObject* adsManager, SceneObject* panel) {
    AdsSdk::Agent().SetConsent(false);
    KeepForLater(adsManager);
    if (panel) panel->SetActive(false);
    StoreAnswer(false);
}

void Consent::SetGiven(bool given) {
    if (given == IsGiven()) return;
    if (given) {
        // A wrapper that started earlier in this session answers again as
        // soon as the answer is stored; otherwise the one a screen kept starts.
        Agree(AdsManager::HasStarted() ? nullptr : Engine::Get().System<KeptWrapper>().object.get(), nullptr);
        return;
    }
    if (AdsManager* ads = AdsManager::instance()) ads->DestroyBanner();
    AdsSdk::Agent().SetConsent(false);
    StoreAnswer(false);
}

}  // namespace game
