#include "engine/render/Compositor.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PixelMath.h"

namespace engine {

// Kept beside each texture by Texture.cpp.
bool textureKnownOpaque(const Texture& texture);
std::shared_ptr<void>& textureCompositorState(const Texture& texture);

namespace {

// Positions this close to a whole pixel count as on it: float node maths leaves 99.99999 where
// the layout said 100, and such a sprite should still be copied texel for texel.
constexpr double kSnap = 1e-3;
// pixman_fixed_t is 16.16; keep every coordinate we hand over well inside it.
constexpr double kFixedLimit = 30000.0;

// A transform in double precision, so inverting it and rebasing it on the drawn box loses nothing
// that the float node maths had.
struct Affine {
    double a, b, c, d, tx, ty;
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
};

bool allFinite(const Affine& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool nearInteger(double v) {
    return std::fabs(v - std::nearbyint(v)) < kSnap;
}
bool near(double v, double target) {
    return std::fabs(v - target) < kSnap;
}

// Integer pixel box [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

// Corners of a w x h rectangle under m, in drawing order around it.
struct Quad {
    double x[4], y[4];
    Quad(const Affine& m, double w, double h) {
        m.apply(0, 0, x[0], y[0]);
        m.apply(w, 0, x[1], y[1]);
        m.apply(w, h, x[2], y[2]);
        m.apply(0, h, x[3], y[3]);
    }
};

// The target pixels a quad reaches (before clipping to the target). byCentres: only the pixels
// whose centres lie inside (an axis-aligned quad drawn with hard edges); otherwise every pixel
// the quad touches (its edges are anti-aliased by a coverage mask). Edges within kSnap of a pixel
// boundary are not widened by a pixel they would barely touch.
Box pixelBox(const Quad& q, bool byCentres) {
    double minX = *std::min_element(q.x, q.x + 4), maxX = *std::max_element(q.x, q.x + 4);
    double minY = *std::min_element(q.y, q.y + 4), maxY = *std::max_element(q.y, q.y + 4);
    constexpr double kFar = 1e9;  // far beyond any target, and still an int
    auto lower = [&](double v) {
        double p = byCentres ? std::ceil(v - 0.5 - kSnap) : std::floor(v + kSnap);
        return static_cast<int>(std::clamp(p, -kFar, kFar));
    };
    auto upper = [&](double v) {
        double p = byCentres ? std::ceil(v - 0.5 - kSnap) : std::ceil(v - kSnap);
        return static_cast<int>(std::clamp(p, -kFar, kFar));
    };
    return {lower(minX), lower(minY), upper(maxX), upper(maxY)};
}

Box clipped(const Box& b, int targetW, int targetH) {
    return {std::clamp(b.x0, 0, targetW), std::clamp(b.y0, 0, targetH),
            std::clamp(b.x1, 0, targetW), std::clamp(b.y1, 0, targetH)};
}

// What the compositor remembers about a texture between frames.
// Everything the pixels of a resampled draw depend on, relative to the corner of its box: so a
// picture drawn again at the same place, or whole pixels away, gives the same key.
struct ResampleKey {
    unsigned version = 0;
    uint32_t tint = 0;
    int rx0 = 0, ry0 = 0, rw = 0, rh = 0, bw = 0, bh = 0;
    pixman_fixed_t t[6] = {};
    // A turned picture's coverage: its opacity and outline (255 and zeros when unmasked).
    uint32_t maskOpacity = 255;
    double outline[8] = {};
    bool operator==(const ResampleKey&) const = default;
};

struct DrawMemo {
    // The last upright resampled draw, and the resampled copy of one.
    ResampleKey lastSeen;
    bool seen = false;
    int repeats = 0;  // draws in a row with lastSeen, less one
    ResampleKey copyKey;
    pixman_image_t* copy = nullptr;
    // Bands of the copy that are opaque in every row (a large upright copy with alpha): what a
    // draw of it hides of the draws under it.
    pixman_region32_t opaqueBands;
    bool hasBands = false;
    // How many rows and columns in from each side of rimRect are fully transparent, found by
    // looking at most rimLimit deep, for one version of the pixels.
    unsigned rimVersion = ~0u;
    PixelRect rimRect;
    int rim = 0, rimLimit = 0;
    // Counts of non-zero texels in the rectangles from the corner of clearRect, one row and
    // column more than the rectangle (a summed-area table), for one version of the pixels.
    unsigned clearVersion = ~0u;
    PixelRect clearRect;
    std::vector<uint32_t> nonZero;

    DrawMemo() = default;
    DrawMemo(const DrawMemo&) = delete;
    DrawMemo& operator=(const DrawMemo&) = delete;
    ~DrawMemo() {
        if (copy) pixman_image_unref(copy);
        dropBands();
    }
    void dropBands() {
        if (hasBands) pixman_region32_fini(&opaqueBands);
        hasBands = false;
    }
};

DrawMemo& memoOf(const Texture& texture) {
    std::shared_ptr<void>& slot = textureCompositorState(texture);
    if (!slot) slot = std::make_shared<DrawMemo>();
    return *static_cast<DrawMemo*>(slot.get());
}

constexpr int kMaxClearRim = 32;
// The largest resampled copy, in pixels, of a picture the target's edge cuts (the sky of the
// street is 3600 x 2048 at 1536 x 2048 and 4218 x 2400 on a 1080 x 2400 phone).
constexpr double kMaxWholeCopy = 10.5e6;

// The depth of the fully transparent rim of rect, looking no deeper than limit.
int clearRim(const Texture& texture, DrawMemo& memo, PixelRect r, int limit) {
    if (memo.rimVersion == texture.version() && memo.rimRect.x == r.x && memo.rimRect.y == r.y &&
        memo.rimRect.w == r.w && memo.rimRect.h == r.h &&
        (memo.rim < memo.rimLimit || memo.rim >= limit))
        return memo.rim;
    pixman_image_t* image = texture.pixmanImage();
    const auto* base = reinterpret_cast<const uint8_t*>(pixman_image_get_data(image));
    const size_t stride = static_cast<size_t>(pixman_image_get_stride(image));
    auto px = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * stride)[x];
    };
    int k = 0;
    for (; k < limit && 2 * k < r.w && 2 * k < r.h; ++k) {
        int x0 = r.x + k, x1 = r.x + r.w - 1 - k, y0 = r.y + k, y1 = r.y + r.h - 1 - k;
        bool clear = true;
        for (int x = x0; x <= x1 && clear; ++x) clear = px(x, y0) == 0 && px(x, y1) == 0;
        for (int y = y0; y <= y1 && clear; ++y) clear = px(x0, y) == 0 && px(x1, y) == 0;
        if (!clear) break;
    }
    memo.rimVersion = texture.version();
    memo.rimRect = r;
    memo.rim = k;
    memo.rimLimit = limit;
    return k;
}

// Copies smaller than this are not worth looking for opaque bands in: what they hide is small.
constexpr int kMinBandedCopy = 256 * 256;
constexpr int kBandRows = 16;
// Runs narrower than this are left out of the bands: they would hide little and cost boxes.
constexpr int kMinBandRun = 32;

// The runs of columns that are opaque in every row of each band of kBandRows rows: a region
// inside the opaque pixels of the copy, coarse enough to stay a few hundred boxes.
void findOpaqueBands(pixman_image_t* copy, pixman_region32_t* out) {
    const int w = pixman_image_get_width(copy), h = pixman_image_get_height(copy);
    const auto* base = reinterpret_cast<const uint8_t*>(pixman_image_get_data(copy));
    const size_t stride = static_cast<size_t>(pixman_image_get_stride(copy));
    std::vector<pixman_box32_t> boxes;
    std::vector<uint8_t> opaque(static_cast<size_t>(w));
    for (int y0 = 0; y0 < h; y0 += kBandRows) {
        const int y1 = std::min(h, y0 + kBandRows);
        std::fill(opaque.begin(), opaque.end(), uint8_t{1});
        for (int y = y0; y < y1; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * stride);
            for (int x = 0; x < w; ++x) opaque[static_cast<size_t>(x)] &= (row[x] >> 24) == 0xff;
        }
        for (int x = 0; x < w;) {
            if (!opaque[static_cast<size_t>(x)]) {
                ++x;
                continue;
            }
            int start = x;
            while (x < w && opaque[static_cast<size_t>(x)]) ++x;
            if (x - start >= kMinBandRun) boxes.push_back({start, y0, x, y1});
        }
    }
    pixman_region32_init_rects(out, boxes.data(), static_cast<int>(boxes.size()));
}

