#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

// Nested clip rectangles as the backends keep them: each pushed rectangle is intersected
// with the one below, so a child never draws outside its parent's clip.
class ClipStack {
public:
    void Push(const Rect& rect);
    // Throws std::logic_error when nothing is pushed: an unbalanced pop is a drawing bug.
    void Pop();
    void Clear() { _rects.clear(); }

    std::optional<Rect> Current() const;
    int Depth() const { return static_cast<int>(_rects.size()); }

    static Rect Intersect(const Rect& a, const Rect& b);

private:
    std::vector<Rect> _rects;
};

}  // namespace Engine
