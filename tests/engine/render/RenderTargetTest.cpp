#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGreen(0, 255, 0, 255);
const Color4B kNone(0, 0, 0, 0), kBlack(0, 0, 0, 255);

// Two rows, top red, bottom blue, so up and down cannot be confused.
Texture* redOverBlue(int w) {
    Image img(w, 2);
    for (int x = 0; x < w; ++x) {
        img.setPixel(x, 0, kRed);
        img.setPixel(x, 1, kBlue);
    }
    return Texture::createWithImage(img);
}

Sprite* cornerSprite(Texture* texture, float x, float y) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x, y);
    return s;
}

}  // namespace

using RenderTargetTest = EngineTest;

TEST_F(RenderTargetTest, WorldPointsLandAtTargetPixelsWithYFlipped) {
    RefPtr<RenderTarget> target = RenderTarget::create(20, 10);
    ASSERT_EQ(target->width(), 20);
    ASSERT_EQ(target->height(), 10);
    RefPtr<Sprite> sprite = cornerSprite(redOverBlue(2), 3, 4);
    target->drawNode(sprite.get());
    // World x 3..5, y 4..6 is target columns 3..4, rows 10 - 6 = 4 and 5; the picture's top
    // row is the higher one in the world, so the upper row in the target.
    Image shot = target->toImage();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            Color4B want = kNone;
            if (x >= 3 && x < 5 && y == 4) want = kRed;
            if (x >= 3 && x < 5 && y == 5) want = kBlue;
            ASSERT_EQ(shot.getPixel(x, y), want) << x << ", " << y;
        }
}

TEST_F(RenderTargetTest, DrawsTheSubtreeWhereItSitsInTheWorld) {
    RefPtr<RenderTarget> target = RenderTarget::create(20, 10);
    target->clear(kBlack);
    // The ancestors' own pictures are not drawn, but their transforms apply to the child.
    RefPtr<Node> root = Node::create();
    root->setPosition(5, 0);
    Sprite* parent = cornerSprite(redOverBlue(4), 5, 1);
    root->addChild(parent);
    Sprite* child = cornerSprite(redOverBlue(1), 2, 0);
    parent->addChild(child);
    Sprite* grandchild = cornerSprite(redOverBlue(1), 1, 0);
    child->addChild(grandchild);
    target->drawNode(child);
    // The child covers world x 12..13, y 1..3, the grandchild x 13..14.
    Image shot = target->toImage();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            Color4B want = kBlack;
            if ((x == 12 || x == 13) && y == 7) want = kRed;
            if ((x == 12 || x == 13) && y == 8) want = kBlue;
            ASSERT_EQ(shot.getPixel(x, y), want) << x << ", " << y;
        }
    // Drawing adds to what is there; a hidden node draws nothing.
    child->setVisible(false);
    target->drawNode(child);
    EXPECT_TRUE(rendertest::samePixels(shot, target->toImage()));
    target->drawNode(nullptr);
}

TEST_F(RenderTargetTest, ASpriteShowsTheTargetAndFollowsLaterDrawing) {
    Scene* scene = runScene();
    RefPtr<RenderTarget> target = RenderTarget::create(4, 4);
    target->clear(kGreen);
    Sprite* shown = cornerSprite(target->texture(), 100, 200);
    scene->addChild(shown);
    RefPtr<Texture> frame = Texture::createBlank(768, 1024);

    // World y 200..204 is frame rows 820..823.
    director()->drawFrame(*frame);
    Image shot = frame->toImage();
    EXPECT_EQ(shot.getPixel(100, 820), kGreen);
    EXPECT_EQ(shot.getPixel(103, 823), kGreen);
    EXPECT_EQ(shot.getPixel(99, 821), kBlack);
    EXPECT_EQ(shot.getPixel(104, 821), kBlack);
    EXPECT_EQ(shot.getPixel(101, 819), kBlack);
    EXPECT_EQ(shot.getPixel(101, 824), kBlack);

    // The sprite shares the target's pixels: drawing into the target changes the next frame,
    // even after the target itself has been let go.
    RefPtr<Sprite> stamp = cornerSprite(redOverBlue(4), 0, 0);
    target->drawNode(stamp.get());
    target = nullptr;
    AutoreleasePool::drain();
    director()->drawFrame(*frame);
    shot = frame->toImage();
    EXPECT_EQ(shot.getPixel(101, 820), kGreen);
    EXPECT_EQ(shot.getPixel(101, 822), kRed);
    EXPECT_EQ(shot.getPixel(101, 823), kBlue);
}

TEST_F(RenderTargetTest, SavesItsPixelsAndRefusesWhenEmpty) {
    rendertest::TempDir dir;
    RefPtr<RenderTarget> target = RenderTarget::create(6, 3);
    target->clear(Color4B(10, 20, 30, 255));
    RefPtr<Sprite> sprite = cornerSprite(redOverBlue(2), 1, 0);
    target->drawNode(sprite.get());
    std::string path = dir.file("capture.png"), error;
    ASSERT_TRUE(target->saveToFile(path, &error)) << error;
    Image loaded;
    ASSERT_TRUE(loaded.loadPng(path, &error)) << error;
    EXPECT_TRUE(rendertest::samePixels(target->toImage(), loaded));
    EXPECT_EQ(loaded.getPixel(1, 1), kRed);

    clearLog();
    RefPtr<RenderTarget> empty = RenderTarget::create(0, 5);
    EXPECT_EQ(empty->width(), 0);
    EXPECT_EQ(logLines().size(), 1u);
    empty->clear(kRed);
    empty->drawNode(sprite.get());
    EXPECT_FALSE(empty->saveToFile(dir.file("empty.png"), &error));
    EXPECT_EQ(error, dir.file("empty.png") + ": the render target is empty");
}
