// Draws textures and flat quads into a target texture with pixman (premultiplied ARGB32).
//
// Transforms map source space to target pixels (x right, y down). For drawTexture the source
// space is texels of the texture (u right, v down). Filtering is nearest when the transform is
// an axis-aligned integer translation at scale 1, bilinear otherwise. Opacity is a uniform mask;
// tint multiplies the colour channels of the source and leaves its alpha alone.
//
// Only the target pixels a picture reaches are touched. An axis-aligned picture covers the
// pixels whose centres lie inside it (hard edges, no fading towards a magnified picture's
// border); a rotated one, and a fillQuad off whole pixels, gets anti-aliased edges.
#pragma once

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class Compositor {
  public:
    // The target must be a texture made with Texture::createBlank (or any texture).
    explicit Compositor(Texture& target);
    // Carries out a clearUnlessCovered that nothing has settled yet.
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    void clear(Color4B color);
    // The same picture as clear(color) followed by the draws that come after it, without
    // writing the clear when the first draw covers the whole target with opaque pixels that do
    // not depend on what was there: an opaque picture (known opaque texels, full opacity,
    // upright, not flipped) or an opaque flat quad over every pixel. Anything else drawn first,
    // a look at target(), or the end of the compositor writes the clear as usual.
    void clearUnlessCovered(Color4B color);
    // Draws the texels of source inside srcRect (all of it when empty).
    void drawTexture(const Texture& source, const AffineTransform& texelToTarget, PixelRect srcRect,
                     uint8_t opacity, Color3B tint);
    // A w x h quad of colour (alpha = colour.a * opacity / 255) under localToTarget.
    void fillQuad(const AffineTransform& localToTarget, Size size, Color4B color, uint8_t opacity);

    // Raw access to the target (to clip it, say) writes a pending clear first.
    Texture& target() {
        settleClear(false);
        return target_;
    }
    int width() const;
    int height() const;
    // How many draw calls reached pixman since construction (for benchmarks and tests).
    size_t drawCount() const { return draws_; }
    // Whether a clearUnlessCovered was left out because the first draw covered the target.
    bool clearSkipped() const { return clearSkipped_; }

  private:
    // Before a draw touches the target: writes a pending clear unless the draw covers it.
    void settleClear(bool drawCoversTarget);

    Texture& target_;
    size_t draws_ = 0;
    bool clearPending_ = false;
    bool clearSkipped_ = false;
    Color4B pendingColor_;
};

}  // namespace engine
