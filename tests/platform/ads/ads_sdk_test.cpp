// Pins down the advertising SDK agent: notifications are delivered on the
// next frame in the order posted and never inside the call; requests before
// Init or without a ready advertisement fail through their notification, with
// the same error in the demo SDK as in the scripted one; a
// rewarded video pays out only when watched to the end; the application key
// never reaches the log; a headless engine gets the scripted agent by
// default; and the demo SDK's card and banner (drawn on top, blocking the
// game, timed in unscaled seconds, closable) behave like a real SDK's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ads_sdk.h"
#include "platform/ads/demo_ads_sdk.h"
#include "platform/ads/interstitial_pacing.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/headless/scripted_ads_sdk.h"
#include "platform/headless/scripted_input.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"
#include "support/ui_builders.h"

using namespace platform;

namespace {

using testing_support::k_FrameStep;
// A text unlike any log wording, so a log line that contains it can only be one that printed the
// key.
constexpr const char* k_Key = "test-app-key-4f1c9";

const std::vector<AdUnit> k_AllUnits = {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Offerwall,
                                        AdUnit::Banner};

// Records every notification of an agent by name, in delivery order.
struct Recorder {
    // Names of the notifications delivered since the last Take().
    std::vector<std::string> seen;
    // Codes of the failure notifications, in delivery order. Take() leaves them alone, so they
    // pile up over a whole test.
    std::vector<int> errorCodes;
    // The handlers keep this recorder's address, so a Recorder must not be copied or moved, and it
    // has to live as long as the engine still ticks. Subscribe it before Init to see what Init
    // itself brings about.
    explicit Recorder(AdsSdk& sdk) {
        AdsEvents& e = sdk.events();
        // Builds a handler for an event without arguments. The inner lambda copies the name
        // pointer, which stays valid because the callers pass string literals.
        auto note = [this](const char* name) { return [this, name] { seen.push_back(name); }; };
        // The same for events that carry an error: one call adds to both lists, so the nth code
        // belongs to the nth failure name.
        auto noteError = [this](const char* name) {
            return [this, name](const AdError& error) {
                seen.push_back(name);
                errorCodes.push_back(error.code);
            };
        };
        e.interstitialAdReady.Subscribe(note("ready"));
        e.interstitialAdLoadFailed.Subscribe(noteError("loadFailed"));
        e.interstitialAdOpened.Subscribe(note("opened"));
        e.interstitialAdShowSucceeded.Subscribe(note("showSucceeded"));
        e.interstitialAdShowFailed.Subscribe(noteError("showFailed"));
        e.interstitialAdClicked.Subscribe(note("clicked"));
        e.interstitialAdClosed.Subscribe(note("closed"));
        // The flag becomes two different names, so an expected list shows whether a video came or
        // went.
        e.rewardedVideoAvailabilityChanged.Subscribe(
            [this](bool available) { seen.push_back(available ? "available" : "unavailable"); });
        e.rewardedVideoAdOpened.Subscribe(note("rvOpened"));
        e.rewardedVideoAdStarted.Subscribe(note("rvStarted"));
        e.rewardedVideoAdEnded.Subscribe(note("rvEnded"));
        // This event passes a placement, which the argument-free handlers from note() cannot take.
        e.rewardedVideoAdRewarded.Subscribe([this](const AdPlacement&) { seen.push_back("rvRewarded"); });
        e.rewardedVideoAdClosed.Subscribe(note("rvClosed"));
        e.rewardedVideoAdShowFailed.Subscribe(noteError("rvShowFailed"));
        e.bannerAdLoaded.Subscribe(note("bannerLoaded"));
        e.bannerAdLoadFailed.Subscribe(noteError("bannerFailed"));
        e.bannerAdClicked.Subscribe(note("bannerClicked"));
    }
    // Hands over the names and leaves the list empty, so each check sees just what was delivered
    // since the one before.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(seen);
        return out;
    }
};

using Names = std::vector<std::string>;

