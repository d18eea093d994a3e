// FontTextMetrics: the UI's text metrics measured from the baked font.
#pragma once

#include "platform/sdl/font_atlas.h"
#include "platform/ui/text_metrics.h"

namespace platform {

// The UI's TextMetrics backed by the baked font.
class FontTextMetrics final : public TextMetrics {
public:
    explicit FontTextMetrics(const FontAtlas& font) : m_Font(font) {}
    float Advance(char32_t codepoint, float fontSize) const override { return m_Font.Advance(codepoint, fontSize); }
    float LineHeight(float fontSize) const override { return m_Font.LineHeight(fontSize); }

private:
    const FontAtlas& m_Font;
};

}  // namespace platform
