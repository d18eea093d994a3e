/*
 * Turns one mission into the widgets of a slot, with a claimable look or an in-progress look
 * chosen by isComplete(). Each widget reference is tested before use, so a template may leave some
 * out. Both branches set the visibility of the button, progress text and bar, so a slot can be
 * filled again after its mission changed state.
 */
#include "menus/mission_entry.h"

#include <algorithm>
#include <string>

#include "menus/mission_ui.h"
#include "platform/ui/ui.h"
#include "progress/mission_base.h"

namespace game {

using namespace platform;

namespace {

// The whole part of a progress value, as the screen shows it ("19" for 19.7).
std::string Whole(float value) {
    if (!(value == value)) return "0";  // NaN
    // The limits keep infinity and huge values away from the cast below, which is undefined when
    // the result does not fit. The float literal rounds up to 2147483648, so 2147483520 is the
    // largest value that gets past it.
    if (value >= 2147483647.0f) return "2147483647";
    if (value <= -2147483648.0f) return "-2147483648";
    return std::to_string(static_cast<long long>(value));
}

void Show(const Ref<Text>& t, bool shown) {
    if (t) t->sceneObject().SetActive(shown);
}

void Tint(const Ref<Text>& t, Color c) {
    if (t) t->color = c;
}

// The bar's track (its parent) when it has one, else the bar itself.
SceneObject* BarOf(const Ref<Image>& bar) {
    // With no bar image the result is null and callers skip the bar.
    if (!bar) return nullptr;
    Transform* track = bar->transform().parent();
    return track ? &track->sceneObject() : &bar->sceneObject();
}

}  // namespace

void MissionEntry::FillWithMission(MissionBase* m, MissionUI* owner) {
    if (!m) return;
    if (descText) {
        const std::string hint = m->GetMissionHint();
        descText->text = hint.empty() ? m->GetMissionDesc() : m->GetMissionDesc() + " (" + hint + ")";
    }
    if (rewardText) rewardText->text = std::to_string(m->reward);

    if (m->isComplete()) {
        if (claimButton) {
            claimButton->sceneObject().SetActive(true);
            // Without this, filling the slot twice would leave two listeners and one tap would
            // call Claim twice.
            claimButton->onClick.Clear();
            Ref<MissionUI> screen(owner);
            Ref<Button> button(claimButton.get());
            // The screen and button are held as Refs and tested at the tap. The mission is a bare
            // pointer, which Claim looks up among the active missions before it reads anything
            // through it.
            claimButton->onClick.Subscribe([screen, button, m] {
                // One claim per slot: the slot is replaced by the rebuild that follows.
                if (button) button->interactable = false;
                if (screen) screen->Claim(m, button ? button->GetComponent<RectTransform>() : nullptr);
            });
        }
        Show(progressText, false);
        if (SceneObject* bar = BarOf(progressBar)) bar->SetActive(false);
        if (background) background->color = completedColor;
        Tint(progressText, Color::White());
        Tint(descText, Color::White());
        Tint(rewardText, Color::White());
    } else {
        if (claimButton) {
            claimButton->onClick.Clear();
            claimButton->sceneObject().SetActive(false);
        }
        Show(progressText, true);
        if (background) background->color = notCompletedColor;
        Tint(progressText, Color::Black());
        Tint(descText, completedColor);
        if (progressText) progressText->text = Whole(m->progress) + " / " + Whole(m->max);
        if (SceneObject* bar = BarOf(progressBar)) bar->SetActive(true);
        if (Image* fill = progressBar.get()) {
            // A max of zero or less gives an empty bar instead of a division; 340 of 1000 gives
            // 0.34, and progress past max is clamped to a full bar.
            const float share = m->max > 0 ? m->progress / m->max : 0.0f;
            fill->fillAmount = share == share ? std::clamp(share, 0.0f, 1.0f) : 0.0f;  // NaN: empty
        }
    }
}

void MissionEntry::DescribeFields(FieldList<MissionEntry>& f) {
    f.Inherit<Behaviour>();
    f.Add("descText", &MissionEntry::descText);
    f.Add("rewardText", &MissionEntry::rewardText);
    f.Add("progressText", &MissionEntry::progressText);
    f.Add("progressBar", &MissionEntry::progressBar);
    f.Add("claimButton", &MissionEntry::claimButton);
    f.Add("background", &MissionEntry::background);
    f.Add("notCompletedColor", &MissionEntry::notCompletedColor);
    f.Add("completedColor", &MissionEntry::completedColor);
}

RUNNER_REGISTER_TYPE(MissionEntry)

}  // namespace game
