#include "framework/DrawImagePixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/PixelMath.h"
#include "framework/DrawImagePixelsNeon.h"

namespace drawpixels {

namespace {

// floor(sqrt(n)) for n >= 0, exact for every value a brush can produce.
long long isqrt(long long n) {
    auto root = static_cast<long long>(std::sqrt(static_cast<double>(n)));
    while (root > 0 && root * root > n) --root;
    while ((root + 1) * (root + 1) <= n) ++root;
    return root;
}

// Half the width of a disc's row dy away from its centre row: floor(sqrt(r² - dy²)), or -1 when
// the row misses the circle. Kept as a table for the last radius asked (every row of every disc
// of a stroke asks), worked out on the spot for radii too large to be worth a table.
class DiscRows {
  public:
    long long halfWidth(long long r, long long dy) {
        if (dy < 0) dy = -dy;
        if (dy > r) return -1;
        if (r > kTableLimit) return isqrt(r * r - dy * dy);
        if (r != radius_) {
            radius_ = r;
            half_.resize(static_cast<size_t>(r) + 1);
            for (long long d = 0; d <= r; ++d)
                half_[static_cast<size_t>(d)] = static_cast<int32_t>(isqrt(r * r - d * d));
        }
        return half_[static_cast<size_t>(dy)];
    }

  private:
    static constexpr long long kTableLimit = 4096;
    long long radius_ = -1;
    std::vector<int32_t> half_;
};

// Where brushes may paint: the picture columns both pictures have, and the node rows whose
// picture rows both have (node row 0 lies below the picture).
struct Paintable {
    long long colLo, colHi;
    long long rowLo, rowHi;
};

// Rows of the canvas counted at once on the general path: the counts stay small and in cache.
constexpr long long kStripRows = 32;
// More separate pieces than this in one queue (never the case for the game's strokes) go the
// general way.
constexpr size_t kMaxPieces = 8;

// Where a brush area lies once clipped to the paintable part of the picture (node columns and
// rows, inclusive); empty when it misses it.
struct Clipped {
    long long jLo, jHi, kLo, kHi;
    bool empty() const { return jLo > jHi || kLo > kHi; }
};

// A part of the queue whose pixels on each row form one run of columns: a disc, or a chain of
// rectangles (the line fill of a move) each overlapping or touching the one before it, with
// both column bounds moving the same way along the chain and both row bounds moving the same
// way. Along such a chain the rectangles reaching a row are consecutive, and so are their
// columns, so the row's run goes from the first such rectangle's edge to the last one's.
struct Piece {
    bool round = false;
    size_t first = 0, last = 0;  // the areas in queue order (a disc: first == last)
    int dirX = 0, dirY = 0;      // which way the chain's bounds move (0: not yet seen)
    // The rows the piece reaches, within the paintable rows.
    long long kLo = 0, kHi = -1;
    // Walking the chain with the row bounds growing: positions 0 .. count - 1, and for the row
    // being done the first position reaching up to it and the last one reaching down to it.
    bool reversed = false;
    long long head = 0, tail = -1;

