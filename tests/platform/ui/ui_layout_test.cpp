// Rectangles and containers: anchors, pivot and offsets place a widget in its
// parent and follow a screen resize; the canvas scale follows the screen, and a
// screen wider than tall takes the wide reference and placements;
// layout groups place active children in order with spacing, padding and
// alignment; a size fitter grows a list's content with its entries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/input/screen.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "support/ui_builders.h"

using namespace platform;
using testing_ui::MakeBox;
using testing_ui::MakeCanvas;

namespace {
// Checks the four fields one by one, so a failure says which is off, and `what` says which case it
// was. The checks are non-fatal: a wrong x still lets the size and the remaining cases be tested.
// EXPECT_FLOAT_EQ allows only a few units in the last place, so expected values have to be exact,
// not rounded.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_FLOAT_EQ(r.x, x) << what;
    EXPECT_FLOAT_EQ(r.y, y) << what;
    EXPECT_FLOAT_EQ(r.width, w) << what;
    EXPECT_FLOAT_EQ(r.height, h) << what;
}
}  // namespace

// Each row is worked out with y growing upwards from the bottom left. The size is the anchor span
// plus sizeDelta, and the pivot point sits at the anchor plus the position. For the top-right
// corner that is (720 - 10, 1280 - 20) = (710, 1260), less the full 100x50 because the pivot is
// 1,1, giving (610, 1210).
TEST(UiRect, AnchorsPivotAndOffsetsPlaceTheWidget) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect expected;  // on a 720x1280 screen at scale 1
    };
    // Where the anchors span the parent, sizeDelta is added to that span, so negative values
    // become margins: 720 - 40 = 680 wide and 1280 - 80 = 1200 high, centred by the pivot at (20,
    // 40). Rows are filled by position, so they must keep the order of the fields in Case.
    const Case cases[] = {
        {"centred fixed", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {260, 590, 200, 100}},
        {"top-right corner, pivot 1,1", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {610, 1210, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -80}, {0, 0}, {20, 40, 680, 1200}},
        {"top bar stretched in x", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {0, 1160, 720, 120}},
        {"pivot shifts an offset widget", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {5, 7}, {5, 7, 10, 10}},
    };
    for (const Case& c : cases) {
        // Every case builds its own engine and canvas. The screen size is not set here, so the
        // numbers count on starting at 720x1280 even though other tests change it through the
        // static Screen::SetSize.
        Engine engine;
        Canvas* canvas = MakeCanvas();
        SceneObject* o = CreateObject("W", &canvas->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->anchoredPosition = c.position;
        engine.Tick(1.0f / 60);
        ExpectRect(rt->screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.what);
    }
}

TEST(UiRect, AnchorsFollowAScreenResize) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    // A constant scale keeps the bar 100 high and the corner 50 wide after the resize, so only the
    // anchors can move the rectangles. With a scale that follows the screen, the sizes would
    // change too.
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    SceneObject* bar = CreateObject("Bar", &canvas->transform());
    auto* barRt = bar->AddComponent<RectTransform>();
    barRt->anchorMin = {0, 1};
    barRt->anchorMax = {1, 1};
    barRt->pivot = {0.5f, 1};
    barRt->sizeDelta = {0, 100};
    SceneObject* corner = CreateObject("Corner", &canvas->transform());
    auto* cornerRt = corner->AddComponent<RectTransform>();
    // The one point given serves as anchor and pivot alike, so the box lies wholly inside the
    // corner: 720 - 50 = 670, not 695 as with a centred pivot.
    cornerRt->SetAnchored({1, 0}, {50, 50});
    engine.Tick(1.0f / 60);
    ExpectRect(barRt->screenRect(), 0, 1180, 720, 100, "bar portrait");
    ExpectRect(cornerRt->screenRect(), 670, 0, 50, 50, "corner portrait");
    // No widget is touched after the resize; one tick alone must bring the new rectangles. The
    // bar's bottom goes to 720 - 100 = 620 and the corner's left edge to 1280 - 50 = 1230.
    Screen::SetSize(1280, 720);
    engine.Tick(1.0f / 60);
    ExpectRect(barRt->screenRect(), 0, 620, 1280, 100, "bar landscape");
    ExpectRect(cornerRt->screenRect(), 1230, 0, 50, 50, "corner landscape");
}

