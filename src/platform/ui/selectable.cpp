#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace platform {

// --------------------------------------------------------------- Selectable

void Selectable::DescribeFields(FieldList<Selectable>& f) {
    f.Add("interactable", &Selectable::interactable);
    f.Add("transition", &Selectable::transition);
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
    if (!rt->m_Selectable) rt->m_Selectable.Reset(this);
    if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
}

void Selectable::OnDisable() { m_Pressed = false; }

void Selectable::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) m_Pressed = true;
}

void Selectable::OnPointerUp(const PointerEvent&) { m_Pressed = false; }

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
            break;
        case SelectionTransition::SpriteSwap:
            g->SetTint(Color::White());
            if (auto* image = dynamic_cast<Image*>(g)) {
                Ref<Sprite> want = disabled ? disabledSprite : pressed ? pressedSprite : Ref<Sprite>();
                image->overrideSprite = want;
            }
            break;
    }
}

// ------------------------------------------------------------------- Button

void Button::DescribeFields(FieldList<Button>& f) {
    f.Inherit<Selectable>();
    f.Add("onClickCalls", &Button::onClickCalls);
}

void Button::Awake() {
    Selectable::Awake();
    for (const PersistentCall& call : onClickCalls)
        if (!call.IsResolvable())
            Log::Error("[ui] Button " + name() + ": no operation \"" + call.method + "\" on " +
                       (call.target ? call.target->name() : std::string("a missing target")) + ".");
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    // A bound call may deactivate or destroy this button (a screen change): copy the list first.
    if (!onClickCalls.empty()) {
        std::vector<PersistentCall> calls = onClickCalls;
        std::string context = "Button " + name();
        for (const PersistentCall& call : calls) call.Invoke(context);
    }
    return true;
}

// ------------------------------------------------------------------- Slider

void Slider::DescribeFields(FieldList<Slider>& f) {
    f.Inherit<Selectable>();
    f.Add("minValue", &Slider::minValue);
    f.Add("maxValue", &Slider::maxValue);
    f.Add("wholeNumbers", &Slider::wholeNumbers);
    f.Add("value", &Slider::m_Value);
    f.Add("direction", &Slider::direction);
    f.Add("fillRect", &Slider::fillRect);
    f.Add("handleRect", &Slider::handleRect);
}

void Slider::Awake() {
    Selectable::Awake();
    m_Value = Clamped(m_Value);
    UpdateVisuals();
}

float Slider::Clamped(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!(v == v)) v = lo;  // NaN from a bad division upstream: take the minimum
    v = math::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    float c = Clamped(v);
    if (c == m_Value) return;
    m_Value = c;
    UpdateVisuals();
    onValueChanged.Invoke(c);
}

void Slider::SetValueWithoutNotify(float v) {
    m_Value = Clamped(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (math::Approximately(minValue, maxValue)) return 0;
    return math::InverseLerp(minValue, maxValue, m_Value);
}

void Slider::SetNormalizedValue(float t) { SetValue(math::LerpUnclamped(minValue, maxValue, math::Clamp01(t))); }

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 p) {
    // The track is the area the handle (or else the fill) moves in.
    const RectTransform* track = m_Rect.get();
    RectTransform* moving = handleRect ? handleRect.get() : fillRect.get();
    if (moving)
        if (Transform* parent = moving->transform().parent())
            if (auto* prt = parent->sceneObject().GetComponent<RectTransform>()) track = prt;
    if (!track) return;
    const Rect& r = track->screenRect();
    bool horizontalAxis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float length = horizontalAxis ? r.width : r.height;
    if (length <= 0) return;
    float t = horizontalAxis ? (p.x - r.x) / length : (p.y - r.y) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        switch (direction) {
            case SliderDirection::LeftToRight: fill->anchorMin = {0, 0}; fill->anchorMax = {t, 1}; break;
            case SliderDirection::RightToLeft: fill->anchorMin = {1 - t, 0}; fill->anchorMax = {1, 1}; break;
            case SliderDirection::BottomToTop: fill->anchorMin = {0, 0}; fill->anchorMax = {1, t}; break;
            case SliderDirection::TopToBottom: fill->anchorMin = {0, 1 - t}; fill->anchorMax = {1, 1}; break;
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        switch (direction) {
            case SliderDirection::LeftToRight: handle->anchorMin = {t, 0}; handle->anchorMax = {t, 1}; break;
            case SliderDirection::RightToLeft: handle->anchorMin = {1 - t, 0}; handle->anchorMax = {1 - t, 1}; break;
            case SliderDirection::BottomToTop: handle->anchorMin = {0, t}; handle->anchorMax = {1, t}; break;
            case SliderDirection::TopToBottom: handle->anchorMin = {0, 1 - t}; handle->anchorMax = {1, 1 - t}; break;
        }
    }
}

