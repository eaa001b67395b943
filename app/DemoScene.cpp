/*
 * Builds a small test scene whose badges are computed pixel by pixel: a ball, a row of pulsing
 * dots, and a sprite showing a texture that was drawn off screen. createDemoScene gets its badge
 * textures from makeBadge, parents the sprites to the scene and registers one touch listener that
 * moves the ball. The render target is not added to the scene, so a static reference holds it
 * after the function returns.
 */
#include "app/DemoScene.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// A soft round badge drawn in code, so the demo needs no asset.
Texture* makeBadge(int size, Color4B fill) {
    Image img(size, size);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance is taken from the pixel's centre, hence the 0.5. For size 160 the radius is
            // 80: a centre 79 or less away keeps the fill's full alpha, one 79.5 away gets half of
            // it and one beyond 80 is clear.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float a = std::clamp(r - d, 0.f, 1.f);
            float shade = 1.f - 0.25f * (static_cast<float>(y) / size);
            img.setPixel(
                x, y,
                Color4B(static_cast<uint8_t>(fill.r * shade), static_cast<uint8_t>(fill.g * shade),
                        static_cast<uint8_t>(fill.b * shade), static_cast<uint8_t>(a * fill.a)));
        }
    return Texture::createWithImage(img, "demo-badge");
}

}  // namespace

Scene* createDemoScene() {
    Size win = Director::getInstance()->getWinSize();
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B(255, 244, 230, 255)));

    Sprite* ball = Sprite::createWithTexture(makeBadge(160, Color4B(247, 161, 196, 255)));
    ball->setName("ball");
    ball->setPosition(win.width * 0.5f, win.height * 0.6f);
    scene->addChild(ball, 2);

    for (int i = 0; i < 5; ++i) {
        Sprite* dot = Sprite::createWithTexture(makeBadge(60, Color4B(168, 230, 207, 255)));
        // The centres lie at 0.15, 0.325, 0.5, 0.675 and 0.85 of the width, symmetric about the
        // middle.
        dot->setPosition(win.width * (0.15f + 0.175f * i), win.height * 0.2f);
        dot->setRotation(i * 15.f);
        dot->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 1.f)})));
        scene->addChild(dot, 1);
    }

    // A render target holding a copy of the ball, shown by a sprite in the corner.
    RenderTarget* target = RenderTarget::create(200, 200);
    target->clear(Color4B(201, 167, 235, 255));
    Sprite* stamp = Sprite::createWithTexture(makeBadge(120, Color4B(255, 230, 128, 255)));
    stamp->setPosition(100, 100);
    target->drawNode(stamp);
    Sprite* shown = Sprite::createWithTexture(target->texture());
    shown->setName("renderTarget");
    shown->setPosition(win.width - 120, win.height - 120);
    scene->addChild(shown, 1);
    static RefPtr<RenderTarget> keepTarget;
    // A later call lets go of the earlier target here and holds the new one.
    keepTarget = target;

    // Touch: the ball jumps to the finger.
    TouchListener* listener = TouchListener::create();
    listener->onTouchBegan = [ball](Touch* touch, Event*) {
        // Without this a second touch would leave two moves setting the ball's position at once.
        ball->stopAllActions();
        ball->runAction(EaseBackOut::create(MoveTo::create(0.3f, touch->getLocation())));
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          scene);
    return scene;
}
