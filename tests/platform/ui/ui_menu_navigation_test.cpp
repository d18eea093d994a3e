// Menus driven by keys: the arrows pick the nearest widget in their
// direction (straight lines win over nearer diagonals, nothing there keeps
// the focus); a popup takes the focus, what its backdrop covers cannot be
// reached, and closing it returns the focus to where it was; focusing an
// entry of a scrolling list scrolls it whole into view; Return presses the
// focused button and not also a Return shortcut; sliders step with the arrows
// along them; an input field starts typing on Return and keeps the arrows
// while typed into; a touch hides the ring, which is drawn above its canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/scripted_input.h"
#include "platform/input/input_system.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "support/ui_builders.h"

using namespace platform;
using testing_ui::MakeBox;
using testing_ui::MakeButton;
using testing_ui::MakeCanvas;

namespace {
constexpr float k_NavStep = 1.0f / 60;

void RunFrames(Engine& e, int frames) {
    for (int i = 0; i < frames; ++i) e.Tick(k_NavStep);
}

// A key pressed in one frame and let go in the next.
void KeyPress(Engine& e, KeyCode key) {
    InputSystem::Get().PushKeyDown(key);
    RunFrames(e, 1);
    InputSystem::Get().PushKeyUp(key);
    RunFrames(e, 1);
}

std::string FocusName() {
    Selectable* s = UiSystem::Get().navigationFocus();
    return s ? s->sceneObject().name() : "none";
}

MenuNavigation* MakeMenu(SceneObject& root, Selectable* first = nullptr) {
    auto* nav = root.AddComponent<MenuNavigation>();
    nav->firstSelected.Reset(first);
    return nav;
}

// A full-screen popup under `parent`: a backdrop that takes touches, and one button in its middle.
SceneObject* MakePopup(Transform& parent, Button** button, bool backdrop = true) {
    SceneObject* popup = MakeBox("Popup", parent, 0, 0, 720, 1280);
    if (backdrop) popup->AddComponent<Image>();
    *button = MakeButton("PopupButton", popup->transform(), 260, 600, 200, 80, nullptr);
    MakeMenu(*popup);
    return popup;
}
}  // namespace

TEST(UiMenuNavigation, ArrowsPickTheNearestWidgetInTheirDirection) {
    struct Box {
        const char* name;
        float x, y, w, h;  // centre and size
    };
    struct Case {
        const char* from;
        KeyCode key;
        const char* to;
    };
    struct Layout {
        std::vector<Box> boxes;
        std::vector<Case> cases;
    };
    const Layout layouts[] = {
        // Scattered buttons of one size.
        {{{"A", 100, 1000, 120, 80}, {"B", 500, 1000, 120, 80}, {"D", 250, 850, 120, 80}, {"E", 100, 400, 120, 80},
          {"F", 600, 700, 120, 80}},
         {
             {"A", KeyCode::RightArrow, "B"},  // along the row, though the diagonal D is nearer
             {"A", KeyCode::DownArrow, "D"},   // E is straight below but four times as far
             {"A", KeyCode::LeftArrow, "A"},   // nothing there: the focus stays
             {"A", KeyCode::UpArrow, "A"},
             {"B", KeyCode::DownArrow, "F"},
             {"E", KeyCode::UpArrow, "A"},     // straight up beats the nearer diagonal D
             {"E", KeyCode::RightArrow, "F"},  // D is more up than right
             {"D", KeyCode::LeftArrow, "A"},
             {"F", KeyCode::LeftArrow, "D"},
         }},
        // A wide button over a row of two, over another wide one (game over's buttons).
        {{{"Wide", 360, 600, 600, 100}, {"Left", 200, 450, 280, 80}, {"Right", 520, 450, 280, 80},
          {"Bottom", 360, 250, 600, 80}},
         {
             {"Wide", KeyCode::DownArrow, "Left"},  // the next row, not the nearest straight below
             {"Right", KeyCode::UpArrow, "Wide"},
             {"Right", KeyCode::DownArrow, "Bottom"},
             {"Right", KeyCode::LeftArrow, "Left"},
             {"Bottom", KeyCode::UpArrow, "Left"},
         }},
    };
    for (const Layout& layout : layouts)
        for (const Case& c : layout.cases) {
            SCOPED_TRACE(std::string(c.from) + " " + KeyShortcut::KeyCodeName(c.key));
            Engine engine;
            Canvas* canvas = MakeCanvas();
            Button* from = nullptr;
            for (const Box& b : layout.boxes) {
                Button* made =
                    MakeButton(b.name, canvas->transform(), b.x - b.w / 2, b.y - b.h / 2, b.w, b.h, nullptr);
                if (std::string(b.name) == c.from) from = made;
            }
            MakeMenu(canvas->sceneObject(), from);
            RunFrames(engine, 1);
            KeyPress(engine, c.key);  // shows the ring on the first widget, moves nothing
            ASSERT_EQ(FocusName(), c.from);
            KeyPress(engine, c.key);
            EXPECT_EQ(FocusName(), c.to);
        }
}

