/*
 * Enlarges a widget's local scale and eases it back to one, counting the pop's remaining seconds
 * down in LateUpdate.
 */
#include "platform/ui/text_pop.h"

#include <algorithm>

#include "platform/runtime/time.h"
#include "platform/ui/text.h"

namespace platform {

void TextPop::DescribeFields(FieldList<TextPop>& f) {
    f.Add("text", &TextPop::text);
    f.Add("scale", &TextPop::scale).Range(1, 10);
    f.Add("duration", &TextPop::duration).Range(0, 10);
}

TextPop* TextPop::Of(const Text& label) {
    for (const Transform* t = &label.transform(); t; t = t->parent()) {
        std::vector<TextPop*> pops;
        t->sceneObject().GetComponents(pops);
        for (TextPop* pop : pops)
            if (pop->text.get() == &label) return pop;
    }
    return nullptr;
}

void TextPop::Pop() {
    if (!isActiveAndEnabled()) return;
    m_Left = duration;
}

void TextPop::OnDisable() {
    // LateUpdate does not run while disabled, so without this reset the widget would stay
    // enlarged.
    m_Left = 0;
    transform().SetLocalScale(Vec3::One());
}

void TextPop::LateUpdate() {
    if (m_Left <= 0) return;
    m_Left = std::max(0.0f, m_Left - Time::deltaTime());
    const float k = duration > 0 ? m_Left / duration : 0.0f;  // 1 at the start, 0 at the end
    // Halfway through, k is 0.5 and a scale of 1.35 gives 1.0875; the last step has k 0, which
    // leaves exactly 1.
    const float s = 1.0f + (scale - 1.0f) * k * k;           // eases out
    transform().SetLocalScale(Vec3{s, s, 1});
}

RUNNER_REGISTER_TYPE(TextPop)

}  // namespace platform
