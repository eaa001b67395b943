#include "engine/render/Texture.h"

#include <pixman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/PixelMath.h"

namespace engine {

namespace {

constexpr int kMaxSide = 16384;

uint32_t* rowOf(pixman_image_t* image, int y) {
    auto* base = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
    return reinterpret_cast<uint32_t*>(base +
                                       static_cast<size_t>(y) * pixman_image_get_stride(image));
}

// Straight RGBA8 to premultiplied ARGB32, count pixels, one at a time. True when every pixel is
// opaque.
bool premultiplyRowScalar(const uint8_t* in, uint32_t* out, int count) {
    uint32_t all = 255;
    for (int i = 0; i < count; ++i, in += 4) {
        uint32_t a = in[3];
        all &= a;
        if (a == 255) {
            out[i] = 0xff000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        } else if (a == 0) {
            out[i] = 0;
        } else {
            out[i] = (a << 24) | (mulDiv255(in[0], a) << 16) | (mulDiv255(in[1], a) << 8) |
                     mulDiv255(in[2], a);
        }
    }
    return all == 255;
}

// The same, four pixels at a time where SSE2 is there (every x86-64): each channel times its
// pixel's alpha (the alpha itself times 255) rounded as mulDiv255 does, in 16-bit lanes, then R
// and B swapped. Gives exactly the scalar result, about three times as fast; decoding pictures
// and refreshing painted canvases go through here.
bool premultiplyRow(const uint8_t* in, uint32_t* out, int count) {
#if defined(__SSE2__)
    int i = 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    __m128i all = _mm_set1_epi8(-1);
    for (; i + 4 <= count; i += 4, in += 16) {
        __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        all = _mm_and_si128(all, px);
        __m128i halves[2] = {_mm_unpacklo_epi8(px, zero), _mm_unpackhi_epi8(px, zero)};
        for (__m128i& h : halves) {
            // Each pixel's alpha in its colour lanes, 255 in its alpha lane.
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(h, 0xff), 0xff);
            a = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, c255));
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(h, a), c128);
            t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            // R G B A to B G R A: a premultiplied ARGB32 pixel in memory.
            h = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xc6), 0xc6);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(halves[0], halves[1]));
    }
    // All opaque: every alpha byte (3, 7, 11, 15) stayed 255.
    bool opaque = (_mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_set1_epi8(-1))) & 0x8888) == 0x8888;
    return premultiplyRowScalar(in, out + i, count - i) && opaque;
#else
    return premultiplyRowScalar(in, out, count);
#endif
}

void unpremultiplyRow(const uint32_t* in, uint8_t* out, int count) {
    for (int i = 0; i < count; ++i, out += 4) {
        uint32_t p = in[i];
        uint32_t a = p >> 24;
        out[3] = static_cast<uint8_t>(a);
        if (a == 255) {
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
        } else if (a == 0) {
            out[0] = out[1] = out[2] = 0;
        } else {
            out[0] = unpremultiply((p >> 16) & 0xff, a);
            out[1] = unpremultiply((p >> 8) & 0xff, a);
            out[2] = unpremultiply(p & 0xff, a);
        }
    }
}

bool sizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// What is known about a texture beyond its pixels, kept beside it and dropped with it: whether
// every texel is opaque (valid for one version of the pixels), and whatever the compositor
// remembers between frames.
struct TextureNotes {
    unsigned opaqueVersion = ~0u;
    bool opaque = false;
    std::shared_ptr<void> compositorState;
};

std::unordered_map<const Texture*, TextureNotes>& notes() {
    static auto* table = new std::unordered_map<const Texture*, TextureNotes>();
    return *table;
}

}  // namespace

// For the compositor (declared there): true when the texture's current pixels are known to be
// all opaque, so it may be drawn as a picture without alpha.
bool textureKnownOpaque(const Texture& texture) {
    auto found = notes().find(&texture);
    return found != notes().end() && found->second.opaque &&
           found->second.opaqueVersion == texture.version();
}

// For the compositor: its own state for this texture, released with the texture.
std::shared_ptr<void>& textureCompositorState(const Texture& texture) {
    return notes()[&texture].compositorState;
}

Texture::~Texture() {
    if (image_) pixman_image_unref(image_);
    if (tinted_) pixman_image_unref(tinted_);
    notes().erase(this);
}

Texture* Texture::createEmpty() {
    auto* texture = new Texture();
    texture->autorelease();
    return texture;
}

