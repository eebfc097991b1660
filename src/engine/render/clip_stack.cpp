#include "engine/render/clip_stack.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

void ClipStack::Push(const Rect& rect) {
    _rects.push_back(_rects.empty() ? rect : Intersect(_rects.back(), rect));
}

void ClipStack::Pop() {
    if (_rects.empty()) {
        throw std::logic_error(
            "PopClip without a matching PushClip; pair every PushClip with one PopClip.");
    }
    _rects.pop_back();
}

std::optional<Rect> ClipStack::Current() const {
    if (_rects.empty()) {
        return std::nullopt;
    }
    return _rects.back();
}

Rect ClipStack::Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

}  // namespace Engine
