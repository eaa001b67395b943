// A full-window node that screens derive from; ColorLayer fills its size with one colour.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* kindName() const override { return "layer"; }
};

class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);
    bool initWithColor(Color4B color, float width, float height);
    const char* kindName() const override { return "colorLayer"; }

    // The colour's alpha is the layer's opacity.
    void draw(Compositor& compositor, const AffineTransform& nodeToTarget, uint8_t opacity,
              Color3B color) override;
};

}  // namespace engine
