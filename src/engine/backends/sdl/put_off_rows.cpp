#include "engine/backends/sdl/put_off_rows.h"

#include <algorithm>

namespace Engine {

void PutOffRows::Reset(int width, int height, std::uint32_t colour) {
    _width = width;
    _rows.assign(static_cast<std::size_t>(height), Row{colour, 0, {}});
}

void PutOffRows::Put(int top, int count, std::uint32_t colour) {
    for (int y = top; y < top + count; ++y) {
        _rows[static_cast<std::size_t>(y)] = Row{colour, 0, {}};
    }
}

void PutOffRows::Finish(std::uint32_t* row, int y) {
    Row& r = _rows[static_cast<std::size_t>(y)];
    if (r.colour == 0) {
        return;
    }
    int at = 0;
    for (int i = 0; i < r.spans; ++i) {
        std::fill(row + at, row + r.drawn[static_cast<std::size_t>(i)].first, r.colour);
        at = r.drawn[static_cast<std::size_t>(i)].end;
    }
    std::fill(row + at, row + _width, r.colour);
    r = Row{};
}

void PutOffRows::Take(std::uint32_t* row, int y, int first, int count, bool fill) {
    Row& r = _rows[static_cast<std::size_t>(y)];
    const int from = std::max(first, 0);
    const int to = std::min(first + count, _width);
    if (from >= to) {
        return;
    }
    // Most drawing lands on what is drawn already (text on a card): nothing to do then.
    for (int i = 0; i < r.spans; ++i) {
        const Span& span = r.drawn[static_cast<std::size_t>(i)];
        if (span.first <= from && to <= span.end) {
            return;
        }
    }
    if (fill) {
        // The colour goes where no drawn span is yet.
        int at = from;
        for (int i = 0; i < r.spans && at < to; ++i) {
            const Span& span = r.drawn[static_cast<std::size_t>(i)];
            if (span.end <= at) {
                continue;
            }
            if (span.first >= to) {
                break;
            }
            if (span.first > at) {
                std::fill(row + at, row + span.first, r.colour);
            }
            at = span.end;
        }
        if (at < to) {
            std::fill(row + at, row + to, r.colour);
        }
    }
    // The new part joins every span it overlaps or touches, in place; the others keep their
    // order. (Spans are changed where they are: building a new list and copying it back
    // stalled on reading what had just been written.)
    Span* spans = r.drawn.data();
    int low = 0;
    while (low < r.spans && spans[low].end < from) {
        ++low;
    }
    int high = low;
    while (high < r.spans && spans[high].first <= to) {
        ++high;
    }
    Span joined{from, to};
    if (low < high) {
        joined.first = std::min(from, spans[low].first);
        joined.end = std::max(to, spans[high - 1].end);
    }
    // Spans low to high - 1 become the one joined span.
    const int removed = high - low;
    if (removed == 0) {
        std::copy_backward(spans + low, spans + r.spans, spans + r.spans + 1);
        ++r.spans;
    } else if (removed > 1) {
        std::copy(spans + high, spans + r.spans, spans + low + 1);
        r.spans -= removed - 1;
    }
    spans[low] = joined;
    if (r.spans > MaxSpans) {
        // One span too many: the two nearest become one, the gap between them written.
        int nearest = 0;
        for (int i = 1; i + 1 < r.spans; ++i) {
            if (spans[i + 1].first - spans[i].end < spans[nearest + 1].first - spans[nearest].end) {
                nearest = i;
            }
        }
        std::fill(row + spans[nearest].end, row + spans[nearest + 1].first, r.colour);
        spans[nearest].end = spans[nearest + 1].end;
        std::copy(spans + nearest + 2, spans + r.spans, spans + nearest + 1);
        --r.spans;
    }
    if (r.spans == 1 && spans[0].first == 0 && spans[0].end == _width) {
        r = Row{};  // all drawn: nothing waits any more
    }
}

}  // namespace Engine
