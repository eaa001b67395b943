// Drawing only what changed: every kind of change to a running scene makes the director draw the
// next frame, and a scene left alone (or set to what it already was) draws none. A frame drawn
// after a change is always the picture a full draw gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/actions/IntervalActions.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

const std::string kSkeletonDir = std::string(SALON_TEST_DATA) + "/skeleton/";

// An image of one colour. Its sprites are told apart by place, tint and visibility alone.
Image solid(int w, int h, Color4B c) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, c);
    return image;
}

// Left half red, right half blue: a flip or a quarter turn shows.
Texture* twoColours() {
    Image image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, x < 4 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255));
    return Texture::createWithImage(image);
}

// Differs along both axes, so it shows a vertical flip, which the equal rows of twoColours would
// hide. At size 32 the largest value is 31 * 8 = 248, so nothing wraps.
Texture* gradient(int size) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(
                x, y, Color4B(static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 40, 255));
    return Texture::createWithImage(image);
}

// A 64 x 64 window with one of everything the director must watch.
class DrawChangeTest : public testsupport::EngineTest {
  protected:
    // Builds the scene anew. The table tests call it again for each case, so it must assign every
    // member and rely on nothing from the case before.
    void SetUp() override {
        EngineTest::SetUp();
        director()->setWinSize(Size(64, 64));
        scene = runScene();
        bg = ColorLayer::create(Color4B(90, 90, 90, 255));
        scene->addChild(bg, -10);

        a = Sprite::createWithTexture(twoColours());
        a->setPosition(20, 20);
        scene->addChild(a);
        b = Sprite::createWithTexture(Texture::createWithImage(solid(8, 8, {0, 200, 0, 255})));
        // Overlaps the first sprite: that one spans x 16 to 24 and this one 22 to 30 on the same
        // rows. Without the shared strip a change of z-order would not show.
        b->setPosition(26, 20);
        scene->addChild(b);

        group = Node::create();
        group->setPosition(40, 40);
        // The opacity and the red are set while cascading is off, so the white child is drawn
        // unaffected. Turning either cascade on then changes the picture.
        group->setOpacity(128);
        group->setColor(Color3B(255, 0, 0));
        scene->addChild(group);
        inner =
            Sprite::createWithTexture(Texture::createWithImage(solid(6, 6, {255, 255, 255, 255})));
        group->addChild(inner);

        hidden = Node::create();
        hidden->setPosition(10, 50);
        // Hidden with a child inside: showing it must draw a frame, while changes below it must
        // not.
        hidden->setVisible(false);
        scene->addChild(hidden);
        secret =
            Sprite::createWithTexture(Texture::createWithImage(solid(6, 6, {255, 255, 0, 255})));
        hidden->addChild(secret);

        ParticleConfig c;
        c.maxParticles = 10;
        c.life = 0.5f;
        c.startSize = 4.f;
        sparks = ParticleSystem::createWithConfig(
            c, Texture::createWithImage(solid(4, 4, {255, 255, 255, 255})));
        sparks->setPosition(50, 10);
        // Stopped from the start, so no particles move in the cases that are about something else.
        sparks->stopSystem();
        scene->addChild(sparks);

        view = ScrollView::create(Size(16, 16));
        // Twice the size of the view each way, so there is something to scroll to and something
        // for the clipping to cut off.
        view->setContainerSize(Size(32, 32));
        page = Sprite::createWithTexture(gradient(32));
        // With the anchor in its corner the 32 x 32 page fills the container exactly.
        page->setAnchorPoint(Vec2(0, 0));
        view->getContainer()->addChild(page);
        scene->addChild(view);

        figure = SkeletonAnimation::createWithFiles(kSkeletonDir + "figure.json",
                                                    kSkeletonDir + "figure.atlas");
        figure->setPosition(32, 4);
        figure->setScale(0.1f);
        scene->addChild(figure);

        // Kept in a reference of its own, so a case can change the pixels without going through
        // the sprite that shows them.
        canvasTexture = Texture::createWithImage(solid(8, 8, {255, 255, 255, 255}));
        canvas = Sprite::createWithTexture(canvasTexture.get());
        canvas->setPosition(52, 52);
        scene->addChild(canvas);

        frame = Texture::createBlank(64, 64);
        // Textures and nodes made above are held by the scene or by the RefPtr members by now, so
        // draining the pool does not free them.
        AutoreleasePool::drain();
        steps(1);
    }

