/*
 * Simulates interstitials, rewarded videos and banners with three load timers and one card clock,
 * all advanced by OnStage during Update. A load request only arms a timer; when it runs out,
 * OnStage marks the advertisement as ready or builds the banner. A show goes through the base
 * class to OnShow, which draws the card, and the close button, the end of its time and an outside
 * destruction of the card all lead to EndCard. Notifications are posted, so the game's handlers
 * run in a later Input stage and not inside the request.
 */
#include "platform/ads/demo_ads_sdk.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/runtime/time.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace platform {

namespace {

constexpr const char* k_CardName = "DemoAdvertisement";
constexpr const char* k_BannerName = "DemoBanner";
constexpr float k_BannerHeight = 100.0f;  // canvas units (the standard strip on a 720-wide layout)

// The root is kept across scene changes, so nothing but its holder removes it: callers must store
// it in m_Card or m_Banner, through which it is destroyed later.
Canvas* MakeRootCanvas(const char* name, int sortOrder) {
    SceneObject* root = CreateObject(name);
    DontDestroyOnLoad(root);
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    RectTransform::Require(*root)->StretchToParent();
    return canvas;
}

// A zero sizeDelta makes the rectangle fill exactly the box between its anchors: {0.1, 0.3} to
// {0.9, 0.7} covers 80% of the parent's width and 40% of its height.
SceneObject* MakeWidget(const char* name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax) {
    SceneObject* o = CreateObject(name, &parent);
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = {0, 0};
    return o;
}

Text* MakeLabel(const char* name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, const std::string& text,
                int fontSize) {
    SceneObject* o = MakeWidget(name, parent, anchorMin, anchorMax);
    Text* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::White();
    return label;
}

}  // namespace

DemoAdsSdk::DemoAdsSdk() = default;

// The buttons of both roots hold handlers that capture this, so the roots must go when the SDK
// does.
DemoAdsSdk::~DemoAdsSdk() {
    // The engine may already have destroyed the scenes (shutdown); Refs read empty then.
    if (SceneObject* c = m_Card.get()) Destroy(c);
    if (SceneObject* b = m_Banner.get()) Destroy(b);
}

SceneObject* DemoAdsSdk::card() const { return m_Card.get(); }
SceneObject* DemoAdsSdk::banner() const { return m_Banner.get(); }

void DemoAdsSdk::Init(std::string_view appKey, const std::vector<AdUnit>& units) {
    if (!AcceptInit(appKey, units)) return;
    // A repeated Init neither restarts a load that is running nor loads over a video that is
    // already available.
    if (HasUnit(AdUnit::RewardedVideo) && !IsRewardedVideoAvailable() && m_RewardedLoad < 0) m_RewardedLoad = k_LoadSeconds;
}

void DemoAdsSdk::ValidateIntegration() {
    std::string report = "[ads] Demo advertising SDK: ";
    report += m_Initialised ? "initialised" : "not initialised";
    report += m_Consent ? ", consent given." : ", no consent recorded.";
    Log::Info(report);
}

void DemoAdsSdk::SetConsent(bool consent) { m_Consent = consent; }

void DemoAdsSdk::LoadInterstitial() {
    if (!m_Initialised) {
        // The queue is a member of this same object, so a posted lambda that captures this is
        // dropped with it if it was never delivered.
        Post([this] { events().interstitialAdLoadFailed.Raise({AdErrorCode::k_NotInitialised, "not initialised"}); });
        return;
    }
    if (m_InterstitialReady || m_InterstitialLoad >= 0) return;  // one is ready or on its way
    m_InterstitialLoad = k_LoadSeconds;
}

// With the default rules and one finished run, a show asked for 60 s after the last one fails as
// capped, and one after 90 s goes on to the base class. A refusal leaves m_InterstitialReady set,
// so no new load is needed.
void DemoAdsSdk::ShowInterstitial() {
    // Pacing is checked only for a show that could otherwise succeed, so the
    // other failures keep their own codes.
    if (showing() == Showing::None && m_InterstitialReady && !m_Pacing.Allows()) {
        Post([this] { events().interstitialAdShowFailed.Raise({AdErrorCode::k_Capped, "capped by pacing"}); });
        return;
    }
    SimulatedAdsSdk::ShowInterstitial();
    if (showing() == Showing::Interstitial) m_Pacing.NoteShown();
}