TEST(UiRect, CanvasScaleFollowsTheScreen) {
    struct Case {
        CanvasScaleMode mode;
        float match;
        int w, h;
        float scale;
        // The default lets the rows that test the match value leave this field out; it has to stay
        // last for that.
        CanvasScreenMatch fit = CanvasScreenMatch::MatchWidthOrHeight;
    };
    // Scales are ratios to a 720x1280 reference. At 1440x640 the ratios are 2 and 0.5; their logs
    // cancel out, so the blend is 1, where a plain average would give 1.25. Expand takes the
    // smaller ratio and Shrink the larger: 1280x720 gives 0.5625 and 1.7778. The 540x1170 row has
    // match 1 yet expects the width's 0.75, not the height's 0.914, so Expand must ignore match.
    const Case cases[] = {
        {CanvasScaleMode::ScaleWithScreenSize, 0, 1440, 2560, 2},       // twice the reference
        {CanvasScaleMode::ScaleWithScreenSize, 0, 1440, 1280, 2},       // width only
        {CanvasScaleMode::ScaleWithScreenSize, 1, 1440, 1280, 1},       // height only
        {CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1440, 640, 1},     // log blend of 2 and 0.5
        {CanvasScaleMode::ConstantPixelSize, 0, 1440, 2560, 1.5f},      // scaleFactor
        // Expand: the whole reference fits, on a tall phone, a tablet and a landscape window.
        {CanvasScaleMode::ScaleWithScreenSize, 1, 540, 1170, 0.75f, CanvasScreenMatch::Expand},
        {CanvasScaleMode::ScaleWithScreenSize, 0, 960, 1280, 1, CanvasScreenMatch::Expand},
        {CanvasScaleMode::ScaleWithScreenSize, 0, 1280, 720, 0.5625f, CanvasScreenMatch::Expand},
        {CanvasScaleMode::ScaleWithScreenSize, 0, 1280, 720, 1.7778f, CanvasScreenMatch::Shrink},
    };
    for (const Case& c : cases) {
        Engine engine;
        Canvas* canvas = MakeCanvas();
        canvas->scaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        canvas->screenMatchMode = c.fit;
        // Set in every case, though only the ConstantPixelSize row may show it; the other rows
        // fail if it leaks into their scale.
        canvas->scaleFactor = 1.5f;
        // ComputeScale is given the size, so the loop needs neither a resize nor a tick. The
        // tolerance leaves room for 1.7778, which is 16/9 rounded.
        EXPECT_NEAR(canvas->ComputeScale(c.w, c.h), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    // A widget of reference size covers the whole doubled screen.
    Engine engine;
    // Unlike the loop above, this part goes through the real screen size and a tick, so it also
    // shows that the computed scale reaches the widgets.
    Screen::SetSize(1440, 2560);
    Canvas* canvas = MakeCanvas();
    SceneObject* full = MakeBox("Full", canvas->transform(), 0, 0, 720, 1280);
    engine.Tick(1.0f / 60);
    ExpectRect(full->GetComponent<RectTransform>()->screenRect(), 0, 0, 1440, 2560, "doubled");
}

TEST(UiRect, AWideScreenTakesTheWideReferenceAndPlacements) {
    // A 1080x1920 portrait layout with a 1920x1080 one for screens held sideways: a
    // button at the bottom in portrait goes to the right edge when wide.
    struct Case {
        int w, h;
        float scale;
        Rect button;
    };
    // At scale 0.5 the portrait button is 150x60, centred at 540 / 2 - 75 = 195 and raised by 20 *
    // 0.5 = 10. The wide one is 90x100: its right edge is at 960 - 10 = 950, so x is 860, and y is
    // 270 - 50 = 220.
    const Case cases[] = {
        {540, 960, 0.5f, {195, 10, 150, 60}},         // tall: the portrait reference and place
        {1000, 1000, 1000.0f / 1920, {0, 0, 0, 0}},  // square is not wide (button checked below)
        {1001, 1000, 1001.0f / 1920, {0, 0, 0, 0}},  // one pixel wider is
        {960, 540, 0.5f, {860, 220, 90, 100}},        // wide: the wide reference and place
    };
    for (const Case& c : cases) {
        Engine engine;
        // Must agree with the size passed to ComputeScale below, because the rectangles come from
        // the screen while the scale check uses its arguments.
        Screen::SetSize(c.w, c.h);
        Canvas* canvas = MakeCanvas();
        canvas->referenceResolution = {1080, 1920};
        canvas->wideReferenceResolution = {1920, 1080};
        canvas->screenMatchMode = CanvasScreenMatch::Expand;
        SceneObject* b = CreateObject("Button", &canvas->transform());
        auto* rt = b->AddComponent<RectTransform>();
        rt->SetAnchored({0.5f, 0}, {300, 120}, {0, 20});
        auto* wide = b->AddComponent<WidePlacement>();
        // Anchor and pivot together at the middle of the right edge, so the -20 in x is a gap
        // between the button and that edge.
        wide->anchorMin = wide->anchorMax = wide->pivot = {1, 0.5f};
        wide->sizeDelta = {180, 200};
        wide->anchoredPosition = {-20, 0};
        engine.Tick(1.0f / 60);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        // The tolerance has to stay below 1/1920, about 0.0005: that is all that separates the
        // scale at 1001x1000 from the 1000/1920 the portrait reference would give there.
        EXPECT_NEAR(canvas->ComputeScale(c.w, c.h), c.scale, 1e-4f) << what;
        // A zero width marks the rows around the switch from tall to wide. For those the height
        // tells which placement was used: 200 units for the wide one against 120 for the usual
        // one, or about 104 and 62.5 pixels at 1000x1000.
        if (c.button.width > 0)
            ExpectRect(rt->screenRect(), c.button.x, c.button.y, c.button.width, c.button.height, what.c_str());
        else
            EXPECT_EQ(std::abs(rt->screenRect().height - 200 * c.scale) < 1e-3f, c.w > c.h)
                << what << ": the wide placement used";
        // Switched off, the widget keeps its usual place.
        wide->SetEnabled(false);
        engine.Tick(1.0f / 60);
        EXPECT_NEAR(rt->screenRect().height, 120 * c.scale, 1e-3f) << what << " without the wide placement";
    }
}

TEST(UiRect, LocalScaleShrinksAboutThePivot) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    SceneObject* o = CreateObject("Countdown", &canvas->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchored({0.5f, 0.5f}, {200, 100});
    SceneObject* child = MakeBox("Child", o->transform(), 0, 0, 100, 100);
    // Unscaled, the box would be at (260, 590). Halved about its centre (360, 640) it becomes
    // 100x50 at (310, 615). The child sits at its parent's bottom-left corner, so it starts at the
    // same point and is halved to 50x50.
    o->transform().SetLocalScale(0.5f);
    engine.Tick(1.0f / 60);
    ExpectRect(rt->screenRect(), 310, 615, 100, 50, "scaled");
    ExpectRect(child->GetComponent<RectTransform>()->screenRect(), 310, 615, 50, 50, "child scaled too");
}

TEST(UiLayout, VerticalGroupPlacesActiveChildrenInOrderWithSpacingAndPadding) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    SceneObject* list = MakeBox("List", canvas->transform(), 100, 200, 300, 800);  // top at y 1000
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    // The first value is the left inset, giving x = 100 + 10 = 110, and the third is the top one,
    // so the column starts at 1000 - 30 = 970.
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    SceneObject* a = MakeBox("A", list->transform(), 0, 0, 100, 50);
    SceneObject* hidden = MakeBox("Hidden", list->transform(), 0, 0, 100, 70);
    SceneObject* b = MakeBox("B", list->transform(), 0, 0, 120, 60);
    SceneObject* c = MakeBox("C", list->transform(), 0, 0, 80, 40);
    // An inactive child takes neither room nor spacing. If it were counted, B would lie 70 + 5 =
    // 75 lower.
    hidden->SetActive(false);
    engine.Tick(1.0f / 60);
    // The boxes were all made at 0, 0, so these places come from the group, while the differing
    // sizes are the children's own because size control is off.
    ExpectRect(a->GetComponent<RectTransform>()->screenRect(), 110, 1000 - 30 - 50, 100, 50, "A");
    ExpectRect(b->GetComponent<RectTransform>()->screenRect(), 110, 1000 - 30 - 50 - 5 - 60, 120, 60, "B");
    // The 115 is what lies above C's gap: A's 50, a spacing of 5 and B's 60.
    ExpectRect(c->GetComponent<RectTransform>()->screenRect(), 110, 1000 - 30 - 115 - 5 - 40, 80, 40, "C");
    // Reordering the children reorders the column.
    c->transform().SetAsFirstSibling();
    engine.Tick(1.0f / 60);
    ExpectRect(c->GetComponent<RectTransform>()->screenRect(), 110, 1000 - 30 - 40, 80, 40, "C first");
}

TEST(UiLayout, HorizontalGroupControlsAndExpandsChildSizes) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    SceneObject* row = MakeBox("Row", canvas->transform(), 0, 0, 330, 100);
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 15;
    // Control lets the group set the children's sizes, and expanding shares out the spare room.
    // Both are needed to turn the 10x10 boxes below into 100x100 ones.
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandWidth = group->childForceExpandHeight = true;
    SceneObject* kids[3];
    for (int i = 0; i < 3; ++i) kids[i] = MakeBox("K" + std::to_string(i), row->transform(), 0, 0, 10, 10);
    engine.Tick(1.0f / 60);
    // (330 - 2 * 15) / 3 = 100 each, full height.
    for (int i = 0; i < 3; ++i)
        ExpectRect(kids[i]->GetComponent<RectTransform>()->screenRect(), 115.0f * i, 0, 100, 100, "expanded");
}