    long long count() const { return static_cast<long long>(last - first) + 1; }
    const DrawRect& at(const std::vector<DrawRect>& rects, long long position) const {
        return rects[reversed ? last - static_cast<size_t>(position)
                              : first + static_cast<size_t>(position)];
    }
};

int signOf(long long v) {
    return (v > 0) - (v < 0);
}

// Whether b can follow a (the chain's last area) in the chain.
bool extendsChain(Piece& chain, const DrawRect& a, const DrawRect& b) {
    const int lowX = signOf(static_cast<long long>(b.minX) - a.minX);
    const int highX = signOf(static_cast<long long>(b.maxX) - a.maxX);
    const int lowY = signOf(static_cast<long long>(b.minY) - a.minY);
    const int highY = signOf(static_cast<long long>(b.maxY) - a.maxY);
    if (lowX * highX < 0 || lowY * highY < 0) return false;
    const int dirX = lowX != 0 ? lowX : highX;
    const int dirY = lowY != 0 ? lowY : highY;
    if ((dirX != 0 && chain.dirX != 0 && dirX != chain.dirX) ||
        (dirY != 0 && chain.dirY != 0 && dirY != chain.dirY))
        return false;
    // Overlapping or touching columns, so that no gap opens between them.
    if (static_cast<long long>(b.minX) > static_cast<long long>(a.maxX) + 1 ||
        static_cast<long long>(a.minX) > static_cast<long long>(b.maxX) + 1)
        return false;
    if (dirX != 0) chain.dirX = dirX;
    if (dirY != 0) chain.dirY = dirY;
    return true;
}

// Whether a bound that moved by d keeps to a chain's direction dir (none: it must not move).
inline bool keepsTo(long long d, int dir) {
    return dir == 0 ? d == 0 : d * dir >= 0;
}

// Whether the areas first .. last (non-round) form one chain as a whole: the line fill of a move
// always does unless its steps jump by more than a band's width. Checked in one pass of plain
// comparisons, the directions taken from the two ends; sets the chain's directions.
bool wholeChain(const std::vector<DrawRect>& rects, size_t first, size_t last, Piece& chain) {
    const DrawRect& a = rects[first];
    const DrawRect& z = rects[last];
    const int dirX = a.minX != z.minX ? signOf(static_cast<long long>(z.minX) - a.minX)
                                      : signOf(static_cast<long long>(z.maxX) - a.maxX);
    const int dirY = a.minY != z.minY ? signOf(static_cast<long long>(z.minY) - a.minY)
                                      : signOf(static_cast<long long>(z.maxY) - a.maxY);
    bool ok = a.minX <= a.maxX && a.minY <= a.maxY;
    for (size_t i = first + 1; i <= last; ++i) {
        const DrawRect& p = rects[i - 1];
        const DrawRect& b = rects[i];
        ok &= b.minX <= b.maxX && b.minY <= b.maxY;
        ok &= keepsTo(static_cast<long long>(b.minX) - p.minX, dirX) &&
              keepsTo(static_cast<long long>(b.maxX) - p.maxX, dirX) &&
              keepsTo(static_cast<long long>(b.minY) - p.minY, dirY) &&
              keepsTo(static_cast<long long>(b.maxY) - p.maxY, dirY);
        // Overlapping or touching columns, so that no gap opens between them.
        ok &= static_cast<long long>(b.minX) <= static_cast<long long>(p.maxX) + 1 &&
              static_cast<long long>(p.minX) <= static_cast<long long>(b.maxX) + 1;
    }
    if (!ok) return false;
    chain.dirX = dirX;
    chain.dirY = dirY;
    return true;
}

// Splits the queue into pieces. False when there are more than kMaxPieces. Each block of
// neighbouring rectangles is tried as one chain first; otherwise it is split where it must be,
// leaving out areas that reach no paintable pixel.
bool splitIntoPieces(const std::vector<DrawRect>& rects, const Paintable& paintable,
                     std::vector<Piece>& pieces) {
    pieces.clear();
    auto reaches = [&](const DrawRect& area) {
        return area.minX <= area.maxX && area.minY <= area.maxY && area.maxX >= paintable.colLo &&
               area.minX <= paintable.colHi && area.maxY >= paintable.rowLo &&
               area.minY <= paintable.rowHi;
    };
    for (size_t i = 0; i < rects.size();) {
        if (rects[i].isRound) {
            if (reaches(rects[i])) {
                Piece disc;
                disc.round = true;
                disc.first = disc.last = i;
                pieces.push_back(disc);
            }
            ++i;
        } else {
            size_t end = i;
            while (end + 1 < rects.size() && !rects[end + 1].isRound) ++end;
            Piece whole;
            whole.first = i;
            whole.last = end;
            if (end > i && wholeChain(rects, i, end, whole)) {
                pieces.push_back(whole);
            } else {
                bool open = false;
                for (size_t j = i; j <= end; ++j) {
                    if (!reaches(rects[j])) {
                        // A chain is a run of neighbours in the queue: this one ends it.
                        open = false;
                        continue;
                    }
                    if (open && extendsChain(pieces.back(), rects[pieces.back().last], rects[j])) {
                        pieces.back().last = j;
                    } else {
                        Piece chain;
                        chain.first = chain.last = j;
                        pieces.push_back(chain);
                        open = true;
                    }
                    if (pieces.size() > kMaxPieces) return false;
                }
            }
            i = end + 1;
        }
        if (pieces.size() > kMaxPieces) return false;
    }
    for (Piece& piece : pieces) {
        piece.reversed = piece.dirY < 0;
        const DrawRect& bottom = piece.at(rects, 0);
        const DrawRect& top = piece.at(rects, piece.count() - 1);
        piece.kLo = std::max<long long>(bottom.minY, paintable.rowLo);
        piece.kHi = std::min<long long>(top.maxY, paintable.rowHi);
    }
    return true;
}

// The columns lo .. hi a piece covers on node row k; rows are asked in increasing order. False
// when it covers none.
inline __attribute__((always_inline)) bool pieceRow(Piece& piece,
                                                    const std::vector<DrawRect>& rects, long long r,
                                                    long long k, DiscRows& discRows, long long& lo,
                                                    long long& hi) {
    if (k < piece.kLo || k > piece.kHi) return false;
    if (piece.round) {
        // The circle sits on the upper bounds minus the radius, which for a disc brush is the
        // brush point with its coordinates truncated.
        const DrawRect& area = rects[piece.first];
        const long long cx = static_cast<long long>(area.maxX) - r;
        const long long cy = static_cast<long long>(area.maxY) - r;
        const long long half = discRows.halfWidth(r, k - cy);
        if (half < 0) return false;
        lo = std::max<long long>(area.minX, cx - half);
        hi = std::min<long long>(area.maxX, cx + half);
        return lo <= hi;
    }
    const long long n = piece.count();
    while (piece.head < n && piece.at(rects, piece.head).maxY < k) ++piece.head;
    while (piece.tail + 1 < n && piece.at(rects, piece.tail + 1).minY <= k) ++piece.tail;
    if (piece.head > piece.tail) return false;
    const DrawRect& a = piece.at(rects, piece.head);
    const DrawRect& b = piece.at(rects, piece.tail);
    lo = std::min(a.minX, b.minX);
    hi = std::max(a.maxX, b.maxX);
    return true;
}

// ---------------------------------------------------------------- pixel runs

// Blends a run of pixels `passes` times; returns whether a byte changed. Passes stop early once
// one changes nothing, because every later pass would give the same bytes again. Whole blocks of
// 16 bytes go through a loop of fixed length that the compiler turns into vector code.
bool blendRun(uint8_t* __restrict target, const uint8_t* __restrict source, size_t bytes,
              long long passes) {
    constexpr size_t kBlock = 16;
    bool any = false;
    for (long long pass = 0; pass < passes; ++pass) {
        uint8_t differs = 0;
        size_t i = 0;
        for (; i + kBlock <= bytes; i += kBlock) {
            uint8_t* __restrict t = target + i;
            const uint8_t* __restrict s = source + i;
            for (size_t b = 0; b < kBlock; ++b) {
                const uint8_t value = blendByte(t[b], s[b]);
                differs |= static_cast<uint8_t>(value ^ t[b]);
                t[b] = value;
            }
        }
        for (; i < bytes; ++i) {
            const uint8_t value = blendByte(target[i], source[i]);
            differs |= static_cast<uint8_t>(value ^ target[i]);
            target[i] = value;
        }
        if (!differs) break;
        any = true;
    }
    return any;
}

// The kernels that change a run of count pixels of the target and write their texels too, each
// pixel read once and both results leaving from registers. They return whether a byte of the
// target changed, and in opaque whether every new pixel is opaque.
//   copy:  t takes s, out takes s premultiplied. The texels are written even where t did not
//          change: they are the ones already there.
//   blend: t takes blend(t, s) once, out takes the new t premultiplied.
// The vector forms do the pixels after the last whole block as one more block that ends on the
// last pixel, overlapping the block before. That block is read before anything is written, so
// it works on the pixels as they were and gives the pixels both blocks share the same bytes
// twice. (Reading it first also keeps its loads clear of the stores under way over the same
// bytes, or over bytes whose addresses agree in the low twelve bits, as the rows of pictures of
// one size do, which would hold them up.)

bool copyScalar(uint8_t* t, const uint8_t* s, uint32_t* out, int count, bool& opaque) {
    const size_t bytes = static_cast<size_t>(count) * 4;
    const bool changed = std::memcmp(t, s, bytes) != 0;
    std::memcpy(t, s, bytes);
    opaque = engine::premultiplyPixels(s, out, count);
    return changed;
}

bool blendScalar(uint8_t* t, const uint8_t* s, uint32_t* out, int count, bool& opaque) {
    uint8_t differs = 0;
    uint32_t all = 255;
    for (int i = 0; i < count; ++i, t += 4, s += 4) {
        for (int b = 0; b < 4; ++b) {
            const uint8_t value = blendByte(t[b], s[b]);
            differs |= static_cast<uint8_t>(value ^ t[b]);
            t[b] = value;
        }
        all &= t[3];
        out[i] = engine::premultiplyPixel(t);
    }
    opaque = all == 255;
    return differs != 0;
}

#if defined(__SSE2__)
// blendByte on sixteen bytes: (3t + 2s) in 16-bit lanes, the division by 5 as a high multiply.
inline __m128i blend16(__m128i t, __m128i s) {
    const __m128i zero = _mm_setzero_si128(), fifth = _mm_set1_epi16(13108);
    const __m128i tl = _mm_unpacklo_epi8(t, zero), th = _mm_unpackhi_epi8(t, zero);
    const __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
    const __m128i lo =
        _mm_add_epi16(_mm_add_epi16(tl, _mm_add_epi16(tl, tl)), _mm_add_epi16(sl, sl));
    const __m128i hi =
        _mm_add_epi16(_mm_add_epi16(th, _mm_add_epi16(th, th)), _mm_add_epi16(sh, sh));
    return _mm_packus_epi16(_mm_mulhi_epu16(lo, fifth), _mm_mulhi_epu16(hi, fifth));
}

// Four pixels at a time.
template <bool kBlend>
inline bool runSse2(uint8_t* t, const uint8_t* s, uint32_t* out, int count, bool& opaque) {
    if (count < 4)
        return kBlend ? blendScalar(t, s, out, count, opaque)
                      : copyScalar(t, s, out, count, opaque);
    const int lastAt = count - 4;
    const __m128i lastWas = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 4 * lastAt));
    const __m128i lastFrom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * lastAt));
    __m128i differs = _mm_setzero_si128(), all = _mm_set1_epi8(-1);
    auto block = [&](int at, __m128i was, __m128i from) {
        const __m128i now = kBlend ? blend16(was, from) : from;
        differs = _mm_or_si128(differs, _mm_xor_si128(now, was));
        all = _mm_and_si128(all, now);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(t + 4 * at), now);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), engine::premultiply4(now));
    };
    int i = 0;
    for (; i + 4 <= count; i += 4)
        block(i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 4 * i)),
              _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i)));
    if (i < count) block(lastAt, lastWas, lastFrom);
    opaque = engine::allOpaque4(all);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(differs, _mm_setzero_si128())) != 0xffff;
}
#endif

