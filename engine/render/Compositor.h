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
//
// Draws are queued and carried out together (at the end of the compositor, or when the target
// is looked at), so that the pixels a later opaque draw writes over are left out of the draws
// under it: a sky behind a building is drawn only where the building lets it show. The picture
// is the same as drawing each one as it comes.
#pragma once

#include <vector>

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

    // Limits the draws that follow to the target pixels [x0, x1) x [y0, y1); clearClip lifts it.
    void setClip(int x0, int y0, int x1, int y1);
    void clearClip();
    // The clip in force: the whole target when none is set.
    struct Clip {
        int x0, y0, x1, y1;
    };
    Clip clip() const { return {clipX0_, clipY0_, clipX1_, clipY1_}; }

    // Raw access to the target carries out a pending clear and the queued draws first.
    Texture& target() {
        settleClear(false);
        flush();
        return target_;
    }
    int width() const;
    int height() const;
    // How many draw calls were handed on since construction (for benchmarks and tests); a
    // queued draw that later draws hide entirely counts too.
    size_t drawCount() const { return draws_; }
    // Whether a clearUnlessCovered was left out because the first draw covered the target.
    bool clearSkipped() const { return clearSkipped_; }

    struct Queued;  // a draw waiting in the queue (Compositor.cpp)

  private:
    // Whether a draw of the box [x0, x1) x [y0, y1) can write every target pixel: the box is the
    // whole target and no clip cuts it.
    bool reachesWholeTarget(int x0, int y0, int x1, int y1) const;
    // Before a draw touches the target: writes a pending clear unless the draw covers it.
    void settleClear(bool drawCoversTarget);
    // Carries out the queued draws, each on the target pixels no later opaque draw covers.
    void flush();
    void enqueue(Queued& draw);

    Texture& target_;
    std::vector<Queued> queue_;
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
    size_t draws_ = 0;
    bool clearPending_ = false;
    bool clearSkipped_ = false;
    Color4B pendingColor_;
};

}  // namespace engine
