// Pins down the advertising wrapper with the scripted SDK: nothing happens
// before its object is switched on (no consent); its first frame starts the
// SDK in order with the scene's key and becomes the instance kept across
// scenes; interstitials and rewarded videos are shown only when the SDK has
// one; every interstitial closed asks for exactly one new one, also after the
// object was switched off and on; the banner calls pass through; and the
// rewarded second chance at game over is granted only for a video watched to
// the end, and never outside the popup's offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "flow/run_fixture.h"
#include "platform/ads/ads_sdk.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/headless/scripted_ads_sdk.h"
#include "platform/io/application.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace game;

namespace {

// Used both as the wrapper's key and as the text searched for in the log, so it has to be a string
// that no ordinary log message would contain.
constexpr const char* k_Key = "scene-key-77a1";

// Fixture with one wrapper on an inactive object. Tests choose when it comes alive: through
// SwitchOn, or by calling its Start directly.
class AdsManagerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Install gives the scripted SDK that the wrapper will talk to. The pointer is kept
        // because the tests steer fills and read recorded calls through it, and it has to be
        // reassigned whenever another SDK is installed.
        sdk = &AdsSdk::Install<ScriptedAdsSdk>();
        object = CreateObject("AdsManager");
        // Switched off before the component is added, so the wrapper cannot start before its key
        // and privacy address are set.
        object->SetActive(false);
        ads = object->AddComponent<AdsManager>();
        ads->AppKey = k_Key;
        ads->PrivacyUrl = "https://example.com/privacy";
    }
    // Activation alone is not enough: the frame that follows is what runs the wrapper's start.
    void SwitchOn() {
        object->SetActive(true);
        Step();
    }
    LogCapture log;
    ScriptedAdsSdk* sdk = nullptr;
    SceneObject* object = nullptr;
    AdsManager* ads = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(AdsManagerTest, NothingStartsWhileTheObjectIsOff) {
    Step(5);
    EXPECT_EQ(AdsManager::instance(), nullptr);
    EXPECT_TRUE(sdk->calls().empty());
    EXPECT_EQ(sdk->events().interstitialAdClosed.subscriberCount(), 0);
}

TEST_F(AdsManagerTest, TheFirstFrameStartsTheSdkInOrderAndKeepsTheWrapper) {
    SwitchOn();
    // The whole list is compared, so an extra call fails here just as a missing or reordered one
    // does. The first interstitial is already requested during the start.
    EXPECT_EQ(sdk->calls(), Calls({"Init", "ValidateIntegration", "LoadInterstitial"}));
    EXPECT_EQ(sdk->appKey(), k_Key);
    EXPECT_EQ(sdk->units(),
              std::vector<AdUnit>({AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Offerwall, AdUnit::Banner}));
    EXPECT_EQ(AdsManager::instance(), ads);
    // Living in the persistent scene is what lets the wrapper outlast a scene change.
    EXPECT_EQ(object->scene(), &SceneGraph::Get().PersistentScene());
    AdsEvents& e = sdk->events();
    // Exactly one handler per event: with 0 the notification would be lost, with 2 it would be
    // acted on twice.
    for (int n : {e.interstitialAdReady.subscriberCount(), e.interstitialAdClosed.subscriberCount(),
                  e.bannerAdLoaded.subscriberCount(), e.bannerAdLeftApplication.subscriberCount(),
                  e.rewardedVideoAdOpened.subscriberCount(), e.rewardedVideoAdRewarded.subscriberCount(),
                  e.rewardedVideoAdShowFailed.subscriberCount()})
        EXPECT_EQ(n, 1);
    // The key must not leak into the log; find returns npos when a message does not contain it.
    for (const LogMessage& m : log.Messages()) EXPECT_EQ(m.text.find(k_Key), std::string::npos) << m.text;
    Step(5);
    EXPECT_EQ(sdk->CallCount("Init"), 1) << "the SDK is started once";
}

