/*
 * Gives each character 0.55 font sizes, 11 at size 20, but line breaks nothing.
 */
#include "platform/ui/fixed_text_metrics.h"

namespace platform {

float FixedTextMetrics::Advance(char32_t codepoint, float fontSize) const {
    if (codepoint == U'\n' || codepoint == U'\r') return 0;
    return k_Advance * fontSize;
}

}  // namespace platform
