/*
 * Shows a rectangle of a texture stretched over the node's content size. The create and setTexture
 * calls end in setTextureRect, which stores the rect and derives the content size from it and the
 * texture's density; draw later maps that rect onto whatever content size is then set. Setters
 * that change what is drawn call markDrawChanged, and skip it when the value stays the same.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Compositor.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create(const std::string& pictureFile) {
    return createWithTexture(TextureCache::instance().addImage(pictureFile));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    PixelRect full;
    if (texture) full = {0, 0, texture->width(), texture->height()};
    return createWithTexture(texture, full);
}

Sprite* Sprite::createWithTexture(Texture* texture, PixelRect rect) {
    NewRef<Sprite> sprite(new Sprite());
    if (!sprite->initWithTexture(texture, rect)) return nullptr;
    return sprite.autorelease();
}

Sprite* Sprite::create() {
    return createWithTexture(nullptr, PixelRect{});
}

bool Sprite::initWithTexture(Texture* texture, PixelRect rect) {
    if (texture != texture_.get()) {
        texture_ = texture;
        markDrawChanged();
    }
    // texture_ must be in place by now, because setTextureRect reads its density.
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    if (texture != texture_.get()) {
        texture_ = texture;
        markDrawChanged();
    }
    setTextureRect(texture ? PixelRect{0, 0, texture->width(), texture->height()} : PixelRect{});
}

void Sprite::setTexture(const std::string& pictureFile) {
    setTexture(TextureCache::instance().addImage(pictureFile));
}

void Sprite::setTextureRect(PixelRect rect) {
    if (rect.x != rect_.x || rect.y != rect_.y || rect.w != rect_.w || rect.h != rect_.h) {
        rect_ = rect;
        markDrawChanged();
    }
    // Pixels become points through the density: a 100 x 60 rect at density 2 gives 50 x 30. This
    // runs even for an unchanged rect, since a new texture may bring another density.
    float density = texture_ ? texture_->density() : 1.f;
    setContentSize(
        Size(static_cast<float>(rect.w) / density, static_cast<float>(rect.h) / density));
}

void Sprite::setFlippedX(bool flip) {
    if (flip == flipX_) return;
    flipX_ = flip;
    markDrawChanged();
}

void Sprite::setFlippedY(bool flip) {
    if (flip == flipY_) return;
    flipY_ = flip;
    markDrawChanged();
}

void Sprite::appendContentState(std::vector<uint64_t>& out) const {
    if (texture_) out.push_back(texture_->version());
}

std::string Sprite::getPictureName() const {
    return texture_ ? texture_->path() : std::string();
}

void Sprite::draw(Compositor& compositor, const AffineTransform& nodeToTarget, uint8_t opacity,
                  Color3B color) {
    // An empty rect has to stop here, as its width and height are divisors below.
    if (!texture_ || rect_.empty() || opacity == 0) return;
    Size size = getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    // Texel (u, v), v down from the rect's top, to local points (y up), mirrored when flipped.
    float sx = size.width / static_cast<float>(rect_.w);
    float sy = size.height / static_cast<float>(rect_.h);
    // Example: rect {10, 20, 40, 30} on a 20 x 15 node gives sx = sy = 0.5. Unflipped, u 10..50
    // lands on x = 0..20 and v 20..50 on y = 15..0; flipX_ turns x into 20..0.
    AffineTransform texelToLocal{flipX_ ? -sx : sx,
                                 0.f,
                                 0.f,
                                 flipY_ ? sy : -sy,
                                 flipX_ ? size.width + rect_.x * sx : -rect_.x * sx,
                                 flipY_ ? -rect_.y * sy : size.height + rect_.y * sy};
    compositor.drawTexture(*texture_, nodeToTarget * texelToLocal, rect_, opacity, color);
}

}  // namespace engine
