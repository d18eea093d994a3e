// What a phone player feels: the hits of a run (a life lost, the last life,
// a tutorial hit) each give their own vibration through the collider's real
// hits, and the settings' Vibration switch, kept in the preferences, silences
// them all.
#include <gtest/gtest.h>

#include <vector>

#include "character/character_rig.h"
#include "menus/menu_events.h"
#include "menus/vibration.h"
#include "platform/io/device.h"
#include "platform/io/prefs.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace game;

namespace {

class VibrationTest : public game::test::CharacterRigFixture {
protected:
    void SetUp() override {
        CharacterRigFixture::SetUp();
        PlayerData::Create();
        Step(2);
    }
    void Hit() {
        SceneObject* o = CreateObject("Barrier");
        o->SetLayer(9);
        auto* c = o->AddComponent<BoxCollider>();
        c->isTrigger = true;
        c->size = {0.4f, 0.4f, 0.4f};
        o->transform().SetPosition(body->transform().position() + Vec3{0, 0.5f, 0});
        Step(2);
    }
};

TEST_F(VibrationTest, EachHitIsFeltAsWhatItCost) {
    struct Case {
        const char* what;
        bool tutorial;
        int lives;
        const std::vector<int>& felt;
    } cases[] = {
        {"a hit with three lives", false, 3, Vibration::LifeLostPattern()},
        {"a hit with two lives", false, 2, Vibration::LifeLostPattern()},
        {"a lesson's hit", true, 3, Vibration::TutorialHitPattern()},
        {"the last life", false, 1, Vibration::LastLifePattern()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vibration vibration;
        StartRun(c.tutorial);
        Step(30);
        ctrl->SetCurrentLife(c.lives);
        body->SetInvincibleExplicit(false);  // the last case's blinking
        const std::size_t before = Device::vibrations().size();
        Hit();
        ASSERT_EQ(Device::vibrations().size(), before + 1);
        EXPECT_EQ(Device::vibrations().back(), c.felt);
    }
    // The patterns differ: a player tells a lost life from the end of the run.
    EXPECT_NE(Vibration::LifeLostPattern(), Vibration::LastLifePattern());
    EXPECT_NE(Vibration::LifeLostPattern(), Vibration::TutorialHitPattern());
}

TEST_F(VibrationTest, TheSwitchIsKeptInThePreferencesAndSilencesEverything) {
    Vibration vibration;
    EXPECT_TRUE(Vibration::enabled()) << "on until the player turns it off";
    Vibration::SetEnabled(false);
    EXPECT_EQ(Prefs::GetInt("Vibration", 1), 0);
    StartRun();
    Step(30);
    Hit();
    MenuEvents::Get().itemBought.Raise();
    EXPECT_TRUE(Device::vibrations().empty());
    Vibration::SetEnabled(true);
    MenuEvents::Get().itemBought.Raise();
    ASSERT_EQ(Device::vibrations().size(), 1u);
    EXPECT_EQ(Device::vibrations().back(), Vibration::PurchasePattern());
}

using DeviceTest = testing_support::EngineFixture;

TEST_F(DeviceTest, PatternsAreClampedToWhatAPhoneCanPlay) {
    Device::Vibrate({});
    EXPECT_TRUE(Device::vibrations().empty()) << "an empty pattern does nothing";
    Device::Vibrate({0, -5, 1, 1000, 1001, 2, 3, 4, 5, 6});
    ASSERT_EQ(Device::vibrations().size(), 1u);
    EXPECT_EQ(Device::vibrations()[0], (std::vector<int>{1, 1, 1, 1000, 1000, 2, 3, 4}));
    EXPECT_FALSE(Device::keepScreenOn());
    Device::SetKeepScreenOn(true);
    EXPECT_TRUE(Device::keepScreenOn());
}

}  // namespace
