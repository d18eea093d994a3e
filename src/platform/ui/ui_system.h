// UiSystem: the engine service that lays the widgets out, routes touches to
// them and lists what to draw (see ui.h for the frame stages it runs in).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/runtime/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/text_metrics.h"

namespace platform {

// One thing to draw, in drawing order (later draws on top). Pixels, origin bottom-left.
struct UiDrawItem {
    // FocusRing: the keyboard focus around a widget (no graphic; its sprite is drawn sliced).
    enum class Kind { Image, Text, FocusRing };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;  // the Image or Text (more settings on it); null for a FocusRing
    Rect rect;                         // Image: drawRect(); Text: the widget's rectangle
    Rect clip;                         // scissor rectangle (the screen when nothing clips)
    Color color;                       // drawColor()
    const Sprite* sprite = nullptr;    // Image: activeSprite() (null: solid colour)
    Rect uv{0, 0, 1, 1};               // Image: part of the sprite
    Vec2 pixelScale{1, 1};             // pixels per canvas unit (sliced borders, text)
    int canvasSortOrder = 0;
};

class UiSystem final : public EngineSystem {
public:
    // Finger travel in pixels before a touch on a scrolling list becomes a drag.
    static constexpr float k_DragThreshold = 10.0f;
    // The focus ring's colours: a bright band with a dark edge on both sides.
    static constexpr Color k_RingColor{1.0f, 0.86f, 0.18f, 1.0f};
    static constexpr Color k_RingEdgeColor{0.04f, 0.06f, 0.1f, 0.9f};

    UiSystem();
    ~UiSystem() override;
    // The service of the running engine (created on first use, after the input service).
    static UiSystem& Get();

    void OnStage(FrameStage stage) override;

    // Raised when any button is pressed (a tap, Return on the focus, a
    // shortcut), before its own handlers: one listener gives every button its click.
    Event<> buttonClicked;

    // Lays out every active canvas now (the stages do this; tests and tools may call it).
    void LayoutNow();
    // What to draw, as laid out by the last LateUpdate stage (built on the
    // first call after it); its pointers are valid until the end of that frame.
    const std::vector<UiDrawItem>& drawList();
    // Topmost raycast target at `screenPoint` (pixels), or null; uses the last layout pass.
    RectTransform* Raycast(Vec2 screenPoint) const;

    // The metrics text is laid out with; null restores the fixed headless metric.
    void SetTextMetrics(std::unique_ptr<TextMetrics> metrics);
    const TextMetrics& textMetrics() const { return *m_Metrics; }

    // The input field that receives typing (null when none).
    InputField* focusedField() const { return m_Focused.get(); }
    // The selectable a touch at `screenPoint` would reach (null: none); uses the last layout pass.
    Selectable* SelectableAt(Vec2 screenPoint) const;

    // Menu navigation by keys (focus_navigator.h). True when the last layout
    // pass found a shown navigable menu with a widget that can be reached:
    // the arrows and Return then drive the focus, and a backend must not turn
    // the arrows into swipes.
    bool navigationActive() const { return m_Navigation.active(); }
    // The widget the keys would press (null when no menu can be driven).
    Selectable* navigationFocus() const { return m_Navigation.focused(); }
    // The focus ring is shown (an arrow was pressed since the last touch) and drawn around navigationFocus().
    bool focusRingShown() const { return m_Navigation.highlightShown(); }
    // The rectangles of the ring around navigationFocus() (pixels): its bright band and the dark edge
    // under it; empty while it is not shown.
    Rect focusRingRect() const;
    Rect focusRingEdgeRect() const;
    // True when menu navigation used `key` in this frame (a key shortcut then ignores it).
    bool NavigationUsedKey(KeyCode key) const;

    // Widgets register themselves (Canvas::OnEnable / OnDisable, InputField focus).
    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    void SetFocused(InputField* field);

private:
    struct Visible {
        Ref<RectTransform> rect;  // the graphic is re-read from it (it may have gone since the pass)
        bool hasGraphic;          // false: a selectable without a graphic (hit, not drawn)
        int canvasSortOrder;
        int root;                 // index of its root canvas in m_Roots
    };
    // Whether the input stage must lay out again before handling input.
    bool InputChangesLayout() const;
    std::int64_t m_LaidOutFrame = -2;  // the frame of the last layout pass
    struct Pointer {
        int fingerId = -1;
        bool active = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vec2 pressPosition;
        Ref<Selectable> press;
        Ref<Selectable> dragSelectable;
        Ref<ScrollRect> dragScroll;
    };

    void LayoutPass();
    void LayoutNode(SceneObject& object, const Rect& parentRect, Vec2 parentOffset, Vec2 parentScale,
                    const Rect& clip, bool isRoot, int sortOrder, int menu);
    void ApplyFitter(RectTransform& rt, const Rect& parentRect);
    void ComputeRect(RectTransform& rt, bool isRoot) const;
    void HandleTouches();
    void HandleKeyboard();
    void Press(Pointer& p, Vec2 position);
    void Move(Pointer& p, Vec2 position, Vec2 delta);
    void Release(Pointer& p, Vec2 position, bool click);
    Pointer* PointerFor(int fingerId);
    void BuildDrawList();
    void AppendFocusRing();

    std::vector<Ref<Canvas>> m_Canvases;
    std::vector<Canvas*> m_Roots;  // sorted for this pass
    std::vector<Visible> m_Visible;
    std::vector<UiDrawItem> m_DrawList;
    bool m_DrawListBuilt = false;  // m_DrawList matches the last layout pass
    std::vector<Ref<ScrollRect>> m_Scrolls;
    std::array<Pointer, 10> m_Pointers;
    std::unique_ptr<TextMetrics> m_Metrics;
    Ref<InputField> m_Focused;
    FocusNavigator m_Navigation;
    std::unique_ptr<Sprite> m_RingSprite, m_RingEdgeSprite;  // white rounded outlines, drawn sliced and tinted
    int m_PassRoot = 0;  // root canvas being laid out
    unsigned m_CanvasSerial = 0;
    float m_ScreenW = 0, m_ScreenH = 0;
    bool m_Wide = false;  // this pass lays wide placements out (wide_placement.h)
};

}  // namespace platform
