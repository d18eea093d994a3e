// DailyRewardMenu: the loadout's daily reward. A button in the loadout's top
// bar says when a day can be claimed ("Daily!"); it opens a calendar of the seven
// days (DailyReward), with the days of the streak claimed, the one to claim
// today and those to come. Claiming pays into the profile, marks the day and
// makes it pop, with what was won written under the calendar.
//
// Rules for users:
// - One component in the game scene on an object that stays active with the
//   loadout (the loadout's own); the calendar is loaded from "daily.json"
//   when it starts. The button shows only once the tutorial is done.
// - `days` holds the seven day cells in calendar order: each a TextPop on the
//   cell (whose Image is tinted) popping the cell's reward label.
#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/scene/scene.h"
#include "progress/daily_reward.h"

namespace platform {
class Button;
class Text;
class TextPop;
}  // namespace platform

namespace game {

class DailyRewardMenu : public platform::Behaviour {
public:
    // --- scene settings ------------------------------------------------------
    platform::Ref<platform::Button> openButton;          // the loadout's button
    platform::Ref<platform::Text> openLabel;             // its label: "Daily reward!" when a day waits
    platform::Ref<platform::SceneObject> popup;          // the calendar
    std::vector<platform::Ref<platform::TextPop>> days;  // the seven day cells (see above)
    platform::Ref<platform::Button> claimButton;
    platform::Ref<platform::Text> statusText;  // what today holds, or what was just won
    platform::Ref<platform::TextPop> wonPop;   // pops statusText when a day is claimed

    void Start() override;
    void Update() override;

    // --- operations (bound to controls) ------------------------------------
    // Shows the calendar as it stands today.
    void Open();
    void Close();
    // Claims today's day (DailyReward::Claim) and plays the claim's pop; nothing when none waits.
    void Claim();

    const DailyReward& daily() const { return m_Daily; }
    // "150 coins", "1 x Magnet", "5 stars": what a day of the calendar pays.
    static std::string DescribeReward(const DailyReward::Reward& reward);
    // Today's local day (DailyReward::DayNumber of the local clock).
    static std::int64_t Today();

    static void DescribeFields(platform::FieldList<DailyRewardMenu>& f);

private:
    void ShowCalendar(std::int64_t today);
    // What the open button should show: the claimable day (0 none today), or -1 hidden (tutorial not done).
    int ButtonState() const;
    void ShowButton(int state);
    DailyReward m_Daily;
    bool m_Loaded = false;
    int m_ShownState = -2;  // what the open button last showed: claimable day, or -1 hidden
};

}  // namespace game