// Posted notifications are delivered by the engine's frames, so a test has to tick before it reads
// the recorder.
void Tick(Engine& engine, int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(k_FrameStep);
}

// No agent is installed here: the first Agent() call picks one. No fill is set either, so the load
// still has nothing ready after three frames.
TEST(AdsSdk, AHeadlessEngineGetsTheScriptedAgentWithNothingToShow) {
    LogCapture log;  // start-up lines of the SDK
    Engine engine;
    AdsSdk& sdk = AdsSdk::Agent();
    EXPECT_NE(dynamic_cast<ScriptedAdsSdk*>(&sdk), nullptr);
    EXPECT_EQ(&AdsSdk::Agent(), &sdk) << "one agent per engine";
    sdk.Init(k_Key, k_AllUnits);
    sdk.LoadInterstitial();
    Tick(engine, 3);
    EXPECT_FALSE(sdk.IsInterstitialReady());
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
}

// Agent() makes an agent when there is none, while FindAgent() only looks: it gives null until
// Install has run.
TEST(AdsSdk, FindAgentNeverCreatesOne) {
    LogCapture log;  // start-up lines of the SDK
    Engine engine;
    EXPECT_EQ(AdsSdk::FindAgent(), nullptr);
    AdsSdk& sdk = AdsSdk::Install<ScriptedAdsSdk>();
    EXPECT_EQ(AdsSdk::FindAgent(), &sdk);
}

TEST(AdsSdk, NotificationsArriveOnTheNextFrameInTheOrderPosted) {
    LogCapture log;
    Engine engine;
    auto& sdk = AdsSdk::Install<ScriptedAdsSdk>();
    Recorder rec(sdk);
    // The load fails unless the scripted network has fill, so this comes before
    // LoadInterstitial().
    sdk.SetInterstitialFill(true);
    sdk.Init(k_Key, k_AllUnits);
    sdk.LoadInterstitial();
    EXPECT_TRUE(rec.seen.empty()) << "nothing is raised inside the call";
    // Readiness waits for the frame as well, so it does not run ahead of its notification.
    EXPECT_FALSE(sdk.IsInterstitialReady());
    Tick(engine);
    EXPECT_EQ(rec.Take(), Names({"ready"}));
    ASSERT_TRUE(sdk.IsInterstitialReady());
    sdk.ShowInterstitial();
    // Showing uses up the loaded advertisement inside the call, although the notifications about
    // it wait for the tick.
    EXPECT_FALSE(sdk.IsInterstitialReady()) << "a loaded interstitial is shown once";
    // The show, the click and the close all happen before one tick, so their four notifications
    // arrive in a single delivery and their order is put to the test.
    sdk.Click();
    sdk.CloseAd();
    Tick(engine);
    EXPECT_EQ(rec.Take(), Names({"opened", "showSucceeded", "clicked", "closed"}));
}

TEST(AdsSdk, AHandlerThatRequestsMoreWaitsForTheNextFrame) {
    LogCapture log;  // start-up lines of the SDK
    Engine engine;
    auto& sdk = AdsSdk::Install<ScriptedAdsSdk>();
    sdk.Init(k_Key, k_AllUnits);
    int failures = 0;
    // A handler that retries at once must not spin inside one delivery.
    sdk.events().interstitialAdLoadFailed.Subscribe([&](const AdError&) {
        // Without fill each load fails, so each delivery causes the next request. If the new
        // failure joined the delivery in progress, the first tick would not end; held back, it
        // gives one failure per tick: 1, then 2.
        ++failures;
        sdk.LoadInterstitial();
    });
    sdk.LoadInterstitial();
    Tick(engine);
    EXPECT_EQ(failures, 1);
    Tick(engine);
    EXPECT_EQ(failures, 2);
}

