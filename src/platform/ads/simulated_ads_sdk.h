// SimulatedAdsSdk: what the engine's own advertising SDKs share, the demo
// (demo_ads_sdk.h) and the scripted one (headless/scripted_ads_sdk.h). Both
// serve their "advertisements" themselves, so both keep what is on screen and
// whether an interstitial and a rewarded video are ready, and send the
// notifications of showing, clicking and closing in the order a phone SDK
// sends them.
//
// Rules for subclasses: they decide when loads complete (setting
// m_InterstitialReady, calling SetRewardedAvailable), how an advertisement
// appears (OnShow) and when it ends (EndShowing); the notifications follow
// the rules of AdsSdk.
#pragma once

#include "platform/ads/ads_sdk.h"

namespace platform {

class SimulatedAdsSdk : public AdsSdk {
public:
    enum class Showing { None, Interstitial, RewardedVideo };

    // What is on screen now (tests, the bot).
    Showing showing() const { return m_Showing; }

    bool IsInterstitialReady() const final { return m_InterstitialReady; }
    bool IsRewardedVideoAvailable() const final { return m_RewardedAvailable; }
    // Shows the loaded interstitial once (opened, show succeeded); show failed
    // while another advertisement is on screen, none is ready or before Init.
    void ShowInterstitial() override;
    // Shows the available rewarded video (availability off, opened, started);
    // show failed as for the interstitial.
    void ShowRewardedVideo() override;

protected:
    // The advertisement of `kind` goes on screen (showing() already says so);
    // its notifications are posted right after.
    virtual void OnShow(Showing kind) {}
    // Sets whether a rewarded video can be shown, notifying a change of availability.
    void SetRewardedAvailable(bool available);
    // Ends the advertisement on screen: a rewarded video watched to the end
    // notifies ended and rewarded, then every one closed. Returns what was
    // showing (None, and nothing notified, when nothing was).
    Showing EndShowing(bool watchedToEnd);
    // A tap on the advertisement on screen notifies its click; false when none is showing.
    bool ClickShowing();

    bool m_InterstitialReady = false;  // a loaded interstitial waits to be shown

private:
    Showing m_Showing = Showing::None;
    bool m_RewardedAvailable = false;
    AdPlacement m_Placement;  // where rewarded videos are shown: the one default placement
};

}  // namespace platform
