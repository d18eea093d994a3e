// The run's multiplier banner: a rise shows "Score xN!" for a moment and it
// hides by itself; a fall or the same value shows nothing, and a fall takes
// down a banner still up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "support/engine_fixture.h"
#include "support/ui_builders.h"
#include "track/multiplier_banner.h"
#include "track/track_events.h"

using namespace platform;
using game::MultiplierBanner;

namespace {

class MultiplierBannerTest : public testing_support::EngineFixture {};

TEST_F(MultiplierBannerTest, ARiseShowsTheNewMultiplierBrieflyAndAFallShowsNothing) {
    struct Case {
        const char* name;
        std::vector<int> values;  // what the track raises, in order
        const char* shown;        // the banner after the last one; null: hidden
    };
    const Case cases[] = {
        {"the first rise", {2}, "Score x2!"},
        {"a second rise", {2, 3}, "Score x3!"},
        {"the same value again", {1}, nullptr},
        {"a fall (a new run)", {4, 1}, nullptr},
    };
    for (const Case& c : cases) {
        Canvas* canvas = testing_ui::MakeCanvas("Hud");
        SceneObject* o = CreateObject("Banner", &canvas->transform());
        o->AddComponent<RectTransform>();
        Text* label = o->AddComponent<Text>();
        SceneObject* host = CreateObject("Host");
        auto* banner = host->AddComponent<MultiplierBanner>();
        banner->text.Reset(label);
        banner->Awake();  // the reference is set after AddComponent here; content sets it before
        Step();
        for (int v : c.values) {
            game::TrackEvents::Get().multiplierChanged.Raise(v);
            if (c.shown) Step();  // a rise is let fade only after the last one
        }
        EXPECT_EQ(o->activeSelf(), c.shown != nullptr) << c.name;
        if (c.shown) {
            EXPECT_EQ(label->text, c.shown) << c.name;
        }
        Step(static_cast<int>(MultiplierBanner::k_ShowSeconds / k_Step) + 2);
        EXPECT_FALSE(o->activeSelf()) << c.name << ": it hides by itself";
        Destroy(host);
        Destroy(&canvas->sceneObject());
        Step();
    }
}

}  // namespace
