// An off-screen picture that the compositor draws into; a sprite can show its texture.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class Node;

class RenderTarget : public Ref {
  public:
    // A transparent w x h target. A size of zero or below (or beyond what a texture can hold) is
    // logged and gives a target with an empty texture that draws and saves nothing.
    static RenderTarget* create(int width, int height);

    // The pixels, shared with whoever shows them: drawing into the target changes what they show.
    Texture* texture() const { return texture_.get(); }
    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }

    void clear(Color4B color);
    // Draws the node and its subtree over what is there, as they appear in world space, with world
    // point (x, y) at target pixel (x, height - y).
    void drawNode(Node* node);

    // Straight RGBA copy of the pixels.
    Image toImage() const { return texture_->toImage(); }
    // Writes the pixels as a PNG to exactly that path; false with "<path>: <reason>" on failure.
    bool saveToFile(const std::string& fullPath, std::string* error = nullptr) const;

  protected:
    RenderTarget() = default;

  private:
    RefPtr<Texture> texture_;
};

}  // namespace engine
