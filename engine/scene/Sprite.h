// A node that shows a texture (or a part of it) stretched over its content size.
#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
  public:
    // A missing picture still gives a sprite, with an empty texture (the cache logs the file).
    static Sprite* create(const std::string& pictureFile);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, PixelRect rect);
    static Sprite* create();
    bool initWithTexture(Texture* texture, PixelRect rect);
    const char* kindName() const override { return "sprite"; }

    // Swaps the picture; the content size becomes the new texture's (or rect's) size.
    void setTexture(Texture* texture);
    void setTexture(const std::string& pictureFile);
    void setTextureRect(PixelRect rect);
    Texture* getTexture() const { return texture_.get(); }
    PixelRect getTextureRect() const { return rect_; }

    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setFlippedX(bool flip);
    void setFlippedY(bool flip);

    std::string getPictureName() const override;
    void draw(Compositor& compositor, const AffineTransform& nodeToTarget, uint8_t opacity,
              Color3B color) override;

  protected:
    Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }
    // The texture's pixel version.
    void appendContentState(std::vector<uint64_t>& out) const override;

  private:
    RefPtr<Texture> texture_;
    PixelRect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
