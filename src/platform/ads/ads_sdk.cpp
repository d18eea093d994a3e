#include "platform/ads/ads_sdk.h"

#include "platform/ads/demo_ads_sdk.h"
#include "platform/core/log.h"
#include "platform/headless/scripted_ads_sdk.h"

namespace platform {

namespace {

// Holds the agent of the running engine and drives its deliveries and timers.
class AdsService final : public EngineSystem {
public:
    AdsSdk& GetOrCreate() {
        if (!m_Sdk) {
            if (Engine::Get().config().headless)
                m_Sdk = std::make_unique<ScriptedAdsSdk>();
            else
                m_Sdk = std::make_unique<DemoAdsSdk>();
        }
        return *m_Sdk;
    }
    AdsSdk* sdk() const { return m_Sdk.get(); }
    AdsSdk& Replace(std::unique_ptr<AdsSdk> sdk) {
        m_Sdk = std::move(sdk);
        return *m_Sdk;
    }
    void OnStage(FrameStage stage) override {
        if (!m_Sdk) return;
        if (stage == FrameStage::Input) m_Sdk->DeliverPending();
        m_Sdk->OnStage(stage);
    }
    void OnShutdown() override {
        // Handlers belong to scene objects that are about to go; drop what is queued.
        if (m_Sdk) m_Sdk.reset();
    }

private:
    std::unique_ptr<AdsSdk> m_Sdk;
};

const char* UnitName(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo: return "rewarded video";
        case AdUnit::Interstitial: return "interstitial";
        case AdUnit::Offerwall: return "offerwall";
        case AdUnit::Banner: return "banner";
    }
    return "unknown";
}

}  // namespace

AdsSdk& AdsSdk::Agent() { return Engine::Get().System<AdsService>().GetOrCreate(); }

AdsSdk* AdsSdk::FindAgent() {
    if (!Engine::Exists()) return nullptr;
    AdsService* service = Engine::Get().FindSystem<AdsService>();
    return service ? service->sdk() : nullptr;
}

AdsSdk& AdsSdk::Install(std::unique_ptr<AdsSdk> sdk) {
    return Engine::Get().System<AdsService>().Replace(std::move(sdk));
}

void AdsSdk::DeliverPending() {
    // Notifications posted by the handlers themselves wait for the next frame,
    // so a handler that asks for another load cannot loop inside one delivery.
    m_Delivering.swap(m_Pending);
    for (std::size_t i = 0; i < m_Delivering.size(); ++i) {
        std::function<void()> notification = std::move(m_Delivering[i]);
        if (notification) notification();
    }
    m_Delivering.clear();
}

bool AdsSdk::AcceptInit(std::string_view appKey, const std::vector<AdUnit>& units) {
    if (appKey.empty()) {
        Log::Warning("[ads] No application key is set; advertising stays off.");
        return false;
    }
    if (m_Initialised) Log::Info("[ads] The advertising SDK is initialised again.");
    m_Units = units;
    m_Initialised = true;
    std::string kinds;
    for (AdUnit unit : units) {
        if (!kinds.empty()) kinds += ", ";
        kinds += UnitName(unit);
    }
    // The key itself is a secret of the advertising account and never goes to the log.
    Log::Info("[ads] Advertising SDK initialised for " + (kinds.empty() ? std::string("no kinds") : kinds) + ".");
    return true;
}

bool AdsSdk::HasUnit(AdUnit unit) const {
    for (AdUnit u : m_Units)
        if (u == unit) return true;
    return false;
}

}  // namespace platform