// Resampled draws are tried tile by tile for parts that sample only fully transparent texels.
constexpr int kTile = 32;
constexpr int kMinTiledBox = 64 * 64;
// The summed-area table costs 4 bytes a texel and is kept with the texture: only for pictures
// of moderate size (a 1024 x 1024 picture's table is 4 MB).
constexpr long long kMaxTiledTexels = 1 << 20;

const std::vector<uint32_t>& nonZeroCounts(const Texture& texture, DrawMemo& memo, PixelRect r) {
    if (memo.clearVersion == texture.version() && memo.clearRect.x == r.x &&
        memo.clearRect.y == r.y && memo.clearRect.w == r.w && memo.clearRect.h == r.h)
        return memo.nonZero;
    pixman_image_t* image = texture.pixmanImage();
    const auto* base = reinterpret_cast<const uint8_t*>(pixman_image_get_data(image));
    const size_t stride = static_cast<size_t>(pixman_image_get_stride(image));
    const size_t w1 = static_cast<size_t>(r.w) + 1;
    memo.nonZero.assign(w1 * (static_cast<size_t>(r.h) + 1), 0);
    for (int y = 0; y < r.h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(r.y + y) * stride) + r.x;
        uint32_t* above = &memo.nonZero[static_cast<size_t>(y) * w1];
        uint32_t* here = above + w1;
        uint32_t run = 0;
        for (int x = 0; x < r.w; ++x) {
            run += row[x] != 0;
            here[x + 1] = above[x + 1] + run;
        }
    }
    memo.clearVersion = texture.version();
    memo.clearRect = r;
    return memo.nonZero;
}

