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

std::int64_t TextPop::NumberIn(const char* s) {
    std::int64_t n = -1;
    for (; *s; ++s) {
        if (*s < '0' || *s > '9') continue;
        if (n < 0) n = 0;
        if (n < 100000000000000LL) n = n * 10 + (*s - '0');  // longer numbers stop growing instead of overflowing
    }
    return n;
}

void TextPop::OnEnable() {
    m_Last = text ? NumberIn(text->text.c_str()) : -1;
    m_Left = 0;
}

void TextPop::OnDisable() {
    m_Left = 0;
    transform().SetLocalScale(Vec3::One());
}

void TextPop::LateUpdate() {
    if (const Text* t = text.get()) {
        const std::int64_t n = NumberIn(t->text.c_str());
        if (n > m_Last && m_Last >= 0) m_Left = duration;
        m_Last = n;
    }
    if (m_Left <= 0) return;
    m_Left = std::max(0.0f, m_Left - Time::deltaTime());
    const float k = duration > 0 ? m_Left / duration : 0.0f;  // 1 at the start, 0 at the end
    const float s = 1.0f + (scale - 1.0f) * k * k;           // eases out
    transform().SetLocalScale(Vec3{s, s, 1});
}

RUNNER_REGISTER_TYPE(TextPop)

}  // namespace platform
