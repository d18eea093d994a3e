// Touches reach buttons by the pointer rules: a click needs press and release
// on the same button; widgets under an inactive object or a disabled canvas
// are neither hit nor clicked; a non-interactable button ignores the touch
// but still blocks it; the topmost widget (canvas sort order, then hierarchy
// order) wins, and raycast-target images block what lies below them.
#include <gtest/gtest.h>

#include "platform/headless/scripted_input.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "support/ui_builders.h"

using namespace platform;
using testing_ui::MakeBox;
using testing_ui::MakeButton;
using testing_ui::MakeCanvas;

namespace {
constexpr float k_ButtonStep = 1.0f / 60;

void TapAndSettle(Engine& engine, Vec2 p) {
    ScriptedInput::Get().Tap(p);
    for (int i = 0; i < 3; ++i) engine.Tick(k_ButtonStep);
}
}  // namespace

TEST(UiButton, ClickFiresOnReleaseOverTheButton) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("Play", canvas->transform(), 100, 100, 200, 80, &clicks);
    ScriptedInput::Get().Tap({150, 130});
    engine.Tick(k_ButtonStep);
    EXPECT_EQ(clicks, 0) << "a press alone is not a click";
    engine.Tick(k_ButtonStep);
    EXPECT_EQ(clicks, 1);
    TapAndSettle(engine, {310, 130});  // just right of the button
    EXPECT_EQ(clicks, 1);
}

TEST(UiButton, PressOnOneButtonAndReleaseOnAnotherClicksNeither) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    int a = 0, b = 0;
    MakeButton("A", canvas->transform(), 0, 0, 100, 100, &a);
    MakeButton("B", canvas->transform(), 200, 0, 100, 100, &b);
    ScriptedInput& in = ScriptedInput::Get();
    in.Press({50, 50});
    in.MoveTo({250, 50});
    in.Release();
    for (int i = 0; i < 4; ++i) engine.Tick(k_ButtonStep);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST(UiButton, HiddenButtonsReceiveNoClick) {
    // Each case hides the button a different way; a visible twin elsewhere proves input works.
    enum class Hide { DeactivatedPanel, DisabledCanvas, DisabledNestedCanvas, DisabledButtonComponent };
    for (Hide hide : {Hide::DeactivatedPanel, Hide::DisabledCanvas, Hide::DisabledNestedCanvas,
                      Hide::DisabledButtonComponent}) {
        Engine engine;
        Canvas* canvas = MakeCanvas();
        Canvas* other = MakeCanvas("Other");
        SceneObject* panel = MakeBox("Panel", canvas->transform(), 0, 0, 720, 1280);
        int hidden = 0, visible = 0;
        Button* b = MakeButton("Hidden", panel->transform(), 100, 100, 200, 80, &hidden);
        MakeButton("Visible", other->transform(), 400, 400, 100, 100, &visible);
        engine.Tick(k_ButtonStep);
        switch (hide) {
            case Hide::DeactivatedPanel: panel->SetActive(false); break;
            case Hide::DisabledCanvas: canvas->SetEnabled(false); break;
            case Hide::DisabledNestedCanvas: panel->AddComponent<Canvas>()->SetEnabled(false); break;
            case Hide::DisabledButtonComponent: b->SetEnabled(false); break;
        }
        TapAndSettle(engine, {150, 130});
        TapAndSettle(engine, {450, 450});
        EXPECT_EQ(hidden, 0) << "case " << static_cast<int>(hide);
        EXPECT_EQ(visible, 1) << "case " << static_cast<int>(hide);
        bool drawn = false;
        for (const UiDrawItem& item : UiSystem::Get().drawList()) drawn |= item.graphic == b->targetGraphic.get();
        EXPECT_EQ(drawn, hide == Hide::DisabledButtonComponent) << "case " << static_cast<int>(hide);
    }
}

TEST(UiButton, NonInteractableButtonIgnoresTouchAndBlocksWhatIsBelow) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    int below = 0, top = 0;
    MakeButton("Below", canvas->transform(), 100, 100, 200, 80, &below);
    Button* b = MakeButton("Top", canvas->transform(), 100, 100, 200, 80, &top);
    b->interactable = false;
    TapAndSettle(engine, {150, 130});
    EXPECT_EQ(top, 0);
    EXPECT_EQ(below, 0);
    EXPECT_FALSE(b->Click());
    b->interactable = true;
    TapAndSettle(engine, {150, 130});
    EXPECT_EQ(top, 1);
    EXPECT_EQ(below, 0);
}