TEST(AdsSdk, RequestsThatCannotBeServedFailThroughTheirNotification) {
    struct Case {
        const char* name;
        bool demo;  // the desktop's demo SDK, else the scripted one
        bool init;
        // Read for the scripted agent only. It is on in the first row, so that the missing Init is
        // the sole cause of the failures there.
        bool fill;  // the scripted network's fill
        Names expected;
        // One code for each name in expected, in the same order.
        std::vector<int> codes;
    };
    // Four copies of one code, for the four requests made below: before Init the kind of request
    // makes no difference.
    const std::vector<int> notInitialised(4, AdErrorCode::k_NotInitialised);
    // With no fill the codes differ by request: the two loads report that there is no fill, while
    // the two shows report that nothing is ready.
    const std::vector<Case> cases = {
        {"before Init", false, false, true, {"loadFailed", "showFailed", "rvShowFailed", "bannerFailed"},
         notInitialised},
        {"no fill", false, true, false, {"loadFailed", "showFailed", "rvShowFailed", "bannerFailed"},
         {AdErrorCode::k_NoFill, AdErrorCode::k_NotReady, AdErrorCode::k_NotReady, AdErrorCode::k_NoFill}},
        {"the demo before Init", true, false, true, {"loadFailed", "showFailed", "rvShowFailed", "bannerFailed"},
         notInitialised},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // A new engine for each case, so no agent, subscription or loaded advertisement carries
        // over to the next.
        Engine engine;
        // The base type shared by both agents, so one sequence of requests serves every case.
        SimulatedAdsSdk* sdk = nullptr;
        if (c.demo) {
            sdk = &AdsSdk::Install<DemoAdsSdk>();
        } else {
            auto& scripted = AdsSdk::Install<ScriptedAdsSdk>();
            scripted.SetInterstitialFill(c.fill);
            scripted.SetBannerFill(c.fill);
            sdk = &scripted;
        }
        Recorder rec(*sdk);
        if (c.init) sdk->Init(k_Key, k_AllUnits);
        // All four requests go out before the tick. Their order here is the order of the names and
        // codes in the table.
        sdk->LoadInterstitial();
        sdk->ShowInterstitial();
        sdk->ShowRewardedVideo();
        sdk->LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
        Tick(engine);
        EXPECT_EQ(rec.Take(), c.expected);
        EXPECT_EQ(rec.errorCodes, c.codes);
        EXPECT_EQ(sdk->showing(), SimulatedAdsSdk::Showing::None);
        // The two agents expose their banner differently, so the check needs the concrete type.
        // The static_cast in the other branch holds because the cases install just these two
        // types.
        if (auto* scripted = dynamic_cast<ScriptedAdsSdk*>(sdk)) {
            EXPECT_FALSE(scripted->bannerVisible());
        } else {
            EXPECT_EQ(static_cast<DemoAdsSdk*>(sdk)->banner(), nullptr);
        }
    }
}

TEST(AdsSdk, ARewardedVideoPaysOutOnlyWhenWatchedToTheEnd) {
    LogCapture log;  // start-up lines of the SDK
    Engine engine;
    auto& sdk = AdsSdk::Install<ScriptedAdsSdk>();
    Recorder rec(sdk);
    sdk.SetRewardedVideoFill(true);
    sdk.Init(k_Key, k_AllUnits);
    // No load is requested: Init alone makes a rewarded video available when there is fill.
    Tick(engine);
    EXPECT_EQ(rec.Take(), Names({"available"}));
    ASSERT_TRUE(sdk.IsRewardedVideoAvailable());

    // Watched to the end: ended and rewarded before closed, then a new one is kept available.
    sdk.ShowRewardedVideo();
    Tick(engine);
    EXPECT_EQ(rec.Take(), Names({"unavailable", "rvOpened", "rvStarted"}));
    ASSERT_TRUE(sdk.FinishRewardedVideo());
    Tick(engine);
    EXPECT_EQ(rec.Take(), Names({"rvEnded", "rvRewarded", "rvClosed", "available"}));

    // Closed early: closed alone, no reward.
    sdk.ShowRewardedVideo();
    Tick(engine);
    // Drops the names of the opening, which were checked in the first round.
    rec.Take();
    ASSERT_TRUE(sdk.CloseAd());
    EXPECT_FALSE(sdk.FinishRewardedVideo()) << "nothing is on screen any more";
    Tick(engine);
    EXPECT_EQ(rec.Take(), Names({"rvClosed", "available"}));
}

