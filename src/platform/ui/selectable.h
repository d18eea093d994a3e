// Selectable: the base of the widgets that react to touches (button.h,
// slider.h, input_field.h).
//
// Pointer rules (the UI service applies them in FrameStage::Input, right
// after the touches of the frame are known; every callback runs on the main
// thread): a touch that begins goes to the topmost raycast target under it
// (graphic.h) and from there to the first Selectable on that object or its
// parents. A Button clicks when the same finger is lifted over the same
// button, unless the touch became a drag of a scrolling list. A
// non-interactable widget still receives the touch (it blocks what is below)
// but ignores it. Sliders follow the finger from the moment it is down.
#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_transform.h"

namespace platform {

enum class SelectionTransition { None, ColorTint, SpriteSwap };

// Base of widgets that react to touches.
class Selectable : public Behaviour {
public:
    bool interactable = true;
    SelectionTransition transition = SelectionTransition::ColorTint;
    Ref<Graphic> targetGraphic;  // the look that changes; default: the Graphic on this object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Sprite> pressedSprite;   // SpriteSwap looks (none: keep the image's own sprite)
    Ref<Sprite> disabledSprite;

    static void DescribeFields(FieldList<Selectable>& f);

    void Awake() override;
    void OnDisable() override;
    RectTransform* rectTransform() const { return m_Rect.get(); }
    // interactable, and enabled on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // True while a finger that went down on it is held.
    bool isPressed() const { return m_Pressed; }

    // Pointer callbacks from the UI service (already filtered by the rules above).
    virtual void OnPointerDown(const PointerEvent& e);
    virtual void OnPointerUp(const PointerEvent& e);
    virtual void OnPointerClick(const PointerEvent& e) {}
    // Sliders take drags themselves; other selectables let a scrolling list above take them.
    virtual bool WantsDrag() const { return false; }
    virtual void OnDrag(const PointerEvent& e) {}

    // Applies the normal/pressed/disabled look to targetGraphic (the UI service calls this every layout pass).
    void UpdateLook();
    // Called by the UI service before its children are laid out.
    virtual void OnLayout() {}

protected:
    Ref<RectTransform> m_Rect;
    bool m_Pressed = false;
};

}  // namespace platform