TEST_F(AdsManagerTest, AdvertisementsAreShownOnlyWhenTheSdkHasOne) {
    struct Case {
        const char* name;
        bool fill;
        int shows;
    };
    for (const Case& c : {Case{"nothing ready", false, 0}, Case{"ready", true, 1}}) {
        SCOPED_TRACE(c.name);
        // A new SDK per case starts the call counts at zero, so a show from one case cannot be
        // counted in the next.
        sdk = &AdsSdk::Install<ScriptedAdsSdk>();
        sdk->SetInterstitialFill(c.fill);
        sdk->SetRewardedVideoFill(c.fill);
        // The object stays inactive throughout this test, so no frame would start the wrapper;
        // Start is called by hand, after the fills are set, because it requests the first
        // interstitial.
        ads->Start();  // the wrapper as it starts on a fresh SDK
        Step();
        ads->ShowInterstitial();
        EXPECT_EQ(sdk->CallCount("ShowInterstitial"), c.shows);
        // Runs in both cases. When an interstitial is showing, this ends it before the rewarded
        // video is requested.
        sdk->CloseAd();
        ads->ShowRewardVideo();
        EXPECT_EQ(sdk->CallCount("ShowRewardedVideo"), c.shows);
        Step();
    }
}

TEST_F(AdsManagerTest, EachClosedInterstitialAsksForOneMore) {
    // Set before the switch-on, because the first load goes out in that very frame.
    sdk->SetInterstitialFill(true);
    SwitchOn();
    // Switching the object off and on again must not add a second handler.
    object->SetActive(false);
    object->SetActive(true);
    Step();
    ASSERT_EQ(sdk->CallCount("LoadInterstitial"), 1);
    // Round 1 expects 1 load after showing and 2 after closing; round 2 expects 2, then 3. A
    // doubled close handler would already give 3 in round 1.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(sdk->IsInterstitialReady());
        ads->ShowInterstitial();
        Step();
        EXPECT_EQ(sdk->CallCount("LoadInterstitial"), round) << "showing alone asks for nothing";
        sdk->CloseAd();
        Step(2);
        EXPECT_EQ(sdk->CallCount("LoadInterstitial"), round + 1);
    }
}

TEST_F(AdsManagerTest, AFailedLoadIsNotRetriedUntilOneCloses) {
    SwitchOn();  // no fill: the first load fails
    // Ten idle frames give a retry the chance to show up in the count.
    Step(10);
    EXPECT_EQ(sdk->CallCount("LoadInterstitial"), 1);
    ads->ShowInterstitial();
    EXPECT_EQ(sdk->CallCount("ShowInterstitial"), 0);
}

TEST_F(AdsManagerTest, BannerAndPrivacyControlsPassThrough) {
    sdk->SetBannerFill(true);
    SwitchOn();
    ads->ShowBanner();
    EXPECT_TRUE(sdk->bannerVisible());
    EXPECT_EQ(sdk->bannerPosition(), BannerPosition::Bottom);
    // Hiding and destroying differ: a hidden banner can be brought back by DisplayBanner, while a
    // destroyed one is no longer loaded.
    ads->HideBanner();
    EXPECT_FALSE(sdk->bannerVisible());
    ads->DisplayBanner();
    EXPECT_TRUE(sdk->bannerVisible());
    ads->DestroyBanner();
    EXPECT_FALSE(sdk->bannerLoaded());
    ads->PrivacyPolicy();
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>({"https://example.com/privacy"}));
}

TEST_F(AdsManagerTest, ALaterWrapperTakesOverAndTheEarlierOneGoes) {
    SwitchOn();
    SceneObject* second = CreateObject("AdsManager2");
    AdsManager* other = second->AddComponent<AdsManager>();
    other->AppKey = k_Key;
    Step(2);
    EXPECT_EQ(AdsManager::instance(), other);
    // Both wrappers started the same SDK object, hence 2. The single subscriber checked next shows
    // that the earlier wrapper's handlers were removed.
    EXPECT_EQ(sdk->CallCount("Init"), 2);
    EXPECT_EQ(sdk->events().interstitialAdClosed.subscriberCount(), 1) << "no notification is handled twice";
    EXPECT_EQ(sdk->events().rewardedVideoAdRewarded.subscriberCount(), 1);
}

// ------------------------------------------------------------------ on the run state