TEST(AdsSdk, AShowWhileAnotherAdvertisementIsOnScreenFails) {
    LogCapture log;  // start-up lines of the SDK
    Engine engine;
    auto& sdk = AdsSdk::Install<ScriptedAdsSdk>();
    Recorder rec(sdk);
    sdk.SetInterstitialFill(true);
    sdk.SetRewardedVideoFill(true);
    sdk.Init(k_Key, k_AllUnits);
    sdk.LoadInterstitial();
    // One tick makes both the interstitial and the rewarded video ready, so the refusal below
    // cannot come from a missing advertisement.
    Tick(engine);
    sdk.ShowRewardedVideo();
    sdk.ShowInterstitial();
    Tick(engine);
    // The list holds exactly one code, so the rewarded video shown first raised no error and only
    // the interstitial was refused.
    EXPECT_EQ(rec.errorCodes, std::vector<int>({AdErrorCode::k_AlreadyShowing}));
    EXPECT_TRUE(sdk.IsInterstitialReady()) << "the refused interstitial stays ready";
}

TEST(AdsSdk, TheApplicationKeyNeverReachesTheLog) {
    Engine engine;
    LogCapture log;
    auto& sdk = AdsSdk::Install<ScriptedAdsSdk>();
    sdk.Init(k_Key, k_AllUnits);
    // Called for both agents so that anything it logs is searched for the key too.
    sdk.ValidateIntegration();
    EXPECT_TRUE(sdk.isInitialised());
    EXPECT_EQ(sdk.appKey(), k_Key);
    auto& demo = AdsSdk::Install<DemoAdsSdk>();
    demo.Init(k_Key, k_AllUnits);
    demo.ValidateIntegration();
    // Without this the loop below would also pass on an empty log.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "initialised"));
    for (const LogMessage& m : log.Messages()) EXPECT_EQ(m.text.find(k_Key), std::string::npos) << m.text;
}

TEST(AdsSdk, AnEmptyKeyLeavesTheSdkOffWithAWarning) {
    Engine engine;
    LogCapture log;
    auto& sdk = AdsSdk::Install<ScriptedAdsSdk>();
    Recorder rec(sdk);
    // With fill on, the failed load below comes from the SDK being off, not from a network with
    // nothing to show.
    sdk.SetInterstitialFill(true);
    sdk.Init("", k_AllUnits);
    EXPECT_FALSE(sdk.isInitialised());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[ads] No application key"));
    sdk.LoadInterstitial();
    Tick(engine);
    EXPECT_EQ(rec.Take(), Names({"loadFailed"}));
}

TEST(AdsSdk, HandlersRemovedDuringDeliveryAreNotCalledAgain) {
    LogCapture log;  // start-up lines of the SDK
    Engine engine;
    auto& sdk = AdsSdk::Install<ScriptedAdsSdk>();
    sdk.SetInterstitialFill(true);
    sdk.Init(k_Key, k_AllUnits);
    int first = 0, second = 0;
    // Declared before the first handler, which captures it by reference. Its value is set by the
    // second Subscribe and read only at delivery, when it is already valid.
    int secondId = 0;
    sdk.events().interstitialAdReady.Subscribe([&] {
        ++first;
        sdk.events().interstitialAdReady.Unsubscribe(secondId);
    });
    secondId = sdk.events().interstitialAdReady.Subscribe([&] { ++second; });
    sdk.LoadInterstitial();
    Tick(engine);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "a handler removed earlier in the same delivery is skipped";
    // The first handler is still subscribed: removing another one in the middle of a delivery does
    // not disturb it.
    EXPECT_EQ(sdk.events().interstitialAdReady.subscriberCount(), 1);
}

