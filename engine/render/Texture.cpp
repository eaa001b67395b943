#include "engine/render/Texture.h"

#include <pixman.h>

#include <algorithm>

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

// Straight RGBA8 to premultiplied ARGB32, count pixels.
void premultiplyRow(const uint8_t* in, uint32_t* out, int count) {
    for (int i = 0; i < count; ++i, in += 4) {
        uint32_t a = in[3];
        if (a == 255) {
            out[i] = 0xff000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        } else if (a == 0) {
            out[i] = 0;
        } else {
            out[i] = (a << 24) | (mulDiv255(in[0], a) << 16) | (mulDiv255(in[1], a) << 8) |
                     mulDiv255(in[2], a);
        }
    }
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

}  // namespace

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
    for (int y = 0; y < image.height(); ++y)
        premultiplyRow(image.pixel(0, y), rowOf(texture->image_, y), image.width());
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
    for (int y = y0; y < y1; ++y)
        premultiplyRow(image.pixel(x0, y), rowOf(image_, y) + x0, x1 - x0);
    markChanged();
}

pixman_image_t* Texture::tinted(Color3B tint) const {
    if (!image_ || tint.isWhite()) return image_;
    if (tinted_ && tintedColor_ == tint && tintedVersion_ == version_) return tinted_;
    if (!tinted_) {
        tinted_ = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width_, height_, nullptr, 0);
        if (!tinted_) return image_;  // out of memory: draw untinted rather than not at all
    }
    // Premultiplied colour times tint/255 never exceeds alpha, so the result stays valid.
    for (int y = 0; y < height_; ++y) {
        const uint32_t* in = rowOf(image_, y);
        uint32_t* out = rowOf(tinted_, y);
        for (int x = 0; x < width_; ++x) {
            uint32_t p = in[x];
            out[x] = (p & 0xff000000u) | (mulDiv255((p >> 16) & 0xff, tint.r) << 16) |
                     (mulDiv255((p >> 8) & 0xff, tint.g) << 8) | mulDiv255(p & 0xff, tint.b);
        }
    }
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
