// The frame's clear is left out when the first picture covers the whole frame opaquely, and the
// frame is then byte for byte the frame drawn with the clear, whatever the frame held before.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <pixman.h>

#include "engine/core/RefPtr.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Every frame is kSize by kSize, 32 pixels a side; leftovers() and pixelsOf() both count on 32 *
// 32 = 1024 pixels.
constexpr int kSize = 32;

// The texels are opaque but for the one at (w / 2, h / 2), whose alpha the caller picks. With the
// default 255 the whole picture is opaque; with any less, a single texel has to be enough to keep
// the clear.
RefPtr<Texture> picture(int w, int h, uint8_t alphaOfOneTexel = 255) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           Color4B(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5),
                                   static_cast<uint8_t>(x * y), 255));
    // Written after the loop, because the loop has already given this texel alpha 255.
    image.setPixel(w / 2, h / 2, Color4B(10, 20, 30, alphaOfOneTexel));
    return RefPtr<Texture>(Texture::createWithImage(image));
}

// A frame full of leftovers: every channel, alpha included, different from pixel to pixel.
RefPtr<Texture> leftovers() {
    RefPtr<Texture> t(Texture::createBlank(kSize, kSize));
    auto* px = pixman_image_get_data(t->pixmanImage());
    // The product wraps modulo 2^32. The factor is odd, so no two of the 1024 pixels get the same
    // value, and a stale pixel that shows through cannot match its neighbour by luck.
    for (int i = 0; i < kSize * kSize; ++i) px[i] = 0x9e3779b9u * static_cast<uint32_t>(i + 1);
    return t;
}

std::vector<uint32_t> pixelsOf(const Texture& t) {
    const uint32_t* px = pixman_image_get_data(t.pixmanImage());
    // Takes the rows as lying end to end with no padding, and reads kSize * kSize words whatever
    // the size of t, so only textures of the frame's size may be passed.
    return {px, px + kSize * kSize};
}

// One first picture. draw runs twice a round, on a compositor that cleared and on one that put the
// clear off, so it must draw the same each time it is called.
struct FirstDraw {
    const char* name;
    std::function<void(Compositor&)> draw;
    bool clearLeftOut;
};

}  // namespace

