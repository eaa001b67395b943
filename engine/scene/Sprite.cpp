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
    Sprite* sprite = new Sprite();
    if (!sprite->initWithTexture(texture, rect)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create() {
    return createWithTexture(nullptr, PixelRect{});
}

bool Sprite::initWithTexture(Texture* texture, PixelRect rect) {
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    setTextureRect(texture ? PixelRect{0, 0, texture->width(), texture->height()} : PixelRect{});
}

void Sprite::setTexture(const std::string& pictureFile) {
    setTexture(TextureCache::instance().addImage(pictureFile));
}

void Sprite::setTextureRect(PixelRect rect) {
    rect_ = rect;
    float density = texture_ ? texture_->density() : 1.f;
    setContentSize(
        Size(static_cast<float>(rect.w) / density, static_cast<float>(rect.h) / density));
}

std::string Sprite::getPictureName() const {
    return texture_ ? texture_->path() : std::string();
}

void Sprite::draw(Compositor& compositor, const AffineTransform& nodeToTarget, uint8_t opacity,
                  Color3B color) {
    if (!texture_ || rect_.empty() || opacity == 0) return;
    Size size = getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    // Texel (u, v), v down from the rect's top, to local points (y up), mirrored when flipped.
    float sx = size.width / static_cast<float>(rect_.w);
    float sy = size.height / static_cast<float>(rect_.h);
    AffineTransform texelToLocal{flipX_ ? -sx : sx,
                                 0.f,
                                 0.f,
                                 flipY_ ? sy : -sy,
                                 flipX_ ? size.width + rect_.x * sx : -rect_.x * sx,
                                 flipY_ ? -rect_.y * sy : size.height + rect_.y * sy};
    compositor.drawTexture(*texture_, nodeToTarget * texelToLocal, rect_, opacity, color);
}

}  // namespace engine
