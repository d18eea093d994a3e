/*
 * Lays out the canvases, sends touches and keys to widgets and lists what to draw. A layout pass
 * walks each root canvas depth first, computes screen rectangles and fills m_Visible from back to
 * front. Raycast reads that list backwards to find what a finger hit, and BuildDrawList reads it
 * forwards to paint, so touch order and paint order agree. The input stage therefore needs a
 * current layout before it handles touches, and the late stage glides the lists before its own
 * pass. Widgets are held by Ref and looked up again after callbacks, which may change the scene.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/fixed_text_metrics.h"
#include "platform/ui/menu_navigation.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/slider.h"
#include "platform/ui/utf8.h"
#include "platform/ui/wide_placement.h"

namespace platform {

namespace {
// Climbs from the hit object to the nearest enabled Selectable, stepping over objects without a
// RectTransform. Only `enabled` is tested: a widget with interactable off is still returned, so it
// takes the touch instead of passing it to a parent.
Selectable* FindSelectable(RectTransform* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        RectTransform* r = t->sceneObject().GetComponent<RectTransform>();
        if (!r) continue;
        Selectable* s = r->selectable();
        if (s && s->enabled()) return s;
    }
    return nullptr;
}

// Sets at most one of the two references, and the nearest handler wins: a slider inside a list
// takes the drag itself, while a button, which does not want drags, leaves it to the list above.
void FindDragHandler(RectTransform* hit, Ref<Selectable>& selectable, Ref<ScrollRect>& scroll) {
    selectable.Reset();
    scroll.Reset();
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        RectTransform* r = t->sceneObject().GetComponent<RectTransform>();
        if (!r) continue;
        Selectable* s = r->selectable();
        if (s && s->enabled() && s->WantsDrag()) {
            selectable.Reset(s);
            return;
        }
        ScrollRect* sr = r->scrollRect();
        if (sr && sr->enabled()) {
            scroll.Reset(sr);
            return;
        }
    }
}
}  // namespace

namespace {
// The focus ring's pictures: rounded outlines whose band is k_RingBand sprite
// pixels wide, drawn at k_RingWidth canvas units. The edge's outline is wider
// by the edge on both sides and its corner larger by one edge, so that both
// curves are concentric.
constexpr float k_RingBand = 8.0f;
constexpr float k_RingCorner = 24.0f;

// A failed Rasterize is only logged; the sprite is returned all the same, so callers always get an
// object.
std::unique_ptr<Sprite> MakeRing(float corner, float band) {
    auto s = Sprite::Make(SpriteShape::Solid, 64, 64);
    s->shape = SpriteShape::RoundedOutline;
    s->cornerRadius = corner;
    s->outlineWidth = band;
    std::string error;
    if (!s->Rasterize(error)) Log::Error("[ui] The focus ring: " + error);
    return s;
}
}  // namespace

UiSystem::UiSystem() : m_Metrics(std::make_unique<FixedTextMetrics>()) {
    // Created first so that its Input stage (touch phases) runs before ours.
    InputSystem::Get();
    m_Visible.reserve(256);
    m_DrawList.reserve(256);
    m_Roots.reserve(8);
    // One sprite pixel in canvas units. If the ring were 4 units wide, its band of 8 pixels would
    // give 0.5, and an edge of 1 unit would become 2 sprite pixels.
    const float unitsPerPixel = FocusNavigator::k_RingWidth / k_RingBand;
    const float edge = FocusNavigator::k_RingEdge / unitsPerPixel;
    m_RingSprite = MakeRing(k_RingCorner, k_RingBand);
    m_RingEdgeSprite = MakeRing(k_RingCorner + edge, k_RingBand + 2 * edge);
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Get() { return Engine::Get().System<UiSystem>(); }

void UiSystem::SetTextMetrics(std::unique_ptr<TextMetrics> metrics) {
    // Null brings the fixed metrics back, so m_Metrics always points to something.
    m_Metrics = metrics ? std::move(metrics) : std::make_unique<FixedTextMetrics>();
}

void UiSystem::AddCanvas(Canvas& c) {
    for (auto& r : m_Canvases)
        if (r.get() == &c) return;
    // The serial grows with each canvas added, so among canvases of equal sortOrder the one
    // enabled last comes on top. A canvas already listed keeps its serial, as the loop above
    // returns first.
    c.m_EnableSerial = ++m_CanvasSerial;
    m_Canvases.emplace_back(&c);
}

void UiSystem::RemoveCanvas(Canvas& c) {
    // References whose canvas is gone are swept out along the way.
    m_Canvases.erase(std::remove_if(m_Canvases.begin(), m_Canvases.end(),
                                    [&](const Ref<Canvas>& r) { return !r || r.get() == &c; }),
                     m_Canvases.end());
}

void UiSystem::SetFocused(InputField* field) {
    InputField* old = m_Focused.get();
    if (old == field) return;
    // Replaced before the old field is told, because ending its edit may lead back here; null
    // leaves no field focused.
    m_Focused.Reset(field);
    if (old) old->DeactivateInputField();  // it no longer is the focused one, so this only ends its edit
}

void UiSystem::OnStage(FrameStage stage) {
    if (stage == FrameStage::Input) {
        // Touches and keys are matched against a fresh layout; a frame
        // without either keeps the one the last frame drew.
        if (InputChangesLayout()) LayoutPass();
        HandleTouches();
        // While a field is typed into, its editing owns the arrows and Return
        // (and the Return that ends the edit does not press anything else).
        const bool typing = m_Focused.get() != nullptr;
        HandleKeyboard();
        if (!typing) m_Navigation.HandleKeys(InputSystem::Get(), Engine::Get().frameCount());
    } else if (stage == FrameStage::LateUpdate) {
        // UI motion follows real time: lists still glide while the game is paused.
        float dt = Engine::Get().unscaledDeltaTime();
        // Glides before the pass, so that ClampContent corrects any overshoot before the frame is
        // drawn. m_Scrolls comes from the previous pass, hence the test for lists that are gone.
        for (auto& s : m_Scrolls)
            if (ScrollRect* sr = s.get()) sr->Step(dt);
        LayoutPass();
        // The draw list is built when asked for (the window's painter asks every
        // frame); headless nothing draws it and nothing builds it.
        m_DrawListBuilt = false;
    }
}

const std::vector<UiDrawItem>& UiSystem::drawList() {
    // Built on the first call after the late stage clears the flag; further calls return the same
    // list.
    if (!m_DrawListBuilt) {
        BuildDrawList();
        m_DrawListBuilt = true;
    }
    return m_DrawList;
}

void UiSystem::LayoutNow() { LayoutPass(); }

// ------------------------------------------------------------------ layout

bool UiSystem::InputChangesLayout() const {
    const InputSystem& input = InputSystem::Get();
    // The layout at hand must come from the frame just before this one; an older one may miss
    // changes made since.
    if (m_LaidOutFrame != Engine::Get().frameCount() - 1) return true;  // no pass last frame
    if (input.touchCount() > 0 || input.anyKeyChanged() || !input.inputString().empty()) return true;
    if (m_Focused.get()) return true;
    // A pointer still followed without any touch this frame is about to be released by
    // HandleTouches, so it counts as input too.
    for (const Pointer& p : m_Pointers)
        if (p.active) return true;
    return static_cast<float>(input.screenWidth()) != m_ScreenW || static_cast<float>(input.screenHeight()) != m_ScreenH;
}

void UiSystem::LayoutPass() {
    // LayoutNode stamps each rectangle it reaches with this number, so one it skipped, under an
    // inactive object for instance, keeps an older stamp.
    ++RectTransform::s_LayoutPass;
    m_LaidOutFrame = Engine::Get().frameCount();
    InputSystem& input = InputSystem::Get();
    m_ScreenW = static_cast<float>(input.screenWidth());
    m_ScreenH = static_cast<float>(input.screenHeight());
    m_Wide = WidePlacement::IsWide(m_ScreenW, m_ScreenH);
    // clear() keeps the capacity, so once the lists have grown, further passes fill them without
    // allocating.
    m_Visible.clear();
    m_Scrolls.clear();
    m_Roots.clear();
    m_Navigation.BeginPass();
    for (auto& c : m_Canvases)
        if (Canvas* canvas = c.get())
            if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) m_Roots.push_back(canvas);
    // Enable serials are unique, so the order is total and a plain sort (which,
    // unlike a stable one, needs no buffer from the heap) gives the same result.
    std::sort(m_Roots.begin(), m_Roots.end(), [](const Canvas* a, const Canvas* b) {
        // Lower orders come first and are laid out first, so they are painted below and hit last.
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->m_EnableSerial < b->m_EnableSerial;
    });
    const Rect screen{0, 0, m_ScreenW, m_ScreenH};
    // Root canvases fill the part of the screen that nothing covers (a phone's notch and bars).
    const InputSystem::SafeInsets safe = input.safeInsets();
    const float safeW = m_ScreenW - safe.left - safe.right, safeH = m_ScreenH - safe.top - safe.bottom;
    for (std::size_t i = 0; i < m_Roots.size(); ++i) {
        Canvas* canvas = m_Roots[i];
        // At least 1 by 1, so insets that eat up the whole screen never give ComputeScale a zero
        // or negative size.
        float s = canvas->ComputeScale(std::max(1, static_cast<int>(std::lround(safeW))),
                                       std::max(1, static_cast<int>(std::lround(safeH))));
        // The safe area in canvas units. On a screen 2400 high with insets of 120 above and 60
        // below, safeH is 2220; at scale 2 the canvas starts at y 30 and is 1110 high.
        Rect units{safe.left / s, safe.bottom / s, safeW / s, safeH / s};
        m_PassRoot = static_cast<int>(i);
        // The clip is the whole screen, not the safe area, so a widget reaching beyond its canvas
        // is still drawn behind the notch and bars. Menu -1 means no navigation menu yet.
        LayoutNode(canvas->sceneObject(), units, {0, 0}, {s, s}, screen, true, canvas->sortOrder, -1);
    }
    m_Navigation.EndPass(*this);
}

// Derives the local and screen rectangles from the parent values that LayoutNode stored
// beforehand. A root takes the given rectangle as it is and ignores its own scale, pivot and
// anchors.
void UiSystem::ComputeRect(RectTransform& rt, bool isRoot) const {
    const Rect& parent = rt.m_ParentRect;
    Rect local = parent;
    if (!isRoot) {
        WidePlacement* wide = rt.widePlacement();
        // On a wide screen an enabled WidePlacement takes the place of the rectangle's own anchors
        // and size.
        local = wide && wide->enabled() && m_Wide ? wide->ComputeLocalRect(parent) : rt.ComputeLocalRect(parent);
    }
    Vec2 s{1, 1};
    if (!isRoot) {
        Vec3 ls = rt.transform().localScale();
        s = {ls.x, ls.y};
    }
    Vec2 pivotPoint{local.x + local.width * rt.pivot.x, local.y + local.height * rt.pivot.y};
    Vec2 k = rt.m_ParentScale;
    // Scaling works around the pivot. With x 100, width 200, pivot 0.5 and scale 2, the pivot lies
    // at 200, so the left edge moves to 0 and the width becomes 400 before the parent's scale.
    Vec2 minLocal{pivotPoint.x + (local.x - pivotPoint.x) * s.x, pivotPoint.y + (local.y - pivotPoint.y) * s.y};
    Vec2 screenMin{rt.m_ParentOffset.x + k.x * minLocal.x, rt.m_ParentOffset.y + k.y * minLocal.y};
    rt.m_LocalRect = local;
    rt.m_Scale = {k.x * s.x, k.y * s.y};
    rt.m_Offset = screenMin;
    rt.m_ScreenRect = {screenMin.x, screenMin.y, local.width * rt.m_Scale.x, local.height * rt.m_Scale.y};
}

void UiSystem::ApplyFitter(RectTransform& rt, const Rect& parentRect) {
    ContentSizeFitter* fitter = rt.sizeFitter();
    if (!fitter || !fitter->enabled()) return;
    LayoutGroup* group = rt.layoutGroup();
    if (group && !group->enabled()) group = nullptr;
    // An enabled group decides the size even when the object also has a text; with neither, the
    // axis keeps its size.
    Text* text = group ? nullptr : dynamic_cast<Text*>(rt.graphic());
    for (int axis = 0; axis < 2; ++axis) {
        FitMode mode = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
        if (mode != FitMode::PreferredSize) continue;
        float pref;
        if (group)
            pref = group->PreferredSize(axis);
        else if (text)
            pref = axis == 0 ? text->PreferredSize().x : text->PreferredSize().y;
        else
            continue;
        // sizeDelta is what the size adds to the span between the anchors. Anchors 0 and 1 in a
        // parent 400 wide span 400, so a preferred width of 250 stores -150; with both anchors at
        // one point it stores 250.
        float span = axis == 0 ? (rt.anchorMax.x - rt.anchorMin.x) * parentRect.width
                               : (rt.anchorMax.y - rt.anchorMin.y) * parentRect.height;
        (axis == 0 ? rt.sizeDelta.x : rt.sizeDelta.y) = pref - span;
    }
}

// Lays out one object, then its children, each of which starts from the rectangle, offset, scale
// and clip its parent has just computed. Parents enter m_Visible before their children and earlier
// siblings before later ones, which gives the painting order. An object without a RectTransform
// hands its parent's values on unchanged.
void UiSystem::LayoutNode(SceneObject& object, const Rect& parentRect, Vec2 parentOffset, Vec2 parentScale,
                          const Rect& clip, bool isRoot, int sortOrder, int menu) {
    if (!object.activeInHierarchy()) return;
    Rect childParent = parentRect;
    Vec2 childOffset = parentOffset, childScale = parentScale;
    Rect childClip = clip;
    if (RectTransform* rt = object.GetComponent<RectTransform>()) {
        // A disabled nested canvas hides its whole subtree, so nothing below it is laid out, drawn
        // or touched.
        if (!isRoot)
            if (Canvas* nested = rt->canvas(); nested && !nested->enabled()) return;
        rt->m_ParentRect = parentRect;
        rt->m_ParentOffset = parentOffset;
        rt->m_ParentScale = parentScale;
        // Must come before ComputeRect, which reads the sizeDelta written here.
        if (!isRoot) ApplyFitter(*rt, parentRect);
        ComputeRect(*rt, isRoot);
        // The owner was set when the walk passed the ScrollRect. Clamping needs the content's
        // screen rectangle, and a move makes that stale, so it is computed a second time before
        // any child uses it. A list that is off or now scrolls something else loses its claim.
        if (ScrollRect* owner = rt->m_ScrollOwner.get()) {
            if (owner->isActiveAndEnabled() && owner->content.get() == rt) {
                if (owner->ClampContent(*rt)) ComputeRect(*rt, isRoot);
            } else {
                rt->m_ScrollOwner.Reset();
            }
        }
        rt->m_ClipRect = clip;
        rt->m_LayoutFrame = RectTransform::s_LayoutPass;
        // The mask narrows the clip for children only; the object's own clip rectangle stays the
        // outer one.
        if (RectMask* mask = rt->mask(); mask && mask->enabled()) childClip = Rect::Intersect(clip, rt->m_ScreenRect);

        // From here down, widgets belong to this menu; a menu nested deeper takes over for its own
        // subtree.
        if (MenuNavigation* nav = rt->navigation(); nav && nav->enabled()) menu = m_Navigation.AddMenu(*nav, *rt);
        Selectable* selectable = rt->selectable();
        if (selectable) {
            // Before the children, since a slider writes the anchors of its fill and handle here.
            selectable->OnLayout();
            selectable->UpdateLook();
            if (menu >= 0 && selectable->enabled()) m_Navigation.AddWidget(*selectable, menu, m_PassRoot, sortOrder);
        }
        if (ScrollRect* sr = rt->scrollRect(); sr && sr->enabled())
            if (RectTransform* content = sr->content.get()) {
                content->m_ScrollOwner.Reset(sr);
                m_Scrolls.emplace_back(sr);
            }
        Graphic* g = rt->graphic();
        if (g && g->enabled()) {
            g->OnLayout();
            m_Visible.push_back({Ref<RectTransform>(rt), true, sortOrder, m_PassRoot});
        } else if (!g && selectable && selectable->enabled()) {
            // A Selectable without any Graphic is listed as an invisible touch area. One whose
            // Graphic is disabled is not listed, so it cannot be hit by itself.
            m_Visible.push_back({Ref<RectTransform>(rt), false, sortOrder, m_PassRoot});
        }
        // Runs before the loop over the children, so they are computed from the places the group
        // gave them.
        if (LayoutGroup* group = rt->layoutGroup(); group && group->enabled()) group->Arrange(rt->rectSize());
        // The children's space starts at 0,0 because the position on the screen already sits in
        // childOffset.
        childParent = {0, 0, rt->m_LocalRect.width, rt->m_LocalRect.height};
        childOffset = rt->m_Offset;
        childScale = rt->m_Scale;
    }
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        LayoutNode(t.GetChild(i)->sceneObject(), childParent, childOffset, childScale, childClip, false, sortOrder,
                   menu);
}

// ------------------------------------------------------------- hit testing

RectTransform* UiSystem::Raycast(Vec2 p) const {
    // From front to back, so the first match is the topmost.
    for (auto it = m_Visible.rbegin(); it != m_Visible.rend(); ++it) {
        RectTransform* rt = it->rect.get();
        // The list dates from the last pass, and callbacks since then may have destroyed or hidden
        // an entry.
        if (!rt || !rt->isLaidOut() || !rt->sceneObject().activeInHierarchy()) continue;
        if (it->hasGraphic) {
            Graphic* g = rt->graphic();
            if (!g || !g->enabled() || !g->raycastTarget) continue;
        }
        // The clip test keeps entries scrolled out of a mask from being touched, though their
        // rectangles still contain the point.
        if (!rt->screenRect().Contains(p) || !rt->clipRect().Contains(p)) continue;
        return rt;
    }
    return nullptr;
}

Selectable* UiSystem::SelectableAt(Vec2 screenPoint) const { return FindSelectable(Raycast(screenPoint)); }

// ----------------------------------------------------------------- pointers

UiSystem::Pointer* UiSystem::PointerFor(int fingerId) {
    // Finds the slot following this finger, or else lends a free one that stays inactive until
    // Press. Null when every slot is busy, and the touch is then ignored.
    for (Pointer& p : m_Pointers)
        if (p.active && p.fingerId == fingerId) return &p;
    for (Pointer& p : m_Pointers)
        if (!p.active) {
            p.fingerId = fingerId;
            return &p;
        }
    return nullptr;
}

void UiSystem::HandleTouches() {
    InputSystem& input = InputSystem::Get();
    int n = input.touchCount();
    // A finger we were following that is gone without an end: let it go quietly.
    for (Pointer& p : m_Pointers) {
        if (!p.active) continue;
        bool seen = false;
        for (int i = 0; i < n && !seen; ++i) seen = input.GetTouch(i).fingerId == p.fingerId;
        if (!seen) Release(p, p.pressPosition, false);
    }
    for (int i = 0; i < n; ++i) {
        Touch t = input.GetTouch(i);
        if (t.phase == TouchPhase::Began) m_Navigation.OnTouch();  // a touch player: no focus ring
        Pointer* p = PointerFor(t.fingerId);
        if (!p) continue;
        switch (t.phase) {
            case TouchPhase::Began:
                // The finger began anew without an end: the old press is closed without a click,
                // so its widget does not stay pressed.
                if (p->active) Release(*p, t.position, false);
                p->fingerId = t.fingerId;
                Press(*p, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (p->active) Move(*p, t.position, t.deltaPosition);
                break;
            case TouchPhase::Ended:
                if (p->active) {
                    // Only with a real delta, since a drag event of zero would set the list's
                    // velocity to zero and end the glide as it starts.
                    if (t.deltaPosition.SqrLength() > 0) Move(*p, t.position, t.deltaPosition);
                    Release(*p, t.position, true);
                }
                break;
            case TouchPhase::Canceled:
                if (p->active) Release(*p, t.position, false);
                break;
        }
    }
}

// Finds the pressed widget and the drag handler separately, since a touch on a button in a list
// may become either a click or a scroll. The old field's edit ends before the new target hears of
// the touch, so a field pressed now can take the focus.
void UiSystem::Press(Pointer& p, Vec2 position) {
    RectTransform* hit = Raycast(position);
    Selectable* target = FindSelectable(hit);
    p.active = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.pressPosition = position;
    p.press.Reset(target);
    FindDragHandler(hit, p.dragSelectable, p.dragScroll);
    // Touching anything but the field being edited ends the edit.
    if (InputField* focused = m_Focused.get(); focused && focused != target) focused->DeactivateInputField();
    PointerEvent e{p.fingerId, position, {}, position};
    if (target) target->OnPointerDown(e);
    if (p.dragSelectable) p.dragging = true;  // sliders follow the finger from the start
}

void UiSystem::Move(Pointer& p, Vec2 position, Vec2 delta) {
    PointerEvent e{p.fingerId, position, delta, p.pressPosition};
    // Measured from where the finger went down, not per frame, so a slow drag gets there too. Only
    // scrolling waits for the threshold; a slider has been dragging since Press.
    if (!p.dragging && p.dragScroll && (position - p.pressPosition).Length() >= k_DragThreshold) {
        // The touch is a scroll now: the button under it is released without a click.
        p.dragging = true;
        p.eligibleForClick = false;
        if (Selectable* s = p.press.get()) s->OnPointerUp(e);
        // Forgotten here so that Release sends neither a second OnPointerUp nor a click.
        p.press.Reset();
        if (ScrollRect* sr = p.dragScroll.get()) sr->OnBeginDrag(e);
    }
    if (!p.dragging) return;
    if (Selectable* s = p.dragSelectable.get())
        s->OnDrag(e);
    else if (ScrollRect* sr = p.dragScroll.get())
        sr->OnDrag(e);
}

void UiSystem::Release(Pointer& p, Vec2 position, bool click) {
    PointerEvent e{p.fingerId, position, {}, p.pressPosition};
    if (Selectable* s = p.press.get()) {
        s->OnPointerUp(e);
        // The finger must lift over the widget it pressed: sliding off cancels the click, and
        // sliding back before lifting restores it.
        if (click && p.eligibleForClick && FindSelectable(Raycast(position)) == s) s->OnPointerClick(e);
    }
    if (p.dragging)
        if (ScrollRect* sr = p.dragScroll.get()) sr->OnEndDrag(e);
    // The slot is freed only after the callbacks.
    p.active = false;
    p.dragging = false;
    p.press.Reset();
    p.dragSelectable.Reset();
    p.dragScroll.Reset();
}

void UiSystem::HandleKeyboard() {
    InputField* field = m_Focused.get();
    if (!field) return;
    // The field lost its focus or was switched off meanwhile, so its edit ends and this frame's
    // keys are not typed into it.
    if (!field->isFocused() || !field->IsInteractable()) {
        field->DeactivateInputField();
        m_Focused.Reset();
        return;
    }
    InputSystem& input = InputSystem::Get();
    // Typed characters go in before the keys are looked at, so a Return in the same frame submits
    // them too.
    if (!input.inputString().empty()) field->TypeText(input.inputString());
    if (input.GetKeyDown(KeyCode::Backspace)) field->Backspace();
    if (input.GetKeyDown(KeyCode::Delete)) field->Delete();
    if (input.GetKeyDown(KeyCode::LeftArrow)) field->MoveCaret(-1);
    if (input.GetKeyDown(KeyCode::RightArrow)) field->MoveCaret(1);
    if (input.GetKeyDown(KeyCode::Home)) field->SetCaretPosition(0);
    if (input.GetKeyDown(KeyCode::End)) field->SetCaretPosition(1 << 30);
    if (input.GetKeyDown(KeyCode::Return)) field->Submit();
    if (input.GetKeyDown(KeyCode::Escape)) field->DeactivateInputField();
}

// --------------------------------------------------------------- draw list

bool UiSystem::NavigationUsedKey(KeyCode key) const {
    return m_Navigation.UsedKey(key, Engine::Get().frameCount());
}

// The ring's outer rectangle in pixels, or an empty one when no highlight is shown; callers test
// the width before using the focused widget.
Rect UiSystem::focusRingRect() const {
    const Selectable* s = m_Navigation.highlightShown() ? m_Navigation.focused() : nullptr;
    const RectTransform* rt = s ? s->rectTransform() : nullptr;
    if (!rt) return {};
    Rect r = rt->screenRect();
    // A slider's handle may stand out of its track: the ring goes round both.
    if (auto* slider = dynamic_cast<const Slider*>(s))
        if (const RectTransform* handle = slider->handleRect.get(); handle && handle->isLaidOut()) {
            const Rect& h = handle->screenRect();
            r = Rect::MinMax(std::min(r.xMin(), h.xMin()), std::min(r.yMin(), h.yMin()), std::max(r.xMax(), h.xMax()),
                             std::max(r.yMax(), h.yMax()));
        }
    const Vec2 k = rt->screenScale();
    const float out = FocusNavigator::k_RingGap + FocusNavigator::k_RingWidth;
    // The distance is in canvas units and grows on both sides: a gap of 2 and a width of 4 at
    // scale 2 would move each edge out by 12 pixels and add 24 to the size.
    return {r.x - out * k.x, r.y - out * k.y, r.width + 2 * out * k.x, r.height + 2 * out * k.y};
}

Rect UiSystem::focusRingEdgeRect() const {
    const Rect r = focusRingRect();
    // Nothing to surround, and perhaps no focused widget, which the next line would dereference.
    if (r.width <= 0) return r;
    const Vec2 k = m_Navigation.focused()->rectTransform()->screenScale();
    const float e = FocusNavigator::k_RingEdge;
    return {r.x - e * k.x, r.y - e * k.y, r.width + 2 * e * k.x, r.height + 2 * e * k.y};
}

void UiSystem::AppendFocusRing() {
    const Rect band = focusRingRect();
    if (band.width <= 0) return;
    const Vec2 k = m_Navigation.focused()->rectTransform()->screenScale();
    // Pixels on the screen for one sprite pixel, so the band keeps its width in canvas units at
    // any canvas scale.
    const Vec2 pixelScale = k * (FocusNavigator::k_RingWidth / k_RingBand);
    const Rect screen{0, 0, m_ScreenW, m_ScreenH};
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::FocusRing;
    item.clip = screen;
    item.pixelScale = pixelScale;
    item.canvasSortOrder = m_Navigation.focusedSortOrder();
    // The wider edge goes in first and the coloured band second, so the edge shows only around the
    // band.
    item.rect = focusRingEdgeRect();
    item.sprite = m_RingEdgeSprite.get();
    item.color = k_RingEdgeColor;
    m_DrawList.push_back(item);
    item.rect = band;
    item.sprite = m_RingSprite.get();
    item.color = k_RingColor;
    m_DrawList.push_back(item);
}

void UiSystem::BuildDrawList() {
    m_DrawList.clear();
    // The ring goes right after the last widget of the focused one's canvas: above it, under the canvases above.
    int ringRoot = m_Navigation.highlightShown() ? m_Navigation.focusedRoot() : -1;
    for (const Visible& v : m_Visible) {
        // With the focus in root 1 of 0, 1 and 2, the ring goes in before the first entry of root
        // 2. Tested before entries without a graphic are skipped, so any entry can trigger it.
        if (ringRoot >= 0 && v.root > ringRoot) {
            AppendFocusRing();
            ringRoot = -1;
        }
        if (!v.hasGraphic) continue;
        RectTransform* rt = v.rect.get();
        Graphic* g = rt ? rt->graphic() : nullptr;
        // Checked again because the list is built later than the pass, and a graphic may have been
        // switched off in between.
        if (!g || !g->isActiveAndEnabled()) continue;
        UiDrawItem item;
        item.graphic = g;
        item.clip = rt->clipRect();
        item.color = g->drawColor();
        item.pixelScale = rt->screenScale();
        item.canvasSortOrder = v.canvasSortOrder;
        // A Graphic that is not an Image is listed as text.
        if (auto* image = dynamic_cast<Image*>(g)) {
            item.kind = UiDrawItem::Kind::Image;
            item.rect = image->drawRect();
            item.sprite = image->activeSprite();
            item.uv = image->uvRect();
        } else {
            item.kind = UiDrawItem::Kind::Text;
            item.rect = rt->screenRect();
        }
        m_DrawList.push_back(item);
    }
    // No canvas above the focused one had an entry, so the ring is painted last.
    if (ringRoot >= 0) AppendFocusRing();
}

}  // namespace platform
