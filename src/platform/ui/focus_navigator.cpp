#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/menu_navigation.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {
// The scrolling list `rt` sits in (the nearest enabled one above it), or null.
ScrollRect* ScrollOf(const RectTransform& rt) {
    // A disabled list does not end the search; an enabled one further up can still be found.
    for (Transform* t = rt.transform().parent(); t; t = t->parent())
        if (auto* r = t->sceneObject().GetComponent<RectTransform>())
            if (ScrollRect* sr = r->scrollRect(); sr && sr->isActiveAndEnabled()) return sr;
    return nullptr;
}

bool IsUnder(const RectTransform& hit, const SceneObject& ancestor) {
    for (const Transform* t = &hit.transform(); t; t = t->parent())
        if (&t->sceneObject() == &ancestor) return true;
    return false;
}

Rect Grow(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
}  // namespace

FocusNavigator::FocusNavigator() {
    m_Menus.reserve(32);
    m_Widgets.reserve(256);
    // -1 means not used yet, so no key counts as used in frame 0.
    m_UsedFrame.fill(-1);
}

void FocusNavigator::BeginPass() {
    m_Menus.clear();
    m_Widgets.clear();
}

// The returned index is what AddWidget takes as `menu`. EndPass ranks a higher index above a lower
// one, so menus must be added from the bottom up. The centre is read here, so `rect` needs its
// screen place before this call.
int FocusNavigator::AddMenu(MenuNavigation& menu, const RectTransform& rect) {
    m_Menus.push_back({Ref<MenuNavigation>(&menu), rect.screenRect().center()});
    return static_cast<int>(m_Menus.size()) - 1;
}

void FocusNavigator::AddWidget(Selectable& widget, int menu, int root, int sortOrder) {
    m_Widgets.push_back({Ref<Selectable>(&widget), menu, root, sortOrder, false});
}

// A widget is reachable when its centre, if visible, is where the UI finds that very widget; one
// covered by another there is not.
bool FocusNavigator::Reachable(const Selectable& s, const UiSystem& ui) const {
    if (!s.IsInteractable()) return false;
    const RectTransform* rt = s.rectTransform();
    if (!rt || !rt->isLaidOut()) return false;
    const Rect& r = rt->screenRect();
    if (r.width < 1 || r.height < 1) return false;
    const Vec2 centre = r.center();
    const Rect& clip = rt->clipRect();
    if (clip.Contains(centre)) return ui.SelectableAt(centre) == &s;
    // Scrolled out of its list's viewport: reachable when the list itself is.
    const ScrollRect* list = ScrollOf(*rt);
    // Below two pixels the one-pixel inset would turn the clamp's limits around.
    if (!list || clip.width < 2 || clip.height < 2) return false;
    // The visible point nearest the centre: with a clip from 0 to 100 and a centre at 130, x
    // becomes 99.
    const Vec2 edge{math::Clamp(centre.x, clip.xMin() + 1, clip.xMax() - 1),
                    math::Clamp(centre.y, clip.yMin() + 1, clip.yMax() - 1)};
    const RectTransform* hit = ui.Raycast(edge);
    // Any hit inside the list will do, as the widget itself is out of view; a panel lying over the
    // list at that point makes it unreachable.
    return hit && IsUnder(*hit, list->sceneObject());
}

int FocusNavigator::IndexOf(const Selectable* s) const {
    if (!s) return -1;
    for (std::size_t i = 0; i < m_Widgets.size(); ++i)
        if (m_Widgets[i].selectable.get() == s) return static_cast<int>(i);
    return -1;
}

