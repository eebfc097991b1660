#include "engine/backends/sdl/pixel_blender.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Processors with AVX2 blend eight pixels at a time; the choice is made when the program
// runs, so the same build works on processors without it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BLEND_EIGHT_AT_A_TIME 1
#include <immintrin.h>
#define AVX2_FUNCTION __attribute__((target("avx2")))
#else
#define BLEND_EIGHT_AT_A_TIME 0
#endif

namespace Engine {

namespace {

// x / 255 rounded down, exact for every product of two bytes.
constexpr unsigned Div255(unsigned x) {
    return (x + 1 + (x >> 8)) >> 8;
}

constexpr std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// SDL's blend of a straight-alpha source over the target, after modulation.
std::uint32_t BlendOne(unsigned sr, unsigned sg, unsigned sb, unsigned sa, std::uint32_t target) {
    sr = Div255(sr * sa);
    sg = Div255(sg * sa);
    sb = Div255(sb * sa);
    const unsigned inverse = 255 - sa;
    return Argb(
        sa + Div255(inverse * (target >> 24)), sr + Div255(inverse * ((target >> 16) & 255)),
        sg + Div255(inverse * ((target >> 8) & 255)), sb + Div255(inverse * (target & 255)));
}

std::uint32_t ModulatedOne(std::uint32_t source, std::uint32_t target, PixelTint tint) {
    return BlendOne(Div255((source & 255) * tint.r), Div255(((source >> 8) & 255) * tint.g),
                    Div255(((source >> 16) & 255) * tint.b), Div255((source >> 24) * tint.a),
                    target);
}

std::uint32_t UnmodulatedOne(std::uint32_t source, std::uint32_t target) {
    const unsigned a = source >> 24;
    const unsigned sr = source & 255;
    const unsigned sg = (source >> 8) & 255;
    const unsigned sb = (source >> 16) & 255;
    if (a == 0) {
        return target;
    }
    if (a == 255) {
        return Argb(255, sr, sg, sb);
    }
    const auto mix = [a](unsigned s, unsigned d) { return (s * a + d * (256 - a)) >> 8; };
    return Argb(a + (((target >> 24) * (255 - a)) >> 8), mix(sr, (target >> 16) & 255),
                mix(sg, (target >> 8) & 255), mix(sb, target & 255));
}

#if defined(__SSE2__)

__m128i Div255(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Two RGBA32 pixels widened to 16-bit lanes in the target's order: B, G, R, A.
__m128i SwizzledLanes(__m128i bytes) {
    const __m128i swapped = _mm_shufflehi_epi16(_mm_shufflelo_epi16(bytes, _MM_SHUFFLE(3, 0, 1, 2)),
                                                _MM_SHUFFLE(3, 0, 1, 2));
    return swapped;
}

__m128i AlphaLanes(__m128i lanes) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}

// Formula of BlendOne for two pixels already modulated, in B, G, R, A lanes.
__m128i BlendLanes(__m128i source, __m128i target) {
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alpha = AlphaLanes(source);
    // Colours are premultiplied by alpha; alpha itself is multiplied by 255 / 255.
    const __m128i factor = _mm_or_si128(_mm_and_si128(alpha, colourLanes), alphaLane);
    const __m128i premultiplied = Div255(_mm_mullo_epi16(source, factor));
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return _mm_add_epi16(premultiplied, Div255(_mm_mullo_epi16(inverse, target)));
}

#endif

#if BLEND_EIGHT_AT_A_TIME

bool eightAtATimeAllowed = true;

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has && eightAtATimeAllowed;
}

// The same lane formulas as the four-pixel versions above, over eight pixels: the unpacking
// and packing of AVX2 work within each half of the register, so the order comes back as it was.
AVX2_FUNCTION inline __m256i Div255x8(__m256i x) {
    const __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)),
                             8);
}

AVX2_FUNCTION inline __m256i SwizzledLanesx8(__m256i bytes) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(bytes, _MM_SHUFFLE(3, 0, 1, 2)),
                                  _MM_SHUFFLE(3, 0, 1, 2));
}

