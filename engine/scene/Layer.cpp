/*
 * Builds window-sized nodes and plain coloured rectangles: each create() returns nullptr when its
 * init step fails, else an autoreleased layer that lasts only if something retains it.
 */
#include "engine/scene/Layer.h"

#include "engine/app/Director.h"
#include "engine/render/Compositor.h"

namespace engine {

Layer* Layer::create() {
    NewRef<Layer> layer(new Layer());
    if (!layer->init()) return nullptr;
    return layer.autorelease();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

ColorLayer* ColorLayer::create(Color4B color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    NewRef<ColorLayer> layer(new ColorLayer());
    if (!layer->initWithColor(color, width, height)) return nullptr;
    return layer.autorelease();
}

bool ColorLayer::initWithColor(Color4B color, float width, float height) {
    setContentSize(Size(width, height));
    // The colour is split into node colour and opacity, so a later setColor() or setOpacity()
    // changes the fill.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Compositor& compositor, const AffineTransform& nodeToTarget, uint8_t opacity,
                      Color3B color) {
    if (opacity == 0) return;
    // The alpha given at creation already arrives in opacity, so the fill colour itself is opaque.
    compositor.fillQuad(nodeToTarget, getContentSize(), Color4B(color, 255), opacity);
}

}  // namespace engine
