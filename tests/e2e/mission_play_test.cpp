// The mission screen on the real scenes with scripted touches: opened from the
// loadout's Missions button, it lists the profile's two missions (a complete
// one with its claim button and no progress, an unfinished one with its
// progress and no claim button) and the new-mission slot; claiming the
// complete one pays its reward in premium, saves the profile and lists a
// fresh, unfinished mission in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopilot/scene_paths.h"
#include "menus/mission_entry.h"
#include "menus/mission_ui.h"
#include "platform/ui/ui.h"
#include "play_fixture.h"
#include "progress/mission_base.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;
using Type = game::MissionBase::MissionType;

class MissionPlay : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        WriteProfile([](game::PlayerData::Fields& p) {
            p.tutorialDone = true;
            p.ftueLevel = 2;
            p.premium = 5;
            p.missions.clear();
            auto done = game::MissionBase::GetNewMissionFromType(Type::SINGLE_RUN);
            done->max = 500, done->progress = 612, done->reward = 3;
            auto open = game::MissionBase::GetNewMissionFromType(Type::PICKUP);
            open->max = 3000, open->progress = 1234.5f, open->reward = 2;
            p.missions.push_back(std::move(done));
            p.missions.push_back(std::move(open));
        });
        LoadMainToLoadout();
    }

    // The mission entries under the list, in their order on screen.
    static std::vector<game::MissionEntry*> Entries() {
        std::vector<game::MissionEntry*> out;
        SceneObject* place = FindObject(paths::missions::k_Place);
        if (!place) return out;
        for (int i = 0; i < place->transform().childCount(); ++i) {
            SceneObject& child = place->transform().GetChild(i)->sceneObject();
            if (auto* e = child.GetComponent<game::MissionEntry>(); e && child.activeInHierarchy()) out.push_back(e);
        }
        return out;
    }
    // Waits until the list is fully built: every slot loaded and laid out.
    bool WaitForList() {
        return player->Until(
            [&] {
                SceneObject* place = FindObject(paths::missions::k_Place);
                if (!place || place->transform().childCount() != game::MissionUI::k_SlotCount) return false;
                for (int i = 0; i < place->transform().childCount(); ++i) {
                    auto* rt = place->transform().GetChild(i)->sceneObject().GetComponent<RectTransform>();
                    if (!rt || !rt->isLaidOut()) return false;
                }
                return Entries().size() == 2;
            },
            k_LoadFrames);
    }
    static bool Shown(const Ref<Text>& t) { return t && t->sceneObject().activeInHierarchy(); }
    static bool Shown(const Ref<Button>& b) { return b && b->sceneObject().activeInHierarchy(); }
};

TEST_F(MissionPlay, ListsBothMissionsAndClaimingTheCompleteOnePaysSavesAndRefills) {
    EXPECT_FALSE(IsShown(paths::missions::k_Popup));
    ASSERT_TRUE(player->Tap(paths::loadout::k_Missions));
    EXPECT_TRUE(IsShown(paths::missions::k_Popup));
    ASSERT_TRUE(WaitForList());
    player->Step(2);  // a layout pass over the filled entries

    std::vector<game::MissionEntry*> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    game::MissionEntry& done = *entries[0];
    game::MissionEntry& open = *entries[1];
    EXPECT_EQ(done.descText->text, "Run 500m in a single run");
    EXPECT_EQ(done.rewardText->text, "3");
    EXPECT_TRUE(Shown(done.claimButton));
    EXPECT_FALSE(Shown(done.progressText)) << "a complete mission shows its claim button instead";
    EXPECT_EQ(open.descText->text, "Pickup 3000 fishbones");
    EXPECT_EQ(open.rewardText->text, "2");
    EXPECT_TRUE(Shown(open.progressText));
    EXPECT_EQ(open.progressText->text, "1234 / 3000");
    EXPECT_FALSE(Shown(open.claimButton)) << "nothing to claim yet";
    EXPECT_TRUE(IsShown(std::string(paths::missions::k_Place) + "/AddMissionButton"));

    // The first entry in the list is the complete one, so its path reaches its claim button.
    ASSERT_EQ(FindObject(std::string(paths::missions::k_Place) + "/MissionEntry/Claim"),
              &done.claimButton->sceneObject());
    ASSERT_TRUE(player->Tap(std::string(paths::missions::k_Place) + "/MissionEntry/Claim"));
    EXPECT_EQ(game::PlayerData::instance()->premium(), 5 + 3);
    // Over the list, the three stars fly to the premium balance, which counts up under "+3".
    player->Step();
    SceneObject* effects = FindObject("PopupCanvas/RewardEffects");
    ASSERT_NE(effects, nullptr);
    int flyers = 0;
    std::string sign;
    for (int i = 0; i < effects->transform().childCount(); ++i) {
        SceneObject& o = effects->transform().GetChild(i)->sceneObject();
        if (o.name() == "Flyer") ++flyers;
        if (o.name() == "Sign") sign = o.GetComponent<Text>()->text;
    }
    EXPECT_EQ(flyers, 3);
    EXPECT_EQ(sign, "+3");

    game::PlayerData saved = SavedProfile();
    EXPECT_EQ(saved.premium(), 8);
    ASSERT_EQ(saved.missions().size(), 2u);
    EXPECT_EQ(saved.missions()[0]->GetMissionType(), Type::PICKUP) << "the unfinished mission stays, first";
    EXPECT_EQ(saved.missions()[0]->progress, 1234.5f);
    EXPECT_FALSE(saved.missions()[1]->isComplete());
    EXPECT_EQ(saved.missions()[1]->progress, 0.0f);

    // The rebuilt list: the unfinished mission, then the new one, neither claimable.
    ASSERT_TRUE(WaitForList());
    player->Step(2);
    entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->descText->text, "Pickup 3000 fishbones");
    EXPECT_EQ(entries[0]->progressText->text, "1234 / 3000");
    EXPECT_EQ(entries[1]->descText->text, saved.missions()[1]->GetMissionDesc());
    EXPECT_EQ(entries[1]->rewardText->text, std::to_string(saved.missions()[1]->reward));
    EXPECT_EQ(entries[1]->progressText->text, "0 / " + std::to_string(static_cast<int>(saved.missions()[1]->max)));
    for (game::MissionEntry* e : entries) {
        EXPECT_FALSE(Shown(e->claimButton));
        EXPECT_TRUE(Shown(e->progressText));
    }

    ASSERT_TRUE(player->Tap(paths::missions::k_Close));
    EXPECT_FALSE(IsShown(paths::missions::k_Popup));
    EXPECT_EQ(game::PlayerData::instance()->premium(), 8) << "closing pays nothing more";
}

}  // namespace
