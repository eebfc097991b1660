#include "engine/ui/text.h"

#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/text/font_metrics.h"
#include "platform/text/unicode.h"

namespace Engine {

void Text::SetText(std::string text) {
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    MarkDrawDirty();
}

void Text::SetFont(std::string fileName) {
    if (fileName == _font) {
        return;
    }
    _font = std::move(fileName);
    MarkDrawDirty();
}

bool Text::IsBold() const {
    return _font.find("Bold") != std::string::npos;
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) {
        return;
    }
    _fontSize = size;
    MarkDrawDirty();
}

void Text::SetAlignment(TextAlignment alignment) {
    if (alignment == _alignment) {
        return;
    }
    _alignment = alignment;
    MarkDrawDirty();
}

void Text::SetWrapping(bool wrapping) {
    if (wrapping == _wrapping) {
        return;
    }
    _wrapping = wrapping;
    MarkDrawDirty();
}

void Text::SetAutoSize(bool autoSize, float minSize, float maxSize) {
    if (autoSize == _autoSize && minSize == _minFontSize && maxSize == _maxFontSize) {
        return;
    }
    _autoSize = autoSize;
    _minFontSize = minSize;
    _maxFontSize = maxSize < minSize ? minSize : maxSize;
    MarkDrawDirty();
}

namespace {

// A label that is not valid UTF-8 has nothing measurable; it is sized as if empty rather
// than stopping the frame.
std::u32string CodePoints(std::string_view utf8) {
    try {
        return Platform::Unicode::Decode(utf8);
    } catch (const std::invalid_argument&) {
        return {};
    }
}

float Width(const FontMetrics& metrics, std::u32string_view run, float size, bool bold) {
    float width = 0.0f;
    for (char32_t c : run) {
        width += metrics.Advance(c, size, bold);
    }
    return width;
}

}  // namespace

bool Text::Fits(const FontMetrics& metrics, float size) const {
    // A thousandth of a unit of slack, so a text that fits exactly is not lost to rounding.
    constexpr float slack = 1e-3f;
    ::Engine::Rect box = Transform().LocalRect();
    box.width += slack;
    box.height += slack;
    const std::u32string text = CodePoints(_text);
    // Bold glyphs are wider: measured with regular ones, a bold label would be sized too big.
    const bool bold = IsBold();
    const float space = metrics.Advance(U' ', size, bold);
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) {
            end = text.size();
        }
        const std::u32string_view paragraph(text.data() + start, end - start);
        ++lines;
        if (!_wrapping) {
            if (Width(metrics, paragraph, size, bold) > box.width) {
                return false;
            }
        } else {
            float lineWidth = 0.0f;
            std::size_t wordStart = 0;
            while (wordStart <= paragraph.size()) {
                std::size_t wordEnd = paragraph.find(U' ', wordStart);
                if (wordEnd == std::u32string_view::npos) {
                    wordEnd = paragraph.size();
                }
                const float word =
                    Width(metrics, paragraph.substr(wordStart, wordEnd - wordStart), size, bold);
                if (word > box.width) {
                    return false;  // a word never breaks inside itself
                }
                if (lineWidth > 0.0f && lineWidth + space + word > box.width) {
                    ++lines;
                    lineWidth = word;
                } else {
                    lineWidth += (lineWidth > 0.0f ? space : 0.0f) + word;
                }
                wordStart = wordEnd + 1;
            }
        }
        start = end + 1;
    }
    return lines * metrics.LineHeight(size) <= box.height;
}

float Text::FittedFontSize(const FontMetrics& metrics) const {
    if (!_autoSize) {
        return _fontSize;
    }
    for (float size = std::floor(_maxFontSize); size > _minFontSize; size -= 1.0f) {
        if (Fits(metrics, size)) {
            return size;
        }
    }
    return _minFontSize;
}

}  // namespace Engine