// Each case is drawn over the same leftovers with clear() and with clearUnlessCovered(). Two
// things are checked apart: whether the clear was left out, and whether the pixels agree. The
// second must hold for every case, the first only where clearLeftOut says so.
TEST(FrameClear, LeftOutOnlyUnderAnOpaquePictureOverTheWholeFrameAndTheFrameIsTheSame) {
    RefPtr<Texture> opaque = picture(kSize, kSize);
    RefPtr<Texture> small = picture(kSize / 2, kSize / 2);
    RefPtr<Texture> large = picture(2 * kSize, 2 * kSize);
    RefPtr<Texture> wider = picture(kSize + 8, kSize + 8);
    RefPtr<Texture> seeThrough = picture(kSize, kSize, 128);
    RefPtr<Texture> sprinkle = picture(6, 6, 0);
    // The covering cases need this default rectangle to select the whole picture.
    const PixelRect all{};
    const Color3B white = Color3B::white();
    const FirstDraw cases[] = {
        {"opaque picture copied",
         [&](Compositor& c) { c.drawTexture(*opaque, {}, all, 255, white); }, true},
        {"opaque picture magnified",
         [&](Compositor& c) {
             // 16 * 2 = 32, so the small picture reaches the frame's edges exactly.
             c.drawTexture(*small, AffineTransform::scaling(2, 2), all, 255, white);
         },
         true},
        {"opaque picture at half its size (a 2x picture)",
         [&](Compositor& c) {
             // 64 * 0.5 = 32, again exactly the frame.
             c.drawTexture(*large, AffineTransform::scaling(0.5f, 0.5f), all, 255, white);
         },
         true},
        {"opaque picture larger than the frame, off whole pixels",
         [&](Compositor& c) {
             // 40 texels * 1.1 = 44 pixels, from -4.3 to 39.7 across and from -2.7 to 41.3 the
             // other way. The frame's 0 to 32 lies well inside, so the fractional edges touch none
             // of its pixels.
             c.drawTexture(*wider, AffineTransform{1.1f, 0, 0, 1.1f, -4.3f, -2.7f}, all, 255,
                           white);
         },
         true},
        {"opaque picture tinted",
         [&](Compositor& c) { c.drawTexture(*opaque, {}, all, 255, Color3B(200, 100, 50)); }, true},
        {"opaque flat quad",
         [&](Compositor& c) { c.fillQuad({}, Size(kSize, kSize), Color4B(30, 60, 90, 255), 255); },
         true},
        {"opaque picture at opacity 254",
         [&](Compositor& c) { c.drawTexture(*opaque, {}, all, 254, white); }, false},
        {"picture with one translucent texel",
         [&](Compositor& c) { c.drawTexture(*seeThrough, {}, all, 255, white); }, false},
        {"opaque picture a pixel short of the frame",
         [&](Compositor& c) {
             // Moved by one, the picture spans 1 to 33 and leaves the frame's first column bare,
             // where the leftovers would show without the clear.
             c.drawTexture(*opaque, AffineTransform::translation(1, 0), all, 255, white);
         },
         false},
        {"opaque picture flipped",
         [&](Compositor& c) {
             // x becomes 32 - x, so the picture still lies over the whole frame. The clear is
             // expected all the same: leaving it out is tied to the kinds of transform above, not
             // to coverage alone.
             c.drawTexture(*opaque, AffineTransform{-1, 0, 0, 1, kSize, 0}, all, 255, white);
         },
         false},
        {"opaque picture turned",
         [&](Compositor& c) {
             // Read from the right: the centre goes to the origin, the picture grows by 1.6, turns
             // by 10 degrees and goes back. Its half side of 25.6 still covers the frame's
             // corners, yet a turned picture keeps the clear.
             AffineTransform turn =
                 AffineTransform::translation(16, 16) * AffineTransform::rotationClockwise(10) *
                 AffineTransform::scaling(1.6f, 1.6f) * AffineTransform::translation(-16, -16);
             c.drawTexture(*opaque, turn, all, 255, white);
         },
         false},
        {"translucent flat quad",
         [&](Compositor& c) { c.fillQuad({}, Size(kSize, kSize), Color4B(30, 60, 90, 200), 255); },
         false},
        {"opaque flat quad off whole pixels",
         [&](Compositor& c) {
             // The quad spans -0.5 to 32.5 and so covers the frame, but a flat quad counts as
             // covering only when its edges fall on whole pixels, unlike the enlarged picture
             // above.
             c.fillQuad(AffineTransform::translation(-0.5f, -0.5f), Size(kSize + 1, kSize + 1),
                        Color4B(30, 60, 90, 255), 255);
         },
         false},
        {"nothing drawn", [](Compositor&) {}, false},
        {"the target looked at", [](Compositor& c) { (void)c.target(); }, false},
    };
    for (const FirstDraw& first : cases) {
        SCOPED_TRACE(first.name);
        // Drawn three times: a resting picture is drawn from the compositor's copy from the
        // third time on, which must cover the same way.
        for (int round = 0; round < 3; ++round) {
            // Both frames start with the same leftovers, so any difference between them comes from
            // how the clear was handled.
            RefPtr<Texture> withClear = leftovers(), lazy = leftovers();
            {
                Compositor c(*withClear);
                c.clear(Color4B(0, 0, 0, 255));
                first.draw(c);
                // A small see-through picture on top, at opacity 180, mixes with what lies beneath
                // it, so a wrong pixel or alpha left by the first draw carries on into the result.
                // When the case draws nothing, this is the first picture, and it covers far too
                // little to replace the clear.
                c.drawTexture(*sprinkle, AffineTransform::translation(3, 4), all, 180, white);
            }
            bool leftOut = false;
            {
                Compositor c(*lazy);
                c.clearUnlessCovered(Color4B(0, 0, 0, 255));
                first.draw(c);
                c.drawTexture(*sprinkle, AffineTransform::translation(3, 4), all, 180, white);
                // Read while the compositor still exists; the pixels are compared after both
                // compositors are gone.
                leftOut = c.clearSkipped();
            }
            EXPECT_EQ(leftOut, first.clearLeftOut) << "round " << round;
            EXPECT_TRUE(pixelsOf(*lazy) == pixelsOf(*withClear)) << "round " << round;
        }
    }
}

// The same check through the Director: one scene is drawn onto a blank frame and onto a frame of
// leftovers, and the two must agree.
TEST(FrameClear, AScreenDrawnOverAnOldFrameIsTheScreenDrawnOnAFreshOne) {
    Director::reset();
    Director* director = Director::getInstance();
    director->setWinSize(Size(kSize, kSize));
    Scene* scene = Scene::create();
    // 64 pixels at scale 0.5 are 32, the size of the window, so the backdrop put at the centre
    // (16, 16) is a picture that can stand in for the clear.
    Sprite* backdrop = Sprite::createWithTexture(picture(2 * kSize, 2 * kSize).get());
    backdrop->setScale(0.5f);
    backdrop->setPosition(kSize / 2.f, kSize / 2.f);
    scene->addChild(backdrop);
    ScrollView* view = ScrollView::create(Size(12, 12));
    // The 20 by 20 layer is larger than its 12 by 12 view, which brings the view's clipping into
    // the drawing after the backdrop.
    view->getContainer()->addChild(ColorLayer::create(Color4B(200, 0, 0, 255), 20, 20));
    view->setPosition(4, 4);
    scene->addChild(view);
    director->runWithScene(scene);
    // The scene rests between frames, so the later rounds also cover a picture that the compositor
    // may draw from its own copy.
    for (int frame = 0; frame < 4; ++frame) {
        RefPtr<Texture> fresh(Texture::createBlank(kSize, kSize)), old = leftovers();
        director->drawFrame(*fresh);
        director->drawFrame(*old);
        EXPECT_TRUE(pixelsOf(*old) == pixelsOf(*fresh)) << "frame " << frame;
        director->tick(1.f / 60.f);
    }
    // The Director is shared by the whole process; without this reset the scene would stay in
    // place for the next test.
    Director::reset();
}