#if ENGINE_PIXEL_AVX2
// blendByte on 32 bytes: each target byte beside its source byte, 3t + 2s in one multiply-add
// of byte pairs, then the division by 5.
ENGINE_TARGET_AVX2 inline __m256i blend32(__m256i t, __m256i s) {
    const __m256i weights = _mm256_set1_epi16(0x0203);  // 3 for the target, 2 for the source
    const __m256i fifth = _mm256_set1_epi16(13108);
    const __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(t, s), weights);
    const __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(t, s), weights);
    return _mm256_packus_epi16(_mm256_mulhi_epu16(lo, fifth), _mm256_mulhi_epu16(hi, fifth));
}

// One block of runAvx2: the eight pixels at `at`, as they were (was), and their source.
template <bool kBlend>
ENGINE_TARGET_AVX2 inline void blockAvx2(uint8_t* t, uint32_t* out, int at, __m256i was,
                                         __m256i from, __m256i& differs, __m256i& all) {
    const __m256i now = kBlend ? blend32(was, from) : from;
    differs = _mm256_or_si256(differs, _mm256_xor_si256(now, was));
    all = _mm256_and_si256(all, now);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 4 * at), now);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), engine::premultiply8(now));
}

// Eight pixels at a time.
template <bool kBlend>
ENGINE_TARGET_AVX2 inline bool runAvx2(uint8_t* t, const uint8_t* s, uint32_t* out, int count,
                                       bool& opaque) {
    if (count < 8) return runSse2<kBlend>(t, s, out, count, opaque);
    const int lastAt = count - 8;
    const __m256i lastWas = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + 4 * lastAt));
    const __m256i lastFrom = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * lastAt));
    __m256i differs = _mm256_setzero_si256(), all = _mm256_set1_epi8(-1);
    int i = 0;
    for (; i + 8 <= count; i += 8)
        blockAvx2<kBlend>(
            t, out, i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + 4 * i)),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i)), differs, all);
    if (i < count) blockAvx2<kBlend>(t, out, lastAt, lastWas, lastFrom, differs, all);
    opaque = engine::allOpaque8(all);
    return !_mm256_testz_si256(differs, differs);
}
#endif

