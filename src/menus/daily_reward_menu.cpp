/*
 * Runs the daily-reward button and its calendar from the loaded streak, the profile and the local
 * clock. Update polls a single state and redraws only when it changes, while Open and Claim redraw
 * the calendar themselves. The cell colours, the claim button and the status line are all worked
 * out from the claimable day and the streak in ShowCalendar.
 */
#include "menus/daily_reward_menu.h"

#include "character/consumable.h"
#include "character/consumable_database.h"
#include "platform/runtime/clock.h"
#include "platform/ui/text_pop.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

namespace {

const Color k_ClaimedDay{0.23f, 0.70f, 0.45f, 1};  // the streak's days so far
const Color k_TodayDay{1.0f, 0.48f, 0.18f, 1};     // the day to claim now
const Color k_ComingDay{0.15f, 0.18f, 0.25f, 1};   // days to come

// A type without a database entry still gets a readable word.
std::string PowerupName(ConsumableType type) {
    if (const Consumable* c = ConsumableDatabase::GetConsumbale(type)) return c->GetConsumableName();
    return "power-up";
}

}  // namespace

std::string DailyRewardMenu::DescribeReward(const DailyReward::Reward& reward) {
    std::string text;
    // Puts the separator only between parts: 100 coins and 2 premium read "100 coins + 2 stars",
    // and an empty reward gives empty text.
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " + ") + part; };
    if (reward.coins > 0) add(std::to_string(reward.coins) + " coins");
    if (reward.powerup != ConsumableType::NONE) add("1 x " + PowerupName(reward.powerup));
    if (reward.premium > 0) add(std::to_string(reward.premium) + (reward.premium == 1 ? " star" : " stars"));
    return text;
}

std::int64_t DailyRewardMenu::Today() { return DailyReward::DayNumber(Clock::Now()); }

void DailyRewardMenu::Start() {
    // Open and Claim call Start too, so the flag keeps the streak from being loaded again over the
    // one in use.
    if (m_Loaded) return;
    m_Daily.Load();
    m_Loaded = true;
    // Stops at the shorter of the cell list and the calendar. Cells count from 0 and days from 1,
    // so cell 0 describes day 1.
    for (int d = 0; d < static_cast<int>(days.size()) && d < DailyReward::k_Days; ++d)
        if (TextPop* pop = days[d].get())
            if (Text* reward = pop->text.get()) reward->text = DescribeReward(DailyReward::RewardOf(d + 1));
}

int DailyRewardMenu::ButtonState() const {
    const PlayerData* profile = PlayerData::instance();
    // A missing profile hides the button just as an unfinished tutorial does.
    return profile && profile->tutorialDone() ? m_Daily.ClaimableDay(Today()) : -1;
}

void DailyRewardMenu::ShowButton(int state) {
    // Remembering the state here is what lets the next Update skip a redraw.
    m_ShownState = state;
    if (Button* b = openButton.get()) b->sceneObject().SetActive(state >= 0);
    if (Text* t = openLabel.get()) t->text = state > 0 ? "Daily!" : "Daily";
}

void DailyRewardMenu::Update() {
    // The button follows the clock: a day can come due (or, with the clock turned back, go) while the loadout shows.
    const int state = ButtonState();
    // The shown state starts at -2, which is neither hidden (-1) nor a day, so the first Update
    // sets the button up.
    if (state == m_ShownState) return;
    ShowButton(state);
    if (SceneObject* p = popup.get(); p && p->activeSelf()) ShowCalendar(Today());
}

void DailyRewardMenu::ShowCalendar(std::int64_t today) {
    const int claimable = m_Daily.ClaimableDay(today);
    // Days already claimed in this streak: up to the day before today's, or all of the streak when today is done.
    const int claimed = claimable > 0 ? claimable - 1 : m_Daily.streak();
    for (int d = 0; d < static_cast<int>(days.size()); ++d) {
        TextPop* pop = days[d].get();
        Image* cell = pop ? pop->GetComponent<Image>() : nullptr;
        if (!cell) continue;
        // With day 3 claimable, claimed is 2: cells 0 and 1 are claimed, cell 2 is today's and the
        // rest are to come. With nothing claimable, d + 1 never equals 0, so no cell is marked as
        // today's.
        cell->color = d < claimed ? k_ClaimedDay : (d + 1 == claimable ? k_TodayDay : k_ComingDay);
    }
    if (Button* b = claimButton.get()) b->interactable = claimable > 0;
    if (Text* t = statusText.get())
        t->text = claimable > 0 ? "Today: " + DescribeReward(DailyReward::RewardOf(claimable))
                                : std::string("Come back tomorrow for the next day");
}

void DailyRewardMenu::Open() {
    Start();
    // Drawn before the popup is activated, so it does not appear with an earlier day's colours.
    ShowCalendar(Today());
    if (SceneObject* p = popup.get()) p->SetActive(true);
}

void DailyRewardMenu::Close() {
    if (SceneObject* p = popup.get()) p->SetActive(false);
}

void DailyRewardMenu::Claim() {
    PlayerData* profile = PlayerData::instance();
    if (!profile) return;
    Start();
    // Read once, so the claim and the redraw below use the same day even if midnight passes
    // between them.
    const std::int64_t today = Today();
    const int day = m_Daily.Claim(today, *profile);
    // Day 0 means nothing was claimed, and the calendar stays as it is.
    if (day == 0) return;
    ShowCalendar(today);
    // Has to follow ShowCalendar, which writes its own text to this label.
    if (Text* t = statusText.get()) t->text = "You won " + DescribeReward(DailyReward::RewardOf(day)) + "!";
    // Days are 1-based; the check covers a scene with fewer cells than days.
    if (day <= static_cast<int>(days.size()))
        if (TextPop* pop = days[day - 1].get()) pop->Pop();
    if (TextPop* pop = wonPop.get()) pop->Pop();
    ShowButton(ButtonState());  // so what was won stays written until the day changes
}

void DailyRewardMenu::DescribeFields(FieldList<DailyRewardMenu>& f) {
    f.Inherit<Behaviour>();
    f.Add("openButton", &DailyRewardMenu::openButton);
    f.Add("openLabel", &DailyRewardMenu::openLabel);
    f.Add("popup", &DailyRewardMenu::popup);
    f.Add("days", &DailyRewardMenu::days);
    f.Add("claimButton", &DailyRewardMenu::claimButton);
    f.Add("statusText", &DailyRewardMenu::statusText);
    f.Add("wonPop", &DailyRewardMenu::wonPop);
    f.Operation("Open", &DailyRewardMenu::Open);
    f.Operation("Close", &DailyRewardMenu::Close);
    f.Operation("Claim", &DailyRewardMenu::Claim);
}

RUNNER_REGISTER_TYPE(DailyRewardMenu)

}  // namespace game
