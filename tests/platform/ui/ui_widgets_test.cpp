// Sliders follow a dragging finger and notify their listeners; input fields
// take focus on a tap, respect characterLimit (in characters, not bytes)
// while typing, and end the edit on Return or a tap elsewhere; scrolling
// lists move with a drag, stay clamped, and a drag does not click the entry
// it started on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/scripted_input.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/runtime/engine.h"
#include "platform/ui/fixed_text_metrics.h"
#include "platform/ui/ui.h"
#include "platform/ui/utf8.h"
#include "support/ui_builders.h"

using namespace platform;
using testing_ui::MakeBox;
using testing_ui::MakeButton;
using testing_ui::MakeCanvas;

namespace {
constexpr float k_WidgetStep = 1.0f / 60;
void Frames(Engine& e, int frames) {
    for (int i = 0; i < frames; ++i) e.Tick(k_WidgetStep);
}

// A 400-wide slider at x 100..500 with a fill.
Slider* MakeSlider(Canvas& canvas, RectTransform** fillOut = nullptr) {
    SceneObject* o = MakeBox("Slider", canvas.transform(), 100, 100, 400, 40);
    o->AddComponent<Image>();
    SceneObject* fill = MakeBox("Fill", o->transform(), 0, 0, 0, 0);
    fill->AddComponent<Image>()->raycastTarget = false;
    auto* s = o->AddComponent<Slider>();
    s->fillRect.Reset(fill->GetComponent<RectTransform>());
    fill->GetComponent<RectTransform>()->sizeDelta = {0, 0};
    if (fillOut) *fillOut = fill->GetComponent<RectTransform>();
    return s;
}
}  // namespace

TEST(UiSlider, DragChangesValueAndNotifies) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    RectTransform* fill = nullptr;
    Slider* s = MakeSlider(*canvas, &fill);
    std::vector<float> seen;
    s->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    ScriptedInput::Get().Swipe({200, 120}, {200, 0}, 2);  // 0.25 -> 0.5 -> 0.75
    Frames(engine, 5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], 0.25f);
    EXPECT_FLOAT_EQ(seen[1], 0.5f);
    EXPECT_FLOAT_EQ(seen[2], 0.75f);
    EXPECT_FLOAT_EQ(s->value(), 0.75f);
    EXPECT_FLOAT_EQ(fill->screenRect().width, 300);  // the fill follows the value
    // The press itself sets the value; past the end clamps to the maximum.
    ScriptedInput::Get().Swipe({450, 120}, {400, 0}, 2);
    Frames(engine, 5);
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    ASSERT_EQ(seen.size(), 5u);  // 0.875 on the press, 1 once, and nothing while it stays at 1
    EXPECT_FLOAT_EQ(seen[3], 0.875f);
    // A non-interactable slider does not move.
    s->interactable = false;
    ScriptedInput::Get().Tap({150, 120});
    Frames(engine, 3);
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
}

TEST(UiSlider, ValueIsClampedAndRoundedAndSilentWhenUnchanged) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    Slider* s = MakeSlider(*canvas);
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    int calls = 0;
    s->onValueChanged.Subscribe([&](float) { ++calls; });
    struct Case {
        float set, expected;
    };
    for (Case c : {Case{3.4f, 3}, Case{3.2f, 3}, Case{-5, 0}, Case{42, 10}, Case{6.6f, 7}}) {
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expected) << c.set;
    }
    EXPECT_EQ(calls, 4);  // 3.2 rounds to the value it already had
    s->SetValueWithoutNotify(2);
    EXPECT_EQ(calls, 4);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.2f);
}

TEST(UiInputField, TypingRespectsCharacterLimit) {
    struct Case {
        int limit;
        std::vector<std::string> typed;
        std::string expected;
    };
    const Case cases[] = {
        {5, {"Zud", "aza"}, "Zudaz"},
        {0, {"no limit at all"}, "no limit at all"},
        {3, {"\xC3\xA9t\xC3\xA9", "x"}, "\xC3\xA9t\xC3\xA9"},  // "été": 3 characters, 5 bytes
        {4, {"a\nb\tc"}, "abc"},                                // one line: control characters dropped
    };
    for (const Case& c : cases) {
        Engine engine;
        Canvas* canvas = MakeCanvas();
        SceneObject* o = MakeBox("Name", canvas->transform(), 0, 0, 400, 60);
        o->AddComponent<Image>();
        auto* field = o->AddComponent<InputField>();
        field->characterLimit = c.limit;
        ScriptedInput::Get().Tap({100, 30});
        Frames(engine, 2);
        ASSERT_TRUE(field->isFocused());
        for (const std::string& t : c.typed) {
            InputSystem::Get().PushText(t);
            engine.Tick(k_WidgetStep);
        }
        EXPECT_EQ(field->text(), c.expected) << "limit " << c.limit;
        EXPECT_EQ(field->caretPosition(), static_cast<int>(Utf8Length(c.expected)));
    }
}

