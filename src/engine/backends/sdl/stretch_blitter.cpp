#include "engine/backends/sdl/stretch_blitter.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

namespace {

bool vectorsAllowed = true;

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

#if defined(__SSE2__)

// Mix for four texels at a time, channel by channel in 16-bit lanes: the same products and
// shifts, so the same bytes. `keep` and `weight` hold each texel's factors in its four lanes.
__m128i MixLanes(__m128i first, __m128i second, __m128i keep, __m128i weight) {
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(first, keep), _mm_mullo_epi16(second, weight)), 8);
}

__m128i MixFour(__m128i first, __m128i second, __m128i weights) {
    const __m128i zero = _mm_setzero_si128();
    // Each texel's weight in both halves of its 32-bit lane, then spread over its four
    // channels' lanes as the bytes are widened.
    const __m128i pairs = _mm_or_si128(weights, _mm_slli_epi32(weights, 16));
    const __m128i weightLow = _mm_unpacklo_epi32(pairs, pairs);
    const __m128i weightHigh = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i full = _mm_set1_epi16(256);
    const __m128i low = MixLanes(_mm_unpacklo_epi8(first, zero), _mm_unpacklo_epi8(second, zero),
                                 _mm_sub_epi16(full, weightLow), weightLow);
    const __m128i high = MixLanes(_mm_unpackhi_epi8(first, zero), _mm_unpackhi_epi8(second, zero),
                                  _mm_sub_epi16(full, weightHigh), weightHigh);
    return _mm_packus_epi16(low, high);
}

#endif

// `out[x]` is `first[x]` and `second[x]` mixed by `weight` of 256, for `count` texels.
void MixRows(const std::uint32_t* first, const std::uint32_t* second, std::uint32_t weight,
             std::uint32_t* out, int count) {
    int x = 0;
#if defined(__SSE2__)
    if (vectorsAllowed) {
        const __m128i weights = _mm_set1_epi32(static_cast<int>(weight));
        for (; x + 4 <= count; x += 4) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), MixFour(a, b, weights));
        }
    }
#endif
    for (; x < count; ++x) {
        out[x] = Mix(first[x], second[x], weight);
    }
}

// Each pixel of the row from the texel at its column and the one right of it, by its weight.
void MixColumns(const std::uint32_t* between, const int* columns, const std::uint32_t* weights,
                int firstColumn, std::uint32_t* out, int count) {
    int i = 0;
#if defined(__SSE2__)
    if (vectorsAllowed) {
        for (; i + 4 <= count; i += 4) {
            const std::uint32_t* at[4] = {
                between + (columns[i] - firstColumn), between + (columns[i + 1] - firstColumn),
                between + (columns[i + 2] - firstColumn), between + (columns[i + 3] - firstColumn)};
            const __m128i left = _mm_set_epi32(static_cast<int>(*at[3]), static_cast<int>(*at[2]),
                                               static_cast<int>(*at[1]), static_cast<int>(*at[0]));
            const __m128i right =
                _mm_set_epi32(static_cast<int>(at[3][1]), static_cast<int>(at[2][1]),
                              static_cast<int>(at[1][1]), static_cast<int>(at[0][1]));
            // A weight of 0 gives the left texel itself, as the one-at-a-time path does.
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(out + i),
                MixFour(left, right,
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i))));
        }
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t* at = between + (columns[i] - firstColumn);
        out[i] = weights[i] == 0 ? at[0] : Mix(at[0], at[1], weights[i]);
    }
}

}  // namespace

void StretchBlitter::AllowVectors(bool allowed) {
    vectorsAllowed = allowed;
}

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
            MixRows(above, above + source.pitch, down, _between.data(), span);
        }
        // A right neighbour past the last column is never weighed; it repeats the last.
        _between[static_cast<std::size_t>(span)] = _between[static_cast<std::size_t>(span) - 1];
        MixColumns(_between.data(), _columns.data(), _columnMix.data(), firstColumn, _row.data(),
                   count);
        PixelBlender::BlendModulated(_row.data(), target.Row(y, left, count) + left, count, tint);
    }
}

}  // namespace Engine