// ------------------------------------------------------------------ the demo SDK

class DemoAds : public ::testing::Test {
protected:
    // The order matters: the recorder subscribes before Init, so it also catches the first
    // rewarded video becoming available. Pacing is lifted because these tests show interstitials
    // without a finished run, which the default rules refuse as capped.
    void SetUp() override {
        sdk = &AdsSdk::Install<DemoAdsSdk>();
        rec = std::make_unique<Recorder>(*sdk);
        sdk->Init(k_Key, k_AllUnits);
        sdk->pacing().SetRules(InterstitialPacing::Unpaced());  // the pacing has tests of its own below
    }
    // Ticks until `seconds` of unscaled time have passed and what they posted is delivered.
    void Run(float seconds) { Tick(engine, static_cast<int>(seconds / k_FrameStep) + 2); }
    // Declared before the engine, so it is already capturing when the engine starts and is
    // destroyed after it.
    LogCapture log;  // the SDK's start-up line
    Engine engine;
    DemoAdsSdk* sdk = nullptr;
    std::unique_ptr<Recorder> rec;
};

TEST_F(DemoAds, LoadsTakeTheirTimeAndTheCardCoversAndBlocksTheGame) {
    int gameClicks = 0;
    Canvas* game = testing_ui::MakeCanvas("Game");
    // The button fills the area under the card, so a touch that got through the card would be
    // counted.
    testing_ui::MakeButton("Play", game->transform(), 0, 0, 720, 1280, &gameClicks);

    sdk->LoadInterstitial();
    // Half the loading time leaves the interstitial unready; the full loading time that follows
    // takes the total to one and a half.
    Run(DemoAdsSdk::k_LoadSeconds * 0.5f);
    EXPECT_FALSE(sdk->IsInterstitialReady());
    Run(DemoAdsSdk::k_LoadSeconds);
    ASSERT_TRUE(sdk->IsInterstitialReady());
    EXPECT_TRUE(sdk->IsRewardedVideoAvailable()) << "the SDK keeps a rewarded video on hand";
    rec->Take();

    sdk->ShowInterstitial();
    // The card is there as soon as the call returns; only the notifications wait for the tick.
    ASSERT_NE(sdk->card(), nullptr);
    Tick(engine);
    EXPECT_EQ(rec->Take(), Names({"opened", "showSucceeded"}));
    EXPECT_EQ(sdk->card()->scene(), &SceneGraph::Get().PersistentScene()) << "kept across scene changes";
    Canvas* cardCanvas = sdk->card()->GetComponent<Canvas>();
    ASSERT_NE(cardCanvas, nullptr);
    EXPECT_EQ(cardCanvas->sortOrder, DemoAdsSdk::k_CardSortOrder);

    ScriptedInput::Get().Tap({360, 200});  // on the backdrop, over the game's button
    Tick(engine, 3);
    EXPECT_EQ(gameClicks, 0) << "the card blocks touches to the game";
    EXPECT_EQ(rec->Take(), Names({"clicked"}));
}

