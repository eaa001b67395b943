// The NEON kernels of the painting engine (ARM): the same work as the AVX2 kernels of
// DrawImagePixels.cpp, eight pixels at a time, giving the very bytes of the scalar ones.
//
// Every arm64 processor has NEON. Debian's armhf (ARMv7) does not assume it, so there the
// kernels are built for NEON alone (DRAWPIXELS_TARGET_NEON) and run only when the processor
// says it has it.
#pragma once

#include <cstdint>

#if defined(__aarch64__) && defined(__ARM_NEON)
#define DRAWPIXELS_NEON 1
#define DRAWPIXELS_TARGET_NEON
#include <arm_neon.h>
#elif defined(__arm__) && defined(__GNUC__) && !defined(__clang__)
#define DRAWPIXELS_NEON 1
#define DRAWPIXELS_TARGET_NEON __attribute__((target("fpu=neon")))
#pragma GCC push_options
#pragma GCC target("fpu=neon")
#include <arm_neon.h>
#pragma GCC pop_options
#elif defined(__arm__) && defined(__ARM_NEON)
#define DRAWPIXELS_NEON 1
#define DRAWPIXELS_TARGET_NEON
#include <arm_neon.h>
#else
#define DRAWPIXELS_NEON 0
#endif

#if DRAWPIXELS_NEON
namespace drawpixels::neon {

// True when the NEON kernels are to run: the processor has NEON and tests have not turned it
// off (allowNeon, DrawImagePixels.h).
bool enabled();

// blendByte on eight bytes: 3t + 2s widened to 16 bits, then the division by 5 as
// (x * 13108) >> 16, which the doubling high multiply gives from 6554 (no lane saturates: x is
// at most 1275).
DRAWPIXELS_TARGET_NEON inline uint8x8_t blend8(uint8x8_t t, uint8x8_t s) {
    const uint16x8_t sum = vmlal_u8(vmull_u8(t, vdup_n_u8(3)), s, vdup_n_u8(2));
    const int16x8_t fifth = vqdmulhq_s16(vreinterpretq_s16_u16(sum), vdupq_n_s16(6554));
    return vmovn_u16(vreinterpretq_u16_s16(fifth));
}

// mulDiv255 on eight channel bytes and their alphas: t = x * a + 128, then (t + (t >> 8)) >> 8.
// (An alpha of 255 gives x itself and one of 0 gives 0, as premultiplyPixel's shortcuts do.)
DRAWPIXELS_TARGET_NEON inline uint8x8_t mulDiv255(uint8x8_t x, uint8x8_t a) {
    const uint16x8_t t = vaddq_u16(vmull_u8(x, a), vdupq_n_u16(128));
    return vshrn_n_u16(vsraq_n_u16(t, t, 8), 8);
}

// One block of run: the eight pixels at `at` as they were (was) and their source, both as
// planes of R, G, B and A. The new pixels go to t, their premultiplied texels (B G R A in
// memory, the ARGB32 word) to out.
template <bool kBlend>
DRAWPIXELS_TARGET_NEON inline void block(uint8_t* t, uint32_t* out, int at, uint8x8x4_t was,
                                         uint8x8x4_t from, uint8x8_t& differs, uint8x8_t& all) {
    uint8x8x4_t now;
    for (int c = 0; c < 4; ++c) {
        now.val[c] = kBlend ? blend8(was.val[c], from.val[c]) : from.val[c];
        differs = vorr_u8(differs, veor_u8(now.val[c], was.val[c]));
    }
    all = vand_u8(all, now.val[3]);
    vst4_u8(t + 4 * at, now);
    uint8x8x4_t texel;
    texel.val[0] = mulDiv255(now.val[2], now.val[3]);
    texel.val[1] = mulDiv255(now.val[1], now.val[3]);
    texel.val[2] = mulDiv255(now.val[0], now.val[3]);
    texel.val[3] = now.val[3];
    vst4_u8(reinterpret_cast<uint8_t*>(out + at), texel);
}

// Eight pixels at a time, count >= 8; the pixels after the last whole block as one more block
// that ends on the last pixel, read before anything is written (see the kernels' notes in
// DrawImagePixels.cpp). Returns whether a byte of t changed; opaque: every new pixel is opaque.
template <bool kBlend>
DRAWPIXELS_TARGET_NEON inline bool run(uint8_t* t, const uint8_t* s, uint32_t* out, int count,
                                       bool& opaque) {
    const int lastAt = count - 8;
    const uint8x8x4_t lastWas = vld4_u8(t + 4 * lastAt);
    const uint8x8x4_t lastFrom = vld4_u8(s + 4 * lastAt);
    uint8x8_t differs = vdup_n_u8(0), all = vdup_n_u8(255);
    int i = 0;
    for (; i + 8 <= count; i += 8)
        block<kBlend>(t, out, i, vld4_u8(t + 4 * i), vld4_u8(s + 4 * i), differs, all);
    if (i < count) block<kBlend>(t, out, lastAt, lastWas, lastFrom, differs, all);
    opaque = vget_lane_u64(vreinterpret_u64_u8(all), 0) == ~uint64_t(0);
    return vget_lane_u64(vreinterpret_u64_u8(differs), 0) != 0;
}

}  // namespace drawpixels::neon
#endif
