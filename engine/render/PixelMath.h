// Rounding helpers shared by the texture conversions, the compositor and the painting engine, and
// the vector forms of the straight-to-premultiplied conversion.
//
// Every vector form gives exactly the scalar result: the painted canvases and the textures made
// from them must not depend on which processor runs the game.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// x86 compilers that can build functions for a later instruction set than the rest of the program
// (chosen at run time, so the game still runs on any x86-64).
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__)) && \
    defined(__SSE2__)
#define ENGINE_PIXEL_AVX2 1
#include <immintrin.h>
#define ENGINE_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define ENGINE_PIXEL_AVX2 0
#endif

namespace engine {

// round(x * y / 255) for x, y in 0..255, without a division.
inline uint32_t mulDiv255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// round(c * 255 / a) clamped to 255: a premultiplied channel back to straight colour (a > 0).
inline uint8_t unpremultiply(uint32_t c, uint32_t a) {
    uint32_t v = (c * 255 + a / 2) / a;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

// One straight RGBA8 pixel as a premultiplied ARGB32 texel.
inline uint32_t premultiplyPixel(const uint8_t* in) {
    const uint32_t a = in[3];
    if (a == 255) return 0xff000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
    if (a == 0) return 0;
    return (a << 24) | (mulDiv255(in[0], a) << 16) | (mulDiv255(in[1], a) << 8) |
           mulDiv255(in[2], a);
}

// Straight RGBA8 to premultiplied ARGB32, count pixels (in and out must not overlap). True when
// every pixel is opaque. Uses the widest vector unit the processor has. (Texture.cpp.)
bool premultiplyPixels(const uint8_t* in, uint32_t* out, int count);

// True when AVX2 code is to run: the processor has it (checked once) and it is not turned off.
bool cpuHasAvx2();
// Turns the AVX2 code off or back on, so that tests can check that the narrower code gives the
// very same bytes.
void allowAvx2(bool allowed);

#if defined(__SSE2__)
// Four straight RGBA8 pixels to premultiplied ARGB32 with SSE2: each channel times its pixel's
// alpha (the alpha itself times 255) in 16-bit lanes, rounded as mulDiv255 does, then R and B
// swapped.
inline __m128i premultiply4(__m128i px) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    const __m128i c257 = _mm_set1_epi16(257);
    __m128i halves[2] = {_mm_unpacklo_epi8(px, zero), _mm_unpackhi_epi8(px, zero)};
    for (__m128i& h : halves) {
        // Each pixel's alpha in its colour lanes, 255 in its alpha lane.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(h, 0xff), 0xff);
        a = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, c255));
        // t = x * a + 128 (at most 65,153); (t + (t >> 8)) >> 8 is the high half of t x 257.
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(h, a), c128);
        t = _mm_mulhi_epu16(t, c257);
        // R G B A to B G R A: a premultiplied ARGB32 pixel in memory.
        h = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xc6), 0xc6);
    }
    return _mm_packus_epi16(halves[0], halves[1]);
}

// True when every alpha byte of the pixels ANDed together into `all` is 255.
inline bool allOpaque4(__m128i all) {
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_set1_epi8(-1))) & 0x8888) == 0x8888;
}
#endif

#if ENGINE_PIXEL_AVX2
// Eight pixels at a time with AVX2: the byte shuffles put each pixel's channels in B G R A order
// and its alpha beside them in 16-bit lanes, so the swap comes for free.
ENGINE_TARGET_AVX2 inline __m256i premultiply8(__m256i px) {
    const char z = -128;  // a shuffle index that gives a zero byte
    const __m256i valueLo = _mm256_setr_epi8(2, z, 1, z, 0, z, 3, z, 6, z, 5, z, 4, z, 7, z, 2, z,
                                             1, z, 0, z, 3, z, 6, z, 5, z, 4, z, 7, z);
    const __m256i valueHi = _mm256_setr_epi8(10, z, 9, z, 8, z, 11, z, 14, z, 13, z, 12, z, 15, z,
                                             10, z, 9, z, 8, z, 11, z, 14, z, 13, z, 12, z, 15, z);
    const __m256i alphaLo = _mm256_setr_epi8(3, z, 3, z, 3, z, z, z, 7, z, 7, z, 7, z, z, z, 3, z,
                                             3, z, 3, z, z, z, 7, z, 7, z, 7, z, z, z);
    const __m256i alphaHi = _mm256_setr_epi8(11, z, 11, z, 11, z, z, z, 15, z, 15, z, 15, z, z, z,
                                             11, z, 11, z, 11, z, z, z, 15, z, 15, z, 15, z, z, z);
    const __m256i alpha255 =
        _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i c128 = _mm256_set1_epi16(128), c257 = _mm256_set1_epi16(257);
    __m256i lo = _mm256_mullo_epi16(_mm256_shuffle_epi8(px, valueLo),
                                    _mm256_or_si256(_mm256_shuffle_epi8(px, alphaLo), alpha255));
    __m256i hi = _mm256_mullo_epi16(_mm256_shuffle_epi8(px, valueHi),
                                    _mm256_or_si256(_mm256_shuffle_epi8(px, alphaHi), alpha255));
    lo = _mm256_mulhi_epu16(_mm256_add_epi16(lo, c128), c257);
    hi = _mm256_mulhi_epu16(_mm256_add_epi16(hi, c128), c257);
    return _mm256_packus_epi16(lo, hi);
}

ENGINE_TARGET_AVX2 inline bool allOpaque8(__m256i all) {
    const unsigned mask =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(all, _mm256_set1_epi8(-1))));
    return (mask & 0x88888888u) == 0x88888888u;
}
#endif

}  // namespace engine
