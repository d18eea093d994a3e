// FixedTextMetrics: the deterministic text metric of headless runs.
#pragma once

#include "platform/ui/text_metrics.h"

namespace platform {

// The headless metric: fixed advance and line height per font size.
class FixedTextMetrics final : public TextMetrics {
public:
    static constexpr float k_Advance = 0.55f;     // font sizes per glyph
    static constexpr float k_LineHeight = 1.15f;  // font sizes per line
    float Advance(char32_t codepoint, float fontSize) const override;
    float LineHeight(float fontSize) const override { return k_LineHeight * fontSize; }
};

}  // namespace platform