TEST(UiMenuNavigation, OnlyMenusAreDrivenAndATouchHidesTheRing) {
    Engine engine;
    Canvas* hud = MakeCanvas("Hud");
    MakeButton("Pause", hud->transform(), 600, 1160, 100, 100, nullptr);
    RunFrames(engine, 1);
    EXPECT_FALSE(UiSystem::Get().navigationActive()) << "a canvas without MenuNavigation is not a menu";
    KeyPress(engine, KeyCode::DownArrow);
    EXPECT_EQ(UiSystem::Get().navigationFocus(), nullptr);

    Canvas* menu = MakeCanvas("Menu", 1);
    int playClicks = 0;
    Button* play = MakeButton("Play", menu->transform(), 200, 500, 300, 120, &playClicks);
    MakeMenu(menu->sceneObject());
    play->interactable = false;
    RunFrames(engine, 1);
    EXPECT_FALSE(UiSystem::Get().navigationActive()) << "nothing in it can be used";
    play->interactable = true;
    RunFrames(engine, 1);
    ASSERT_TRUE(UiSystem::Get().navigationActive());
    EXPECT_EQ(FocusName(), "Play") << "the widget nearest the menu's middle";
    EXPECT_FALSE(UiSystem::Get().focusRingShown()) << "hidden until an arrow or Return is pressed";

    KeyPress(engine, KeyCode::UpArrow);
    ASSERT_TRUE(UiSystem::Get().focusRingShown());
    // The ring surrounds the widget, drawn after its canvas's widgets.
    const Rect ring = UiSystem::Get().focusRingRect();
    const Rect button = play->rectTransform()->screenRect();
    EXPECT_LT(ring.xMin(), button.xMin());
    EXPECT_GT(ring.xMax(), button.xMax());
    EXPECT_LT(ring.yMin(), button.yMin());
    EXPECT_GT(ring.yMax(), button.yMax());
    const std::vector<UiDrawItem>& items = UiSystem::Get().drawList();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items.back().kind, UiDrawItem::Kind::FocusRing);
    EXPECT_EQ(items.back().rect, ring);
    EXPECT_EQ(items.back().canvasSortOrder, 1);

    ScriptedInput::Get().Tap({10, 10});
    RunFrames(engine, 3);
    EXPECT_FALSE(UiSystem::Get().focusRingShown());
    for (const UiDrawItem& item : UiSystem::Get().drawList()) EXPECT_NE(item.kind, UiDrawItem::Kind::FocusRing);

    // A pad's A is Return: its first press shows the ring and presses nothing, the next presses.
    KeyPress(engine, KeyCode::Return);
    EXPECT_TRUE(UiSystem::Get().focusRingShown()) << "Return shows the hidden ring";
    EXPECT_EQ(playClicks, 0);
    KeyPress(engine, KeyCode::Return);
    EXPECT_EQ(playClicks, 1);
}