TEST_F(DemoAds, TheCloseButtonEndsTheCardAndAnInterstitialAlsoEndsByItself) {
    sdk->LoadInterstitial();
    Run(DemoAdsSdk::k_LoadSeconds);
    sdk->ShowInterstitial();
    Tick(engine, 2);
    rec->Take();
    // The close button sits in the top-right corner.
    UiSystem::Get().LayoutNow();
    // The button is looked up by its object name, so renaming it in the card breaks this test.
    Transform* close = sdk->card()->transform().Find("Close");
    ASSERT_NE(close, nullptr);
    // The rectangle is only right after a layout pass, which is why one is forced just before.
    Vec2 at = close->sceneObject().GetComponent<RectTransform>()->screenRect().center();
    ScriptedInput::Get().Tap(at);
    Tick(engine, 3);
    EXPECT_EQ(rec->Take(), Names({"closed"}));
    EXPECT_EQ(sdk->showing(), DemoAdsSdk::Showing::None);
    EXPECT_EQ(sdk->card(), nullptr);

    // The next one runs its course while the game is paused (unscaled time).
    sdk->LoadInterstitial();
    Run(DemoAdsSdk::k_LoadSeconds);
    Time::SetTimeScale(0);
    sdk->ShowInterstitial();
    // The two runs bracket the end of the card: half a second before it the card is still up, and
    // after one more second it is gone. Run's two extra frames have to stay well below that half
    // second.
    Run(DemoAdsSdk::k_InterstitialSeconds - 0.5f);
    EXPECT_EQ(sdk->showing(), DemoAdsSdk::Showing::Interstitial);
    Run(1.0f);
    EXPECT_EQ(sdk->showing(), DemoAdsSdk::Showing::None);
    // The list starts with ready because nothing was taken after the load. It ends with closed
    // although no one closed the card.
    EXPECT_EQ(rec->Take(), Names({"ready", "opened", "showSucceeded", "closed"}));
    Time::SetTimeScale(1);
}

TEST_F(DemoAds, ARewardedCardPaysOnlyWhenWatchedToTheEnd) {
    Run(DemoAdsSdk::k_LoadSeconds);
    ASSERT_TRUE(sdk->IsRewardedVideoAvailable());
    rec->Take();

    sdk->ShowRewardedVideo();
    // Stops a second short of the end, so the close counts as early: neither rvEnded nor
    // rvRewarded may appear.
    Run(DemoAdsSdk::k_RewardedSeconds - 1.0f);
    ASSERT_TRUE(sdk->CloseCard());
    Tick(engine);
    EXPECT_EQ(rec->Take(), Names({"unavailable", "rvOpened", "rvStarted", "rvClosed"}));

    Run(DemoAdsSdk::k_LoadSeconds);
    ASSERT_TRUE(sdk->IsRewardedVideoAvailable()) << "another one is loaded after a view";
    rec->Take();
    sdk->ShowRewardedVideo();
    Run(DemoAdsSdk::k_RewardedSeconds + 0.1f);
    // The card closes itself after the reward. Unlike with the scripted agent, no new video is
    // announced in the same delivery, because the demo needs its loading time again.
    EXPECT_EQ(rec->Take(), Names({"unavailable", "rvOpened", "rvStarted", "rvEnded", "rvRewarded", "rvClosed"}));
    EXPECT_EQ(sdk->card(), nullptr);
}

TEST_F(DemoAds, TheBannerStripLoadsHidesShowsAgainAndGoes) {
    sdk->LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    EXPECT_EQ(sdk->banner(), nullptr);
    Run(DemoAdsSdk::k_LoadSeconds);
    ASSERT_NE(sdk->banner(), nullptr);
    EXPECT_TRUE(sdk->banner()->activeSelf());
    UiSystem::Get().LayoutNow();
    // The object returned by banner() is the parent; the visible strip is its first child, and its
    // rectangle needs the layout pass above.
    const Rect strip = sdk->banner()->transform().GetChild(0)->sceneObject().GetComponent<RectTransform>()->screenRect();
    EXPECT_EQ(strip.y, 0.0f) << "at the bottom of the screen";
    EXPECT_GT(strip.height, 0.0f);
    // Hiding only deactivates the object, so DisplayBanner() can bring it back without another
    // load. DestroyBanner() is what removes it, seen here after a tick.
    sdk->HideBanner();
    EXPECT_FALSE(sdk->banner()->activeSelf());
    sdk->DisplayBanner();
    EXPECT_TRUE(sdk->banner()->activeSelf());
    sdk->DestroyBanner();
    Tick(engine);
    EXPECT_EQ(sdk->banner(), nullptr);
    // The rewarded video that Init started loading arrives in the same run as the banner. Hiding,
    // showing again and destroying the banner post nothing.
    EXPECT_EQ(rec->Take(), Names({"available", "bannerLoaded"}));
}


