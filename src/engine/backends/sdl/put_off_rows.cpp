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
    // The new part joins every span it overlaps or touches; the others keep their order.
    std::array<Span, MaxSpans + 1> spans{};
    int n = 0;
    Span joined{from, to};
    bool placed = false;
    for (int i = 0; i < r.spans; ++i) {
        const Span span = r.drawn[static_cast<std::size_t>(i)];
        if (span.end < joined.first) {
            spans[static_cast<std::size_t>(n++)] = span;
        } else if (span.first > joined.end) {
            if (!placed) {
                spans[static_cast<std::size_t>(n++)] = joined;
                placed = true;
            }
            spans[static_cast<std::size_t>(n++)] = span;
        } else {
            joined.first = std::min(joined.first, span.first);
            joined.end = std::max(joined.end, span.end);
        }
    }
    if (!placed) {
        spans[static_cast<std::size_t>(n++)] = joined;
    }
    if (n > MaxSpans) {
        // One span too many: the two nearest become one, the gap between them written.
        int nearest = 0;
        for (int i = 1; i + 1 < n; ++i) {
            const auto gap = [&](int k) {
                return spans[static_cast<std::size_t>(k + 1)].first -
                       spans[static_cast<std::size_t>(k)].end;
            };
            if (gap(i) < gap(nearest)) {
                nearest = i;
            }
        }
        Span& left = spans[static_cast<std::size_t>(nearest)];
        const Span& right = spans[static_cast<std::size_t>(nearest + 1)];
        std::fill(row + left.end, row + right.first, r.colour);
        left.end = right.end;
        std::copy(spans.begin() + nearest + 2, spans.begin() + n, spans.begin() + nearest + 1);
        --n;
    }
    if (n == 1 && spans[0].first == 0 && spans[0].end == _width) {
        r = Row{};  // all drawn: nothing waits any more
        return;
    }
    r.spans = n;
    r.drawn = spans;
}

}  // namespace Engine