TEST(UiLayout, ChildAlignmentPlacesTheBlock) {
    struct Case {
        TextAnchor alignment;
        float x, y;  // of the single 100x100 child in a 300x300 group at the origin
    };
    // Since y grows upwards, an upper alignment means the larger y: 300 - 100 = 200. The middle
    // gives (300 - 100) / 2 = 100 and the lower edge 0.
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 200},   {TextAnchor::MiddleCenter, 100, 100},
                          {TextAnchor::LowerRight, 200, 0}, {TextAnchor::UpperCenter, 100, 200}};
    for (const Case& c : cases) {
        Engine engine;
        Canvas* canvas = MakeCanvas();
        SceneObject* g = MakeBox("G", canvas->transform(), 0, 0, 300, 300);
        g->AddComponent<VerticalLayoutGroup>()->childAlignment = c.alignment;
        SceneObject* k = MakeBox("K", g->transform(), 0, 0, 100, 100);
        engine.Tick(1.0f / 60);
        ExpectRect(k->GetComponent<RectTransform>()->screenRect(), c.x, c.y, 100, 100, "aligned");
    }
}

TEST(UiLayout, GridFillsRowsFromTheTop) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    SceneObject* grid = MakeBox("Grid", canvas->transform(), 0, 0, 350, 400);
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    g->padding = {5, 5, 5, 5};
    SceneObject* cells[5];
    // The boxes are made 1x1 so that the 100x50 expected below can only come from cellSize. Five
    // of them leave the second row short.
    for (int i = 0; i < 5; ++i) cells[i] = MakeBox("C" + std::to_string(i), grid->transform(), 0, 0, 1, 1);
    engine.Tick(1.0f / 60);
    // 350 wide fits 3 columns (5 + 3 * 100 + 2 * 10 = 325).
    int columns = 0, rows = 0;
    // GridShape takes the number of cells and the grid's full width, padding included, and answers
    // through its last two arguments. A fourth column would need 5 + 400 + 30 + 5 = 440, so five
    // cells make two rows.
    g->GridShape(5, 350, columns, rows);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 2);
    ExpectRect(cells[0]->GetComponent<RectTransform>()->screenRect(), 5, 400 - 5 - 50, 100, 50, "first");
    // Two steps of 100 + 10 after the left padding: 5 + 220 = 225.
    ExpectRect(cells[2]->GetComponent<RectTransform>()->screenRect(), 225, 345, 100, 50, "end of row");
    ExpectRect(cells[3]->GetComponent<RectTransform>()->screenRect(), 5, 345 - 20 - 50, 100, 50, "second row");
}

TEST(UiLayout, SizeFitterGrowsContentWithItsEntries) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    SceneObject* content = CreateObject("Content", &canvas->transform());
    auto* rt = content->AddComponent<RectTransform>();
    // Stretched along the parent's top edge with the pivot on top, so the width follows the parent
    // and added height extends downwards.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 0};
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->padding = {0, 0, 5, 5};
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) {
        SceneObject* e = MakeBox("E", content->transform(), 0, 0, 100, 60);
        // The last entry asks for 90 but is 60 high, so the two heights checked below show which
        // of the two numbers the group went by.
        if (i == 3) e->AddComponent<LayoutElement>()->preferredHeight = 90;  // but size is kept without control
    }
    engine.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(rt->screenRect().height, 5 + 4 * 60 + 3 * 10 + 5);
    // Once the group controls heights, the 90 counts and the other entries keep their 60, so the
    // content goes from 280 to 310. The change must take effect at the next tick without any other
    // call.
    group->childControlHeight = true;
    engine.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(rt->screenRect().height, 5 + 3 * 60 + 90 + 3 * 10 + 5);
}