TEST(UiMenuNavigation, APopupTakesTheFocusBlocksWhatItCoversAndGivesItBack) {
    for (bool backdrop : {true, false}) {
        SCOPED_TRACE(backdrop ? "with a backdrop" : "without a backdrop");
        Engine engine;
        Canvas* canvas = MakeCanvas();
        Button* left = MakeButton("Left", canvas->transform(), 40, 100, 200, 100, nullptr);
        MakeButton("Right", canvas->transform(), 480, 100, 200, 100, nullptr);
        MakeMenu(canvas->sceneObject(), left);
        Button* inPopup = nullptr;
        SceneObject* popup = MakePopup(canvas->transform(), &inPopup, backdrop);
        popup->SetActive(false);
        RunFrames(engine, 1);
        KeyPress(engine, KeyCode::RightArrow);
        KeyPress(engine, KeyCode::RightArrow);
        ASSERT_EQ(FocusName(), "Right");

        popup->SetActive(true);
        RunFrames(engine, 1);
        EXPECT_EQ(FocusName(), "PopupButton") << "the menu that came up above takes the focus";
        KeyPress(engine, KeyCode::DownArrow);
        KeyPress(engine, KeyCode::LeftArrow);
        EXPECT_EQ(FocusName(), backdrop ? "PopupButton" : "Left") << "only what a touch could reach";

        popup->SetActive(false);
        RunFrames(engine, 1);
        EXPECT_EQ(FocusName(), backdrop ? "Right" : "Left") << "back where the player was";
    }
}

TEST(UiMenuNavigation, FocusingAListEntryScrollsItWholeIntoView) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    Button* tab = MakeButton("Tab", canvas->transform(), 0, 1100, 300, 100, nullptr);
    SceneObject* view = MakeBox("View", canvas->transform(), 0, 600, 300, 450);
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    SceneObject* content = CreateObject("Content", &view->transform());
    auto* crt = content->AddComponent<RectTransform>();
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, 0};
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->childControlWidth = group->childForceExpandWidth = true;
    group->spacing = 50;
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->content.Reset(crt);
    std::vector<Button*> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back(MakeButton("Entry" + std::to_string(i), content->transform(), 0, 0, 300, 100, nullptr));
    MakeMenu(canvas->sceneObject(), tab);
    RunFrames(engine, 1);
    const Rect vp = view->GetComponent<RectTransform>()->screenRect();

    KeyPress(engine, KeyCode::DownArrow);
    for (int i = 0; i < 8; ++i) {
        KeyPress(engine, KeyCode::DownArrow);
        ASSERT_EQ(FocusName(), "Entry" + std::to_string(i)) << "entries scrolled out count";
        const Rect r = entries[static_cast<std::size_t>(i)]->rectTransform()->screenRect();
        EXPECT_GE(r.yMin(), vp.yMin() - 0.01f) << i;
        EXPECT_LE(r.yMax(), vp.yMax() + 0.01f) << i;
    }
    EXPECT_LT(scroll->normalizedPosition().y, 0.01f) << "scrolled to the bottom";
    for (int i = 0; i < 8; ++i) KeyPress(engine, KeyCode::UpArrow);
    EXPECT_EQ(FocusName(), "Tab");

    // A popup over the list: its hidden entries are covered too, and the list stays put.
    Button* inPopup = nullptr;
    MakePopup(canvas->transform(), &inPopup);
    RunFrames(engine, 1);
    const float before = crt->screenRect().yMax();
    for (KeyCode k : {KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::UpArrow}) {
        KeyPress(engine, k);
        EXPECT_EQ(FocusName(), "PopupButton");
        EXPECT_FLOAT_EQ(crt->screenRect().yMax(), before);
    }
}