class AdsInTheRun : public flow_test::RunFixture {
protected:
    // The fills are set before the wrapper exists, since this one is created active and requests
    // its interstitial when it starts. The key is assigned before the first Step for the same
    // reason.
    void SetUp() override {
        RunFixture::SetUp();
        sdk = &AdsSdk::Install<ScriptedAdsSdk>();
        sdk->SetRewardedVideoFill(true);
        sdk->SetInterstitialFill(true);
        SceneObject* o = CreateObject("AdsManager");
        o->AddComponent<AdsManager>()->AppKey = k_Key;
        Step(2);
        ASSERT_NE(AdsManager::instance(), nullptr);
    }
    LogCapture log;
    ScriptedAdsSdk* sdk = nullptr;
};

// The parameter is true when the video is watched to the end. WithParamInterface adds only the
// parameter; TestWithParam would bring in a second Test base beside the fixture's own.
class RewardedSecondChance : public AdsInTheRun, public ::testing::WithParamInterface<bool> {};

TEST_P(RewardedSecondChance, OnlyAVideoWatchedToTheEndResumesTheRunWithOneLife) {
    const bool watchedToTheEnd = GetParam();
    StartRunAndWaitForMoving();
    DieAndWait();
    ASSERT_TRUE(popup->activeSelf());
    EXPECT_TRUE(adButton->sceneObject().activeSelf()) << "with a wrapper the popup offers the video";
    run->ShowRewardedAd();
    ASSERT_EQ(sdk->showing(), ScriptedAdsSdk::Showing::RewardedVideo);
    Step(30);
    EXPECT_FALSE(tm->isRerun()) << "nothing is granted while the video plays";
    if (watchedToTheEnd)
        sdk->FinishRewardedVideo();
    else
        sdk->CloseAd();
    // The outcome is checked one frame after the video ends, in both branches.
    Step();
    EXPECT_EQ(tm->isRerun(), watchedToTheEnd);
    EXPECT_EQ(popup->activeSelf(), !watchedToTheEnd);
    if (watchedToTheEnd) {
        EXPECT_EQ(ctrl->currentLife(), 1);
        EXPECT_FALSE(run->isFinished());
    } else {
        EXPECT_EQ(Top(), "Game") << "the player can still give up";
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, RewardedSecondChance, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // These become part of the test names, which googletest limits to
                             // letters, digits and underscores and requires to be unique.
                             return info.param ? std::string("WatchedToTheEnd") : std::string("ClosedEarly");
                         });

TEST_F(AdsInTheRun, ARewardOutsideTheGameOverOfferChangesNothing) {
    StartRunAndWaitForMoving();
    // Two lives make a wrongly granted reward visible, because a second chance leaves the player
    // with exactly 1.
    ctrl->SetCurrentLife(2);
    collider->ShowRewarded();  // the scene's control, mid-run
    ASSERT_EQ(sdk->showing(), ScriptedAdsSdk::Showing::RewardedVideo);
    sdk->FinishRewardedVideo();
    Step();
    EXPECT_FALSE(tm->isRerun());
    EXPECT_EQ(ctrl->currentLife(), 2);
    EXPECT_FALSE(run->isFinished());
}

TEST_F(AdsInTheRun, GivingUpShowsAReadyInterstitialAndTheHitPausesFirst) {
    StartRunAndWaitForMoving();
    ASSERT_TRUE(sdk->IsInterstitialReady());
    collider->ShowInterstitial();
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the run is paused behind the advertisement";
    EXPECT_EQ(sdk->showing(), ScriptedAdsSdk::Showing::Interstitial);
    sdk->CloseAd();
    Step(2);
    ASSERT_TRUE(sdk->IsInterstitialReady()) << "the closed one was replaced";
    // The pause set time scale to 0, so the run has to be resumed before the character can go on
    // to die.
    run->Resume();
    DieAndWait();
    run->GameOver();
    // One show came from the collider's call above and the second from GameOver, which used the
    // replacement interstitial.
    EXPECT_EQ(sdk->CallCount("ShowInterstitial"), 2);
    EXPECT_EQ(Top(), "GameOver");
}

TEST_F(AdsInTheRun, ACollidersCreationShowsAReadyInterstitial) {
    ASSERT_TRUE(sdk->IsInterstitialReady());
    // No Step follows, so the interstitial must be requested while the component is being added,
    // not on a later frame.
    CreateObject("AnotherBody")->AddComponent<CharacterCollider>();
    EXPECT_EQ(sdk->showing(), ScriptedAdsSdk::Showing::Interstitial);
}

}  // namespace