TEST(UiButton, ADisabledButtonFadesItsLabelAndIcon) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    Button* b = MakeButton("Buy", canvas->transform(), 0, 0, 200, 80, nullptr);
    auto* label = MakeBox("Label", b->transform(), 0, 0, 200, 80)->AddComponent<Text>();
    label->text = "Buy";
    engine.Tick(1.0f / 60);
    EXPECT_EQ(label->drawColor().a, 1.0f);
    b->interactable = false;
    engine.Tick(1.0f / 60);
    EXPECT_LT(label->drawColor().a, 0.7f) << "the label reads as unusable too";
    b->interactable = true;
    engine.Tick(1.0f / 60);
    EXPECT_EQ(label->drawColor().a, 1.0f);
}

TEST(UiButton, TopmostWidgetWins) {
    // Overlapping buttons: sort order of the canvases decides, then hierarchy order.
    struct Case {
        int sortA, sortB;
        bool sameCanvas;
        int expectA, expectB;
    };
    const Case cases[] = {
        {0, 0, true, 0, 1},   // same canvas: the later sibling is drawn on top
        {5, 0, false, 1, 0},  // canvas A sorts above B although created first
        {0, 5, false, 0, 1},
        {0, 0, false, 0, 1},  // equal sort order: the later canvas is on top
    };
    for (const Case& c : cases) {
        Engine engine;
        Canvas* ca = MakeCanvas("A", c.sortA);
        Canvas* cb = c.sameCanvas ? ca : MakeCanvas("B", c.sortB);
        int a = 0, b = 0;
        MakeButton("A", ca->transform(), 0, 0, 300, 300, &a);
        MakeButton("B", cb->transform(), 100, 100, 300, 300, &b);
        TapAndSettle(engine, {200, 200});
        EXPECT_EQ(a, c.expectA) << "sorts " << c.sortA << "/" << c.sortB;
        EXPECT_EQ(b, c.expectB) << "sorts " << c.sortA << "/" << c.sortB;
        TapAndSettle(engine, {50, 50});  // only A is there
        EXPECT_EQ(a, c.expectA + 1);
    }
}

TEST(UiButton, RaycastTargetsBlockAndLabelsLetThrough) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton("Button", canvas->transform(), 0, 0, 400, 400, &clicks);
    // A label inside the button passes the touch to the button.
    SceneObject* label = MakeBox("Label", b->transform(), 0, 0, 400, 100);
    label->AddComponent<Text>()->text = "Run!";
    // An overlay image on top of the right half blocks it.
    SceneObject* overlay = MakeBox("Overlay", canvas->transform(), 200, 0, 200, 400);
    Image* overlayImage = overlay->AddComponent<Image>();
    TapAndSettle(engine, {50, 50});
    EXPECT_EQ(clicks, 1);
    TapAndSettle(engine, {300, 300});
    EXPECT_EQ(clicks, 1);
    overlayImage->raycastTarget = false;
    TapAndSettle(engine, {300, 300});
    EXPECT_EQ(clicks, 2);
}

TEST(UiButton, ColourTintShowsPressedAndDisabledLooks) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    Button* b = MakeButton("B", canvas->transform(), 0, 0, 100, 100, nullptr);
    b->pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    b->disabledColor = Color(1, 1, 1, 0.25f);
    Graphic* g = b->targetGraphic.get();
    ASSERT_NE(g, nullptr);
    engine.Tick(k_ButtonStep);
    EXPECT_EQ(g->drawColor(), Color::White());
    ScriptedInput::Get().Press({50, 50});
    engine.Tick(k_ButtonStep);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(g->drawColor(), Color(0.5f, 0.5f, 0.5f, 1));
    ScriptedInput::Get().Release();
    engine.Tick(k_ButtonStep);
    EXPECT_FALSE(b->isPressed());
    b->interactable = false;
    engine.Tick(k_ButtonStep);
    EXPECT_EQ(g->drawColor(), Color(1, 1, 1, 0.25f));
}

TEST(UiButton, ListenerMayRemoveItselfAndDeactivateTheScreen) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton("B", canvas->transform(), 0, 0, 100, 100, nullptr);
    int id = 0;
    id = b->onClick.Subscribe([&] {
        ++clicks;
        b->onClick.Unsubscribe(id);
        canvas->sceneObject().SetActive(false);
    });
    TapAndSettle(engine, {50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->onClick.subscriberCount(), 0);
    canvas->sceneObject().SetActive(true);
    TapAndSettle(engine, {50, 50});
    EXPECT_EQ(clicks, 1);
}
