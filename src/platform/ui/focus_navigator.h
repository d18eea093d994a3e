// FocusNavigator: the keyboard and pad side of the menus, run by the UI
// service. Each layout pass lists the menus (menu_navigation.h) and their
// widgets; the navigator then decides which widgets a player could reach and
// keeps one of them focused.
//
// Reachable: interactable, laid out, and a touch at its middle would land on
// it, so whatever a popup or its backdrop covers is skipped. A button of a
// scrolling list that is merely scrolled out of the viewport counts too (the
// touch is tried at the edge of the viewport nearest to it); focusing it
// scrolls the list until it is whole in view.
//
// Keys (key-downs of the frame, in the input stage, never while a field is
// being typed into):
// - an arrow shows the focus ring when it is hidden (a touch hides it again);
//   once shown, it moves the focus to the nearest reachable widget in that
//   direction, where the sideways offset (beyond the focused widget's own
//   breadth) counts more than the distance along it; a widget within the
//   cone of that direction wins over one further off to the side, which is
//   still reached when nothing lies in the cone; with nothing ahead at all
//   the focus stays;
// - on a slider, the arrows along its track step its value by a tenth of its
//   range instead, the other two move the focus;
// - Return presses the focused button (Button::Click, as a tap does) or
//   starts typing into the focused field; a key used here does not also fire
//   a KeyShortcut in the same frame. While the ring is hidden, Return shows
//   it instead (and leaves the key to a Return shortcut), so a first press of
//   a pad's A is not lost.
// With no valid focus (the first press, the focused widget went away, a
// menu came up above it), the topmost menu's widget focused last, else its
// firstSelected, else its widget nearest the menu's middle (the top-left
// one for a menu marked firstFromTop), is focused. Each
// menu remembers its last focus, so closing a popup returns to where the
// player was. A default focus follows the menu's widgets as they appear until
// the player moves it (a list filled after it came up starts at its first row).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/input/key_code.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class InputSystem;
class MenuNavigation;
class ScrollRect;
class Selectable;
class UiSystem;

class FocusNavigator {
public:
    // A sideways offset (beyond the focused widget's own breadth) counts this
    // many times the distance along the pressed direction.
    static constexpr float k_SideWeight = 3.0f;
    // A widget is in the pressed direction when its sideways offset is at most this many times the distance along it.
    static constexpr float k_ConeRatio = 2.0f;
    // Screen pixels within which two widgets count as one row when a menu focuses from the top.
    static constexpr float k_RowTolerance = 24.0f;
    // Share of a slider's range one arrow press moves it.
    static constexpr float k_SliderStep = 0.1f;
    // The ring, in canvas units of the focused widget: the gap between it and
    // the widget, the width of its bright band and of the dark edge on both
    // sides of it (which keeps it visible on light and dark buttons alike).
    static constexpr float k_RingGap = 6.0f;
    static constexpr float k_RingWidth = 10.0f;
    static constexpr float k_RingEdge = 3.0f;

    FocusNavigator();

    // --- the layout pass (UiSystem) ----------------------------------------
    void BeginPass();
    // A menu met in the pass (pre-order: a later one is drawn above); returns its index.
    int AddMenu(MenuNavigation& menu, const RectTransform& rect);
    // A selectable of menu `menu` under root canvas `root` (drawn at `sortOrder`).
    void AddWidget(Selectable& widget, int menu, int root, int sortOrder);
    // Finds what is reachable and repairs the focus.
    void EndPass(const UiSystem& ui);

    // --- input (UiSystem, input stage) ---------------------------------------
    void HandleKeys(const InputSystem& input, std::int64_t frame);
    // A finger or the mouse touched the screen: the ring hides until the next arrow.
    void OnTouch() { m_Shown = false; }

    // --- state -------------------------------------------------------------
    // A navigable menu with a reachable widget was found by the last pass.
    bool active() const { return m_Active; }
    // The focused widget while active (null otherwise).
    Selectable* focused() const;
    bool highlightShown() const { return m_Shown && focused(); }
    // Root canvas index and sort order of the focused widget (as in AddWidget; -1 / 0 without focus).
    int focusedRoot() const;
    int focusedSortOrder() const;
    // True when these keys already did something in frame `frame`.
    bool UsedKey(KeyCode key, std::int64_t frame) const;

private:
    struct Menu {
        Ref<MenuNavigation> menu;
        Vec2 centre;
    };
    struct Widget {
        Ref<Selectable> selectable;
        int menu, root, sortOrder;
        bool reachable;
    };

    bool Reachable(const Selectable& s, const UiSystem& ui) const;
    int IndexOf(const Selectable* s) const;
    // The widget `menu` focuses when it comes up; `remembered`: its last focus first.
    int DefaultIn(int menu, bool remembered) const;
    void Focus(int index);
    void Move(Vec2 direction);
    void Press(std::int64_t frame);

    std::vector<Menu> m_Menus;
    std::vector<Widget> m_Widgets;
    Ref<Selectable> m_Focus;
    int m_FocusIndex = -1;
    Ref<MenuNavigation> m_TopMenu;
    bool m_Active = false;
    bool m_Shown = false;
    bool m_Provisional = false;  // the focus is the menu's default, not remembered nor moved to
    std::array<std::int64_t, static_cast<int>(KeyCode::Count)> m_UsedFrame{};
};

}  // namespace platform