  public:
    using EngineTest::director;
    using EngineTest::steps;

    // The picture a full draw gives now.
    std::vector<uint8_t> fullDraw() {
        // Draws into a texture of its own and leaves the frame under test alone. The tests rely on
        // this not counting as the director's kept frame: they call drawFrameIfChanged on the real
        // one afterwards.
        RefPtr<Texture> fresh(Texture::createBlank(64, 64));
        director()->drawFrame(*fresh);
        return pixels(*fresh);
    }
    static std::vector<uint8_t> pixels(const Texture& t) {
        Image image = t.toImage();
        // Four bytes per pixel, copied out so that the result can be compared after the texture
        // has been drawn over.
        return std::vector<uint8_t>(image.data(),
                                    image.data() + image.width() * image.height() * 4);
    }

    // Plain pointers into the scene tree, which owns the nodes. They go stale when the scene is
    // torn down and are set again by the next SetUp.
    Scene* scene = nullptr;
    ColorLayer* bg = nullptr;
    Sprite *a = nullptr, *b = nullptr, *inner = nullptr, *secret = nullptr, *page = nullptr,
           *canvas = nullptr;
    Node *group = nullptr, *hidden = nullptr;
    ParticleSystem* sparks = nullptr;
    ScrollView* view = nullptr;
    SkeletonAnimation* figure = nullptr;
    RefPtr<Texture> canvasTexture;
    RefPtr<Texture> frame;
};

struct Change {
    const char* name;
    // Takes the fixture as an argument and reads its members only when it runs, so it meets the
    // nodes of the scene just rebuilt and not those that existed when the table was made.
    std::function<void(DrawChangeTest&)> make;
    bool shows = true;  // whether the pixels change (the figure is too small to tell)
};

}  // namespace

