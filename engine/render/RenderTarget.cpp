#include "engine/render/RenderTarget.h"

#include "engine/core/Log.h"
#include "engine/render/Compositor.h"
#include "engine/scene/Node.h"

namespace engine {

RenderTarget* RenderTarget::create(int width, int height) {
    // Pooled first, so a texture that cannot be made frees the target.
    auto* target = new RenderTarget();
    target->autorelease();
    target->texture_ = Texture::createBlank(width, height);
    return target;
}

void RenderTarget::clear(Color4B color) {
    Compositor compositor(*texture_);
    compositor.clear(color);
}

void RenderTarget::drawNode(Node* node) {
    if (!node || !texture_->pixmanImage()) return;
    // World space is y up; target rows go down from the top.
    AffineTransform worldToTarget{1.f, 0.f, 0.f, -1.f, 0.f, static_cast<float>(height())};
    AffineTransform parentToWorld = node->getParent() ? node->getParent()->getNodeToWorldTransform()
                                                      : AffineTransform::identity();
    Compositor compositor(*texture_);
    node->visit(compositor, worldToTarget * parentToWorld, InheritedLook{});
}

bool RenderTarget::saveToFile(const std::string& fullPath, std::string* error) const {
    if (!texture_->pixmanImage()) {
        if (error) *error = fullPath + ": the render target is empty";
        return false;
    }
    return toImage().savePng(fullPath, error);
}

}  // namespace engine
