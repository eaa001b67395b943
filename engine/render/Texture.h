// A picture ready for the compositor: premultiplied ARGB32 in a pixman image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

typedef union pixman_image pixman_image_t;

namespace engine {

class Image;

// Pixel rectangle, top-left origin, in texels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

class Texture : public Ref {
  public:
    // An empty (0 x 0) texture draws nothing; it stands in for a picture that failed to load.
    static Texture* createEmpty();
    static Texture* createWithImage(const Image& image, const std::string& path = {});
    // The same, taking the decoded pixels over instead of copying them (the image is left
    // empty), so a large picture costs its pixels once, not twice, while it becomes a texture.
    static Texture* createWithImage(Image&& image, const std::string& path = {});
    // A transparent w x h texture a compositor can draw into (render targets).
    static Texture* createBlank(int width, int height);

    // Re-reads the whole image (same size) or only rect from it, in place.
    void update(const Image& image);
    void update(const Image& image, PixelRect rect);
    // Marks the pixels changed after drawing straight into pixmanImage().
    void markChanged() { ++version_; }
    // The texels, premultiplied ARGB32, rows top first and texelStride() texels apart (null for an
    // empty texture), for a caller that keeps them in step with a picture of its own and writes
    // the changed texels itself. markWritten() afterwards.
    uint32_t* texels();
    size_t texelStride() const;
    // After writing through texels(): the pixels changed, and the texture stays known to be all
    // opaque only if it was and every texel written is opaque.
    void markWritten(bool writtenOpaque);

    int width() const { return width_; }
    int height() const { return height_; }
    // Size in points: pixels divided by the density (a picture drawn at twice its size has
    // density 2).
    Size contentSize() const {
        return {static_cast<float>(width_) / density_, static_cast<float>(height_) / density_};
    }
    float density() const { return density_; }
    void setDensity(float pixelsPerPoint) {
        density_ = pixelsPerPoint > 0.f ? pixelsPerPoint : 1.f;
    }
    // The file this texture came from, or empty.
    const std::string& path() const { return path_; }
    pixman_image_t* pixmanImage() const { return image_; }
    // A copy with colour channels multiplied by tint (alpha untouched), cached until the tint
    // or the pixels change.
    pixman_image_t* tinted(Color3B tint) const;
    // Straight RGBA copy of the pixels.
    Image toImage() const;
    // Bumped on every change of the pixels.
    unsigned version() const { return version_; }

  protected:
    Texture() = default;
    ~Texture() override;

  private:
    friend bool textureKnownOpaque(const Texture& texture);
    friend std::shared_ptr<void>& textureCompositorState(const Texture& texture);

    // Records whether every texel of the current version is opaque.
    void noteOpaque(bool opaque);

    int width_ = 0;
    int height_ = 0;
    std::string path_;
    float density_ = 1.f;
    pixman_image_t* image_ = nullptr;
    unsigned version_ = 0;
    mutable pixman_image_t* tinted_ = nullptr;
    mutable Color3B tintedColor_;
    mutable unsigned tintedVersion_ = ~0u;
    // What is known beyond the pixels: whether every texel of one version is opaque (found while
    // premultiplying), and whatever the compositor remembers about the texture between frames.
    unsigned opaqueVersion_ = ~0u;
    bool opaque_ = false;
    mutable std::shared_ptr<void> compositorState_;
};

// For the compositor: true when the texture's current pixels are known to be all opaque, so it
// may be drawn as a picture without alpha; and its own state for the texture, released with it.
bool textureKnownOpaque(const Texture& texture);
std::shared_ptr<void>& textureCompositorState(const Texture& texture);

}  // namespace engine