// The tiles of box (target pixels) whose bilinear samples may read a non-zero texel of the
// rw x rh window: inv maps a target pixel's offset from origin to window texels, and samples
// past the window's edge read its edge texels. Every other pixel of the box samples nothing and
// stays as it is. Returns false when every tile is kept (no shape needed).
bool tilesThatSample(const std::vector<uint32_t>& counts, int rw, int rh, const Affine& inv,
                     int originX, int originY, const Box& box, pixman_region32_t* out) {
    std::vector<pixman_box32_t> kept;
    const size_t w1 = static_cast<size_t>(rw) + 1;
    auto count = [&](int x0, int y0, int x1, int y1) {
        return counts[static_cast<size_t>(y1) * w1 + x1] -
               counts[static_cast<size_t>(y0) * w1 + x1] -
               counts[static_cast<size_t>(y1) * w1 + x0] +
               counts[static_cast<size_t>(y0) * w1 + x0];
    };
    bool all = true;
    for (int ty = box.y0; ty < box.y1; ty += kTile) {
        const int ty1 = std::min(box.y1, ty + kTile);
        for (int tx = box.x0; tx < box.x1; tx += kTile) {
            const int tx1 = std::min(box.x1, tx + kTile);
            double minU = 1e30, maxU = -1e30, minV = 1e30, maxV = -1e30;
            for (double px : {tx + 0.5, tx1 - 0.5})
                for (double py : {ty + 0.5, ty1 - 0.5}) {
                    double u = 0, v = 0;
                    inv.apply(px - originX, py - originY, u, v);
                    minU = std::min(minU, u);
                    maxU = std::max(maxU, u);
                    minV = std::min(minV, v);
                    maxV = std::max(maxV, v);
                }
            // Two texels of margin: the bilinear pair, and the rounding of the transform to
            // 16.16 fixed point.
            const int u0 = static_cast<int>(std::clamp(std::floor(minU) - 2, 0.0, double(rw - 1)));
            const int u1 = static_cast<int>(std::clamp(std::floor(maxU) + 2, 0.0, double(rw - 1)));
            const int v0 = static_cast<int>(std::clamp(std::floor(minV) - 2, 0.0, double(rh - 1)));
            const int v1 = static_cast<int>(std::clamp(std::floor(maxV) + 2, 0.0, double(rh - 1)));
            if (count(u0, v0, u1 + 1, v1 + 1) == 0) {
                all = false;
                continue;
            }
            kept.push_back({tx, ty, tx1, ty1});
        }
    }
    if (all) return false;
    pixman_region32_init_rects(out, kept.data(), static_cast<int>(kept.size()));
    return true;
}

pixman_fixed_t toFixed(double v) {
    return static_cast<pixman_fixed_t>(std::lround(v * 65536.0));
}

// Premultiplied 16-bit colour as pixman wants it.
pixman_color_t pixmanColor(uint8_t r, uint8_t g, uint8_t b, uint32_t alpha) {
    auto wide = [](uint32_t v) { return static_cast<uint16_t>(v * 257); };
    return {wide(mulDiv255(r, alpha)), wide(mulDiv255(g, alpha)), wide(mulDiv255(b, alpha)),
            wide(alpha)};
}

// A uniform mask for opacity below 255; nullptr means no mask at all (the fast paths).
pixman_image_t* opacityMask(uint32_t opacity) {
    if (opacity >= 255) return nullptr;
    pixman_color_t c{0, 0, 0, static_cast<uint16_t>(opacity * 257)};
    return pixman_image_create_solid_fill(&c);
}

// Clips a convex polygon to the box (Sutherland-Hodgman), in place.
struct Polygon {
    double x[12], y[12];
    int n = 0;
};

void clipAgainst(Polygon& poly, int axis, double bound, bool keepAbove) {
    Polygon out;
    for (int i = 0; i < poly.n; ++i) {
        int j = (i + 1) % poly.n;
        double pi = axis == 0 ? poly.x[i] : poly.y[i];
        double pj = axis == 0 ? poly.x[j] : poly.y[j];
        bool inI = keepAbove ? pi >= bound : pi <= bound;
        bool inJ = keepAbove ? pj >= bound : pj <= bound;
        if (inI) {
            out.x[out.n] = poly.x[i];
            out.y[out.n] = poly.y[i];
            ++out.n;
        }
        if (inI != inJ) {
            double t = (bound - pi) / (pj - pi);
            out.x[out.n] = poly.x[i] + (poly.x[j] - poly.x[i]) * t;
            out.y[out.n] = poly.y[i] + (poly.y[j] - poly.y[i]) * t;
            ++out.n;
        }
    }
    poly = out;
}

// 8-bit coverage of the quad inside the box (anti-aliased edges), scaled by opacity: the quad is
// clipped to the box, so no coordinate handed to pixman can overflow, and rasterised as a fan of
// triangles. nullptr when nothing is covered.
pixman_image_t* coverageMask(const Quad& q, const Box& box, uint32_t opacity) {
    Polygon poly;
    poly.n = 4;
    std::copy(q.x, q.x + 4, poly.x);
    std::copy(q.y, q.y + 4, poly.y);
    clipAgainst(poly, 0, box.x0, true);
    clipAgainst(poly, 0, box.x1, false);
    clipAgainst(poly, 1, box.y0, true);
    clipAgainst(poly, 1, box.y1, false);
    if (poly.n < 3) return nullptr;
    pixman_image_t* mask =
        pixman_image_create_bits(PIXMAN_a8, box.width(), box.height(), nullptr, 0);
    if (!mask) return nullptr;
    pixman_triangle_t tris[10];
    int count = 0;
    auto point = [&](int i) {
        return pixman_point_fixed_t{toFixed(poly.x[i] - box.x0), toFixed(poly.y[i] - box.y0)};
    };
    for (int i = 1; i + 1 < poly.n; ++i) tris[count++] = {point(0), point(i), point(i + 1)};
    pixman_add_triangles(mask, 0, 0, count, tris);
    if (pixman_image_t* fade = opacityMask(opacity)) {
        pixman_image_composite32(PIXMAN_OP_IN, fade, nullptr, mask, 0, 0, 0, 0, 0, 0, box.width(),
                                 box.height());
        pixman_image_unref(fade);
    }
    return mask;
}

}  // namespace

