// Pins down the mission screen: one slot per mission and the add-mission panel
// in the free slot, the claim of a completed mission and the rebuild after it,
// how progress reads, the add-mission control, failed slot templates, and that
// overlapping or interrupted rebuilds never leave extra slots behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/ads_for_mission.h"
#include "menus/menu_events.h"
#include "menus/mission_entry.h"
#include "menus/mission_ui.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"
#include "support/log_lines.h"

using namespace game;
using namespace platform;
using MT = MissionBase::MissionType;

namespace {

// Drives the mission screen frame by frame against its own asset folder: a test edits the profile,
// opens the popup, steps until the slot templates have arrived, then reads the slots out of the
// container. The tests share the screen and the one PlayerData instance. Rebuilding replaces the
// slot objects, so slot pointers must be fetched again with Slots() after each rebuild.
class MissionScreenTest : public testing_support::GameFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/menus/fixtures/missions"; }
    std::uint32_t Seed() const override { return 7; }
    void SetUp() override {
        GameFixture::SetUp();
        PlayerData::Create();

        SceneObject* popup = CreateObject("MissionPopup");
        screen = popup->AddComponent<MissionUI>();
        screen->missionPlace = CreateObject("Place", &popup->transform())->AddComponent<RectTransform>();
        screen->missionEntryPrefab.address = "MissionEntry";
        screen->addMissionButtonPrefab.address = "AddMissionButton";
        // The popup starts hidden, so finding it active after CallOpen proves that opening it is
        // what showed it.
        popup->SetActive(false);
    }
    // Looks the instance up on each call, so it still gives the current profile after a test calls
    // PlayerData::Create a second time.
    PlayerData& Data() { return *PlayerData::instance(); }

    // Progress and target are set directly, which lets a test start with a finished mission, such
    // as 520 of 500. The profile's list owns the mission; the returned pointer holds only as long
    // as the mission stays in that list.
    MissionBase* AddMission(MT type, float progress, float max, int reward) {
        auto m = MissionBase::GetNewMissionFromType(type);
        m->progress = progress;
        m->max = max;
        m->reward = reward;
        Edit(Data()).missions.push_back(std::move(m));
        return Data().missions().back().get();
    }

    // The slots in the container that are not on their way out.
    std::vector<SceneObject*> Slots() const {
        std::vector<SceneObject*> out;
        Transform& place = screen->missionPlace->transform();
        for (int i = 0; i < place.childCount(); ++i)
            if (!place.GetChild(i)->sceneObject().isDestroying()) out.push_back(&place.GetChild(i)->sceneObject());
        return out;
    }

    // Slot instances anywhere in the scene (so a slot left at the root is noticed too).
    int SlotInstances() const {
        std::vector<MissionEntry*> entries;
        std::vector<AdsForMission*> buttons;
        FindObjectsOfType(entries);
        FindObjectsOfType(buttons);
        int n = 0;
        for (auto* e : entries) n += e->sceneObject().isDestroying() ? 0 : 1;
        for (auto* b : buttons) n += b->sceneObject().isDestroying() ? 0 : 1;
        return n;
    }

    MissionUI* screen = nullptr;
};

// Null for a slot without a MissionEntry too, such as the add-mission panel, so a null check on
// the result also checks which kind of slot it is.
MissionEntry* EntryOf(SceneObject* slot) { return slot ? slot->GetComponent<MissionEntry>() : nullptr; }

TEST_F(MissionScreenTest, TwoMissionsOneCompleteClaimedAndRebuilt) {
    // A new profile already holds missions; clearing them makes slots 0 and 1 the two added below.
    Edit(Data()).missions.clear();
    AddMission(MT::PICKUP, 340, 1000, 2);
    AddMission(MT::SINGLE_RUN, 520, 500, 3);
    Edit(Data()).premium = 5;
    Edit(Data()).coins = 40;

    screen->CallOpen();
    EXPECT_TRUE(screen->sceneObject().activeSelf());
    Step(6);
    auto slots = Slots();
    // Two missions and the add-mission panel in the free third place.
    ASSERT_EQ(slots.size(), 3u);

    MissionEntry* open = EntryOf(slots[0]);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->descText->text, Data().missions()[0]->GetMissionDesc());
    EXPECT_EQ(open->rewardText->text, "2");
    EXPECT_EQ(open->progressText->text, "340 / 1000");
    EXPECT_TRUE(open->progressText->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(open->progressBar->fillAmount, 0.34f) << "the bar shows 340 of 1000";
    EXPECT_TRUE(open->progressBar->transform().parent()->sceneObject().activeSelf()) << "its track shows";
    EXPECT_FALSE(open->claimButton->sceneObject().activeSelf());
    EXPECT_EQ(open->background->color, open->notCompletedColor);

    MissionEntry* complete = EntryOf(slots[1]);
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->descText->text, "Run 500m in a single run");
    EXPECT_TRUE(complete->claimButton->sceneObject().activeSelf());
    EXPECT_FALSE(complete->progressText->sceneObject().activeSelf());
    EXPECT_FALSE(complete->progressBar->transform().parent()->sceneObject().activeSelf()) << "a claim, not a bar";
    EXPECT_EQ(complete->background->color, complete->completedColor);
    EXPECT_EQ(complete->descText->color, Color::White());

    auto* addPanel = slots[2]->GetComponent<AdsForMission>();
    ASSERT_NE(addPanel, nullptr);
    EXPECT_EQ(addPanel->missionUI.get(), screen);
    EXPECT_FALSE(addPanel->adsButton->sceneObject().activeSelf());
    EXPECT_FALSE(addPanel->newMissionText->sceneObject().activeSelf());

    // Claim through the slot's button, as a tap does; a second tap is ignored.
    int claims = 0;  // what the claim sound answers to
    // Declared after the counter, so it goes out of scope first; its handler refers to that local.
    platform::Subscription heard = MenuEvents::Get().missionClaimed.Listen([&] { ++claims; });
    EXPECT_TRUE(complete->claimButton->Click());
    // Raises the event directly instead of going through Click, and before any frame has run, so
    // the refusal has to come from the claim itself and not from the button's state or the
    // rebuild.
    complete->claimButton->onClick.Raise();
    EXPECT_EQ(claims, 1);
    // The reward of 3 is paid in premium, 5 + 3 = 8, and the coins stay at 40.
    EXPECT_EQ(Data().premium(), 8);
    EXPECT_EQ(Data().coins(), 40);
    // The replacement is already in the profile before the screen rebuilds, so the count never
    // drops to one here.
    ASSERT_EQ(Data().missions().size(), 2u);
    // The claimed mission (520 of 500) is gone. Its replacement may well sit
    // at the freed address, so the check goes by content, not by pointer.
    for (auto& m : Data().missions()) EXPECT_NE(m->progress, 520.0f);

    Step(6);
    slots = Slots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(SlotInstances(), 3);
    // The new mission shows in the second place, matching its index in the profile.
    MissionEntry* replacement = EntryOf(slots[1]);
    ASSERT_NE(replacement, nullptr);
    EXPECT_FALSE(Data().missions()[1]->isComplete());
    EXPECT_EQ(replacement->descText->text, Data().missions()[1]->GetMissionDesc());
    EXPECT_FALSE(replacement->claimButton->sceneObject().activeSelf());

    // The claim was saved.
    PlayerData::Create();
    EXPECT_EQ(Data().premium(), 8);
}