// The kernels for each instruction set, for paintRows.
struct KernelsBase {
    template <bool kBlend>
    static bool run(uint8_t* t, const uint8_t* s, uint32_t* out, int count, bool& opaque) {
#if defined(__SSE2__)
        return runSse2<kBlend>(t, s, out, count, opaque);
#else
        return kBlend ? blendScalar(t, s, out, count, opaque)
                      : copyScalar(t, s, out, count, opaque);
#endif
    }
};

#if ENGINE_PIXEL_AVX2
struct KernelsAvx2 {
    template <bool kBlend>
    ENGINE_TARGET_AVX2 static bool run(uint8_t* t, const uint8_t* s, uint32_t* out, int count,
                                       bool& opaque) {
        return runAvx2<kBlend>(t, s, out, count, opaque);
    }
};
#endif

#if DRAWPIXELS_NEON
struct KernelsNeon {
    template <bool kBlend>
    DRAWPIXELS_TARGET_NEON static bool run(uint8_t* t, const uint8_t* s, uint32_t* out, int count,
                                           bool& opaque) {
        if (count < 8)
            return kBlend ? blendScalar(t, s, out, count, opaque)
                          : copyScalar(t, s, out, count, opaque);
        return neon::run<kBlend>(t, s, out, count, opaque);
    }
};
#endif