// A draw in the queue: a composite of src (through mask) at the box, or a fill of colour, on the
// target pixels inside its clip. Owns its references.
struct Compositor::Queued {
    pixman_op_t op = PIXMAN_OP_OVER;
    pixman_image_t* src = nullptr;  // nullptr: a fill of colour
    pixman_image_t* mask = nullptr;
    pixman_image_t* pixels = nullptr;  // the image a window src looks into, kept alive with it
    pixman_color_t color{};
    int srcX = 0, srcY = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the composite's box
    void setBox(const Box& b) {
        x0 = b.x0;
        y0 = b.y0;
        x1 = b.x1;
        y1 = b.y1;
    }
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
    // Target pixels the draw writes whatever was under them: all of its box inside the clip, or
    // the region (then hasRegion), which enqueue limits to the box and the clip.
    bool opaqueBox = false;
    bool hasRegion = false;
    pixman_region32_t region;
    // The only pixels of the box the draw can change (then hasShape): the rest samples nothing.
    bool hasShape = false;
    pixman_region32_t shape;

    void release() {
        if (src) pixman_image_unref(src);
        if (mask) pixman_image_unref(mask);
        if (pixels) pixman_image_unref(pixels);
        if (hasRegion) pixman_region32_fini(&region);
        if (hasShape) pixman_region32_fini(&shape);
    }
};

Compositor::Compositor(Texture& target) : target_(target) {
    clearClip();
}

Compositor::~Compositor() {
    settleClear(false);
    flush();
}

void Compositor::setClip(int x0, int y0, int x1, int y1) {
    clipX0_ = std::clamp(x0, 0, target_.width());
    clipY0_ = std::clamp(y0, 0, target_.height());
    clipX1_ = std::clamp(x1, clipX0_, target_.width());
    clipY1_ = std::clamp(y1, clipY0_, target_.height());
}

void Compositor::clearClip() {
    setClip(0, 0, target_.width(), target_.height());
}

bool Compositor::reachesWholeTarget(int x0, int y0, int x1, int y1) const {
    const int w = target_.width(), h = target_.height();
    return x0 == 0 && y0 == 0 && x1 == w && y1 == h && clipX0_ == 0 && clipY0_ == 0 &&
           clipX1_ == w && clipY1_ == h;
}

namespace {

// The queued composite on the target pixels of region only.
void compositeOn(pixman_image_t* dst, const Compositor::Queued& q, pixman_op_t op,
                 pixman_region32_t& region) {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &count);
    if (count == 0) return;
    const bool whole = count == 1 && boxes[0].x2 - boxes[0].x1 == q.x1 - q.x0 &&
                       boxes[0].y2 - boxes[0].y1 == q.y1 - q.y0;
    if (!whole) pixman_image_set_clip_region32(dst, &region);
    pixman_image_composite32(op, q.src, q.mask, dst, q.srcX, q.srcY, 0, 0, q.x0, q.y0, q.x1 - q.x0,
                             q.y1 - q.y0);
    if (!whole) pixman_image_set_clip_region32(dst, nullptr);
}

}  // namespace

namespace {

// One queued draw on the pixels of `shown` only.
void drawOn(pixman_image_t* dst, const Compositor::Queued& q, pixman_region32_t& shown) {
    int count = 0;
    pixman_box32_t* boxes = pixman_region32_rectangles(&shown, &count);
    if (!dst || count == 0) return;
    if (!q.src) {
        pixman_image_fill_boxes(q.op, dst, &q.color, count, boxes);
    } else if (q.hasRegion && q.op == PIXMAN_OP_OVER && !q.mask) {
        // Over opaque pixels OVER is a copy, and pixman copies about twice as fast as it
        // blends: the opaque bands are copied, the rest blended.
        pixman_region32_t opaque, rest;
        pixman_region32_init(&opaque);
        pixman_region32_init(&rest);
        pixman_region32_intersect(&opaque, &shown, const_cast<pixman_region32_t*>(&q.region));
        pixman_region32_subtract(&rest, &shown, const_cast<pixman_region32_t*>(&q.region));
        compositeOn(dst, q, PIXMAN_OP_SRC, opaque);
        compositeOn(dst, q, PIXMAN_OP_OVER, rest);
        pixman_region32_fini(&opaque);
        pixman_region32_fini(&rest);
    } else {
        compositeOn(dst, q, q.op, shown);
    }
}

// The pixels a draw may write: its clip box, and its shape when it has one.
void initDrawable(pixman_region32_t& region, Compositor::Queued& q) {
    const int w = std::max(0, q.clipX1 - q.clipX0), h = std::max(0, q.clipY1 - q.clipY0);
    pixman_region32_init_rect(&region, q.clipX0, q.clipY0, static_cast<unsigned>(w),
                              static_cast<unsigned>(h));
    if (w > 0 && h > 0 && q.hasShape) pixman_region32_intersect(&region, &region, &q.shape);
}

}  // namespace