// ------------------------------------------------------------------ pacing of interstitials

TEST(InterstitialPacing, NoneBeforeTheFirstFinishedRunAndAMinimumIntervalBetween) {
    struct Case {
        const char* name;
        int runsFinished;
        // A negative value skips the earlier show, so the interval then counts from the start of
        // the session.
        float secondsBeforeShow;  // since the session began; < 0: no interstitial shown
        float secondsAfter;       // then, before asking
        bool allowed;
    };
    const InterstitialPacing::Rules rules;  // the service's defaults
    // The times in the table sit around these defaults, such as 89.5 and 90 seconds. If a default
    // changes, the test stops here instead of failing case by case.
    ASSERT_EQ(rules.minIntervalSeconds, 90.0f);
    ASSERT_EQ(rules.finishedRunsBeforeFirst, 1);
    const Case cases[] = {
        {"first launch", 0, -1, 0, false},
        {"a long first run, not finished", 0, -1, 600, false},
        {"first run finished, early in the session", 1, -1, 89.5f, false},
        {"first run finished, at the interval", 1, -1, 90, true},
        {"first run finished, long after", 1, -1, 600, true},
        {"just after one was shown", 3, 200, 0, false},
        {"just before the interval after one", 3, 200, 89.5f, false},
        {"at the interval after one", 3, 200, 90, true},
    };
    for (const Case& c : cases) {
        InterstitialPacing pacing(rules);
        for (int i = 0; i < c.runsFinished; ++i) pacing.NoteRunFinished();
        // For example, with 3 runs, 200 and 89.5: 200 seconds exceed 90, so the first show is
        // allowed and noted. Only 89.5 seconds have passed since then, so the next is refused; at
        // exactly 90 it is allowed.
        if (c.secondsBeforeShow >= 0) {
            pacing.Advance(c.secondsBeforeShow);
            ASSERT_TRUE(pacing.Allows()) << c.name;
            pacing.NoteShown();
        }
        pacing.Advance(c.secondsAfter);
        EXPECT_EQ(pacing.Allows(), c.allowed) << c.name;
    }
}

TEST_F(DemoAds, APacedShowFailsAsCappedAndTheLoadedOneWaits) {
    // Puts back the rules that SetUp lifted.
    sdk->pacing().SetRules({});  // the service's defaults, as the desktop game has them
    sdk->LoadInterstitial();
    Run(DemoAdsSdk::k_LoadSeconds);
    ASSERT_TRUE(sdk->IsInterstitialReady());
    rec->Take();
    sdk->ShowInterstitial();  // what the run asks for at its start on a first launch
    Tick(engine);
    EXPECT_EQ(sdk->card(), nullptr) << "no advertisement before a finished run";
    EXPECT_EQ(rec->Take(), Names({"showFailed"}));
    // The code tells a paced refusal from one where nothing is loaded, which would give
    // k_NotReady.
    EXPECT_EQ(rec->errorCodes.back(), AdErrorCode::k_Capped);
    EXPECT_TRUE(sdk->IsInterstitialReady()) << "the loaded interstitial is kept for later";

    sdk->NoteRunFinished();
    // The engine's ticks also move the pacing clock, so running the frames is enough to let the
    // interval pass.
    Run(InterstitialPacing::Rules{}.minIntervalSeconds);
    sdk->ShowInterstitial();
    EXPECT_NE(sdk->card(), nullptr) << "after a finished run and the interval";
    sdk->CloseCard();
    Tick(engine);
    rec->Take();
    sdk->LoadInterstitial();
    Run(DemoAdsSdk::k_LoadSeconds);
    // This one is loaded and a run has been finished, so only the interval can refuse it: little
    // more than the loading time has passed since the last show.
    sdk->ShowInterstitial();
    Tick(engine);
    EXPECT_EQ(sdk->card(), nullptr) << "the next one waits for the interval";
}

}  // namespace
