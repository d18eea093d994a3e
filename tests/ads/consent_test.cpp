// Pins down the consent screens and the "GDPR" preference: the first launch
// writes 0 and shows the panel after one second with no advertising; agreeing
// tells the SDK before the wrapper starts it, stores 1 on disk at once, hides the
// panel and (on GDPRShow) shows the banner a second later; any stored value
// other than 0 switches the wrapper on one second after the start without
// asking again; both screens share the entry; refusing is as easy as
// agreeing, is stored and not asked again, and starts nothing; the settings'
// switch changes the answer later either way; and the banner requests do
// nothing before the wrapper has started.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/consent.h"
#include "ads/gdpr.h"
#include "ads/gdpr_show.h"
#include "flow/start_button.h"
#include "platform/ads/ads_sdk.h"
#include "platform/core/log_capture.h"
#include "platform/headless/scripted_ads_sdk.h"
#include "platform/io/application.h"
#include "platform/io/prefs.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_manager.h"
#include "progress/player_data.h"
#include "support/temp_dir.h"

using namespace platform;
using namespace game;

namespace {

constexpr float k_Step = 1.0f / 60;
constexpr int k_OneSecond = 60;  // frames

// A start scene of one launch: the consent screen (GDPRShow or GDPR), its
// panel and the wrapper's object, both inactive as the scene holds them.
class Launch {
public:
    Launch(const testing_support::TempDir& dir, bool plainScreen, const std::string& assetsDir = "") {
        EngineConfig config;
        config.dataDir = dir.path();
        if (!assetsDir.empty()) config.assetsDir = assetsDir;
        engine = std::make_unique<Engine>(config);
        sdk = &AdsSdk::Install<ScriptedAdsSdk>();
        sdk->SetBannerFill(true);
        wrapper = CreateObject("AdsManager");
        wrapper->SetActive(false);
        wrapper->AddComponent<AdsManager>()->AppKey = "launch-key";
        panel = CreateObject("ConsentPanel");
        panel->SetActive(false);
        SceneObject* screen = CreateObject("Consent");
        if (plainScreen) {
            plain = screen->AddComponent<GDPR>();
            plain->GDPRObj = panel;
            plain->AdsManager = wrapper;
        } else {
            show = screen->AddComponent<GDPRShow>();
            show->GDPRObj = panel;
            show->adsManager = wrapper;
            show->PrivacyUrl = "https://example.com/privacy";
        }
    }
    ~Launch() { engine.reset(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Tick(k_Step);
    }
    void Agree() {
        if (plain)
            plain->Continue();
        else
            show->IAgree();
    }
    void Refuse() {
        if (plain)
            plain->Refuse();
        else
            show->IRefuse();
    }
    LogCapture log;
    std::unique_ptr<Engine> engine;
    ScriptedAdsSdk* sdk = nullptr;
    SceneObject* wrapper = nullptr;
    SceneObject* panel = nullptr;
    GDPRShow* show = nullptr;
    GDPR* plain = nullptr;
};

class ConsentScreens : public ::testing::TestWithParam<bool> {
protected:
    testing_support::TempDir dir;
};

TEST_P(ConsentScreens, FirstLaunchWritesZeroAndAsksAfterOneSecond) {
    Launch launch(dir, GetParam());
    launch.Step();
    EXPECT_TRUE(Prefs::HasKey("GDPR"));
    EXPECT_EQ(Prefs::GetInt("GDPR", -1), 0);
    launch.Step(k_OneSecond - 5);
    EXPECT_FALSE(launch.panel->activeSelf()) << "undecided during the first second";
    launch.Step(10);
    EXPECT_TRUE(launch.panel->activeSelf());
    EXPECT_FALSE(launch.wrapper->activeSelf());
    launch.Step(k_OneSecond * 3);
    EXPECT_TRUE(launch.panel->activeSelf()) << "unanswered, the panel stays";
    EXPECT_EQ(AdsManager::instance(), nullptr);
    EXPECT_TRUE(launch.sdk->calls().empty()) << "no advertising starts";
}

TEST_P(ConsentScreens, AgreeingTellsTheSdkFirstStoresOneAndStartsTheWrapper) {
    {
        Launch launch(dir, GetParam());
        launch.Step(k_OneSecond + 2);
        ASSERT_TRUE(launch.panel->activeSelf());
        launch.Agree();
        EXPECT_FALSE(launch.panel->activeSelf());
        EXPECT_TRUE(launch.wrapper->activeSelf());
        EXPECT_EQ(Prefs::GetInt("GDPR"), 1);
        EXPECT_TRUE(launch.sdk->consent());
        // Written at once: a game killed right after agreeing does not ask again.
        const std::vector<std::uint8_t> bytes = testing_support::ReadBytes(dir.File("prefs.json"));
        const std::string stored(bytes.begin(), bytes.end());
        const std::size_t key = stored.find("\"GDPR\"");
        ASSERT_NE(key, std::string::npos) << stored;
        const std::size_t value = stored.find_first_of("0123456789", key);
        ASSERT_NE(value, std::string::npos) << stored;
        EXPECT_EQ(stored[value], '1') << stored;
        launch.Step();
        ASSERT_GE(launch.sdk->calls().size(), 2u);
        EXPECT_EQ(launch.sdk->calls()[0], "SetConsent");
        EXPECT_EQ(launch.sdk->calls()[1], "Init");
        EXPECT_NE(AdsManager::instance(), nullptr);
        launch.Step(k_OneSecond - 5);
        EXPECT_EQ(launch.sdk->CallCount("LoadBanner"), 0);
        launch.Step(10);
        // GDPRShow shows the banner a second after agreeing; GDPR has no banner.
        EXPECT_EQ(launch.sdk->CallCount("LoadBanner"), GetParam() ? 0 : 1);
        EXPECT_EQ(launch.sdk->bannerVisible(), !GetParam());
    }
    // Stored in the data folder: the next launch does not ask again.
    Launch next(dir, GetParam());
    EXPECT_EQ(Prefs::GetInt("GDPR"), 1);
}

TEST_P(ConsentScreens, AStoredConsentSwitchesTheWrapperOnAfterOneSecond) {
    struct Case {
        int stored;
        bool given;
    };
    for (const Case& c : {Case{1, true}, Case{7, true}, Case{-1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.stored);
        testing_support::TempDir folder;
        Launch launch(folder, GetParam());
        Prefs::SetInt("GDPR", c.stored);
        launch.Step(k_OneSecond - 5);
        EXPECT_FALSE(launch.wrapper->activeSelf());
        launch.Step(10);
        EXPECT_EQ(launch.wrapper->activeSelf(), c.given);
        EXPECT_EQ(launch.panel->activeSelf(), !c.given);
        EXPECT_EQ(launch.sdk->CallCount("SetConsent"), 0) << "a stored answer only switches the wrapper on";
        EXPECT_EQ(launch.sdk->CallCount("Init"), c.given ? 1 : 0);
        EXPECT_EQ(Prefs::GetInt("GDPR"), c.stored) << "the stored value is never rewritten";
    }
}

// The stored answer as a later launch reads it: "GDPR" and "GDPRRefused" in prefs.json.
std::string StoredPrefs(const testing_support::TempDir& dir) {
    const std::vector<std::uint8_t> bytes = testing_support::ReadBytes(dir.File("prefs.json"));
    return std::string(bytes.begin(), bytes.end());
}

TEST_P(ConsentScreens, RefusingStoresTheAnswerStartsNothingAndIsNotAskedAgain) {
    {
        Launch launch(dir, GetParam());
        launch.Step(k_OneSecond + 2);
        ASSERT_TRUE(launch.panel->activeSelf());
        launch.Refuse();
        EXPECT_FALSE(launch.panel->activeSelf());
        EXPECT_FALSE(launch.wrapper->activeSelf());
        EXPECT_FALSE(launch.sdk->consent());
        launch.Step(k_OneSecond * 2);
        EXPECT_EQ(AdsManager::instance(), nullptr);
        EXPECT_EQ(launch.sdk->CallCount("Init"), 0) << "no advertising starts";
        EXPECT_EQ(launch.sdk->CallCount("LoadBanner"), 0);
        EXPECT_EQ(Prefs::GetInt("GDPR", -1), 0);
        EXPECT_EQ(Prefs::GetInt("GDPRRefused", -1), 1);
        // Written at once, like an agreement.
        EXPECT_NE(StoredPrefs(dir).find("\"GDPRRefused\": 1"), std::string::npos) << StoredPrefs(dir);
    }
    Launch next(dir, GetParam());
    next.Step(k_OneSecond * 2);
    EXPECT_FALSE(next.panel->activeSelf()) << "a refusal is an answer: the panel does not ask again";
    EXPECT_FALSE(next.wrapper->activeSelf());
    EXPECT_EQ(next.sdk->CallCount("Init"), 0);
}

INSTANTIATE_TEST_SUITE_P(Ads, ConsentScreens, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("GDPR") : std::string("GDPRShow");
});

TEST(Consent, AgreeingOnEitherScreenSettlesTheOther) {
    for (bool agreeOnPlain : {true, false}) {
        SCOPED_TRACE(agreeOnPlain ? "agreed on GDPR" : "agreed on GDPRShow");
        testing_support::TempDir dir;
        {
            Launch first(dir, agreeOnPlain);
            first.Step(k_OneSecond + 2);
            first.Agree();
            first.Step();
        }
        Launch second(dir, !agreeOnPlain);
        second.Step(k_OneSecond + 2);
        EXPECT_FALSE(second.panel->activeSelf());
        EXPECT_TRUE(second.wrapper->activeSelf());
    }
}

TEST(Consent, TheSettingsSwitchStartsTheWrapperARefusalKeptAcrossScenes) {
    testing_support::TempDir dir, assets;
    std::filesystem::create_directories(assets.File("scenes"));
    std::ofstream(assets.File("scenes/menu.json")) << R"({"objects": []})";
    Launch launch(dir, false, assets.path());
    launch.Step(k_OneSecond + 2);
    launch.Refuse();
    // The settings live in another scene: the start scene is gone by then.
    ASSERT_TRUE(SceneManager::LoadSceneNow("menu"));
    launch.Step(2);
    EXPECT_EQ(launch.sdk->CallCount("Init"), 0);
    Consent::SetGiven(true);
    launch.Step(2);
    EXPECT_TRUE(Consent::IsGiven());
    EXPECT_FALSE(Consent::IsRefused());
    EXPECT_EQ(Prefs::GetInt("GDPR"), 1);
    EXPECT_EQ(Prefs::GetInt("GDPRRefused"), 0);
    ASSERT_NE(AdsManager::instance(), nullptr) << "the wrapper the refusal left off starts";
    EXPECT_EQ(launch.sdk->CallCount("Init"), 1);
    const std::vector<std::string>& calls = launch.sdk->calls();
    const auto init = std::find(calls.begin(), calls.end(), "Init");
    ASSERT_NE(init, calls.begin());
    EXPECT_EQ(*(init - 1), "SetConsent") << "the SDK hears of the consent before it starts";
    EXPECT_TRUE(launch.sdk->consent());
}

TEST(Consent, TakingTheConsentBackStopsEveryAdvertisement) {
    testing_support::TempDir dir;
    Launch launch(dir, false);
    launch.Step(k_OneSecond + 2);
    launch.Agree();
    launch.Step(k_OneSecond + 2);
    ASSERT_TRUE(launch.sdk->bannerVisible());
    AdsManager* wrapper = AdsManager::instance();
    ASSERT_NE(wrapper, nullptr);
    launch.sdk->SetInterstitialFill(true);
    launch.sdk->SetRewardedVideoFill(true);
    wrapper->InterstitialAdClosedEvent();  // asks for one, which the fill makes ready
    launch.Step(k_OneSecond * 3);

    Consent::SetGiven(false);
    EXPECT_FALSE(launch.sdk->bannerVisible()) << "the banner goes with the consent";
    EXPECT_FALSE(launch.sdk->consent());
    EXPECT_EQ(AdsManager::instance(), nullptr) << "the game sees no wrapper to call";
    EXPECT_EQ(Prefs::GetInt("GDPR"), 0);
    EXPECT_EQ(Prefs::GetInt("GDPRRefused"), 1);
    wrapper->ShowInterstitial();
    wrapper->ShowRewardVideo();
    wrapper->ShowBanner();
    wrapper->DisplayBanner();
    launch.Step();
    EXPECT_EQ(launch.sdk->CallCount("ShowInterstitial"), 0);
    EXPECT_EQ(launch.sdk->CallCount("ShowRewardedVideo"), 0);
    EXPECT_EQ(launch.sdk->CallCount("LoadBanner"), 1) << "only the one before";
    EXPECT_EQ(launch.sdk->CallCount("DisplayBanner"), 0);

    // And given again: the same wrapper answers, with no second start.
    Consent::SetGiven(true);
    ASSERT_EQ(AdsManager::instance(), wrapper);
    wrapper->ShowInterstitial();
    EXPECT_EQ(launch.sdk->CallCount("ShowInterstitial"), 1);
    EXPECT_EQ(launch.sdk->CallCount("Init"), 1);
}

TEST(Consent, BannerRequestsBeforeTheWrapperStartedDoNothing) {
    testing_support::TempDir dir;
    Launch launch(dir, false);
    launch.show->ShowBanner();
    launch.show->HideBanner();
    launch.Step();
    EXPECT_TRUE(launch.sdk->calls().empty());
    launch.show->PrivacyPolicy();
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>({"https://example.com/privacy"}));
}

TEST(Consent, TheStartButtonHidesTheBanner) {
    testing_support::TempDir dir;
    Launch launch(dir, false);
    launch.Step(k_OneSecond + 2);
    launch.Agree();
    launch.Step(k_OneSecond + 2);
    ASSERT_TRUE(launch.sdk->bannerVisible());
    StartButton* start = CreateObject("StartButton")->AddComponent<StartButton>();
    start->GdprShow = launch.show;
    start->StartGame();
    EXPECT_FALSE(launch.sdk->bannerVisible());
}

}  // namespace
