// Interactive widgets: buttons, sliders and text input fields, with the
// listener lists they notify.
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

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/persistent_call.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// A list of listeners; AddListener returns an id for RemoveListener.
// Listeners added or removed while it is being invoked take effect on the next Invoke.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    int AddListener(Listener fn) {
        m_Listeners.push_back({++m_NextId, std::move(fn)});
        return m_NextId;
    }
    void RemoveListener(int id) {
        for (auto& l : m_Listeners)
            if (l.id == id) l.fn = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : m_Listeners) l.fn = nullptr;
    }
    int listenerCount() const {
        int n = 0;
        for (auto& l : m_Listeners) n += l.fn ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        std::size_t n = m_Listeners.size();
        ++m_Invoking;
        for (std::size_t i = 0; i < n; ++i)
            if (m_Listeners[i].fn) {
                Listener fn = m_Listeners[i].fn;  // survives its own removal
                fn(args...);
            }
        if (--m_Invoking == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        std::size_t k = 0;
        for (std::size_t i = 0; i < m_Listeners.size(); ++i)
            if (m_Listeners[i].fn) m_Listeners[k++] = std::move(m_Listeners[i]);
        m_Listeners.resize(k);
    }
    std::vector<Entry> m_Listeners;
    int m_NextId = 0;
    int m_Invoking = 0;
};

// What the UI service tells a widget about one finger.
struct PointerEvent {
    int fingerId = 0;
    Vec2 position;       // pixels
    Vec2 delta;          // pixels since the previous frame
    Vec2 pressPosition;  // pixels, where the finger went down
};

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

// A push button.
class Button final : public Selectable {
public:
    UiEvent<> onClick;
    // Operations bound in content (persistent_call.h), called in order after the onClick listeners.
    std::vector<PersistentCall> onClickCalls;
    static void DescribeFields(FieldList<Button>& f);
    // Fires onClick, then onClickCalls, when interactable (what a completed tap does); false when ignored.
    bool Click();
    // Also reports bound calls that name no operation of their target (content mistakes), as errors.
    void Awake() override;
    void OnPointerClick(const PointerEvent& e) override { Click(); }
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue picked along a track.
class Slider final : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value; its parent's rectangle is the track
    UiEvent<float> onValueChanged;

    static void DescribeFields(FieldList<Slider>& f);

    float value() const { return m_Value; }
    // Clamps (and rounds with wholeNumbers); notifies onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    bool WantsDrag() const override { return true; }
    void OnDrag(const PointerEvent& e) override;
    void OnLayout() override;

private:
    float Clamped(float v) const;
    void SetFromPointer(Vec2 position);
    void UpdateVisuals();
    float m_Value = 0;
};

// A one-line text entry. A tap focuses it; the backend's typing reaches the
// focused field through Input (text, Backspace, Delete, arrows, Return) or
// through the calls below. Tapping elsewhere or Return ends the edit.
class InputField final : public Selectable {
public:
    int characterLimit = 0;         // code points; 0: no limit
    Ref<Text> textComponent;        // shows the text
    Ref<Graphic> placeholder;       // shown while the text is empty
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;  // focus lost (Return, a tap elsewhere, deactivation)
    UiEvent<const std::string&> onSubmit;   // Return

    static void DescribeFields(FieldList<InputField>& f);

    const std::string& text() const { return m_Text; }
    // Replaces the text (cut to characterLimit); notifies onValueChanged when it changes. Caret goes to the end.
    void SetText(std::string_view text);
    bool isFocused() const { return m_Focused; }
    // Caret position in code points from the start.
    int caretPosition() const { return m_Caret; }
    void SetCaretPosition(int codepoints);
    // Caret rectangle in pixels for drawing (empty when not focused or without a text component).
    Rect caretRect() const;

    // Focus and editing: the UI service and backends call these; ignored when not focused/interactable.
    void ActivateInputField();
    void DeactivateInputField();
    // Inserts at the caret what fits under characterLimit (control characters dropped); false when nothing was inserted.
    bool TypeText(std::string_view utf8);
    void Backspace();
    void Delete();
    void MoveCaret(int codepoints);
    // Submits: onSubmit, then the edit ends (onEndEdit).
    void Submit();

    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;
    void OnLayout() override;

private:
    std::size_t ByteOffset(int codepoints) const;
    std::string m_Text;
    int m_Caret = 0;
    bool m_Focused = false;
};

}  // namespace platform
