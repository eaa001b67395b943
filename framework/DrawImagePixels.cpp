#include "framework/DrawImagePixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drawpixels {

namespace {

// floor(sqrt(n)) for n >= 0, exact for every value a brush can produce.
long long isqrt(long long n) {
    auto root = static_cast<long long>(std::sqrt(static_cast<double>(n)));
    while (root > 0 && root * root > n) --root;
    while ((root + 1) * (root + 1) <= n) ++root;
    return root;
}

// Rows of the canvas handled at once: the coverage counts of one strip stay small and in cache.
constexpr long long kStripRows = 32;

// Where a brush area lies once clipped to the paintable part of the picture (node columns and
// rows, inclusive); empty when it misses it.
struct Clipped {
    long long jLo, jHi, kLo, kHi;
    bool empty() const { return jLo > jHi || kLo > kHi; }
};

// Working memory kept between calls (main thread only), so that painting allocates nothing.
std::vector<Clipped>& scratchClips() {
    static std::vector<Clipped> clips;
    return clips;
}
std::vector<int32_t>& scratchCoverage() {
    static std::vector<int32_t> coverage;
    return coverage;
}

// The columns first .. last that an area covers on node row k (k within the area's rows).
bool spanOnRow(const DrawRect& area, const Clipped& clip, long long r, long long k,
               long long& first, long long& last) {
    first = clip.jLo;
    last = clip.jHi;
    if (!area.isRound) return true;
    // The circle sits on the upper bounds minus the radius, which for a disc brush is the brush
    // point with its coordinates truncated.
    const long long cx = static_cast<long long>(area.maxX) - r;
    const long long cy = static_cast<long long>(area.maxY) - r;
    const long long dy = k - cy;
    const long long room = r * r - dy * dy;
    if (room < 0) return false;
    const long long half = isqrt(room);
    first = std::max(first, cx - half);
    last = std::min(last, cx + half);
    return first <= last;
}

// Copies a run of pixels; returns whether a byte changed.
bool copyRun(uint8_t* target, const uint8_t* source, size_t bytes) {
    if (std::memcmp(target, source, bytes) == 0) return false;
    std::memcpy(target, source, bytes);
    return true;
}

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

}  // namespace

// Every pass over one pixel uses the same source pixel, so what a pixel becomes depends only on
// how many areas cover it, not on their order: copy gives the source once covered at all, and n
// blend passes are the blend applied n times. So the areas are first counted into per-pixel
// coverage (as per-row differences), and each run of equal coverage is then transferred in one
// go; this costs the same as visiting each area's pixels once, without the repeated work.
bool applyRects(engine::Image& target, const engine::Image& source,
                const std::vector<DrawRect>& rects, int radius, Transfer transfer,
                DrawImageBox& changed) {
    const int height = target.height();
    // The part of the picture both have, in picture columns and rows from the top left.
    const int commonWidth = std::min(target.width(), source.width());
    const int commonHeight = std::min(height, source.height());
    if (commonWidth <= 0 || commonHeight <= 0 || rects.empty()) return false;

    // Node row k is picture row (height - k): k = 0 falls below the picture, and rows beyond a
    // shorter source are left alone.
    const long long lowestRow = std::max(1, height - commonHeight + 1);
    const long long r = radius;

    // The box holding every area's paintable part.
    std::vector<Clipped>& clips = scratchClips();
    clips.clear();
    Clipped box{LLONG_MAX, LLONG_MIN, LLONG_MAX, LLONG_MIN};
    for (const DrawRect& area : rects) {
        const Clipped clip{
            std::max<long long>(area.minX, 0), std::min<long long>(area.maxX, commonWidth - 1),
            std::max<long long>(area.minY, lowestRow), std::min<long long>(area.maxY, height)};
        clips.push_back(clip);
        if (clip.empty()) continue;
        box.jLo = std::min(box.jLo, clip.jLo);
        box.jHi = std::max(box.jHi, clip.jHi);
        box.kLo = std::min(box.kLo, clip.kLo);
        box.kHi = std::max(box.kHi, clip.kHi);
    }
    if (box.empty()) return false;

    const long long stride = box.jHi - box.jLo + 2;  // one more for the difference after the last
    std::vector<int32_t>& coverage = scratchCoverage();
    bool any = false;
    for (long long strip = box.kLo; strip <= box.kHi; strip += kStripRows) {
        const long long stripEnd = std::min(box.kHi, strip + kStripRows - 1);
        coverage.assign(static_cast<size_t>(stride * (stripEnd - strip + 1)), 0);
        for (size_t i = 0; i < rects.size(); ++i) {
            const Clipped& clip = clips[i];
            if (clip.empty()) continue;
            const long long kLo = std::max(clip.kLo, strip), kHi = std::min(clip.kHi, stripEnd);
            for (long long k = kLo; k <= kHi; ++k) {
                long long first, last;
                if (!spanOnRow(rects[i], clip, r, k, first, last)) continue;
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
                if (runCount > 0) {
                    const int x0 = static_cast<int>(box.jLo + runStart);
                    const int x1 = static_cast<int>(box.jLo + j - 1);
                    const size_t bytes = static_cast<size_t>(x1 - x0 + 1) * 4;
                    uint8_t* t = target.pixel(x0, row);
                    const uint8_t* s = source.pixel(x0, row);
                    const bool moved = transfer == Transfer::Copy ? copyRun(t, s, bytes)
                                                                  : blendRun(t, s, bytes, runCount);
                    if (moved) {
                        changed.addSpan(x0, x1, row);
                        any = true;
                    }
                }
                runCount = covered;
                runStart = j;
            }
        }
    }
    return any;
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