AVX2_FUNCTION inline __m256i AlphaLanesx8(__m256i lanes) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _MM_SHUFFLE(3, 3, 3, 3));
}

AVX2_FUNCTION inline __m256i BlendLanesx8(__m256i source, __m256i target) {
    const __m256i alphaLane =
        _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i colourLanes =
        _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i alpha = AlphaLanesx8(source);
    const __m256i factor = _mm256_or_si256(_mm256_and_si256(alpha, colourLanes), alphaLane);
    const __m256i premultiplied = Div255x8(_mm256_mullo_epi16(source, factor));
    const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    return _mm256_add_epi16(premultiplied, Div255x8(_mm256_mullo_epi16(inverse, target)));
}

// SDL's vectorized rule for eight pixels in B, G, R, A lanes (see UnmodulatedOne).
AVX2_FUNCTION inline __m256i MixLanesx8(__m256i s, __m256i d) {
    const __m256i alphaLane = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i a = AlphaLanesx8(s);
    const __m256i colour = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(s, a),
                         _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(256), a))),
        8);
    const __m256i alpha = _mm256_add_epi16(
        a,
        _mm256_srli_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)), 8));
    return _mm256_or_si256(_mm256_andnot_si256(alphaLane, colour),
                           _mm256_and_si256(alphaLane, alpha));
}

// The lanes of the first `count` (0 to 7) pixels: loads and stores of the last few pixels of a
// row touch only those.
AVX2_FUNCTION inline __m256i FirstLanes(int count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

AVX2_FUNCTION inline __m256i ModulatedBlock(__m256i s, __m256i d, __m256i mod) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i sLow =
        Div255x8(_mm256_mullo_epi16(SwizzledLanesx8(_mm256_unpacklo_epi8(s, zero)), mod));
    const __m256i sHigh =
        Div255x8(_mm256_mullo_epi16(SwizzledLanesx8(_mm256_unpackhi_epi8(s, zero)), mod));
    return _mm256_packus_epi16(BlendLanesx8(sLow, _mm256_unpacklo_epi8(d, zero)),
                               BlendLanesx8(sHigh, _mm256_unpackhi_epi8(d, zero)));
}

AVX2_FUNCTION inline __m256i UnmodulatedBlock(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i sourceAlpha = _mm256_and_si256(s, alphaMask);
    const __m256i isClear = _mm256_cmpeq_epi32(sourceAlpha, zero);
    const __m256i isOpaque = _mm256_cmpeq_epi32(sourceAlpha, alphaMask);
    const __m256i sLow = SwizzledLanesx8(_mm256_unpacklo_epi8(s, zero));
    const __m256i sHigh = SwizzledLanesx8(_mm256_unpackhi_epi8(s, zero));
    const __m256i swizzled = _mm256_packus_epi16(sLow, sHigh);
    const __m256i mixed = _mm256_packus_epi16(MixLanesx8(sLow, _mm256_unpacklo_epi8(d, zero)),
                                              MixLanesx8(sHigh, _mm256_unpackhi_epi8(d, zero)));
    // A transparent texel leaves the target alone and an opaque one replaces it.
    const __m256i result =
        _mm256_or_si256(_mm256_andnot_si256(isOpaque, mixed), _mm256_and_si256(isOpaque, swizzled));
    return _mm256_or_si256(_mm256_andnot_si256(isClear, result), _mm256_and_si256(isClear, d));
}

AVX2_FUNCTION inline __m256i FillBlock(__m256i d, __m256i premultiplied, __m256i inverse) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = _mm256_add_epi16(
        premultiplied, Div255x8(_mm256_mullo_epi16(inverse, _mm256_unpacklo_epi8(d, zero))));
    const __m256i high = _mm256_add_epi16(
        premultiplied, Div255x8(_mm256_mullo_epi16(inverse, _mm256_unpackhi_epi8(d, zero))));
    return _mm256_packus_epi16(low, high);
}

