#include "engine/backends/sdl/stretch_blitter.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The four channels of two texels mixed, `weight` of 256 of the second: two channels at a
// time in the halves of 32-bit lanes, which never carry into each other (255 * 256 < 65536).
std::uint32_t Mix(std::uint32_t first, std::uint32_t second, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t redBlue =
        (((first & 0x00ff00ffu) * keep + (second & 0x00ff00ffu) * weight) >> 8) & 0x00ff00ffu;
    const std::uint32_t greenAlpha =
        (((first >> 8) & 0x00ff00ffu) * keep + ((second >> 8) & 0x00ff00ffu) * weight) &
        0xff00ff00u;
    return redBlue | greenAlpha;
}

// Where the centre of pixel `index` of `pixels` falls among `texels` texels from `first`:
// the texel at or left of it and the weight of the next one, of 256, both kept inside.
void Sample(int index, int pixels, int first, int texels, int& left, std::uint32_t& weight) {
    const float at = (static_cast<float>(index) + 0.5f) * static_cast<float>(texels) /
                         static_cast<float>(pixels) -
                     0.5f;
    const float floor = std::floor(at);
    const int whole = static_cast<int>(floor);
    if (whole < 0) {
        left = first;
        weight = 0;
    } else if (whole >= texels - 1) {
        left = first + texels - 1;
        weight = 0;
    } else {
        left = first + whole;
        weight = static_cast<std::uint32_t>(std::lround((at - floor) * 256.0f));
    }
}

}  // namespace

void StretchBlitter::Draw(const TexelRect& source, const PixelRect& destination, PixelTint tint,
                          const PixelSurface& target) {
    if (source.texels == nullptr || source.width <= 0 || source.height <= 0 ||
        destination.width <= 0 || destination.height <= 0 || tint.a == 0) {
        return;
    }
    const int left = std::max(destination.x, target.clipLeft);
    const int right = std::min(destination.x + destination.width, target.clipRight);
    const int top = std::max(destination.y, target.clipTop);
    const int bottom = std::min(destination.y + destination.height, target.clipBottom);
    if (left >= right || top >= bottom) {
        return;
    }
    const int count = right - left;
    _columns.resize(static_cast<std::size_t>(count));
    _columnMix.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Sample(left - destination.x + i, destination.width, source.x, source.width,
               _columns[static_cast<std::size_t>(i)], _columnMix[static_cast<std::size_t>(i)]);
    }
    // The texel columns the visible pixels read, and one more for the right neighbour.
    const int firstColumn = _columns.front();
    const int lastColumn = std::min(_columns.back() + 1, source.x + source.width - 1);
    const int span = lastColumn - firstColumn + 1;
    _between.resize(static_cast<std::size_t>(span) + 1);
    _row.resize(static_cast<std::size_t>(count));
    for (int y = top; y < bottom; ++y) {
        int upper = 0;
        std::uint32_t down = 0;
        Sample(y - destination.y, destination.height, source.y, source.height, upper, down);
        const std::uint32_t* above =
            source.texels + static_cast<std::ptrdiff_t>(upper) * source.pitch + firstColumn;
        if (down == 0) {
            std::copy_n(above, span, _between.begin());
        } else {
            const std::uint32_t* below = above + source.pitch;
            for (int x = 0; x < span; ++x) {
                _between[static_cast<std::size_t>(x)] = Mix(above[x], below[x], down);
            }
        }
        // A right neighbour past the last column is never weighed; it repeats the last.
        _between[static_cast<std::size_t>(span)] = _between[static_cast<std::size_t>(span) - 1];
        for (int i = 0; i < count; ++i) {
            const std::size_t at =
                static_cast<std::size_t>(_columns[static_cast<std::size_t>(i)] - firstColumn);
            const std::uint32_t weight = _columnMix[static_cast<std::size_t>(i)];
            _row[static_cast<std::size_t>(i)] =
                weight == 0 ? _between[at] : Mix(_between[at], _between[at + 1], weight);
        }
        PixelBlender::BlendModulated(_row.data(), target.Row(y) + left, count, tint);
    }
}

}  // namespace Engine
