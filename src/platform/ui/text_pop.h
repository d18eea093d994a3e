// TextPop: a short "pop" of a widget when what its label counts rises (a
// coin counter that just counted a pickup, the multiplier going up): the
// widget grows by `scale` at once and eases back to its size over `duration`
// seconds of game time, so a paused game holds still.
//
// Rules: the game pops it, from the event that raised the count (Pop());
// nothing pops by itself. Of(label) finds the pop that grows a label, so a
// screen can look it up once when it opens.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

class Text;

class TextPop final : public Behaviour {
public:
    Ref<Text> text;          // the label that pops with this widget
    float scale = 1.35f;     // size at the start of a pop, times the normal size
    float duration = 0.25f;  // seconds of game time back to the normal size

    static void DescribeFields(FieldList<TextPop>& f);

    // The pop of `label`: the first TextPop on its object or an ancestor whose
    // `text` is `label`; null when it has none.
    static TextPop* Of(const Text& label);

    // Starts a pop now (one under way starts over). Nothing while inactive.
    void Pop();
    // True while a pop is under way.
    bool popping() const { return m_Left > 0; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    float m_Left = 0;  // seconds of the pop still to run
};

}  // namespace platform
