#include "engine/backends/sdl/texel_runs.h"

#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

namespace {

// Runs shorter than this are not worth keeping apart from their neighbours.
constexpr int ShortestRun = 8;
// Kept only when the runs average at least this many texels.
constexpr std::size_t TexelsPerRun = 16;

bool IsClear(std::uint32_t texel) {
    return (texel >> 24) == 0;
}

// The end of the stretch of texels like row[x] from x on: equal ones, or for a transparent
// texel any transparent ones.
int StretchEnd(const std::uint32_t* row, int x, int width) {
    const std::uint32_t first = row[x];
    const std::uint32_t mask = IsClear(first) ? 0xff000000u : 0xffffffffu;
    const std::uint32_t wanted = first & mask;
    int end = x + 1;
#if defined(__SSE2__)
    // Four at a time while all four match: long stretches are what makes the runs pay off.
    const __m128i maskLanes = _mm_set1_epi32(static_cast<int>(mask));
    const __m128i wantedLanes = _mm_set1_epi32(static_cast<int>(wanted));
    while (end + 4 <= width) {
        const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + end));
        const __m128i same = _mm_cmpeq_epi32(_mm_and_si128(texels, maskLanes), wantedLanes);
        if (_mm_movemask_epi8(same) != 0xffff) {
            break;
        }
        end += 4;
    }
#endif
    while (end < width && (row[end] & mask) == wanted) {
        ++end;
    }
    return end;
}

}  // namespace

std::unique_ptr<TexelRuns> TexelRuns::Of(const std::uint32_t* texels, int pitch, int width,
                                         int height) {
    if (texels == nullptr || width <= 0 || height <= 0 ||
        width > std::numeric_limits<std::uint16_t>::max()) {
        return nullptr;
    }
    auto made = std::make_unique<TexelRuns>();
    const std::size_t budget =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / TexelsPerRun;
    made->_rowStarts.reserve(static_cast<std::size_t>(height) + 1);
    for (int y = 0; y < height; ++y) {
        made->_rowStarts.push_back(static_cast<std::uint32_t>(made->_runs.size()));
        const std::uint32_t* row = texels + static_cast<std::ptrdiff_t>(y) * pitch;
        int mixedStart = -1;  // a mixed run being gathered
        const auto closeMixed = [&](int end) {
            if (mixedStart >= 0 && end > mixedStart) {
                made->_runs.push_back({static_cast<std::uint16_t>(mixedStart),
                                       static_cast<std::uint16_t>(end - mixedStart), false});
            }
            mixedStart = -1;
        };
        int x = 0;
        while (x < width) {
            const int end = StretchEnd(row, x, width);
            if (end - x >= ShortestRun || (IsClear(row[x]) && (x == 0 || end == width))) {
                closeMixed(x);
                if (!IsClear(row[x])) {
                    made->_runs.push_back(
                        {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(end - x), true});
                }
            } else if (mixedStart < 0) {
                mixedStart = x;
            }
            x = end;
        }
        closeMixed(width);
        if (made->_runs.size() > budget) {
            return nullptr;
        }
    }
    made->_rowStarts.push_back(static_cast<std::uint32_t>(made->_runs.size()));
    made->_runs.shrink_to_fit();
    return made;
}

std::span<const TexelRuns::Run> TexelRuns::Row(int y) const {
    if (y < 0 || static_cast<std::size_t>(y) + 1 >= _rowStarts.size()) {
        return {};
    }
    return std::span<const Run>(_runs).subspan(
        _rowStarts[static_cast<std::size_t>(y)],
        _rowStarts[static_cast<std::size_t>(y) + 1] - _rowStarts[static_cast<std::size_t>(y)]);
}

}  // namespace Engine