// What a run of rows did: whether a byte of the target changed, and whether every texel written
// for a run that changed is opaque.
struct Done {
    bool changed = false;
    bool opaque = true;
};

// Hands runs of one picture row to the transfer, and their texels to the shown texture or their
// place to the changed box: the general way, for any queue and any target.
class Painter {
  public:
    Painter(engine::Image& target, const engine::Image& source, Transfer transfer,
            DrawImageBox& changed, ShownTexels* shown)
        : target_(target), source_(source), transfer_(transfer), changed_(changed), shown_(shown) {
        if (shown_ && shown_->texture) {
            texels_ = shown_->texture->texels();
            stride_ = shown_->texture->texelStride();
        }
        if (!texels_) shown_ = nullptr;
    }

    bool any() const { return any_; }

    // Columns x0 .. x1 of picture row `row`, transferred `passes` times.
    void run(int row, int x0, int x1, long long passes) {
        const int count = x1 - x0 + 1;
        const size_t bytes = static_cast<size_t>(count) * 4;
        uint8_t* t = target_.pixel(x0, row);
        const uint8_t* s = source_.pixel(x0, row);
        if (transfer_ == Transfer::Copy) {
            // Copying is the same once or many times; a run already equal to its source stays.
            if (std::memcmp(t, s, bytes) == 0) return;
            std::memcpy(t, s, bytes);
        } else if (!blendRun(t, s, bytes, passes)) {
            return;
        }
        any_ = true;
        if (shown_) {
            const bool opaque = engine::premultiplyPixels(
                t, texels_ + static_cast<size_t>(row) * stride_ + x0, count);
            shown_->written = true;
            shown_->opaque = shown_->opaque && opaque;
        } else {
            changed_.addSpan(x0, x1, row);
        }
    }

  private:
    engine::Image& target_;
    const engine::Image& source_;
    const Transfer transfer_;
    DrawImageBox& changed_;
    ShownTexels* shown_;
    uint32_t* texels_ = nullptr;
    size_t stride_ = 0;
    bool any_ = false;
};

