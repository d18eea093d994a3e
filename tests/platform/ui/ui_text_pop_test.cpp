// TextPop: a widget pops when asked (a count rose), eases back to its size
// within its duration, holds still while the game is paused, and is found
// from the label it pops with.
#include <gtest/gtest.h>

#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui.h"
#include "support/ui_builders.h"

using namespace platform;

TEST(UiTextPop, PopsWhenAskedAndEasesBack) {
    Engine engine;
    Canvas* canvas = testing_ui::MakeCanvas();
    SceneObject* box = testing_ui::MakeBox("Coins", canvas->transform(), 0, 0, 200, 80);
    auto* label = testing_ui::MakeBox("Value", box->transform(), 0, 0, 200, 80)->AddComponent<Text>();
    auto* other = testing_ui::MakeBox("Other", box->transform(), 0, 0, 200, 80)->AddComponent<Text>();
    auto* pop = box->AddComponent<TextPop>();
    pop->text = Ref<Text>(label);
    pop->duration = 0.25f;
    EXPECT_EQ(TextPop::Of(*label), pop);
    EXPECT_EQ(TextPop::Of(*other), nullptr) << "a label the pop does not grow with has none";
    engine.Tick(1.0f / 60);
    EXPECT_FALSE(pop->popping());

    pop->Pop();
    engine.Tick(1.0f / 60);
    EXPECT_TRUE(pop->popping());
    EXPECT_GT(box->transform().localScale().x, 1.1f);

    Time::SetTimeScale(0);  // paused: the pop holds
    const float held = box->transform().localScale().x;
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(box->transform().localScale().x, held);
    Time::SetTimeScale(1);

    for (int i = 0; i < 20; ++i) engine.Tick(1.0f / 60);
    EXPECT_FALSE(pop->popping());
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.0f);
}