void Slider::OnLayout() {
    // Fields may have been written directly (loader, game code): keep the value legal and the visuals in step.
    m_Value = Clamped(m_Value);
    UpdateVisuals();
}

// --------------------------------------------------------------- InputField

void InputField::DescribeFields(FieldList<InputField>& f) {
    f.Inherit<Selectable>();
    f.Add("text", &InputField::m_Text);
    f.Add("characterLimit", &InputField::characterLimit);
    f.Add("textComponent", &InputField::textComponent);
    f.Add("placeholder", &InputField::placeholder);
}

std::size_t InputField::ByteOffset(int codepoints) const {
    std::size_t i = 0;
    for (int k = 0; k < codepoints && i < m_Text.size(); ++k) DecodeUtf8(m_Text, i);
    return i;
}

void InputField::SetText(std::string_view text) {
    std::size_t end = text.size();
    if (characterLimit > 0) {
        std::size_t i = 0;
        for (int k = 0; k < characterLimit && i < text.size(); ++k) DecodeUtf8(text, i);
        end = i;
    }
    std::string_view cut = text.substr(0, end);
    m_Caret = static_cast<int>(Utf8Length(cut));
    if (cut == m_Text) return;
    m_Text.assign(cut);
    onValueChanged.Invoke(m_Text);
}

void InputField::SetCaretPosition(int codepoints) {
    m_Caret = math::Clamp(codepoints, 0, static_cast<int>(Utf8Length(m_Text)));
}

Rect InputField::caretRect() const {
    if (!m_Focused || !textComponent) return {};
    return textComponent->CaretRect(ByteOffset(m_Caret));
}

void InputField::ActivateInputField() {
    if (m_Focused || !IsInteractable()) return;
    m_Focused = true;
    m_Caret = static_cast<int>(Utf8Length(m_Text));
    UiSystem::Get().SetFocused(this);
}

void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    m_Focused = false;
    if (Engine::Exists() && UiSystem::Get().focusedField() == this) UiSystem::Get().SetFocused(nullptr);
    onEndEdit.Invoke(m_Text);
}

bool InputField::TypeText(std::string_view utf8) {
    if (!m_Focused || !IsInteractable()) return false;
    int length = static_cast<int>(Utf8Length(m_Text));
    bool inserted = false;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t from = i;
        char32_t cp = DecodeUtf8(utf8, i);
        if (cp < 0x20 || cp == 0x7F) continue;  // one line only: no newlines or tabs
        if (characterLimit > 0 && length >= characterLimit) break;
        m_Text.insert(ByteOffset(m_Caret), utf8.substr(from, i - from));
        ++m_Caret;
        ++length;
        inserted = true;
    }
    if (inserted) onValueChanged.Invoke(m_Text);
    return inserted;
}

void InputField::Backspace() {
    if (!m_Focused || !IsInteractable() || m_Caret <= 0) return;
    std::size_t from = ByteOffset(m_Caret - 1), to = ByteOffset(m_Caret);
    m_Text.erase(from, to - from);
    --m_Caret;
    onValueChanged.Invoke(m_Text);
}

void InputField::Delete() {
    if (!m_Focused || !IsInteractable()) return;
    std::size_t from = ByteOffset(m_Caret), to = ByteOffset(m_Caret + 1);
    if (from == to) return;
    m_Text.erase(from, to - from);
    onValueChanged.Invoke(m_Text);
}

void InputField::MoveCaret(int codepoints) {
    if (m_Focused) SetCaretPosition(m_Caret + codepoints);
}

void InputField::Submit() {
    if (!m_Focused) return;
    onSubmit.Invoke(m_Text);
    DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnLayout() {
    if (Text* t = textComponent.get())
        if (t->text != m_Text) t->text = m_Text;
    if (Graphic* p = placeholder.get())
        if (p->enabled() != m_Text.empty()) p->SetEnabled(m_Text.empty());
}

RUNNER_REGISTER_TYPE(Button)
RUNNER_REGISTER_TYPE(Slider)
RUNNER_REGISTER_TYPE(InputField)

}  // namespace platform