TEST_F(MissionScreenTest, ProgressReadsInWholeNumbersAndPastTheTargetOffersTheClaim) {
    Edit(Data()).missions.clear();
    // 19.7 must read 19, not 20: rounding up would show a full count on a mission that cannot be
    // claimed yet.
    AddMission(MT::OBSTACLE_JUMP, 19.7f, 20, 1);
    AddMission(MT::SLIDING, 31.5f, 30, 2);
    screen->CallOpen();
    Step(6);
    auto slots = Slots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(EntryOf(slots[0])->progressText->text, "19 / 20");
    EXPECT_FALSE(EntryOf(slots[0])->claimButton->sceneObject().activeSelf());
    EXPECT_TRUE(EntryOf(slots[1])->claimButton->sceneObject().activeSelf());
    EXPECT_FALSE(EntryOf(slots[1])->progressText->sceneObject().activeSelf());
}

TEST_F(MissionScreenTest, AddMissionControlFillsTheThirdSlotOnce) {
    // The rest depends on this: with two missions the third slot is the add-mission panel, which
    // is fetched by index below.
    ASSERT_EQ(Data().missions().size(), 2u);
    screen->CallOpen();
    Step(6);
    auto* addPanel = Slots()[2]->GetComponent<AdsForMission>();
    ASSERT_NE(addPanel, nullptr);

    addPanel->ShowAds();  // the advertisement path does nothing
    EXPECT_EQ(Data().missions().size(), 2u);

    addPanel->AddNewMission();
    addPanel->AddNewMission();  // a second tap before the rebuild adds nothing
    EXPECT_EQ(Data().missions().size(), 3u);
    Step(6);
    auto slots = Slots();
    ASSERT_EQ(slots.size(), 3u);
    // Three missions leave no free place, so the add-mission panel is gone and every slot is a
    // mission.
    for (SceneObject* s : slots) EXPECT_NE(EntryOf(s), nullptr);
    EXPECT_EQ(SlotInstances(), 3);

    PlayerData::Create();  // saved
    EXPECT_EQ(Data().missions().size(), 3u);
}

TEST_F(MissionScreenTest, FailingTemplatesEndTheRebuildWithAWarning) {
    struct Case {
        const char* failing;
        const char* warning;
        size_t slotsLeft;
    };
    // Missions are built before the add-mission panel. If the entry template fails, the rebuild
    // ends at the first slot and the panel is not added either, leaving 0; if the panel's template
    // fails, the two missions already built stay.
    const Case cases[] = {
        {"MissionEntry", "Unable to load mission entry MissionEntry.", 0},
        {"AddMissionButton", "Unable to load button AddMissionButton.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // Without this the first case's failing entry template would also stop the second case,
        // before it reached the button.
        Assets::ClearFailures();
        Assets::FailAddress(c.failing);
        LogCapture capture;
        screen->CallOpen();
        Step(6);
        EXPECT_TRUE(testing_support::LoggedExactly(capture, LogLevel::Warning, c.warning));
        EXPECT_EQ(Slots().size(), c.slotsLeft);
    }
}

TEST_F(MissionScreenTest, OverlappingAndInterruptedRebuildsLeaveOneSetOfSlots) {
    // The delay keeps a load pending after a single step, so the second CallOpen and the Close
    // below both land in the middle of one.
    Assets::SetDefaultLatency(3);
    screen->CallOpen();
    Step(1);
    screen->CallOpen();  // supersedes the first one mid-load
    Step(20);
    EXPECT_EQ(Slots().size(), 3u);
    EXPECT_EQ(SlotInstances(), 3);

    screen->CallOpen();
    Step(1);
    screen->Close();  // stops the rebuild while a slot is loading
    Step(20);
    // A load that finishes after Close must not leave its slot behind, in the container or at the
    // root.
    EXPECT_EQ(SlotInstances(), 0);

    // An interrupted rebuild must not block the next one: reopening gives the full set again.
    screen->CallOpen();
    Step(20);
    EXPECT_EQ(Slots().size(), 3u);
    EXPECT_EQ(SlotInstances(), 3);
}

}  // namespace