void Compositor::flush() {
    if (queue_.empty()) return;
    pixman_image_t* dst = target_.pixmanImage();
    std::vector<pixman_region32_t> visible;
    try {
        visible.resize(queue_.size());
    } catch (const std::bad_alloc&) {
        // No memory to work out what hides what: each draw in order on all it may write.
        for (Queued& q : queue_) {
            pixman_region32_t all;
            initDrawable(all, q);
            drawOn(dst, q, all);
            pixman_region32_fini(&all);
            q.release();
        }
        queue_.clear();
        return;
    }
    // Back to front: each draw shows on the pixels of its box that no later draw writes
    // whatever was under it.
    pixman_region32_t covered;
    pixman_region32_init(&covered);
    for (size_t i = queue_.size(); i-- > 0;) {
        Queued& q = queue_[i];
        const int w = std::max(0, q.clipX1 - q.clipX0), h = std::max(0, q.clipY1 - q.clipY0);
        initDrawable(visible[i], q);
        if (w == 0 || h == 0) continue;
        if (pixman_region32_not_empty(&covered)) {
            pixman_box32_t box{q.clipX0, q.clipY0, q.clipX1, q.clipY1};
            if (pixman_region32_contains_rectangle(&covered, &box) != PIXMAN_REGION_OUT)
                pixman_region32_subtract(&visible[i], &visible[i], &covered);
        }
        if (q.opaqueBox)
            pixman_region32_union_rect(&covered, &covered, q.clipX0, q.clipY0,
                                       static_cast<unsigned>(w), static_cast<unsigned>(h));
        else if (q.hasRegion)
            pixman_region32_union(&covered, &covered, &q.region);
    }
    pixman_region32_fini(&covered);
    // Front to back again, each on its visible pixels only.
    for (size_t i = 0; i < queue_.size(); ++i) {
        drawOn(dst, queue_[i], visible[i]);
        pixman_region32_fini(&visible[i]);
        queue_[i].release();
    }
    queue_.clear();
}

void Compositor::enqueue(Queued& draw) {
    draw.clipX0 = std::max(clipX0_, draw.x0);
    draw.clipY0 = std::max(clipY0_, draw.y0);
    draw.clipX1 = std::min(clipX1_, draw.x1);
    draw.clipY1 = std::min(clipY1_, draw.y1);
    if (draw.hasRegion)
        pixman_region32_intersect_rect(
            &draw.region, &draw.region, draw.clipX0, draw.clipY0,
            static_cast<unsigned>(std::max(0, draw.clipX1 - draw.clipX0)),
            static_cast<unsigned>(std::max(0, draw.clipY1 - draw.clipY0)));
    try {
        queue_.push_back(draw);
    } catch (const std::bad_alloc&) {
        // No room in the queue: what waits is drawn, then this one at once.
        flush();
        pixman_region32_t all;
        initDrawable(all, draw);
        drawOn(target_.pixmanImage(), draw, all);
        pixman_region32_fini(&all);
        draw.release();
    }
    ++draws_;
    target_.markChanged();
}

int Compositor::width() const {
    return target_.width();
}
int Compositor::height() const {
    return target_.height();
}

void Compositor::clearUnlessCovered(Color4B color) {
    clearPending_ = true;
    clearSkipped_ = false;
    pendingColor_ = color;
}

void Compositor::settleClear(bool drawCoversTarget) {
    if (!clearPending_) return;
    clearPending_ = false;
    if (drawCoversTarget) {
        clearSkipped_ = true;
        return;
    }
    clear(pendingColor_);
}

void Compositor::clear(Color4B color) {
    clearPending_ = false;
    if (!target_.pixmanImage()) return;
    Queued fill;
    fill.op = PIXMAN_OP_SRC;
    fill.color = pixmanColor(color.r, color.g, color.b, color.a);
    fill.x1 = target_.width();
    fill.y1 = target_.height();
    fill.opaqueBox = true;  // written whatever was there
    const int x0 = clipX0_, y0 = clipY0_, x1 = clipX1_, y1 = clipY1_;
    clearClip();  // the whole target, as always
    enqueue(fill);
    setClip(x0, y0, x1, y1);
}

