// TextPop: a short "pop" of a widget when the number in a label rises (a coin
// counter that just counted a pickup, the multiplier going up): the widget
// grows by `scale` at once and eases back to its size over `duration` seconds
// of game time, so a paused game holds still. The number is the label's
// digits read as one whole number ("x 3" is 3); a change that lowers it or
// leaves it alone (a new run resetting the counter) does not pop.
#pragma once

#include <cstdint>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

class Text;

class TextPop final : public Behaviour {
public:
    Ref<Text> text;          // the label watched
    float scale = 1.35f;     // size at the start of a pop, times the normal size
    float duration = 0.25f;  // seconds of game time back to the normal size

    static void DescribeFields(FieldList<TextPop>& f);

    // The digits of `s` read as one whole number (-1 when it has none).
    static std::int64_t NumberIn(const char* s);
    // True while a pop is under way.
    bool popping() const { return m_Left > 0; }

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::int64_t m_Last = -1;
    float m_Left = 0;  // seconds of the pop still to run
};

}  // namespace platform
