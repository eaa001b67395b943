#include "engine/render/Texture.h"

#include <pixman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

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

bool premultiplyScalar(const uint8_t* in, uint32_t* out, int count) {
    uint32_t all = 255;
    for (int i = 0; i < count; ++i, in += 4) {
        all &= in[3];
        out[i] = premultiplyPixel(in);
    }
    return all == 255;
}

#if defined(__SSE2__)
// Four pixels at a time where SSE2 is there (every x86-64), about three times the scalar speed.
bool premultiplySse2(const uint8_t* in, uint32_t* out, int count) {
    int i = 0;
    __m128i all = _mm_set1_epi8(-1);
    for (; i + 4 <= count; i += 4, in += 16) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        all = _mm_and_si128(all, px);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), premultiply4(px));
    }
    return premultiplyScalar(in, out + i, count - i) && allOpaque4(all);
}
#endif

#if ENGINE_PIXEL_AVX2
// Eight at a time with AVX2. The pixels left over after the last eight are done as one more
// eight that ends on the last pixel (the output does not overlap the input, so converting a
// pixel twice gives the same texel twice).
ENGINE_TARGET_AVX2 bool premultiplyAvx2(const uint8_t* in, uint32_t* out, int count) {
    if (count < 8) return premultiplySse2(in, out, count);
    __m256i all = _mm256_set1_epi8(-1);
    int i = 0;
    for (;; i += 8) {
        if (i + 8 > count) i = count - 8;
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * i));
        all = _mm256_and_si256(all, px);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), premultiply8(px));
        if (i + 8 == count) break;
    }
    return allOpaque8(all);
}
#endif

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

}  // namespace

bool premultiplyPixels(const uint8_t* in, uint32_t* out, int count) {
    if (count <= 0) return true;
#if ENGINE_PIXEL_AVX2
    if (cpuHasAvx2()) return premultiplyAvx2(in, out, count);
#endif
#if defined(__SSE2__)
    return premultiplySse2(in, out, count);
#else
    return premultiplyScalar(in, out, count);
#endif
}

namespace {
bool avx2Allowed = true;
}  // namespace

bool cpuHasAvx2() {
#if ENGINE_PIXEL_AVX2
    static const bool has = __builtin_cpu_supports("avx2");
    return has && avx2Allowed;
#else
    return false;
#endif
}

void allowAvx2(bool allowed) {
    avx2Allowed = allowed;
}

// For the compositor (declared there): true when the texture's current pixels are known to be
// all opaque, so it may be drawn as a picture without alpha.
bool textureKnownOpaque(const Texture& texture) {
    return texture.opaque_ && texture.opaqueVersion_ == texture.version_;
}

// For the compositor: its own state for this texture, released with the texture.
std::shared_ptr<void>& textureCompositorState(const Texture& texture) {
    return texture.compositorState_;
}

Texture::~Texture() {
    if (image_) pixman_image_unref(image_);
    if (tinted_) pixman_image_unref(tinted_);
}

Texture* Texture::createEmpty() {
    auto* texture = new Texture();
    texture->autorelease();
    return texture;
}

Texture* Texture::createWithImage(const Image& image, const std::string& path) {
    // Pooled before the path is copied, so a copy that cannot allocate frees the texture.
    auto* texture = new Texture();
    texture->autorelease();
    texture->path_ = path;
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
        opaque &= premultiplyPixels(image.pixel(0, y), rowOf(texture->image_, y), image.width());
    texture->noteOpaque(opaque);
    return texture;
}

Texture* Texture::createWithImage(Image&& image, const std::string& path) {
    if (image.empty() || !sizeAllowed(image.width(), image.height()))
        return createWithImage(static_cast<const Image&>(image), path);
    const int width = image.width(), height = image.height();
    auto* texture = new Texture();
    texture->autorelease();
    texture->path_ = path;
    // The bytes are premultiplied in place, a row at a time through a copy of the row (the
    // vector code may read a pixel again after writing it), and handed to pixman, which frees
    // them with the texture.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    auto* bits = new (std::nothrow) Image::PixelBuffer();
    std::unique_ptr<uint8_t[]> source(new (std::nothrow) uint8_t[rowBytes]);
    if (!bits || !source) {
        delete bits;
        log("%s: out of memory for a %d x %d texture", path.empty() ? "texture" : path.c_str(),
            width, height);
        return texture;
    }
    *bits = image.releasePixels();
    auto* words = reinterpret_cast<uint32_t*>(bits->data());
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = words + static_cast<size_t>(y) * width;
        std::memcpy(source.get(), row, rowBytes);
        opaque &= premultiplyPixels(source.get(), row, width);
    }
    texture->image_ =
        pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width, height, words, width * 4);
    if (!texture->image_) {
        delete bits;
        log("%s: out of memory for a %d x %d texture", path.empty() ? "texture" : path.c_str(),
            width, height);
        return texture;
    }
    pixman_image_set_destroy_function(
        texture->image_,
        [](pixman_image_t*, void* data) { delete static_cast<Image::PixelBuffer*>(data); }, bits);
    texture->width_ = width;
    texture->height_ = height;
    texture->noteOpaque(opaque);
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
        opaque &= premultiplyPixels(image.pixel(x0, y), rowOf(image_, y) + x0, x1 - x0);
    markChanged();
    noteOpaque(opaque);
}

uint32_t* Texture::texels() {
    return image_ ? pixman_image_get_data(image_) : nullptr;
}

size_t Texture::texelStride() const {
    return image_ ? static_cast<size_t>(pixman_image_get_stride(image_)) / 4 : 0;
}

void Texture::markWritten(bool writtenOpaque) {
    const bool opaque = writtenOpaque && textureKnownOpaque(*this);
    markChanged();
    noteOpaque(opaque);
}

void Texture::noteOpaque(bool opaque) {
    opaque_ = opaque;
    opaqueVersion_ = version_;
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
