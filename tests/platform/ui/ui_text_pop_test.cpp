// TextPop: a counter pops when its number rises, eases back within its
// duration, and holds still for a number that falls (a new run's reset).
#include <gtest/gtest.h>

#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "support/ui_builders.h"

using namespace platform;

TEST(UiTextPop, PopsWhenTheNumberRisesOnly) {
    EXPECT_EQ(TextPop::NumberIn("x 12"), 12);
    EXPECT_EQ(TextPop::NumberIn("1 / 10"), 110) << "all the digits, read as one number";
    EXPECT_EQ(TextPop::NumberIn("none"), -1);

    Engine engine;
    Canvas* canvas = testing_ui::MakeCanvas();
    SceneObject* box = testing_ui::MakeBox("Coins", canvas->transform(), 0, 0, 200, 80);
    auto* label = testing_ui::MakeBox("Value", box->transform(), 0, 0, 200, 80)->AddComponent<Text>();
    label->text = "0";
    auto* pop = box->AddComponent<TextPop>();
    pop->text = Ref<Text>(label);
    pop->duration = 0.25f;
    engine.Tick(1.0f / 60);
    EXPECT_FALSE(pop->popping());

    label->text = "1";
    engine.Tick(1.0f / 60);
    EXPECT_TRUE(pop->popping());
    EXPECT_GT(box->transform().localScale().x, 1.1f);
    for (int i = 0; i < 20; ++i) engine.Tick(1.0f / 60);
    EXPECT_FALSE(pop->popping());
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.0f);

    label->text = "0";  // a new run starts the counter again
    engine.Tick(1.0f / 60);
    EXPECT_FALSE(pop->popping());
}