// Each case starts from a drawn frame at rest, makes one change, and checks that a frame is asked
// for, that it equals a full draw and that the director rests again.
TEST_F(DrawChangeTest, EveryKindOfChangeDrawsTheNextFrame) {
    const Change changes[] = {
        {"position", [](DrawChangeTest& t) { t.a->setPosition(21, 20); }},
        {"position of an ancestor", [](DrawChangeTest& t) { t.group->setPosition(41, 40); }},
        {"anchor", [](DrawChangeTest& t) { t.a->setAnchorPoint(Vec2(0, 0)); }},
        {"scale", [](DrawChangeTest& t) { t.a->setScale(1.5f); }},
        {"rotation", [](DrawChangeTest& t) { t.a->setRotation(90); }},
        {"content size", [](DrawChangeTest& t) { t.bg->setContentSize(Size(32, 64)); }},
        {"hidden", [](DrawChangeTest& t) { t.a->setVisible(false); }},
        {"shown", [](DrawChangeTest& t) { t.hidden->setVisible(true); }},
        {"opacity", [](DrawChangeTest& t) { t.a->setOpacity(100); }},
        {"colour", [](DrawChangeTest& t) { t.a->setColor(Color3B(0, 255, 0)); }},
        {"opacity cascading", [](DrawChangeTest& t) { t.group->setCascadeOpacityEnabled(true); }},
        {"colour cascading", [](DrawChangeTest& t) { t.group->setCascadeColorEnabled(true); }},
        {"z-order", [](DrawChangeTest& t) { t.a->setLocalZOrder(5); }},
        {"child added",
         [](DrawChangeTest& t) {
             Sprite* s = Sprite::createWithTexture(twoColours());
             s->setPosition(8, 8);
             t.scene->addChild(s);
         }},
        {"child removed", [](DrawChangeTest& t) { t.b->removeFromParent(); }},
        {"child moved to another parent",
         [](DrawChangeTest& t) {
             // Holds the sprite while it has no parent; removal could otherwise drop its last
             // reference before the group takes it.
             RefPtr<Node> keep(t.b);
             t.b->removeFromParent();
             t.group->addChild(t.b);
         }},
        {"texture", [](DrawChangeTest& t) { t.a->setTexture(gradient(8)); }},
        {"texture rect",
         [](DrawChangeTest& t) {
             t.a->setTextureRect(PixelRect{0, 0, 4, 8});
         }},
        {"flipped x", [](DrawChangeTest& t) { t.a->setFlippedX(true); }},
        {"flipped y", [](DrawChangeTest& t) { t.page->setFlippedY(true); }},
        {"texture pixels updated",
         [](DrawChangeTest& t) {
             t.canvasTexture->update(solid(8, 8, {0, 0, 0, 255}));
         }},
        {"texture drawn into",
         [](DrawChangeTest& t) {
             // Writes straight into the texture's memory, without update() and without touching
             // the sprite. The change has to be noticed through the texture itself.
             Compositor c(*t.canvasTexture);
             c.fillQuad(AffineTransform::identity(), Size(4, 4), Color4B(0, 0, 255, 255), 255);
         }},
        {"particles emitted",
         [](DrawChangeTest& t) {
             // A reset alone puts nothing on the screen. The ticks give the system time to emit,
             // and six of them are few enough that particles are still alive.
             t.sparks->resetSystem();
             t.steps(6);
         }},
        {"skeleton posed",
         [](DrawChangeTest& t) {
             t.figure->setAnimation(0, "animation", true);
             t.steps(10);
         },
         false},
        {"scrolled", [](DrawChangeTest& t) { t.view->setContentOffset(Vec2(-8, -8)); }},
        {"container moved by an action",
         [](DrawChangeTest& t) {
             // Moves the container inside the view, not the view itself, so the change comes from
             // a node the view made.
             t.view->getContainer()->runAction(MoveBy::create(0.1f, Vec2(-10, 0)));
             t.steps(3);
         }},
        {"clipping turned off", [](DrawChangeTest& t) { t.view->setClippingToBounds(false); }},
        {"an action moving a sprite",
         [](DrawChangeTest& t) {
             t.a->runAction(MoveBy::create(1.f, Vec2(20, 0)));
             t.steps(2);
         }},
        {"scene replaced",
         [](DrawChangeTest& t) {
             // Nothing in the old scene changes here; the frame is out of date because another
             // scene is shown.
             Scene* next = Scene::create();
             next->addChild(ColorLayer::create(Color4B(10, 20, 30, 255)));
             t.director()->replaceScene(next);
         }},
        {"window size", [](DrawChangeTest& t) { t.director()->setWinSize(Size(32, 32)); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // The test framework has already run SetUp once, so each case first takes that scene down.
        // After the last case one SetUp is left open for the framework's own TearDown.
        TearDown();
        SetUp();
        ASSERT_TRUE(director()->drawFrameIfChanged(*frame));
        // Makes sure that the director is at rest, so that a request for a frame further down can
        // only come from the change.
        ASSERT_FALSE(director()->frameNeedsDrawing(*frame));
        const std::vector<uint8_t> before = pixels(*frame);

        change.make(*this);
        EXPECT_TRUE(director()->frameNeedsDrawing(*frame));
        // Taken before the kept frame is redrawn, as the independent picture that the redraw has
        // to match.
        const std::vector<uint8_t> now = fullDraw();
        if (change.shows) {
            EXPECT_NE(now, before) << "the change does not show";
        }
        // Matching the full draw is what shows that nothing of the old frame is left behind.
        EXPECT_TRUE(director()->drawFrameIfChanged(*frame));
        EXPECT_EQ(pixels(*frame), now);
        EXPECT_FALSE(director()->frameNeedsDrawing(*frame)) << "and then it rests";
    }
}

// The other side of the table above: after each of these the director must not ask for a frame,
// and the frame it kept must still be what a full draw gives.
TEST_F(DrawChangeTest, WhatDoesNotChangeThePictureDrawsNoFrame) {
    const Change stills[] = {
        {"nothing but time", [](DrawChangeTest& t) { t.steps(30); }},
        {"setters given what is there",
         [](DrawChangeTest& t) {
             // Each value is the one the node already has: the position and size from SetUp, the
             // defaults, or what the getter has just returned. A setter that reported a change
             // without comparing would fail here.
             t.a->setPosition(20, 20);
             t.a->setAnchorPoint(Vec2(0.5f, 0.5f));
             t.a->setScale(1.f);
             t.a->setRotation(0);
             t.a->setVisible(true);
             t.a->setOpacity(255);
             t.a->setColor(Color3B::white());
             t.a->setLocalZOrder(0);
             t.a->setTexture(t.a->getTexture());
             t.a->setTextureRect(t.a->getTextureRect());
             t.a->setFlippedX(false);
             t.group->setCascadeOpacityEnabled(false);
             t.bg->setContentSize(Size(64, 64));
             t.view->setClippingToBounds(true);
             t.view->setContentOffset(t.view->getContentOffset());
             t.sparks->setPositionType(t.sparks->getPositionType());
         }},
        {"names and tags",
         [](DrawChangeTest& t) {
             t.a->setName("renamed");
             t.a->setTag(7);
         }},
        {"changes inside a hidden node",
         [](DrawChangeTest& t) {
             // Moves, retextures and adds below the hidden node. None of it can be seen, so none
             // of it may cost a frame.
             t.secret->setPosition(3, 3);
             t.secret->setTexture(twoColours());
             t.hidden->addChild(Sprite::createWithTexture(twoColours()));
             t.steps(2);
         }},
        {"an action that ended",
         [](DrawChangeTest& t) {
             t.a->runAction(MoveBy::create(0.1f, Vec2(5, 0)));
             t.steps(10);
             // The move did change the picture, so its end position is drawn first. What is tested
             // is the thirty ticks after it, in which a finished action must not keep asking for
             // frames.
             t.director()->drawFrameIfChanged(*t.frame);
             t.steps(30);
         }},
        {"particles that all died",
         [](DrawChangeTest& t) {
             t.sparks->resetSystem();
             t.steps(10);
             // Stops the emission and then waits out the particles, which live for half a second,
             // so the frame drawn next has none left.
             t.sparks->stopSystem();
             t.steps(40);
             t.director()->drawFrameIfChanged(*t.frame);
             t.steps(30);
         }},
        {"a skeleton holding its last pose",
         [](DrawChangeTest& t) {
             // Played without looping, so after enough ticks the figure stands still in its last
             // pose although the animation is still set.
             t.figure->setAnimation(0, "animation", false);
             t.steps(70);
             t.director()->drawFrameIfChanged(*t.frame);
             t.steps(30);
         }},
    };
    for (const Change& still : stills) {
        SCOPED_TRACE(still.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(director()->drawFrameIfChanged(*frame));
        still.make(*this);
        EXPECT_FALSE(director()->frameNeedsDrawing(*frame));
        // Guards against a director that saves work by missing a change: the kept pixels must be
        // right, not merely left alone.
        EXPECT_EQ(pixels(*frame), fullDraw()) << "the frame kept is the picture";
        // Asked once more after the full draw above, which went into another texture and must not
        // have disturbed the record of the kept frame.
        EXPECT_FALSE(director()->drawFrameIfChanged(*frame));
    }
}

TEST_F(DrawChangeTest, AFrameTheDirectorDidNotKeepIsDrawn) {
    // The director remembers one frame at a time, so this test moves between two textures and
    // expects a draw after every switch.
    ASSERT_TRUE(director()->drawFrameIfChanged(*frame));
    RefPtr<Texture> other(Texture::createBlank(64, 64));
    EXPECT_TRUE(director()->frameNeedsDrawing(*other)) << "another frame";
    EXPECT_TRUE(director()->drawFrameIfChanged(*other));
    EXPECT_TRUE(director()->frameNeedsDrawing(*frame)) << "it now keeps the other one";

    ASSERT_TRUE(director()->drawFrameIfChanged(*frame));
    // Drawing directly into the kept texture changes it outside drawFrameIfChanged, so the
    // director can no longer vouch for its contents, even though the same scene was drawn.
    director()->drawFrame(*frame);
    EXPECT_TRUE(director()->frameNeedsDrawing(*frame)) << "drawn into by someone else";
    ASSERT_TRUE(director()->drawFrameIfChanged(*frame));
    EXPECT_FALSE(director()->frameNeedsDrawing(*frame));
}

TEST(DrawChangeWithoutScene, AWindowWithoutSceneIsDrawnOnce) {
    // This test does not use the fixture, so it resets the shared director itself, here for a
    // start without a scene and at the end for the tests that follow.
    Director::reset();
    RefPtr<Texture> frame(Texture::createBlank(16, 16));
    EXPECT_TRUE(Director::getInstance()->drawFrameIfChanged(*frame));
    // Having no scene is a state that can be up to date as well: once drawn, it is not drawn
    // again.
    EXPECT_FALSE(Director::getInstance()->drawFrameIfChanged(*frame));
    Director::getInstance()->runWithScene(Scene::create());
    // The new scene is empty, but a change of scene calls for a frame all the same.
    EXPECT_TRUE(Director::getInstance()->drawFrameIfChanged(*frame));
    Director::reset();
}