TEST(UiInputField, EditingKeysSubmitAndFocusLoss) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    SceneObject* o = MakeBox("Name", canvas->transform(), 0, 0, 400, 60);
    o->AddComponent<Image>();
    SceneObject* label = MakeBox("Text", o->transform(), 0, 0, 400, 60);
    auto* text = label->AddComponent<Text>();
    auto* field = o->AddComponent<InputField>();
    field->textComponent.Reset(text);
    field->characterLimit = 8;
    std::vector<std::string> ended, submitted;
    field->onEndEdit.Subscribe([&](const std::string& s) { ended.push_back(s); });
    field->onSubmit.Subscribe([&](const std::string& s) { submitted.push_back(s); });

    EXPECT_FALSE(field->TypeText("x")) << "typing needs focus";
    ScriptedInput::Get().Tap({100, 30});
    Frames(engine, 2);
    InputSystem& in = InputSystem::Get();
    in.PushText("abcd");
    engine.Tick(k_WidgetStep);
    in.PushKeyDown(KeyCode::Backspace);
    engine.Tick(k_WidgetStep);
    in.PushKeyUp(KeyCode::Backspace);
    in.PushKeyDown(KeyCode::LeftArrow);
    engine.Tick(k_WidgetStep);
    in.PushText("Z");
    engine.Tick(k_WidgetStep);
    EXPECT_EQ(field->text(), "abZc");
    EXPECT_EQ(text->text, "abZc");  // the label shows it
    EXPECT_EQ(field->caretPosition(), 3);
    // Caret after "abZ": three glyphs of the headless metric from the left edge.
    EXPECT_FLOAT_EQ(field->caretRect().x, 3 * FixedTextMetrics::k_Advance * text->fontSize);
    in.PushKeyDown(KeyCode::Return);
    engine.Tick(k_WidgetStep);
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], "abZc");
    ASSERT_EQ(ended.size(), 1u);

    // Focus again, then a tap elsewhere ends the edit without a submit.
    ScriptedInput::Get().Tap({100, 30});
    ScriptedInput::Get().Tap({600, 900});
    Frames(engine, 5);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(submitted.size(), 1u);
    EXPECT_EQ(UiSystem::Get().focusedField(), nullptr);
}

TEST(UiScroll, DragScrollsClampsAndDoesNotClickTheEntry) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    SceneObject* view = MakeBox("View", canvas->transform(), 0, 0, 300, 400);
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->inertia = false;
    SceneObject* content = CreateObject("Content", &view->transform());
    auto* crt = content->AddComponent<RectTransform>();
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, 0};
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->childControlWidth = group->childForceExpandWidth = true;
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->content.Reset(crt);
    int clicks[10] = {};
    for (int i = 0; i < 10; ++i) MakeButton("Entry", content->transform(), 0, 0, 300, 100, &clicks[i]);
    Frames(engine, 1);
    EXPECT_FLOAT_EQ(crt->screenRect().height, 1000);
    EXPECT_FLOAT_EQ(crt->screenRect().yMax(), 400);

    // Tapping the first entry clicks it; entry 5 (below the viewport) is clipped away.
    ScriptedInput::Get().Tap({150, 350});
    Frames(engine, 3);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(UiSystem::Get().Raycast({150, -50}), nullptr);

    // Dragging up by 250 pixels scrolls the list and clicks nothing.
    ScriptedInput::Get().Swipe({150, 50}, {0, 250}, 5);
    Frames(engine, 8);
    EXPECT_FLOAT_EQ(crt->screenRect().yMax(), 650);
    for (int c : clicks) EXPECT_LE(c, 1);
    EXPECT_EQ(clicks[3], 0);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1 - 250.0f / 600, 1e-4f);

    // Dragging far past the end stops at the bottom of the content.
    ScriptedInput::Get().Swipe({150, 50}, {0, 2000}, 4);
    Frames(engine, 7);
    EXPECT_FLOAT_EQ(crt->screenRect().yMin(), 0);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
    scroll->SetNormalizedPosition({0, 1});
    Frames(engine, 1);
    EXPECT_FLOAT_EQ(crt->screenRect().yMax(), 400);
}

TEST(UiScroll, InertiaKeepsGlidingAndSlowsDown) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    SceneObject* view = MakeBox("View", canvas->transform(), 0, 0, 300, 400);
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    SceneObject* content = MakeBox("Content", view->transform(), 0, -1600, 300, 2000);  // top at the viewport top
    scroll->content.Reset(content->GetComponent<RectTransform>());
    ScriptedInput::Get().Swipe({150, 100}, {0, 60}, 3);
    Frames(engine, 5);
    float afterRelease = content->GetComponent<RectTransform>()->screenRect().y;
    float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 0);
    Frames(engine, 10);
    EXPECT_GT(content->GetComponent<RectTransform>()->screenRect().y, afterRelease);
    EXPECT_LT(scroll->velocity().y, v0);
}
