// One layout pass of a screen of 100 widgets: a canvas with a header of
// buttons in a horizontal row, a scrolling list of entries (image, label and
// buy button each) in a vertical group with a size fitter, and a grid of icons;
// and the same screen as a menu driven by keys, whose pass also finds which of
// its 24 buttons a player could reach (a hit test at each).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {
SceneObject* Box(const char* name, Transform& parent, Vec2 size) {
    SceneObject* o = CreateObject(name, &parent);
    o->AddComponent<RectTransform>()->SetAnchored({0, 1}, size);
    return o;
}

int BuildScreen(bool navigable) {
    int widgets = 0;
    SceneObject* root = CreateObject("Shop");
    root->AddComponent<Canvas>();
    if (navigable) root->AddComponent<MenuNavigation>();
    SceneObject* header = Box("Header", root->transform(), {720, 120});
    auto* row = header->AddComponent<HorizontalLayoutGroup>();
    row->childControlWidth = row->childForceExpandWidth = true;
    row->spacing = 8;
    for (int i = 0; i < 4; ++i) {
        SceneObject* tab = Box("Tab", header->transform(), {100, 100});
        tab->AddComponent<Image>();
        tab->AddComponent<Button>();
        Box("Label", tab->transform(), {100, 40})->AddComponent<Text>()->text = "Items";
        widgets += 2;
    }
    SceneObject* view = Box("View", root->transform(), {720, 900});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    SceneObject* content = Box("Content", view->transform(), {720, 0});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 6;
    column->childControlWidth = column->childForceExpandWidth = true;
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->content.Reset(content->GetComponent<RectTransform>());
    widgets += 1;
    for (int i = 0; i < 20; ++i) {
        SceneObject* entry = Box("Entry", content->transform(), {720, 140});
        entry->AddComponent<Image>();
        Box("Icon", entry->transform(), {100, 100})->AddComponent<Image>();
        Box("Name", entry->transform(), {300, 50})->AddComponent<Text>()->text = "Magnet " + std::to_string(i);
        SceneObject* buy = Box("Buy", entry->transform(), {160, 80});
        buy->AddComponent<Image>();
        buy->AddComponent<Button>();
        widgets += 4;
    }
    SceneObject* grid = Box("Grid", root->transform(), {720, 260});
    grid->AddComponent<GridLayoutGroup>()->cellSize = {80, 80};
    for (int i = 0; i < 19; ++i) {
        Box("Cell", grid->transform(), {80, 80})->AddComponent<Image>();
        ++widgets;
    }
    return widgets;
}
}  // namespace

static void BM_UiLayoutPass100Widgets(benchmark::State& state) {
    Engine engine;
    int widgets = BuildScreen(state.range(0) != 0);
    engine.Tick(1.0f / 60);  // first frame: awake, registration, capacities
    UiSystem& ui = UiSystem::Get();
    for (auto _ : state) {
        ui.LayoutNow();
        benchmark::ClobberMemory();
    }
    state.counters["widgets"] = widgets;
}
// Argument: 1 when the screen is a navigable menu.
BENCHMARK(BM_UiLayoutPass100Widgets)->Arg(0)->Arg(1);