void Compositor::drawTexture(const Texture& source, const AffineTransform& texelToTarget,
                             PixelRect srcRect, uint8_t opacity, Color3B tint) {
    pixman_image_t* dst = target_.pixmanImage();
    if (!dst || !source.pixmanImage() || opacity == 0) return;
    if (source.pixmanImage() == dst) {
        logOnce("compositor: a texture cannot be drawn into itself (" +
                (source.path().empty() ? std::string("render target") : source.path()) + ")");
        return;
    }

    // The part of the texture to draw, clipped to the texture.
    if (srcRect.empty()) srcRect = {0, 0, source.width(), source.height()};
    int rx0 = std::max(srcRect.x, 0), ry0 = std::max(srcRect.y, 0);
    int rx1 = static_cast<int>(
        std::min<long long>(static_cast<long long>(srcRect.x) + srcRect.w, source.width()));
    int ry1 = static_cast<int>(
        std::min<long long>(static_cast<long long>(srcRect.y) + srcRect.h, source.height()));
    if (rx1 <= rx0 || ry1 <= ry0) return;
    int rw = rx1 - rx0, rh = ry1 - ry0;

    // Sub-rect texel (s, t) -> target pixel: the given transform after moving to the rect's corner.
    const AffineTransform& m = texelToTarget;
    Affine toTarget{m.a, m.b, m.c, m.d, m.a * rx0 + m.c * ry0 + m.tx, m.b * rx0 + m.d * ry0 + m.ty};
    if (!allFinite(toTarget)) return;
    double det = toTarget.a * toTarget.d - toTarget.b * toTarget.c;
    if (std::fabs(det) < 1e-9) return;  // squashed flat: nothing to see

    // How the texels meet the pixels decides the filter and which pixels are drawn:
    // - pixel exact (unit scale, axis aligned with flips and quarter turns, on whole pixels):
    //   every pixel centre lands on a texel centre, nearest copies the texels;
    // - axis aligned otherwise: bilinear, drawn on the pixels whose centres the picture covers;
    // - rotated: bilinear through an anti-aliased coverage mask of the picture's outline.
    bool axisAligned = (near(toTarget.b, 0) && near(toTarget.c, 0)) ||
                       (near(toTarget.a, 0) && near(toTarget.d, 0));
    bool unitScale = axisAligned && near(std::fabs(toTarget.a) + std::fabs(toTarget.b), 1) &&
                     near(std::fabs(toTarget.c) + std::fabs(toTarget.d), 1);
    bool pixelExact = unitScale && nearInteger(toTarget.tx) && nearInteger(toTarget.ty);
    bool plainCopy = pixelExact && toTarget.a > 0 && toTarget.d > 0;
    const bool upright = axisAligned;  // before a turned picture may be drawn as an upright one

    // Only the target pixels the picture can reach are composited.
    Quad quad(toTarget, rw, rh);
    Box whole = pixelBox(quad, axisAligned && !pixelExact);
    Box box = clipped(whole, target_.width(), target_.height());
    if (box.empty()) return;
    // A picture without alpha is drawn as one: pixman then copies instead of blending.
    const pixman_format_code_t format =
        textureKnownOpaque(source) ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
    // Whether this draw writes every target pixel with an opaque texel whatever was under it:
    // opaque texels at full opacity, and every pixel of the box sampled inside the picture (a
    // plain copy, or bilinear with its edges padded; a flipped or quarter-turned copy at unit
    // scale samples with no padding, so it does not count).
    // The same without the clear and the target's size: the pixels this draw hides.
    const bool writesOpaque =
        format == PIXMAN_x8r8g8b8 && opacity == 255 && upright && (plainCopy || !pixelExact);
    const bool coversTarget =
        clearPending_ && writesOpaque && reachesWholeTarget(box.x0, box.y0, box.x1, box.y1);

    int srcX = 0, srcY = 0;
    // A resampled upright picture that the target's edge cuts is resampled, keyed and
    // remembered whole (up to kMaxWholeCopy pixels), so that one sliding by whole pixels under
    // the edge (a wide street, a sky wider than the window) reuses its copy; only the part
    // inside the target is laid.
    const bool useWhole =
        axisAligned && !pixelExact &&
        (whole.x0 != box.x0 || whole.y0 != box.y0 || whole.x1 != box.x1 || whole.y1 != box.y1) &&
        double(whole.width()) * whole.height() <= kMaxWholeCopy;
    const Box keyBox = useWhole ? whole : box;
    pixman_transform_t transform;
    Affine inv{};  // target pixels from keyBox's corner to window texels, when transformed
    bool transformed = !plainCopy;
    if (plainCopy) {
        // A plain translation: no transform at all, which takes pixman's fastest paths.
        int offX = static_cast<int>(std::nearbyint(toTarget.tx));
        int offY = static_cast<int>(std::nearbyint(toTarget.ty));
        srcX = box.x0 - offX;
        srcY = box.y0 - offY;
    } else {
        // pixman maps target pixel centres back to texels. The inverse is rebased on the box
        // corner (the composite starts at source (0, 0)), which keeps its numbers small and
        // inside 16.16 fixed point.
        inv = {toTarget.d / det,
               -toTarget.b / det,
               -toTarget.c / det,
               toTarget.a / det,
               (toTarget.c * toTarget.ty - toTarget.d * toTarget.tx) / det,
               (toTarget.b * toTarget.tx - toTarget.a * toTarget.ty) / det};
        double cornerX = 0, cornerY = 0;
        inv.apply(keyBox.x0, keyBox.y0, cornerX, cornerY);
        srcX = box.x0 - keyBox.x0;
        srcY = box.y0 - keyBox.y0;
        inv.tx = cornerX;
        inv.ty = cornerY;
        if (pixelExact) {
            inv = {std::nearbyint(inv.a), std::nearbyint(inv.b),  std::nearbyint(inv.c),
                   std::nearbyint(inv.d), std::nearbyint(inv.tx), std::nearbyint(inv.ty)};
        }
        double reach = std::fabs(inv.tx) + std::fabs(inv.ty) +
                       (std::fabs(inv.a) + std::fabs(inv.b) + std::fabs(inv.c) + std::fabs(inv.d)) *
                           std::max(keyBox.width(), keyBox.height());
        if (!allFinite(inv) || reach > kFixedLimit) return;
        transform = {{{toFixed(inv.a), toFixed(inv.c), toFixed(inv.tx)},
                      {toFixed(inv.b), toFixed(inv.d), toFixed(inv.ty)},
                      {0, 0, pixman_fixed_1}}};
        if (!axisAligned) {
            // A partly covered pixel has its centre within 0.71 pixel of the outline, and its
            // bilinear sample reads texels whose centres lie within one texel of the sample
            // point. When the picture's rim is fully transparent that far in, every such pixel
            // samples nothing, with or without the coverage mask: it is drawn like an upright
            // picture.
            double texelsPerPixel = std::max(std::hypot(inv.a, inv.b), std::hypot(inv.c, inv.d));
            int needed = static_cast<int>(std::ceil(0.7072 * texelsPerPixel + 0.5));
            if (needed <= kMaxClearRim &&
                clearRim(source, memoOf(source), {rx0, ry0, rw, rh}, needed) >= needed)
                axisAligned = true;
        }
    }

    // A resampled picture drawn the same way as last time (same pixels, tint, scale, turn and
    // offset within a pixel; for a turned one, the same outline and opacity) is resampled once
    // into a copy of the pixels it covers, and the copy is laid on the target from then on.
    DrawMemo* memo = nullptr;
    ResampleKey key;
    const bool masked = !axisAligned;
    if (transformed && !pixelExact) {
        memo = &memoOf(source);
        key = {source.version(),
               (uint32_t(tint.r) << 16) | (uint32_t(tint.g) << 8) | tint.b,
               rx0,
               ry0,
               rw,
               rh,
               keyBox.width(),
               keyBox.height(),
               {transform.matrix[0][0], transform.matrix[0][1], transform.matrix[0][2],
                transform.matrix[1][0], transform.matrix[1][1], transform.matrix[1][2]},
               masked ? opacity : 255u,
               {}};
        if (masked)
            for (int i = 0; i < 4; ++i) {
                key.outline[2 * i] = quad.x[i] - box.x0;
                key.outline[2 * i + 1] = quad.y[i] - box.y0;
            }
        if (!(memo->copy && memo->copyKey == key)) {
            // Copied on the third draw in a row with one key: a moving or changing picture, or
            // one that rests for a frame, is drawn directly.
            memo->repeats = memo->seen && memo->lastSeen == key ? memo->repeats + 1 : 0;
            memo->lastSeen = key;
            memo->seen = true;
            if (memo->repeats < 2) memo = nullptr;
        }
    }

    pixman_image_t* src = nullptr;
    pixman_image_t* pixels = nullptr;
    if (!memo || !(memo->copy && memo->copyKey == key)) {
        // Texels to draw: a window on the (possibly tinted) pixels, so nothing outside srcRect
        // is ever sampled and the shared texture image keeps no transform, filter or repeat
        // state.
        pixels = source.tinted(tint);
        int stride = pixman_image_get_stride(pixels);
        auto* first = reinterpret_cast<uint8_t*>(pixman_image_get_data(pixels)) +
                      static_cast<size_t>(ry0) * stride + static_cast<size_t>(rx0) * 4;
        src = pixman_image_create_bits(format, rw, rh, reinterpret_cast<uint32_t*>(first), stride);
        if (!src) return;
        if (transformed) {
            pixman_image_set_transform(src, &transform);
            pixman_image_set_filter(
                src, pixelExact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
            // Samples past the edge repeat the edge texel: the drawn pixels are already limited
            // to the picture's outline, and a transparent border would fade every magnified
            // picture towards its edges (a 1 x 1 picture stretched to a sheet would become a
            // pyramid).
            pixman_image_set_repeat(src, pixelExact ? PIXMAN_REPEAT_NONE : PIXMAN_REPEAT_PAD);
        }
        if (memo) {
            // Resample into the copy: exactly the pixels the composite below would blend (for a
            // turned picture, through its coverage, which then needs no mask of its own).
            // The composite writes every pixel of the copy, so an old copy of the same size and
            // format is written over instead of allocating anew.
            const pixman_format_code_t copyFormat = masked ? PIXMAN_a8r8g8b8 : format;
            if (memo->copy && (pixman_image_get_width(memo->copy) != keyBox.width() ||
                               pixman_image_get_height(memo->copy) != keyBox.height() ||
                               pixman_image_get_format(memo->copy) != copyFormat)) {
                pixman_image_unref(memo->copy);
                memo->copy = nullptr;
            }
            // Queued draws may still read the old copy, which is written over in place.
            if (memo->copy) flush();
            if (!memo->copy)
                memo->copy = pixman_image_create_bits_no_clear(copyFormat, keyBox.width(),
                                                               keyBox.height(), nullptr, 0);
            memo->dropBands();
            pixman_image_t* coverage = masked ? coverageMask(quad, box, opacity) : nullptr;
            if (memo->copy && (!masked || coverage)) {
                pixman_image_composite32(PIXMAN_OP_SRC, src, coverage, memo->copy, 0, 0, 0, 0, 0, 0,
                                         keyBox.width(), keyBox.height());
                memo->copyKey = key;
                if (copyFormat == PIXMAN_a8r8g8b8 && !masked &&
                    keyBox.width() * keyBox.height() >= kMinBandedCopy) {
                    findOpaqueBands(memo->copy, &memo->opaqueBands);
                    memo->hasBands = true;
                }
            } else {
                if (memo->copy) pixman_image_unref(memo->copy);
                memo->copy = nullptr;
                memo = nullptr;
            }
            if (coverage) pixman_image_unref(coverage);
        }
    }
    if (memo) {
        if (src) pixman_image_unref(src);
        src = pixman_image_ref(memo->copy);
        srcX = box.x0 - keyBox.x0;
        srcY = box.y0 - keyBox.y0;
        if (masked) {
            // The copy holds the coverage and the opacity already.
            settleClear(false);
            Queued draw;
            draw.src = src;
            draw.setBox(box);
            enqueue(draw);
            return;
        }
    }

    pixman_image_t* mask = nullptr;
    bool drawn = true;
    if (!axisAligned) {
        mask = coverageMask(quad, box, opacity);
        drawn = mask != nullptr;
    } else {
        mask = opacityMask(opacity);
    }
    if (!drawn) {
        pixman_image_unref(src);
        return;
    }
    settleClear(coversTarget && !mask);
    Queued draw;
    draw.src = src;
    draw.mask = mask;
    if (!memo) draw.pixels = pixman_image_ref(pixels);
    draw.srcX = srcX;
    draw.srcY = srcY;
    draw.setBox(box);
    draw.opaqueBox = writesOpaque && !mask;
    if (memo && !draw.opaqueBox && !mask && memo->hasBands) {
        // The copy's opaque bands, where the copy lies on the target.
        pixman_region32_init(&draw.region);
        pixman_region32_copy(&draw.region, &memo->opaqueBands);
        pixman_region32_translate(&draw.region, keyBox.x0, keyBox.y0);
        draw.hasRegion = true;
    }
    if (!memo && transformed && !pixelExact && box.width() * box.height() >= kMinTiledBox &&
        rx0 == 0 && ry0 == 0 && rw == source.width() && rh == source.height() &&
        static_cast<long long>(rw) * rh <= kMaxTiledTexels) {
        // A resampled picture with wide clear parts (a ribbon, a beam of light) leaves out the
        // tiles that sample only clear texels. Whole textures only: the parts of an atlas page
        // would each need a table of their own.
        const auto& counts = nonZeroCounts(source, memoOf(source), {rx0, ry0, rw, rh});
        if (tilesThatSample(counts, rw, rh, inv, keyBox.x0, keyBox.y0, box, &draw.shape)) {
            draw.hasShape = true;
            if (!pixman_region32_not_empty(&draw.shape)) {
                draw.release();
                return;
            }
        }
    }
    enqueue(draw);
    // A tinted picture is tinted into one buffer per texture, which the next draw of the texture
    // in another colour writes over: it cannot wait in the queue.
    if (!memo && pixels != source.pixmanImage()) flush();
}

void Compositor::fillQuad(const AffineTransform& localToTarget, Size size, Color4B color,
                          uint8_t opacity) {
    pixman_image_t* dst = target_.pixmanImage();
    if (!dst) return;
    uint32_t alpha = mulDiv255(color.a, opacity);
    if (alpha == 0 || !(size.width > 0.f) || !(size.height > 0.f)) return;
    const AffineTransform& m = localToTarget;
    Affine toTarget{m.a, m.b, m.c, m.d, m.tx, m.ty};
    if (!allFinite(toTarget) || !std::isfinite(size.width) || !std::isfinite(size.height)) return;
    Quad quad(toTarget, size.width, size.height);
    Box box = clipped(pixelBox(quad, false), target_.width(), target_.height());
    if (box.empty()) return;

    pixman_color_t c = pixmanColor(color.r, color.g, color.b, alpha);
    bool axisAligned = (near(toTarget.b, 0) && near(toTarget.c, 0)) ||
                       (near(toTarget.a, 0) && near(toTarget.d, 0));
    bool onPixels = true;
    for (int i = 0; i < 4; ++i)
        onPixels = onPixels && nearInteger(quad.x[i]) && nearInteger(quad.y[i]);
    if (axisAligned && onPixels) {
        // Whole-pixel rectangle: a plain fill (pixman turns an opaque OVER into a copy).
        settleClear(alpha == 255 && reachesWholeTarget(box.x0, box.y0, box.x1, box.y1));
        Queued fill;
        fill.color = c;
        fill.setBox(box);
        fill.opaqueBox = alpha == 255;
        enqueue(fill);
        return;
    }
    // Anything else, rotated or on fractions of a pixel: the colour through the quad's
    // coverage.
    pixman_image_t* mask = coverageMask(quad, box, 255);
    if (!mask) return;
    pixman_image_t* solid = pixman_image_create_solid_fill(&c);
    if (!solid) {
        pixman_image_unref(mask);
        return;
    }
    settleClear(false);
    Queued draw;
    draw.src = solid;
    draw.mask = mask;
    draw.setBox(box);
    enqueue(draw);
}

}  // namespace engine