// Each does the whole row: eight pixels at a time, then the last few through masked loads
// and stores.
AVX2_FUNCTION void BlendModulatedx8(const std::uint32_t* source, std::uint32_t* target, int count,
                                    PixelTint tint) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i mod =
        _mm256_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a,
                         tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        // Eight transparent texels leave the target as it is (much of a glyph's box).
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), zero)) == -1) {
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), ModulatedBlock(s, d, mod));
    }
    if (i < count) {
        const __m256i lanes = FirstLanes(count - i);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(source + i), lanes);
        const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(target + i), lanes);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(target + i), lanes,
                               ModulatedBlock(s, d, mod));
    }
}

AVX2_FUNCTION void BlendUnmodulatedx8(const std::uint32_t* source, std::uint32_t* target,
                                      int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i sourceAlpha = _mm256_and_si256(s, alphaMask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sourceAlpha, zero)) == -1) {
            continue;
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sourceAlpha, alphaMask)) == -1) {
            // Eight opaque texels replace the target, with nothing to mix.
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(target + i),
                _mm256_packus_epi16(SwizzledLanesx8(_mm256_unpacklo_epi8(s, zero)),
                                    SwizzledLanesx8(_mm256_unpackhi_epi8(s, zero))));
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), UnmodulatedBlock(s, d));
    }
    if (i < count) {
        const __m256i lanes = FirstLanes(count - i);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(source + i), lanes);
        const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(target + i), lanes);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(target + i), lanes, UnmodulatedBlock(s, d));
    }
}

AVX2_FUNCTION void BlendFillx8(PixelTint colour, std::uint32_t* target, int count) {
    const short r = static_cast<short>(Div255(unsigned{colour.r} * colour.a));
    const short g = static_cast<short>(Div255(unsigned{colour.g} * colour.a));
    const short b = static_cast<short>(Div255(unsigned{colour.b} * colour.a));
    const short a = colour.a;
    const __m256i premultiplied = _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255 - colour.a));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                            FillBlock(d, premultiplied, inverse));
    }
    if (i < count) {
        const __m256i lanes = FirstLanes(count - i);
        const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(target + i), lanes);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(target + i), lanes,
                               FillBlock(d, premultiplied, inverse));
    }
}

#endif

}  // namespace

void PixelBlender::AllowEightAtATime(bool allowed) {
#if BLEND_EIGHT_AT_A_TIME
    eightAtATimeAllowed = allowed;
#else
    static_cast<void>(allowed);
#endif
}

void PixelBlender::BlendModulated(const std::uint32_t* source, std::uint32_t* target, int count,
                                  PixelTint tint) {
    int i = 0;
#if BLEND_EIGHT_AT_A_TIME
    if (HasAvx2()) {
        BlendModulatedx8(source, target, count, tint);
        return;
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod =
        _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        // Four transparent texels leave the target as it is (much of a glyph's box).
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), zero)) == 0xffff) {
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
        const __m128i sLow =
            Div255(_mm_mullo_epi16(SwizzledLanes(_mm_unpacklo_epi8(s, zero)), mod));
        const __m128i sHigh =
            Div255(_mm_mullo_epi16(SwizzledLanes(_mm_unpackhi_epi8(s, zero)), mod));
        const __m128i low = BlendLanes(sLow, _mm_unpacklo_epi8(d, zero));
        const __m128i high = BlendLanes(sHigh, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        target[i] = ModulatedOne(source[i], target[i], tint);
    }
}

