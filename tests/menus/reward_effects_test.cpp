// The menus' reward effects: a change's sign reads "+5" / "-750" and nothing
// for no change, a gain rises and a cost sinks, and with reduce motion the
// sign stands still while flights and the swell are left out; a flight sends
// one icon per reward up to a cap, and everything ends by itself, giving a
// swollen card back its size.
#include <gtest/gtest.h>

#include <vector>

#include "character/reduce_motion.h"
#include "menus/reward_effects.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace game;

namespace {

class RewardEffectsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ReduceMotion::Set(false);
        SceneObject* root = CreateObject("Canvas");
        // Two pixels a canvas unit, so a sign placed in pixels instead of units shows up.
        Canvas* canvas = root->AddComponent<Canvas>();
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
        canvas->scaleFactor = 2;
        RectTransform::Require(*root)->StretchToParent();
        counter = Widget(*root, "Counter", {0.8f, 0.9f});
        button = Widget(*root, "Claim", {0.5f, 0.3f});
        Step();  // laid out
        effects = RewardEffects::For(*counter);
    }
    void TearDown() override {
        ReduceMotion::Set(false);
        EngineFixture::TearDown();
    }
    static RectTransform* Widget(SceneObject& parent, const char* name, Vec2 anchor) {
        SceneObject* o = CreateObject(name, &parent.transform());
        RectTransform* rt = o->AddComponent<RectTransform>();
        rt->SetAnchored(anchor, {200, 80});
        o->AddComponent<Text>()->text = "12";
        return rt;
    }
    // Children of the effects object with this name.
    std::vector<SceneObject*> Named(const char* name) const {
        std::vector<SceneObject*> out;
        for (int i = 0; i < effects->transform().childCount(); ++i)
            if (SceneObject& o = effects->transform().GetChild(i)->sceneObject(); o.name() == name) out.push_back(&o);
        return out;
    }
    float SignY() const { return Named("Sign").front()->GetComponent<RectTransform>()->anchoredPosition.y; }

    RectTransform* counter = nullptr;
    RectTransform* button = nullptr;
    RewardEffects* effects = nullptr;
};

TEST_F(RewardEffectsTest, ASignSaysTheChangeAndMovesWithItUnlessMotionIsReduced) {
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(RewardEffects::For(*button), effects) << "one per canvas";
    EXPECT_EQ(RewardEffects::SignText(5), "+5");
    EXPECT_EQ(RewardEffects::SignText(-750), "-750");
    effects->Sign(*counter, 0);
    EXPECT_EQ(effects->running(), 0) << "no change, no sign";

    struct Case {
        long long delta;
        bool reduced;
        int direction;  // +1 rises, -1 sinks, 0 stands
    };
    for (Case c : {Case{5, false, 1}, Case{-750, false, -1}, Case{5, true, 0}}) {
        SCOPED_TRACE(c.delta);
        ReduceMotion::Set(c.reduced);
        effects->Sign(*counter, c.delta);
        Step();
        ASSERT_EQ(Named("Sign").size(), 1u);
        EXPECT_EQ(Named("Sign").front()->GetComponent<Text>()->text, RewardEffects::SignText(c.delta));
        // Just under its counter, even as the first effect of a canvas.
        const Rect sign = Named("Sign").front()->GetComponent<RectTransform>()->screenRect();
        const Rect under = counter->screenRect();
        EXPECT_NEAR(sign.center().x, under.center().x, 2.0f);
        EXPECT_LT(sign.center().y, under.y);
        EXPECT_GT(sign.yMax(), under.y - under.height);
        const float y0 = SignY();
        Step(10);
        const float moved = SignY() - y0;
        if (c.direction == 0) {
            EXPECT_FLOAT_EQ(moved, 0);
        } else {
            EXPECT_GT(moved * static_cast<float>(c.direction), 1.0f);
        }
        ASSERT_TRUE(StepUntil([&] { return effects->running() == 0; }, 120));
        Step();
        EXPECT_TRUE(Named("Sign").empty()) << "the sign goes by itself";
    }
}

TEST_F(RewardEffectsTest, AFlightSendsOneIconPerRewardUpToTheCapAndReducedMotionSendsNone) {
    for (auto [reward, icons] : {std::pair{1, 1}, std::pair{3, 3}, std::pair{40, RewardEffects::k_MaxFlyers}}) {
        effects->Fly(*button, *counter, nullptr, reward);
        Step();
        EXPECT_EQ(static_cast<int>(Named("Flyer").size()), icons) << reward;
        ASSERT_TRUE(StepUntil([&] { return effects->running() == 0; }, 120));
        Step();
        EXPECT_TRUE(Named("Flyer").empty());
    }
    ReduceMotion::Set(true);
    effects->Fly(*button, *counter, nullptr, 3);
    effects->Swell(button->transform());
    EXPECT_EQ(effects->running(), 0);
}

TEST_F(RewardEffectsTest, ABoughtCardSwellsOnceAndGetsItsSizeBack) {
    effects->Swell(button->transform());
    Step(3);
    EXPECT_GT(button->transform().localScale().x, 1.01f);
    EXPECT_LE(button->transform().localScale().x, RewardEffects::k_SwellScale + 1e-4f);
    ASSERT_TRUE(StepUntil([&] { return effects->running() == 0; }, 60));
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
}

}  // namespace