Texture* Texture::createWithImage(const Image& image, const std::string& path) {
    auto* texture = new Texture();
    texture->path_ = path;
    texture->autorelease();
    if (image.empty()) return texture;
    if (!sizeAllowed(image.width(), image.height())) {
        log("%s: a %d x %d picture is too large for a texture",
            path.empty() ? "texture" : path.c_str(), image.width(), image.height());
        return texture;
    }
    texture->image_ = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, image.width(),
                                                        image.height(), nullptr, 0);
    if (!texture->image_) {
        log("%s: out of memory for a %d x %d texture", path.empty() ? "texture" : path.c_str(),
            image.width(), image.height());
        return texture;
    }
    texture->width_ = image.width();
    texture->height_ = image.height();
    bool opaque = true;
    for (int y = 0; y < image.height(); ++y)
        opaque &= premultiplyRow(image.pixel(0, y), rowOf(texture->image_, y), image.width());
    if (opaque) {
        TextureNotes& n = notes()[texture];
        n.opaque = true;
        n.opaqueVersion = texture->version_;
    }
    return texture;
}

Texture* Texture::createBlank(int width, int height) {
    auto* texture = new Texture();
    texture->autorelease();
    if (!sizeAllowed(width, height)) {
        log("texture: cannot make a blank texture of %d x %d pixels", width, height);
        return texture;
    }
    // pixman clears memory it allocates itself, so the texture starts transparent.
    texture->image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, 0);
    if (!texture->image_) {
        log("texture: out of memory for a blank %d x %d texture", width, height);
        return texture;
    }
    texture->width_ = width;
    texture->height_ = height;
    return texture;
}

void Texture::update(const Image& image) {
    update(image, PixelRect{0, 0, image.width(), image.height()});
}

void Texture::update(const Image& image, PixelRect rect) {
    if (image.width() != width_ || image.height() != height_) {
        logOnce((path_.empty() ? std::string("texture") : path_) + ": cannot update a " +
                std::to_string(width_) + " x " + std::to_string(height_) + " texture from a " +
                std::to_string(image.width()) + " x " + std::to_string(image.height()) + " image");
        return;
    }
    if (!image_) return;
    int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    // Computed in 64 bits so a rect reaching towards INT_MAX cannot wrap.
    int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(rect.x) + rect.w, width_));
    int y1 =
        static_cast<int>(std::min<long long>(static_cast<long long>(rect.y) + rect.h, height_));
    if (x1 <= x0 || y1 <= y0) return;
    // All opaque when the new texels are and the rest was (or there is no rest).
    bool whole = x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_;
    bool opaque = whole || textureKnownOpaque(*this);
    for (int y = y0; y < y1; ++y)
        opaque &= premultiplyRow(image.pixel(x0, y), rowOf(image_, y) + x0, x1 - x0);
    markChanged();
    if (opaque) {
        TextureNotes& n = notes()[this];
        n.opaque = true;
        n.opaqueVersion = version_;
    } else if (auto found = notes().find(this); found != notes().end()) {
        found->second.opaque = false;
    }
}

pixman_image_t* Texture::tinted(Color3B tint) const {
    if (!image_ || tint.isWhite()) return image_;
    if (tinted_ && tintedColor_ == tint && tintedVersion_ == version_) return tinted_;
    if (!tinted_) {
        tinted_ = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width_, height_, nullptr, 0);
        if (!tinted_) return image_;  // out of memory: draw untinted rather than not at all
    }
    // Premultiplied colour times tint/255 never exceeds alpha, so the result stays valid. A
    // component-alpha mask of the tint with full alpha multiplies each colour channel by its own
    // part of the tint (rounded as mulDiv255 does) and keeps alpha, in pixman's SIMD loops.
    pixman_color_t factor{static_cast<uint16_t>(tint.r * 257), static_cast<uint16_t>(tint.g * 257),
                          static_cast<uint16_t>(tint.b * 257), 0xffff};
    pixman_image_t* mask = pixman_image_create_solid_fill(&factor);
    if (!mask) return image_;
    pixman_image_set_component_alpha(mask, 1);
    pixman_image_composite32(PIXMAN_OP_SRC, image_, mask, tinted_, 0, 0, 0, 0, 0, 0, width_,
                             height_);
    pixman_image_unref(mask);
    tintedColor_ = tint;
    tintedVersion_ = version_;
    return tinted_;
}

Image Texture::toImage() const {
    Image out(width_, height_);
    if (!image_ || out.empty()) return out;
    for (int y = 0; y < height_; ++y) unpremultiplyRow(rowOf(image_, y), out.pixel(0, y), width_);
    return out;
}

}  // namespace engine