void PixelBlender::BlendUnmodulated(const std::uint32_t* source, std::uint32_t* target, int count) {
    int i = 0;
#if BLEND_EIGHT_AT_A_TIME
    if (HasAvx2()) {
        BlendUnmodulatedx8(source, target, count);
        return;
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(256);
    const __m128i opaque = _mm_set1_epi16(255);
    const auto mixLanes = [&](__m128i s, __m128i d) {
        const __m128i a = AlphaLanes(s);
        const __m128i colour = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a))), 8);
        const __m128i alpha =
            _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(opaque, a)), 8));
        return _mm_or_si128(_mm_andnot_si128(alphaLane, colour), _mm_and_si128(alphaLane, alpha));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i sourceAlpha = _mm_and_si128(s, alphaMask);
        const __m128i isClear = _mm_cmpeq_epi32(sourceAlpha, zero);
        if (_mm_movemask_epi8(isClear) == 0xffff) {
            continue;
        }
        const __m128i sLow = SwizzledLanes(_mm_unpacklo_epi8(s, zero));
        const __m128i sHigh = SwizzledLanes(_mm_unpackhi_epi8(s, zero));
        // A transparent texel leaves the target alone and an opaque one replaces it.
        const __m128i swizzled = _mm_packus_epi16(sLow, sHigh);
        const __m128i isOpaque = _mm_cmpeq_epi32(sourceAlpha, alphaMask);
        if (_mm_movemask_epi8(isOpaque) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), swizzled);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
        const __m128i mixed = _mm_packus_epi16(mixLanes(sLow, _mm_unpacklo_epi8(d, zero)),
                                               mixLanes(sHigh, _mm_unpackhi_epi8(d, zero)));
        __m128i result =
            _mm_or_si128(_mm_andnot_si128(isOpaque, mixed), _mm_and_si128(isOpaque, swizzled));
        result = _mm_or_si128(_mm_andnot_si128(isClear, result), _mm_and_si128(isClear, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), result);
    }
#endif
    for (; i < count; ++i) {
        target[i] = UnmodulatedOne(source[i], target[i]);
    }
}

void PixelBlender::BlendUnmodulatedRepeated(std::uint32_t texel, std::uint32_t* target, int count) {
    constexpr int chunk = 64;
    std::uint32_t texels[chunk];
    std::fill_n(texels, chunk, texel);
    for (int done = 0; done < count; done += chunk) {
        BlendUnmodulated(texels, target + done, std::min(chunk, count - done));
    }
}

void PixelBlender::CopyOpaque(const std::uint32_t* source, std::uint32_t* target, int count) {
    // RGBA32 holds red in the low byte and ARGB8888 blue: the two swap, green and alpha stay.
    int i = 0;
#if defined(__SSE2__)
    const __m128i kept = _mm_set1_epi32(static_cast<int>(0xff00ff00u));
    const __m128i low = _mm_set1_epi32(0xff);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i swapped = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(s, low), 16),
                                             _mm_and_si128(_mm_srli_epi32(s, 16), low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i),
                         _mm_or_si128(_mm_and_si128(s, kept), swapped));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t s = source[i];
        target[i] = (s & 0xff00ff00u) | ((s & 0xffu) << 16) | ((s >> 16) & 0xffu);
    }
}

void PixelBlender::BlendRepeated(std::uint32_t texel, std::uint32_t* target, int count,
                                 PixelTint tint) {
    // A modulated texel is a plain colour, blended by the same rule as a fill.
    BlendFill({static_cast<std::uint8_t>(Div255((texel & 255) * tint.r)),
               static_cast<std::uint8_t>(Div255(((texel >> 8) & 255) * tint.g)),
               static_cast<std::uint8_t>(Div255(((texel >> 16) & 255) * tint.b)),
               static_cast<std::uint8_t>(Div255((texel >> 24) * tint.a))},
              target, count);
}

void PixelBlender::BlendFill(PixelTint colour, std::uint32_t* target, int count) {
    int i = 0;
#if BLEND_EIGHT_AT_A_TIME
    if (HasAvx2()) {
        BlendFillx8(colour, target, count);
        return;
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const short r = static_cast<short>(Div255(unsigned{colour.r} * colour.a));
    const short g = static_cast<short>(Div255(unsigned{colour.g} * colour.a));
    const short b = static_cast<short>(Div255(unsigned{colour.b} * colour.a));
    const short a = colour.a;
    const __m128i premultiplied = _mm_set_epi16(a, r, g, b, a, r, g, b);
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - colour.a));
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
        const __m128i low = _mm_add_epi16(
            premultiplied, Div255(_mm_mullo_epi16(inverse, _mm_unpacklo_epi8(d, zero))));
        const __m128i high = _mm_add_epi16(
            premultiplied, Div255(_mm_mullo_epi16(inverse, _mm_unpackhi_epi8(d, zero))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        target[i] = BlendOne(colour.r, colour.g, colour.b, colour.a, target[i]);
    }
}

}  // namespace Engine