void DemoAdsSdk::NoteRunFinished() { m_Pacing.NoteRunFinished(); }

void DemoAdsSdk::OnShow(Showing kind) {
    m_CardElapsed = 0;
    // No countdown value equals -1, so the first UpdateCountdown of each card is sure to write the
    // label.
    m_CountdownShown = -1;

    Canvas* canvas = MakeRootCanvas(k_CardName, k_CardSortOrder);
    Transform& root = canvas->transform();
    // OnStage takes an empty m_Card during a show for a closed card, so the root has to be
    // recorded here.
    m_Card = &canvas->sceneObject();

    // The backdrop covers the screen, so touches never reach the game below;
    // tapping it is a click on the advertisement.
    SceneObject* backdrop = MakeWidget("Backdrop", root, {0, 0}, {1, 1});
    backdrop->AddComponent<Image>()->color = Color{0.08f, 0.1f, 0.16f, 0.96f};
    Button* tap = backdrop->AddComponent<Button>();
    tap->transition = SelectionTransition::None;
    tap->onClick.Subscribe([this] { ClickShowing(); });

    SceneObject* panel = MakeWidget("Panel", root, {0.1f, 0.3f}, {0.9f, 0.7f});
    panel->AddComponent<Image>()->color = Color{0.95f, 0.62f, 0.15f, 1};
    Transform& p = panel->transform();
    MakeLabel("Title", p, {0, 0.7f}, {1, 1}, "Advertisement", 56);
    MakeLabel("Body", p, {0.05f, 0.35f}, {0.95f, 0.7f},
              kind == Showing::RewardedVideo ? "Watch to the end to get your reward." : "Your game could be here.",
              32);
    m_Countdown = MakeLabel("Countdown", p, {0, 0.05f}, {1, 0.35f}, "", 36);

    SceneObject* close = CreateObject("Close", &root);
    close->AddComponent<RectTransform>()->SetAnchored({1, 1}, {160, 90}, {-100, -70});
    close->AddComponent<Image>()->color = Color{0.2f, 0.2f, 0.24f, 1};
    close->AddComponent<Button>()->onClick.Subscribe([this] { CloseCard(); });
    MakeLabel("Label", close->transform(), {0, 0}, {1, 1}, "Close", 32);

    // Fills the empty label at once instead of at the next Update; it has to follow the assignment
    // of m_Countdown, without which it returns early.
    UpdateCountdown();
}

// Passes false whatever the elapsed time, so closing a rewarded card at 4.9 of its 5 s still earns
// nothing.
bool DemoAdsSdk::CloseCard() {
    if (showing() == Showing::None) return false;
    EndCard(false);
    return true;
}

void DemoAdsSdk::EndCard(bool watchedToEnd) {
    if (SceneObject* c = m_Card.get()) Destroy(c);
    m_Card.Reset();
    m_Countdown.Reset();
    // The kind comes from the return value because the show is over once EndShowing returns. Only
    // rewarded videos reload by themselves; the game must call LoadInterstitial again after an
    // interstitial.
    if (EndShowing(watchedToEnd) == Showing::RewardedVideo)
        m_RewardedLoad = k_LoadSeconds;  // the SDK keeps a rewarded video on hand
}

void DemoAdsSdk::UpdateCountdown() {
    Text* label = m_Countdown.get();
    if (!label) return;
    const float length = showing() == Showing::RewardedVideo ? k_RewardedSeconds : k_InterstitialSeconds;
    // Rounds up, so 3.2 s into a 5 s card the 1.8 s left read as 2. The label never reaches 0,
    // because OnStage ends the card once the full length has passed.
    const int left = static_cast<int>(std::ceil(length - m_CardElapsed));
    if (left == m_CountdownShown) return;  // rewrite the label only when the number changes
    m_CountdownShown = left;
    label->text = showing() == Showing::RewardedVideo ? "Reward in " + std::to_string(left) + " s"
                                                      : "Closes in " + std::to_string(left) + " s";
}

