// MultiplierBanner: "Score x3!" across the run's screen when the score
// multiplier rises (TrackEvents::multiplierChanged), so the player notices
// what the speed earned; it fades out by itself. A fall (a new run, a doubler
// running out) shows nothing and takes down a banner still up.
#pragma once

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {
class Text;
}

namespace game {

class MultiplierBanner final : public platform::Behaviour {
public:
    static constexpr float k_ShowSeconds = 1.2f;  // seconds the banner stays, the last third fading
    platform::Ref<platform::Text> text;           // the banner's label (its object is shown and hidden)

    static void DescribeFields(platform::FieldList<MultiplierBanner>& f);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The multiplier is now `multiplier` (what the track's event carries).
    void Show(int multiplier);
    // True while the banner is up (tests).
    bool shown() const { return m_Time >= 0; }

private:
    platform::Subscription m_Changed;
    int m_Last = 1;
    float m_Time = -1;  // seconds since shown; < 0: hidden
};

}  // namespace game