void FocusNavigator::EndPass(const UiSystem& ui) {
    m_Active = false;
    int top = -1;
    for (Widget& w : m_Widgets) {
        const Selectable* s = w.selectable.get();
        w.reachable = s && Reachable(*s, ui);
        if (!w.reachable) continue;
        m_Active = true;
        if (w.menu > top) top = w.menu;
    }
    MenuNavigation* topMenu = top >= 0 ? m_Menus[static_cast<std::size_t>(top)].menu.get() : nullptr;
    const bool newTop = topMenu && topMenu != m_TopMenu.get();
    m_TopMenu.Reset(topMenu);
    m_FocusIndex = IndexOf(m_Focus.get());
    if (top < 0) {
        m_FocusIndex = -1;
        return;
    }
    const bool valid = m_FocusIndex >= 0 && m_Widgets[static_cast<std::size_t>(m_FocusIndex)].reachable;
    // A menu that comes up above takes the focus, even when the old one can still be reached.
    if (!valid || (newTop && m_Widgets[static_cast<std::size_t>(m_FocusIndex)].menu != top)) {
        const int remembered = DefaultIn(top, true);
        const int chosen = DefaultIn(top, false);
        Focus(remembered);
        m_Provisional = remembered == chosen;
    } else if (m_Provisional) {
        // Until the player moves it the focus is only the menu's default: a
        // list whose rows arrive after the menu came up (as its popup grows
        // in) moves it to its first row.
        const int chosen = DefaultIn(m_Widgets[static_cast<std::size_t>(m_FocusIndex)].menu, false);
        if (chosen >= 0 && chosen != m_FocusIndex) Focus(chosen);
    }
}

