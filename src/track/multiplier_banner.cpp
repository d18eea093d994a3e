/*
 * Shows a label when the score multiplier rises and hides it after a fixed time. The event handler
 * calls Show, which starts the m_Time clock at zero; Update advances it, fades the label and sets
 * it back to -1 at the end.
 */
#include "track/multiplier_banner.h"

#include <string>

#include "platform/runtime/time.h"
#include "platform/ui/ui.h"
#include "track/track_events.h"

namespace game {

using namespace platform;

RUNNER_REGISTER_TYPE(MultiplierBanner)

void MultiplierBanner::DescribeFields(FieldList<MultiplierBanner>& f) { f.Add("text", &MultiplierBanner::text); }

void MultiplierBanner::Awake() {
    if (Text* t = text.get()) t->sceneObject().SetActive(false);
    Ref<MultiplierBanner> self(this);
    m_Changed = TrackEvents::Get().multiplierChanged.Listen([self](int multiplier) {
        if (MultiplierBanner* b = self.get()) b->Show(multiplier);
    });
}

void MultiplierBanner::OnDestroy() { m_Changed.Reset(); }

void MultiplierBanner::Show(int multiplier) {
    // m_Last is updated even without a label, so a rise is measured against the latest value. A
    // repeated value is no rise and also takes a banner down.
    const bool rose = multiplier > m_Last;
    m_Last = multiplier;
    Text* t = text.get();
    if (!t) return;
    if (!rose || multiplier < 2) {
        // A fall ends what it would contradict (a new run starts at x1).
        if (m_Time >= 0 && !rose) {
            m_Time = -1;
            t->sceneObject().SetActive(false);
        }
        return;
    }
    t->text = "Score x" + std::to_string(multiplier) + "!";
    t->color.a = 1;
    t->sceneObject().SetActive(true);
    m_Time = 0;
}

void MultiplierBanner::Update() {
    if (m_Time < 0) return;
    m_Time += Time::deltaTime();
    Text* t = text.get();
    if (m_Time >= k_ShowSeconds || !t) {
        m_Time = -1;
        if (t) t->sceneObject().SetActive(false);
        return;
    }
    const float fadeFrom = k_ShowSeconds * 2.0f / 3.0f;
    // With 1.2 seconds in all, fading starts at 0.8; at 1.0 the alpha is 0.5.
    t->color.a = m_Time < fadeFrom ? 1.0f : 1.0f - (m_Time - fadeFrom) / (k_ShowSeconds - fadeFrom);
}

}  // namespace game
