#include "engine/render/Compositor.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/PixelMath.h"

namespace engine {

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

// The target pixels a quad reaches, clipped to the target. byCentres: only the pixels whose
// centres lie inside (an axis-aligned quad drawn with hard edges); otherwise every pixel the quad
// touches (its edges are anti-aliased by a coverage mask). Edges within kSnap of a pixel boundary
// are not widened by a pixel they would barely touch.
Box pixelBox(const Quad& q, bool byCentres, int targetW, int targetH) {
    double minX = *std::min_element(q.x, q.x + 4), maxX = *std::max_element(q.x, q.x + 4);
    double minY = *std::min_element(q.y, q.y + 4), maxY = *std::max_element(q.y, q.y + 4);
    auto lower = [&](double v, int limit) {
        double p = byCentres ? std::ceil(v - 0.5 - kSnap) : std::floor(v + kSnap);
        return static_cast<int>(std::clamp(p, 0.0, static_cast<double>(limit)));
    };
    auto upper = [&](double v, int limit) {
        double p = byCentres ? std::ceil(v - 0.5 - kSnap) : std::ceil(v - kSnap);
        return static_cast<int>(std::clamp(p, 0.0, static_cast<double>(limit)));
    };
    return {lower(minX, targetW), lower(minY, targetH), upper(maxX, targetW), upper(maxY, targetH)};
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

Compositor::Compositor(Texture& target) : target_(target) {}

int Compositor::width() const {
    return target_.width();
}
int Compositor::height() const {
    return target_.height();
}

void Compositor::clear(Color4B color) {
    pixman_image_t* dst = target_.pixmanImage();
    if (!dst) return;
    pixman_color_t c = pixmanColor(color.r, color.g, color.b, color.a);
    pixman_box32_t box{0, 0, target_.width(), target_.height()};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, dst, &c, 1, &box);
    ++draws_;
    target_.markChanged();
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

    // Only the target pixels the picture can reach are composited.
    Quad quad(toTarget, rw, rh);
    Box box = pixelBox(quad, axisAligned && !pixelExact, target_.width(), target_.height());
    if (box.empty()) return;

    // Texels to draw: a window on the (possibly tinted) pixels, so nothing outside srcRect is ever
    // sampled and the shared texture image keeps no transform, filter or repeat state.
    pixman_image_t* pixels = source.tinted(tint);
    int stride = pixman_image_get_stride(pixels);
    auto* first = reinterpret_cast<uint8_t*>(pixman_image_get_data(pixels)) +
                  static_cast<size_t>(ry0) * stride + static_cast<size_t>(rx0) * 4;
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, rw, rh,
                                                   reinterpret_cast<uint32_t*>(first), stride);
    if (!src) return;

    int srcX = 0, srcY = 0;
    bool ok = true;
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
        Affine inv{toTarget.d / det,
                   -toTarget.b / det,
                   -toTarget.c / det,
                   toTarget.a / det,
                   (toTarget.c * toTarget.ty - toTarget.d * toTarget.tx) / det,
                   (toTarget.b * toTarget.tx - toTarget.a * toTarget.ty) / det};
        double cornerX = 0, cornerY = 0;
        inv.apply(box.x0, box.y0, cornerX, cornerY);
        inv.tx = cornerX;
        inv.ty = cornerY;
        if (pixelExact) {
            inv = {std::nearbyint(inv.a), std::nearbyint(inv.b),  std::nearbyint(inv.c),
                   std::nearbyint(inv.d), std::nearbyint(inv.tx), std::nearbyint(inv.ty)};
        }
        double reach = std::fabs(inv.tx) + std::fabs(inv.ty) +
                       (std::fabs(inv.a) + std::fabs(inv.b) + std::fabs(inv.c) + std::fabs(inv.d)) *
                           std::max(box.width(), box.height());
        if (!allFinite(inv) || reach > kFixedLimit) {
            ok = false;
        } else {
            pixman_transform_t t = {{{toFixed(inv.a), toFixed(inv.c), toFixed(inv.tx)},
                                     {toFixed(inv.b), toFixed(inv.d), toFixed(inv.ty)},
                                     {0, 0, pixman_fixed_1}}};
            pixman_image_set_transform(src, &t);
            pixman_image_set_filter(
                src, pixelExact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
            // Samples past the edge repeat the edge texel: the drawn pixels are already limited
            // to the picture's outline, and a transparent border would fade every magnified
            // picture towards its edges (a 1 x 1 picture stretched to a sheet would become a
            // pyramid).
            pixman_image_set_repeat(src, pixelExact ? PIXMAN_REPEAT_NONE : PIXMAN_REPEAT_PAD);
        }
    }

    if (ok) {
        pixman_image_t* mask = nullptr;
        bool drawn = true;
        if (!axisAligned) {
            mask = coverageMask(quad, box, opacity);
            drawn = mask != nullptr;
        } else {
            mask = opacityMask(opacity);
        }
        if (drawn) {
            pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, srcX, srcY, 0, 0, box.x0,
                                     box.y0, box.width(), box.height());
            ++draws_;
            target_.markChanged();
        }
        if (mask) pixman_image_unref(mask);
    }
    pixman_image_unref(src);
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
    Box box = pixelBox(quad, false, target_.width(), target_.height());
    if (box.empty()) return;

    pixman_color_t c = pixmanColor(color.r, color.g, color.b, alpha);
    bool axisAligned = (near(toTarget.b, 0) && near(toTarget.c, 0)) ||
                       (near(toTarget.a, 0) && near(toTarget.d, 0));
    bool onPixels = true;
    for (int i = 0; i < 4; ++i)
        onPixels = onPixels && nearInteger(quad.x[i]) && nearInteger(quad.y[i]);
    if (axisAligned && onPixels) {
        // Whole-pixel rectangle: a plain fill (pixman turns an opaque OVER into a copy).
        pixman_box32_t b{box.x0, box.y0, box.x1, box.y1};
        pixman_image_fill_boxes(PIXMAN_OP_OVER, dst, &c, 1, &b);
    } else {
        // Anything else, rotated or on fractions of a pixel: the colour through the quad's
        // coverage.
        pixman_image_t* mask = coverageMask(quad, box, 255);
        if (!mask) return;
        pixman_image_t* solid = pixman_image_create_solid_fill(&c);
        if (solid) {
            pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, dst, 0, 0, 0, 0, box.x0, box.y0,
                                     box.width(), box.height());
            pixman_image_unref(solid);
        }
        pixman_image_unref(mask);
    }
    ++draws_;
    target_.markChanged();
}

}  // namespace engine
