#pragma once

#include "engine/text/font_metrics.h"

namespace TestSupport {

// Every glyph is half the font size wide (bold ones 0.6), so a layout can be worked out by
// hand: at size 10 "ab c" is 20 units wide. Ascent 0.8, descent 0.2, line height 1.2 sizes.
class FixedFontMetrics : public Engine::FontMetrics {
public:
    float Advance(char32_t, float fontSize, bool bold) const override {
        return fontSize * (bold ? 0.6f : 0.5f);
    }
    float Ascent(float fontSize) const override { return fontSize * 0.8f; }
    float Descent(float fontSize) const override { return fontSize * 0.2f; }
    float LineHeight(float fontSize) const override { return fontSize * 1.2f; }
};

}  // namespace TestSupport
