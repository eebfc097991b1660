#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

// Rows of a software surface whose colour (the frame's clear, an opaque fill across the whole
// width) is put off: a row's pixels are written with it only where something is drawn over
// them, right before, and the rest of the row once the frame ends. Pixels that an opaque fill
// or copy replaces outright never get the colour at all, so the background under a card or a
// panel is not written only to be covered. For each row, the parts already holding what was
// drawn are kept as a few sorted spans; everything outside them still stands for the colour.
class PutOffRows {
public:
    // Up to this many separate drawn parts per row; more are joined, the gap between the two
    // nearest written with the colour.
    static constexpr int MaxSpans = 4;

    // Every row of a surface `width` pixels wide waits for `colour` (ARGB8888, never 0).
    void Reset(int width, int height, std::uint32_t colour);
    // Rows top to top + count - 1 are `colour` now, whatever they held or waited for.
    void Put(int top, int count, std::uint32_t colour);
    bool IsWaiting(int y) const { return _rows[static_cast<std::size_t>(y)].colour != 0; }

    // Before pixels first to first + count - 1 of `row` (row y) are blended over: those still
    // waiting get the colour.
    void Ready(std::uint32_t* row, int y, int first, int count) {
        if (IsWaiting(y)) {
            Take(row, y, first, count, true);
        }
    }
    // Before those pixels are replaced outright, so nothing of the colour is needed under them.
    void Replace(std::uint32_t* row, int y, int first, int count) {
        if (IsWaiting(y)) {
            Take(row, y, first, count, false);
        }
    }
    // The rest of row y gets its colour; it no longer waits.
    void Finish(std::uint32_t* row, int y);

private:
    struct Span {
        int first = 0;
        int end = 0;  // one past the last pixel
    };
    struct Row {
        std::uint32_t colour = 0;  // 0 when nothing waits
        int spans = 0;
        std::array<Span, MaxSpans + 1> drawn{};  // sorted, apart from each other
    };
    void Take(std::uint32_t* row, int y, int first, int count, bool fill);

    int _width = 0;
    std::vector<Row> _rows;
};

}  // namespace Engine