void DemoAdsSdk::LoadBanner(BannerSize size, BannerPosition position) {
    (void)size;  // one size: the standard strip
    if (!m_Initialised) {
        Post([this] { events().bannerAdLoadFailed.Raise({AdErrorCode::k_NotInitialised, "not initialised"}); });
        return;
    }
    // The old banner goes now and the new one comes when the load ends, so the strip is absent in
    // between. A call during a load restarts the timer with the new position.
    if (SceneObject* old = m_Banner.get()) Destroy(old);
    m_Banner.Reset();
    m_BannerPosition = position;
    m_BannerHidden = false;
    m_BannerLoad = k_LoadSeconds;
}

void DemoAdsSdk::MakeBanner() {
    Canvas* canvas = MakeRootCanvas(k_BannerName, k_BannerSortOrder);
    m_Banner = &canvas->sceneObject();
    // Anchors and pivot share one edge: at y = 1 the strip hangs down from the top, at y = 0 it
    // rises from the bottom. The x anchors 0 and 1 stretch it across the full width.
    const bool top = m_BannerPosition == BannerPosition::Top;
    SceneObject* strip = CreateObject("Strip", &canvas->transform());
    RectTransform* rt = strip->AddComponent<RectTransform>();
    rt->anchorMin = {0, top ? 1.0f : 0.0f};
    rt->anchorMax = {1, top ? 1.0f : 0.0f};
    rt->pivot = {0.5f, top ? 1.0f : 0.0f};
    rt->sizeDelta = {0, k_BannerHeight};
    strip->AddComponent<Image>()->color = Color{0.15f, 0.45f, 0.75f, 1};
    Button* tap = strip->AddComponent<Button>();
    tap->transition = SelectionTransition::None;
    tap->onClick.Subscribe([this] { Post([this] { events().bannerAdClicked.Raise(); }); });
    MakeLabel("Label", strip->transform(), {0, 0}, {1, 1}, "Demo banner: your game could be here", 30);
    // HideBanner during a load finds no object and only sets the flag; applied here, it makes the
    // banner start hidden until DisplayBanner.
    if (m_BannerHidden) m_Banner->SetActive(false);
}

void DemoAdsSdk::HideBanner() {
    m_BannerHidden = true;
    if (SceneObject* b = m_Banner.get()) b->SetActive(false);
}

void DemoAdsSdk::DisplayBanner() {
    m_BannerHidden = false;
    if (SceneObject* b = m_Banner.get()) b->SetActive(true);
}

void DemoAdsSdk::DestroyBanner() {
    // Cancels a load under way; otherwise OnStage would still build a banner after this call.
    m_BannerLoad = -1;
    if (SceneObject* b = m_Banner.get()) Destroy(b);
    m_Banner.Reset();
}

void DemoAdsSdk::OnStage(FrameStage stage) {
    // The engine calls this for every stage; without this test the timers would count the same
    // frame several times.
    if (stage != FrameStage::Update) return;
    const float dt = Time::unscaledDeltaTime();
    // Runs ahead of the return for an empty screen and also while a card is up, so the interval
    // counts from the opening of an interstitial, not from its closing.
    m_Pacing.Advance(dt);
    // A negative timer means no load, so each load fires once, on the frame that takes it below
    // zero: with dt 0.2, 0.5 goes to 0.3, 0.1, then -0.1 and fires.
    if (m_InterstitialLoad >= 0 && (m_InterstitialLoad -= dt) < 0) {
        m_InterstitialReady = true;
        Post([this] { events().interstitialAdReady.Raise(); });
    }
    if (m_RewardedLoad >= 0 && (m_RewardedLoad -= dt) < 0) SetRewardedAvailable(true);
    if (m_BannerLoad >= 0 && (m_BannerLoad -= dt) < 0) {
        MakeBanner();
        Post([this] { events().bannerAdLoaded.Raise(); });
    }
    if (showing() == Showing::None) return;
    if (!m_Card) {
        // Something destroyed the card (a test, a scene reset): treat it as closed.
        EndCard(false);
        return;
    }
    m_CardElapsed += dt;
    const float length = showing() == Showing::RewardedVideo ? k_RewardedSeconds : k_InterstitialSeconds;
    if (m_CardElapsed >= length)
        EndCard(true);
    else
        UpdateCountdown();
}

}  // namespace platform
