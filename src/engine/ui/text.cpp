#include "engine/ui/text.h"

#include <cmath>
#include <string_view>
#include <vector>

#include <utf8proc.h>

#include "engine/core/node.h"
#include "engine/text/font_metrics.h"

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

// Invalid bytes count as U+FFFD, so a broken label is measured (and drawn) rather than lost.
std::u32string CodePoints(std::string_view utf8) {
    std::u32string result;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
    utf8proc_ssize_t at = 0;
    const auto size = static_cast<utf8proc_ssize_t>(utf8.size());
    while (at < size) {
        utf8proc_int32_t codePoint = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes + at, size - at, &codePoint);
        if (length <= 0) {
            result.push_back(U'\uFFFD');
            ++at;
            continue;
        }
        result.push_back(static_cast<char32_t>(codePoint));
        at += length;
    }
    return result;
}

float Width(const FontMetrics& metrics, std::u32string_view run, float size) {
    float width = 0.0f;
    for (char32_t c : run) {
        width += metrics.Advance(c, size, false);
    }
    return width;
}

}  // namespace

bool Text::Fits(const FontMetrics& metrics, float size) const {
    const ::Engine::Rect box = Transform().LocalRect();
    const std::u32string text = CodePoints(_text);
    const float space = metrics.Advance(U' ', size, false);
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
            if (Width(metrics, paragraph, size) > box.width) {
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
                    Width(metrics, paragraph.substr(wordStart, wordEnd - wordStart), size);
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
