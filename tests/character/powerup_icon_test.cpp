// Pins down the power-up bar's icon: it takes the linked power-up's picture
// when it starts and shows the fraction of time left on its slider every
// frame (1 at the start, half at half time, 0 when over, 0 for a power-up
// without duration), and keeps its last look once the power-up is gone.
#include <gtest/gtest.h>

#include "character/character_input_controller.h"
#include "character/consumable.h"
#include "character/powerup_icon.h"
#include "character/score2_multiplier.h"
#include "platform/assets/assets.h"
#include "platform/scene/scene.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace game;

namespace {

class PowerupIconTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneObject* canvas = CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        zone = &canvas->transform();
        ctrl = CreateObject("Rig")->AddComponent<CharacterInputController>();
    }
    // A copy of the shipped icon template showing `c`, as the run state makes it.
    PowerupIcon* MakeIcon(Consumable* c) {
        const SceneObject* t = Assets::GetTemplate("PowerupIcon");
        EXPECT_NE(t, nullptr);
        if (!t) return nullptr;
        SceneObject* copy = Instantiate(*t, zone);
        auto* icon = copy->GetComponent<PowerupIcon>();
        icon->linkedConsumable = c;
        return icon;
    }
    Consumable* MakePowerup(const char* address) {
        SceneObject* o = Instantiate(*Assets::GetTemplate(address));
        o->SetActive(false);  // as in the controller's list: acting unseen
        return o->GetComponent<Consumable>();
    }
    Transform* zone = nullptr;
    CharacterInputController* ctrl = nullptr;
};

TEST_F(PowerupIconTest, ShowsThePictureAndTheTimeLeft) {
    Consumable* x2 = MakePowerup("MultiplierPowerup");
    ASSERT_NE(x2, nullptr);
    x2->duration = 2.0f;  // 120 frames
    PowerupIcon* icon = MakeIcon(x2);
    ASSERT_NE(icon, nullptr);
    Step();
    EXPECT_EQ(icon->icon->sprite.get(), x2->icon.get());
    EXPECT_NE(icon->icon->sprite.get(), nullptr);
    EXPECT_FLOAT_EQ(icon->slider->value(), 1.0f);
    ASSERT_NE(icon->label.get(), nullptr) << "the template names the power-up";
    EXPECT_EQ(icon->label->text, "x2 2s");

    struct Case {
        int frames;         // ticks of the power-up before this check
        float value;        // slider value expected
        const char* label;  // its name and the whole seconds left, rounded up
    } cases[] = {{60, 0.5f, "x2 1s"}, {30, 0.25f, "x2 1s"}, {30, 0.0f, "x2 0s"}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.frames; ++i) {
            x2->Tick(*ctrl);
            Step();
        }
        EXPECT_NEAR(icon->slider->value(), c.value, 1e-4f) << x2->timeActive();
        EXPECT_EQ(icon->label->text, c.label) << x2->timeActive();
    }
}

TEST_F(PowerupIconTest, APowerupWithoutDurationShowsNoTimeLeft) {
    Consumable* life = MakePowerup("ExtraLifePowerup");
    life->duration = 0;
    PowerupIcon* icon = MakeIcon(life);
    Step();
    EXPECT_FLOAT_EQ(icon->slider->value(), 0.0f);
}

TEST_F(PowerupIconTest, KeepsItsLastLookOnceThePowerupIsGone) {
    Consumable* x2 = MakePowerup("MultiplierPowerup");
    x2->duration = 1.0f;
    PowerupIcon* icon = MakeIcon(x2);
    Step();
    for (int i = 0; i < 30; ++i) {
        x2->Tick(*ctrl);
        Step();
    }
    const float before = icon->slider->value();
    Sprite* picture = icon->icon->sprite.get();
    Destroy(&x2->sceneObject());
    Step(3);
    EXPECT_FALSE(icon->linkedConsumable);
    EXPECT_FLOAT_EQ(icon->slider->value(), before);
    EXPECT_EQ(icon->icon->sprite.get(), picture);

    // An icon made for nothing shows nothing and does not fail.
    PowerupIcon* empty = MakeIcon(nullptr);
    Step(2);
    EXPECT_EQ(empty->icon->sprite.get(), nullptr);
}

}  // namespace
