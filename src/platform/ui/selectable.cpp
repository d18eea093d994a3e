/*
 * Gives a touch widget its pressed state and turns that state into a look. The pointer callbacks
 * just set or clear a flag; UpdateLook reads it together with IsInteractable and rewrites the tint
 * or override sprite from scratch, so neither side has to tell the other about a change. Awake
 * supplies the rectangle and, where none was assigned, the graphic to change.
 */
#include "platform/ui/pointer_event.h"
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace platform {

void Selectable::DescribeFields(FieldList<Selectable>& f) {
    f.Add("interactable", &Selectable::interactable);
    f.Add("transition", &Selectable::transition).Range(0, 2);
    f.Add("targetGraphic", &Selectable::targetGraphic);
    f.Add("normalColor", &Selectable::normalColor);
    f.Add("pressedColor", &Selectable::pressedColor);
    f.Add("disabledColor", &Selectable::disabledColor);
    f.Add("pressedSprite", &Selectable::pressedSprite);
    f.Add("disabledSprite", &Selectable::disabledSprite);
}

void Selectable::Awake() {
    RectTransform* rt = RectTransform::Require(sceneObject());
    m_Rect.Reset(rt);
    // The first Selectable to wake on an object keeps the slot; a second one does not replace it.
    if (!rt->m_Selectable) rt->m_Selectable.Reset(this);
    if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
}

// A finger still down at this moment must not leave the widget looking pressed when it is enabled
// again.
void Selectable::OnDisable() { m_Pressed = false; }

void Selectable::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) m_Pressed = true;
}

void Selectable::OnPointerUp(const PointerEvent&) { m_Pressed = false; }

namespace {
// Tints the graphics under `t`, stopping at widgets that have a look of their own.
void FadeChildren(Transform& t, Color tint, const Graphic* own) {
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* c = t.GetChild(i);
        RectTransform* rt = c->sceneObject().GetComponent<RectTransform>();
        // Skips the whole subtree, so a nested widget's children keep the tint that widget gives
        // them.
        if (rt && rt->selectable()) continue;
        // `own` can be a child of this widget; its state colour was set just before and must
        // survive.
        if (rt && rt->graphic() && rt->graphic() != own) rt->graphic()->SetTint(tint);
        FadeChildren(*c, tint, own);
    }
}
}  // namespace

void Selectable::UpdateLook() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    bool disabled = !IsInteractable();
    bool pressed = !disabled && m_Pressed;
    switch (transition) {
        case SelectionTransition::None:
            g->SetTint(Color::White());
            break;
        case SelectionTransition::ColorTint:
            g->SetTint(disabled ? disabledColor : pressed ? pressedColor : normalColor);
            // The label and icon fade with it, so a button that cannot be used does not read as one.
            FadeChildren(transform(), disabled ? Color{1, 1, 1, 0.55f} : Color::White(), g);
            break;
        case SelectionTransition::SpriteSwap:
            g->SetTint(Color::White());
            if (auto* image = dynamic_cast<Image*>(g)) {
                // Written on every call: an empty Ref after release removes the pressed sprite
                // again.
                Ref<Sprite> want = disabled ? disabledSprite : pressed ? pressedSprite : Ref<Sprite>();
                image->overrideSprite = want;
            }
            break;
    }
}

}  // namespace platform