TEST(UiMenuNavigation, ReturnPressesTheFocusedButtonNotAReturnShortcut) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    int cancelClicks = 0, confirmClicks = 0;
    Button* cancel = MakeButton("Cancel", canvas->transform(), 40, 100, 200, 100, &cancelClicks);
    Button* confirm = MakeButton("Confirm", canvas->transform(), 480, 100, 200, 100, &confirmClicks);
    auto* shortcut = confirm->sceneObject().AddComponent<KeyShortcut>();
    shortcut->key = "Return";
    shortcut->Awake();  // as a content file, which sets the key before Awake
    MakeMenu(canvas->sceneObject(), cancel);
    RunFrames(engine, 1);

    KeyPress(engine, KeyCode::Return);
    EXPECT_EQ(confirmClicks, 1) << "without the ring Return is the shortcut's";
    EXPECT_EQ(cancelClicks, 0);

    KeyPress(engine, KeyCode::DownArrow);
    KeyPress(engine, KeyCode::Return);
    EXPECT_EQ(cancelClicks, 1);
    EXPECT_EQ(confirmClicks, 1) << "the press was the focused button's";
    cancel->interactable = false;
    RunFrames(engine, 1);
    EXPECT_EQ(FocusName(), "Confirm") << "the focus leaves a button that can no longer be used";
    KeyPress(engine, KeyCode::Return);
    EXPECT_EQ(confirmClicks, 2) << "one click for one press";
}

TEST(UiMenuNavigation, SlidersStepAlongTheirTrackAndLetTheFocusGoAcross) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    SceneObject* o = MakeBox("Volume", canvas->transform(), 100, 600, 400, 40);
    o->AddComponent<Image>();
    auto* slider = o->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 20;
    slider->SetValueWithoutNotify(10);
    MakeButton("Close", canvas->transform(), 200, 300, 200, 100, nullptr);
    MakeMenu(canvas->sceneObject(), slider);
    std::vector<float> seen;
    slider->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    RunFrames(engine, 1);
    KeyPress(engine, KeyCode::RightArrow);  // shows the ring
    ASSERT_EQ(FocusName(), "Volume");

    KeyPress(engine, KeyCode::RightArrow);
    KeyPress(engine, KeyCode::LeftArrow);
    KeyPress(engine, KeyCode::LeftArrow);
    EXPECT_EQ(seen, (std::vector<float>{12, 10, 8})) << "a tenth of the range a press";
    for (int i = 0; i < 6; ++i) KeyPress(engine, KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(slider->value(), 0) << "clamped at the end";

    KeyPress(engine, KeyCode::DownArrow);
    EXPECT_EQ(FocusName(), "Close");
    EXPECT_FLOAT_EQ(slider->value(), 0);
    KeyPress(engine, KeyCode::UpArrow);
    EXPECT_EQ(FocusName(), "Volume");
}

TEST(UiMenuNavigation, ReturnStartsTypingAndTheFieldKeepsTheKeysUntilItsEditEnds) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    SceneObject* o = MakeBox("Name", canvas->transform(), 100, 600, 400, 80);
    o->AddComponent<Image>();
    auto* field = o->AddComponent<InputField>();
    int okClicks = 0;
    MakeButton("Ok", canvas->transform(), 200, 300, 200, 100, &okClicks);
    MakeMenu(canvas->sceneObject(), field);
    std::vector<std::string> submitted;
    field->onSubmit.Subscribe([&](const std::string& s) { submitted.push_back(s); });
    RunFrames(engine, 1);
    KeyPress(engine, KeyCode::DownArrow);
    ASSERT_EQ(FocusName(), "Name");

    KeyPress(engine, KeyCode::Return);
    ASSERT_TRUE(field->isFocused()) << "Return starts typing";
    EXPECT_TRUE(submitted.empty()) << "the press that starts the edit does not end it";
    InputSystem::Get().PushText("Ann");
    RunFrames(engine, 1);
    KeyPress(engine, KeyCode::LeftArrow);
    KeyPress(engine, KeyCode::DownArrow);
    EXPECT_EQ(field->caretPosition(), 2) << "the arrows move the caret while typing";
    EXPECT_EQ(FocusName(), "Name");
    KeyPress(engine, KeyCode::Return);
    EXPECT_EQ(submitted, std::vector<std::string>{"Ann"});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(okClicks, 0) << "the Return that ends the edit presses nothing else";

    KeyPress(engine, KeyCode::DownArrow);
    EXPECT_EQ(FocusName(), "Ok");
    KeyPress(engine, KeyCode::Return);
    EXPECT_EQ(okClicks, 1);
}