int FocusNavigator::DefaultIn(int menu, bool remembered) const {
    const Menu& m = m_Menus[static_cast<std::size_t>(menu)];
    MenuNavigation* nav = m.menu.get();
    for (const Selectable* wanted :
         {nav && remembered ? nav->m_LastFocused.get() : nullptr, nav ? nav->firstSelected.get() : nullptr}) {
        int i = IndexOf(wanted);
        if (i >= 0 && m_Widgets[static_cast<std::size_t>(i)].reachable) return i;
    }
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    const bool fromTop = nav && nav->firstFromTop;
    for (std::size_t i = 0; i < m_Widgets.size(); ++i) {
        const Widget& w = m_Widgets[i];
        if (w.menu != menu || !w.reachable) continue;
        const Vec2 c = w.selectable->rectTransform()->screenRect().center();
        // From the top: the highest row first (rows k_RowTolerance apart), then the left end of it.
        const float d = fromTop ? -std::round(c.y / k_RowTolerance) * 1e6f + c.x : (c - m.centre).SqrLength();
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// `index` is -1 to clear the focus, or a place in this pass's m_Widgets. The choice is also stored
// in the menu, which is where DefaultIn finds it later.
void FocusNavigator::Focus(int index) {
    m_FocusIndex = index;
    if (index < 0) {
        m_Focus.Reset();
        return;
    }
    const Widget& w = m_Widgets[static_cast<std::size_t>(index)];
    Selectable* s = w.selectable.get();
    m_Focus.Reset(s);
    if (MenuNavigation* nav = m_Menus[static_cast<std::size_t>(w.menu)].menu.get()) nav->m_LastFocused.Reset(s);
    // Bring it whole into its list's view, with room for the ring around it.
    const RectTransform* rt = s->rectTransform();
    if (ScrollRect* list = ScrollOf(*rt)) {
        const float ring = (k_RingGap + k_RingWidth + k_RingEdge) * rt->screenScale().y;
        list->ScrollIntoView(Grow(rt->screenRect(), ring));
    }
}

Selectable* FocusNavigator::focused() const { return m_Active && m_FocusIndex >= 0 ? m_Focus.get() : nullptr; }

int FocusNavigator::focusedRoot() const {
    return focused() ? m_Widgets[static_cast<std::size_t>(m_FocusIndex)].root : -1;
}

// 0 is an ordinary sort order too, so ask focused() whether there is a focus at all.
int FocusNavigator::focusedSortOrder() const {
    return focused() ? m_Widgets[static_cast<std::size_t>(m_FocusIndex)].sortOrder : 0;
}

// A mark holds only for the frame it was made in, so nothing has to clear it.
bool FocusNavigator::UsedKey(KeyCode key, std::int64_t frame) const {
    const int i = static_cast<int>(key);
    return i > 0 && i < static_cast<int>(KeyCode::Count) && m_UsedFrame[static_cast<std::size_t>(i)] == frame;
}

void FocusNavigator::Move(Vec2 d) {
    const Rect& fromRect = m_Focus->rectTransform()->screenRect();
    const Vec2 from = fromRect.center();
    // Half the focused widget's breadth across the direction: a widget whose
    // middle lies within it is straight ahead (a row of two small buttons
    // under a wide one is the next row down, not off to the side).
    const float halfBreadth = 0.5f * std::fabs(fromRect.width * d.y) + 0.5f * std::fabs(fromRect.height * d.x);
    // Best within the cone of the direction; failing that, best anywhere ahead
    // (a lone button far off to the side, as the gear above a corner button).
    int best = -1, bestAhead = -1;
    float bestScore = std::numeric_limits<float>::max(), bestAheadScore = bestScore;
    for (std::size_t i = 0; i < m_Widgets.size(); ++i) {
        const Widget& w = m_Widgets[i];
        if (static_cast<int>(i) == m_FocusIndex || !w.reachable) continue;
        const Vec2 v = w.selectable->rectTransform()->screenRect().center() - from;
        const float along = v.x * d.x + v.y * d.y;
        const float side = std::fabs(v.x * d.y - v.y * d.x);
        if (along < 1.0f) continue;
        const float score = along + k_SideWeight * std::max(0.0f, side - halfBreadth);
        if (side > k_ConeRatio * along) {
            if (score < bestAheadScore) {
                bestAheadScore = score;
                bestAhead = static_cast<int>(i);
            }
            continue;
        }
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    if (best < 0) best = bestAhead;
    if (best >= 0) {
        Focus(best);
        m_Provisional = false;  // the player's own choice from now on
    }
}

void FocusNavigator::HandleKeys(const InputSystem& input, std::int64_t frame) {
    if (!m_Active) return;
    struct Arrow {
        KeyCode key;
        Vec2 direction;
    };
    static constexpr Arrow k_Arrows[] = {{KeyCode::UpArrow, {0, 1}},
                                         {KeyCode::DownArrow, {0, -1}},
                                         {KeyCode::LeftArrow, {-1, 0}},
                                         {KeyCode::RightArrow, {1, 0}}};
    for (const Arrow& a : k_Arrows) {
        if (!input.GetKeyDown(a.key) || !focused()) continue;
        // An arrow counts as used even if it only shows the ring or finds nowhere to go.
        m_UsedFrame[static_cast<std::size_t>(a.key)] = frame;
        if (!m_Shown) {
            m_Shown = true;  // the first press shows where the focus is
            continue;
        }
        if (auto* slider = dynamic_cast<Slider*>(m_Focus.get())) {
            const bool horizontal = slider->direction == SliderDirection::LeftToRight ||
                                    slider->direction == SliderDirection::RightToLeft;
            const float along = horizontal ? a.direction.x : a.direction.y;
            // An arrow across the slider's axis falls through to Move, so the focus can leave the
            // slider.
            if (along != 0) {
                const bool reversed = slider->direction == SliderDirection::RightToLeft ||
                                      slider->direction == SliderDirection::TopToBottom;
                float step = (slider->maxValue - slider->minValue) * k_SliderStep;
                // Whole-number sliders move by at least 1, keeping the sign: 0.3 becomes 1, 2.6
                // becomes 3, and -0.3 becomes -1.
                if (slider->wholeNumbers) step = std::copysign(std::max(1.0f, std::round(std::fabs(step))), step);
                // On a RightToLeft slider the right arrow has `along` = 1 and so subtracts the
                // step.
                slider->SetValue(slider->value() + (reversed ? -along : along) * step);
                continue;
            }
        }
        Move(a.direction);
    }
    // Comes after the arrows, so if both go down in one frame the arrow acts first and Return
    // presses the resulting focus.
    if (input.GetKeyDown(KeyCode::Return) && focused()) {
        // A pad's A is its Return: a pad player whose first press is A sees
        // where the focus is, as with a first arrow. The key stays free for a
        // Return shortcut until the ring is shown.
        if (m_Shown) Press(frame);
        else m_Shown = true;
    }
}

void FocusNavigator::Press(std::int64_t frame) {
    // Marked before the click, so that code the click runs already finds Return used. The mark is
    // made even if the widget is neither a button nor an input field.
    m_UsedFrame[static_cast<std::size_t>(KeyCode::Return)] = frame;
    Selectable* s = m_Focus.get();
    if (auto* button = dynamic_cast<Button*>(s))
        button->Click();
    else if (auto* field = dynamic_cast<InputField*>(s))
        field->ActivateInputField();
}

}  // namespace platform