// Working memory kept between calls (main thread only), so that painting allocates nothing.
struct Scratch {
    std::vector<Piece> pieces;
    std::vector<Clipped> clips;
    std::vector<int32_t> coverage;
    DiscRows discRows;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

// The runs of the pieces on node row k, joined where they overlap or touch and clipped to the
// paintable columns: calls each(lo, hi) once per run, left to right.
// The runs of row k of every piece, in order of their first column (as separate arrays: a pair
// of stores read back as one wider load would stall); returns how many.
inline __attribute__((always_inline)) size_t orderedRowRuns(std::vector<Piece>& pieces,
                                                            const std::vector<DrawRect>& rects,
                                                            long long r, long long k,
                                                            DiscRows& discRows, long long* los,
                                                            long long* his) {
    size_t n = 0;
    for (Piece& piece : pieces) {
        long long lo, hi;
        if (!pieceRow(piece, rects, r, k, discRows, lo, hi)) continue;
        size_t at = n++;
        for (; at > 0 && los[at - 1] > lo; --at) {
            los[at] = los[at - 1];
            his[at] = his[at - 1];
        }
        los[at] = lo;
        his[at] = hi;
    }
    return n;
}

template <class Each>
inline __attribute__((always_inline)) void rowRuns(std::vector<Piece>& pieces,
                                                   const std::vector<DrawRect>& rects, long long r,
                                                   long long k, const Paintable& paintable,
                                                   DiscRows& discRows, Each&& each) {
    long long los[kMaxPieces], his[kMaxPieces];
    const size_t n = orderedRowRuns(pieces, rects, r, k, discRows, los, his);
    for (size_t i = 0; i < n;) {
        long long lo = los[i], hi = his[i];
        for (++i; i < n && los[i] <= hi + 1; ++i) hi = std::max(hi, his[i]);
        lo = std::max(lo, paintable.colLo);
        hi = std::min(hi, paintable.colHi);
        if (lo <= hi) each(lo, hi);
    }
}

void rowsOfPieces(const std::vector<Piece>& pieces, long long& kLo, long long& kHi) {
    kLo = LLONG_MAX;
    kHi = LLONG_MIN;
    for (const Piece& piece : pieces) {
        kLo = std::min(kLo, piece.kLo);
        kHi = std::max(kHi, piece.kHi);
    }
}

// Each row's runs of the pieces, each handed over once. Used for copy (where a pixel covered
// twice is the same as covered once) and for a queue of a single area (which covers each pixel
// once).
void paintPieces(std::vector<Piece>& pieces, const std::vector<DrawRect>& rects, long long r,
                 const Paintable& paintable, int height, DiscRows& discRows, Painter& painter) {
    long long kLo, kHi;
    rowsOfPieces(pieces, kLo, kHi);
    for (long long k = kLo; k <= kHi; ++k) {
        const int row = static_cast<int>(height - k);
        rowRuns(pieces, rects, r, k, paintable, discRows, [&](long long lo, long long hi) {
            painter.run(row, static_cast<int>(lo), static_cast<int>(hi), 1);
        });
    }
}

// ---------------------------------------------------------------- the fast way

// Where the fast way reads and writes: the rows of the target, the source and the shown texels.
struct RowPointers {
    uint8_t* target;
    size_t targetStride;  // bytes per row
    const uint8_t* source;
    size_t sourceStride;
    uint32_t* texels;
    size_t texelStride;  // texels per row
};

// How many rows ahead the fast way asks for the pixels it will need (picture rows are far apart,
// so the processor does not guess them; four measured best on the game's canvases).
constexpr size_t kPrefetchRows = 4;

// Asks for the cache lines of columns lo .. hi of a row a few rows on, in the three pictures, so
// that rows the brush reaches for the first time come from memory while earlier rows are done.
// (The next rows are about as wide as this one.)
inline void prefetchRow(const RowPointers& io, size_t row, long long lo, long long hi) {
    const char* t = reinterpret_cast<const char*>(io.target + row * io.targetStride);
    const char* s = reinterpret_cast<const char*>(io.source + row * io.sourceStride);
    const char* o = reinterpret_cast<const char*>(io.texels + row * io.texelStride);
    for (long long x = lo * 4; x <= hi * 4 + 63; x += 64) {
        __builtin_prefetch(t + x, 1);
        __builtin_prefetch(s + x, 0);
        __builtin_prefetch(o + x, 1);
    }
}

// paintPieces for a target whose texture is in step with it, with the transfer and the texels
// done on the spot by the kernels. The loop is built once for each instruction set, so that the
// kernels are inlined into it.
template <class K, bool kBlend>
inline __attribute__((always_inline)) Done paintRowsT(std::vector<Piece>& pieces,
                                                      const std::vector<DrawRect>& rects,
                                                      long long r, const Paintable& paintable,
                                                      int height, DiscRows& discRows,
                                                      const RowPointers& io) {
    Done done;
    long long kLo, kHi;
    rowsOfPieces(pieces, kLo, kHi);
    long long los[kMaxPieces], his[kMaxPieces];
    for (long long k = kLo; k <= kHi; ++k) {
        // rowRuns by hand: a lambda would not be built for this instruction set.
        const size_t n = orderedRowRuns(pieces, rects, r, k, discRows, los, his);
        const auto row = static_cast<size_t>(height - k);
        for (size_t i = 0; i < n;) {
            long long lo = los[i], hi = his[i];
            for (++i; i < n && los[i] <= hi + 1; ++i) hi = std::max(hi, his[i]);
            lo = std::max(lo, paintable.colLo);
            hi = std::min(hi, paintable.colHi);
            if (lo > hi) continue;
            if (row >= kPrefetchRows) prefetchRow(io, row - kPrefetchRows, lo, hi);
            bool opaque = true;
            if (K::template run<kBlend>(io.target + row * io.targetStride + 4 * lo,
                                        io.source + row * io.sourceStride + 4 * lo,
                                        io.texels + row * io.texelStride + lo,
                                        static_cast<int>(hi - lo + 1), opaque)) {
                done.changed = true;
                done.opaque = done.opaque && opaque;
            }
        }
    }
    return done;
}

#if ENGINE_PIXEL_AVX2
ENGINE_TARGET_AVX2 Done paintRowsAvx2(std::vector<Piece>& pieces,
                                      const std::vector<DrawRect>& rects, long long r,
                                      const Paintable& paintable, int height, DiscRows& discRows,
                                      const RowPointers& io, bool blend) {
    return blend
               ? paintRowsT<KernelsAvx2, true>(pieces, rects, r, paintable, height, discRows, io)
               : paintRowsT<KernelsAvx2, false>(pieces, rects, r, paintable, height, discRows, io);
}
#endif

#if DRAWPIXELS_NEON
DRAWPIXELS_TARGET_NEON Done paintRowsNeon(std::vector<Piece>& pieces,
                                          const std::vector<DrawRect>& rects, long long r,
                                          const Paintable& paintable, int height,
                                          DiscRows& discRows, const RowPointers& io, bool blend) {
    return blend
               ? paintRowsT<KernelsNeon, true>(pieces, rects, r, paintable, height, discRows, io)
               : paintRowsT<KernelsNeon, false>(pieces, rects, r, paintable, height, discRows, io);
}
#endif

Done paintRowsBase(std::vector<Piece>& pieces, const std::vector<DrawRect>& rects, long long r,
                   const Paintable& paintable, int height, DiscRows& discRows,
                   const RowPointers& io, bool blend) {
    return blend
               ? paintRowsT<KernelsBase, true>(pieces, rects, r, paintable, height, discRows, io)
               : paintRowsT<KernelsBase, false>(pieces, rects, r, paintable, height, discRows, io);
}

Done paintRows(std::vector<Piece>& pieces, const std::vector<DrawRect>& rects, long long r,
               const Paintable& paintable, int height, DiscRows& discRows, const RowPointers& io,
               bool blend) {
#if ENGINE_PIXEL_AVX2
    if (engine::cpuHasAvx2())
        return paintRowsAvx2(pieces, rects, r, paintable, height, discRows, io, blend);
#endif
#if DRAWPIXELS_NEON
    if (neon::enabled())
        return paintRowsNeon(pieces, rects, r, paintable, height, discRows, io, blend);
#endif
    return paintRowsBase(pieces, rects, r, paintable, height, discRows, io, blend);
}

// The columns first .. last that an area covers on node row k (k within the area's rows).
bool spanOnRow(const DrawRect& area, const Clipped& clip, long long r, long long k,
               DiscRows& discRows, long long& first, long long& last) {
    first = clip.jLo;
    last = clip.jHi;
    if (!area.isRound) return true;
    const long long cx = static_cast<long long>(area.maxX) - r;
    const long long cy = static_cast<long long>(area.maxY) - r;
    const long long half = discRows.halfWidth(r, k - cy);
    if (half < 0) return false;
    first = std::max(first, cx - half);
    last = std::min(last, cx + half);
    return first <= last;
}

// Any queue at all: every pass over one pixel uses the same source pixel, so what a pixel
// becomes depends only on how many areas cover it, not on their order (copy gives the source
// once covered at all, and n blend passes are the blend applied n times). So the areas are
// counted into per-pixel coverage (as per-row differences), and each run of equal coverage is
// then transferred in one go.
void paintCoverage(const std::vector<DrawRect>& rects, long long r, const Paintable& paintable,
                   int height, Scratch& work, Painter& painter) {
    std::vector<Clipped>& clips = work.clips;
    clips.clear();
    Clipped box{LLONG_MAX, LLONG_MIN, LLONG_MAX, LLONG_MIN};
    for (const DrawRect& area : rects) {
        const Clipped clip{std::max<long long>(area.minX, paintable.colLo),
                           std::min<long long>(area.maxX, paintable.colHi),
                           std::max<long long>(area.minY, paintable.rowLo),
                           std::min<long long>(area.maxY, paintable.rowHi)};
        clips.push_back(clip);
        if (clip.empty()) continue;
        box.jLo = std::min(box.jLo, clip.jLo);
        box.jHi = std::max(box.jHi, clip.jHi);
        box.kLo = std::min(box.kLo, clip.kLo);
        box.kHi = std::max(box.kHi, clip.kHi);
    }
    if (box.empty()) return;

    const long long stride = box.jHi - box.jLo + 2;  // one more for the difference after the last
    std::vector<int32_t>& coverage = work.coverage;
    for (long long strip = box.kLo; strip <= box.kHi; strip += kStripRows) {
        const long long stripEnd = std::min(box.kHi, strip + kStripRows - 1);
        coverage.assign(static_cast<size_t>(stride * (stripEnd - strip + 1)), 0);
        for (size_t i = 0; i < rects.size(); ++i) {
            const Clipped& clip = clips[i];
            if (clip.empty()) continue;
            const long long kLo = std::max(clip.kLo, strip), kHi = std::min(clip.kHi, stripEnd);
            for (long long k = kLo; k <= kHi; ++k) {
                long long first, last;
                if (!spanOnRow(rects[i], clip, r, k, work.discRows, first, last)) continue;
                int32_t* counts = coverage.data() + (k - strip) * stride;
                ++counts[first - box.jLo];
                --counts[last + 1 - box.jLo];
            }
        }
        for (long long k = strip; k <= stripEnd; ++k) {
            const int32_t* counts = coverage.data() + (k - strip) * stride;
            const int row = static_cast<int>(height - k);
            // Walk the row, handing over each run of equal, non-zero coverage.
            long long covered = 0, runCount = 0, runStart = 0;
            for (long long j = 0; j < stride; ++j) {
                covered += counts[j];
                if (covered == runCount && j + 1 < stride) continue;
                if (runCount > 0)
                    painter.run(row, static_cast<int>(box.jLo + runStart),
                                static_cast<int>(box.jLo + j - 1), runCount);
                runCount = covered;
                runStart = j;
            }
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- applying the queue

// The usual queue of a move is a disc and a chain of line-fill rectangles, each a pixel along
// from the last and overlapping it almost wholly. For copy each row then has one or two runs,
// found from the chain's ends without visiting its rectangles row by row, and each pixel is
// copied once. Blend must process a pixel once per area covering it; a queue of one area (the
// shower's every move) covers each pixel once and goes the same way, anything else through
// per-pixel coverage counts. With a texture in step, those row runs are handed to kernels that
// write the pixels and their texels in one pass, each pixel premultiplied in registers on its
// way (a premultiplied copy of the source, read instead, measured no faster: one more picture's
// worth of memory to bring in).
bool applyRects(engine::Image& target, const engine::Image& source,
                const std::vector<DrawRect>& rects, int radius, Transfer transfer,
                DrawImageBox& changed, ShownTexels* shown) {
    const int height = target.height();
    // The part of the picture both have, in picture columns and rows from the top left.
    const int commonWidth = std::min(target.width(), source.width());
    const int commonHeight = std::min(height, source.height());
    if (commonWidth <= 0 || commonHeight <= 0 || rects.empty()) return false;

    // Node row k is picture row (height - k): k = 0 falls below the picture, and rows beyond a
    // shorter source are left alone.
    const Paintable paintable{0, commonWidth - 1, std::max(1, height - commonHeight + 1), height};
    const long long r = radius;

    Scratch& work = scratch();
    const bool split = splitIntoPieces(rects, paintable, work.pieces);
    if (split && work.pieces.empty()) return false;
    const bool copy = transfer == Transfer::Copy;
    const bool onePass = split && work.pieces.size() == 1 &&
                         (work.pieces[0].round || work.pieces[0].first == work.pieces[0].last);
    uint32_t* texels = shown && shown->texture ? shown->texture->texels() : nullptr;
    if (split && (copy || onePass) && texels) {
        const RowPointers io{target.data(), static_cast<size_t>(target.width()) * 4,
                             source.data(), static_cast<size_t>(source.width()) * 4,
                             texels,        shown->texture->texelStride()};
        const Done done =
            paintRows(work.pieces, rects, r, paintable, height, work.discRows, io, !copy);
        if (done.changed) {
            shown->written = true;
            shown->opaque = shown->opaque && done.opaque;
        }
        return done.changed;
    }

    Painter painter(target, source, transfer, changed, shown);
    if (split && (copy || onePass))
        paintPieces(work.pieces, rects, r, paintable, height, work.discRows, painter);
    else
        paintCoverage(rects, r, paintable, height, work, painter);
    return painter.any();
}

bool consolidate(engine::Image& canvas, const engine::Image& stroke, DrawImageBox& changed) {
    const int strokeHeight = stroke.height();
    const int width = std::min(canvas.width(), stroke.width());
    const int rows = std::min(canvas.height(), strokeHeight);
    bool any = false;
    for (int k = 0; k < canvas.height(); ++k) {
        const int row = strokeHeight - k;
        if (row < 0 || row >= rows) continue;
        uint8_t* c = canvas.pixel(0, row);
        const uint8_t* s = stroke.pixel(0, row);
        int first = -1, last = -1;
        for (int i = 0; i < width; ++i, c += 4, s += 4) {
            const uint32_t a = s[3];
            if (a == 0) continue;  // leaves the canvas pixel exactly as it is
            const uint32_t keep = 255 - a;
            const uint8_t out[4] = {
                static_cast<uint8_t>((keep * c[0] + a * s[0]) / 255),
                static_cast<uint8_t>((keep * c[1] + a * s[1]) / 255),
                static_cast<uint8_t>((keep * c[2] + a * s[2]) / 255),
                static_cast<uint8_t>((a * a + keep * c[3]) / 255),
            };
            if (std::memcmp(c, out, 4) == 0) continue;
            std::memcpy(c, out, 4);
            if (first < 0) first = i;
            last = i;
        }
        if (first >= 0) {
            changed.addSpan(first, last, row);
            any = true;
        }
    }
    return any;
}

}  // namespace drawpixels
