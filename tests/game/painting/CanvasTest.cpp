// The canvases the player sees: the texture kept in step with the canvas, the registry that keeps
// paint between strokes and rooms, resets, and strokes that go wrong.
#include <algorithm>
#include <iterator>

#include "engine/scene/Scene.h"
#include "game/painting/PaintFixture.h"

using namespace painttest;

namespace {

using CanvasTest = PaintTest;

// ---------------------------------------------------------------- the shown texture

struct ShowCase {
    const char* name;
    DRAWTYPE type;
    bool lineFill;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ShowCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.name;
}

const ShowCase kShowCases[] = {
    {"copy with fill", DRAWTYPE_COPY, true},
    {"copy without fill", DRAWTYPE_COPY, false},
    {"blend with fill", DRAWTYPE_BLEND, true},
    {"layer with fill", DRAWTYPE_LAYER, true},
};

class ShownTextureTest : public PaintTest, public ::testing::WithParamInterface<ShowCase> {};

// Compares the whole shown texture with the painted picture after each event, so a changed
// rectangle computed too small shows up as stale pixels at the event that caused it.
TEST_P(ShownTextureTest, MatchesAFullRebuildAfterEveryEvent) {
    const ShowCase& c = GetParam();
    writePicture("canvas.png", pattern(64, 48, 1));
    writePicture("source.png", pattern(64, 48, 90));
    engine::Sprite* sprite = spriteFor("canvas.png");
    manager()->setDrawImage(sprite, "canvas.png", "source.png", c.type, 6, c.lineFill);
    // In the layer mode the target is an overlay sprite with its own copy of the picture, not the
    // sprite passed in, so both are asked from the manager. They are used only up to onEndTouch,
    // which takes the overlay away.
    engine::Sprite* shown = manager()->getTargetSprite();
    const Image& painted = *manager()->getTargetImage();
    ASSERT_TRUE(showsCanvas(shown, painted)) << "at the start of the stroke";
    engine::Texture* texture = shown->getTexture();

    // Across the picture, off every edge and back, fast and slow.
    const Vec2 points[] = {{5.f, 5.f},   {30.f, 7.f},  {31.5f, 40.2f}, {-8.f, 44.f},  {70.f, 50.f},
                           {60.f, -3.f}, {10.f, 24.f}, {10.4f, 24.3f}, {63.f, 47.f},  {0.f, 0.f},
                           {33.f, 20.f}, {33.f, 46.f}, {2.f, 45.f},    {58.f, 12.5f}, {20.f, 1.f}};
    for (size_t i = 0; i < std::size(points); ++i) {
        if (i == 0)
            manager()->onBeganTouch(points[i]);
        else
            manager()->onMovedTouch(points[i]);
        // An assertion that stops the test, because a stale pixel would stay wrong and repeat the
        // failure for the events that follow.
        ASSERT_TRUE(showsCanvas(shown, painted)) << "after event " << i;
        // Brought up to date in place, not replaced.
        ASSERT_EQ(shown->getTexture(), texture) << "after event " << i;
    }
    manager()->onEndTouch();
    // Looks at the original sprite and the registered canvas again: in the layer mode the paint
    // reaches them only when the stroke ends, so the checks in the loop did not cover them.
    EXPECT_TRUE(showsCanvas(sprite, canvas("canvas.png")));
}

// googletest accepts only letters, digits and underscores in the generated names, so the spaced
// case names go through testName.
INSTANTIATE_TEST_SUITE_P(Painting, ShownTextureTest, ::testing::ValuesIn(kShowCases),
                         [](const auto& info) { return testName(info.param.name); });

// Writes marks straight into the texture without telling the canvas. An update that copied more
// than the changed rectangle would overwrite them with the canvas's transparent pixels.
TEST_F(CanvasTest, OnlyTheChangedRectangleOfTheTextureIsRewritten) {
    writePicture("canvas.png", 64, 64, Color4B(0, 0, 0, 0));
    writePicture("red.png", 64, 64, Color4B(255, 0, 0, 255));
    engine::Sprite* sprite = spriteFor("canvas.png");
    manager()->setDrawImage(sprite, "canvas.png", "red.png", DRAWTYPE_COPY, 4, true);
    engine::Texture* texture = sprite->getTexture();
    // Marks far from the brush: a full refill would wipe them.
    setTexel(*texture, 0, 0, 0xff00ff00u);
    // The corner opposite to the first mark. The brush of radius 4 at (40, 30) covers columns 36
    // .. 44 and picture rows 64 - 34 = 30 .. 64 - 26 = 38, so neither mark lies in its rectangle.
    setTexel(*texture, 63, 63, 0xff00ff00u);
    manager()->onBeganTouch({40.f, 30.f});
    EXPECT_EQ(texel(*texture, 0, 0), 0xff00ff00u);
    EXPECT_EQ(texel(*texture, 63, 63), 0xff00ff00u);
    // Node rows count upward and picture rows downward: node row 30 of a 64 pixel high picture is
    // picture row 64 - 30 = 34. The texel holds alpha in its top byte, then red.
    EXPECT_EQ(texel(*texture, 40, 64 - 30), 0xffff0000u);
}

TEST_F(CanvasTest, EventsThatChangeNothingLeaveTheTextureAlone) {
    writePicture("canvas.png", 32, 32, Color4B(0, 0, 0, 0));
    writePicture("red.png", 32, 32, Color4B(255, 0, 0, 255));
    engine::Sprite* sprite = spriteFor("canvas.png");
    manager()->setDrawImage(sprite, "canvas.png", "red.png", DRAWTYPE_COPY, 4, false);
    engine::Texture* texture = sprite->getTexture();
    // The version stands for the texture's contents here: it must stay equal while no pixel
    // changes and differ after an upload. Only equality is tested, not by how much it grows.
    const unsigned start = texture->version();

    manager()->onBeganTouch({-50.f, -50.f});  // off the picture
    // Still off the picture: the disc covers columns 86 .. 94 and the picture ends at column 31.
    // Line fill is off, so nothing is painted between the two points.
    manager()->onMovedTouch({90.f, 10.f});
    EXPECT_EQ(texture->version(), start);

    manager()->onMovedTouch({16.f, 16.f});
    const unsigned painted = texture->version();
    EXPECT_NE(painted, start);
    // The brush does paint here, but copying red over red leaves the bytes as they were. The
    // upload must therefore depend on changed pixels, not on whether a brush touched the picture.
    manager()->onMovedTouch({16.f, 16.f});  // the same red again: no pixel changes
    EXPECT_EQ(texture->version(), painted);
    EXPECT_EQ(sprite->getTexture(), texture);
    manager()->onEndTouch();
}

// After the reset the sprite shows another texture than the one the stroke was updating, and the
// canvas has lost its first disc. The next move has to bring the new texture in step with the
// canvas, not just add its own rectangle to the old one.
TEST_F(CanvasTest, ResettingTheCanvasUnderARunningStrokeKeepsTheTextureTrue) {
    writePicture("canvas.png", 32, 32, Color4B(0, 0, 0, 0));
    writePicture("red.png", 32, 32, Color4B(255, 0, 0, 255));
    engine::Sprite* sprite = spriteFor("canvas.png");
    manager()->setDrawImage(sprite, "canvas.png", "red.png", DRAWTYPE_COPY, 4, false);
    manager()->onBeganTouch({8.f, 8.f});
    // A page turn clears the mask while the finger is still down.
    sprite->setTexture("canvas.png");
    manager()->initDrawImage("canvas.png");
    manager()->onMovedTouch({24.f, 24.f});
    // With line fill off the move paints columns 20 .. 28 only, so red at (8, 8) could come only
    // from paint that survived the reset.
    EXPECT_EQ(nodePixel(canvas("canvas.png"), 8, 8), Color4B(0, 0, 0, 0));
    EXPECT_TRUE(showsCanvas(sprite, canvas("canvas.png")));
    manager()->onEndTouch();
}

// ---------------------------------------------------------------- the registry

TEST_F(CanvasTest, RegistryKeepsOneCanvasPerExactNameInOrderOfFirstUse) {
    // Registered as b before a, so that a registry sorted by name would fail the order check
    // below.
    writePicture("b.png", 4, 4, Color4B(1, 1, 1, 255));
    writePicture("a.png", 4, 4, Color4B(2, 2, 2, 255));
    Image* b = manager()->getDrawImageIcon("b.png");
    Image* a = manager()->getDrawImageIcon("a.png");
    // Asked for again after a second canvas was added: the address must be the same, so growing
    // the registry may not move the canvases already in it.
    EXPECT_EQ(manager()->getDrawImageIcon("b.png"), b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getPixel(0, 0), Color4B(2, 2, 2, 255));
    ASSERT_EQ(manager()->getIcons().size(), 2u);
    EXPECT_EQ(manager()->getIcons()[0].fileName, "b.png");
    EXPECT_EQ(manager()->getIcons()[1].fileName, "a.png");
}

TEST_F(CanvasTest, InitDrawImageDiscardsThePaintOfThatCanvasOnly) {
    writePicture("mask.png", 20, 20, Color4B(0, 0, 0, 0));
    writePicture("lips.png", 20, 20, Color4B(0, 0, 0, 0));
    writePicture("red.png", 20, 20, Color4B(255, 0, 0, 255));
    stroke(spriteFor("mask.png"), "mask.png", "red.png", DRAWTYPE_COPY, 3, true, {{10.f, 10.f}});
    stroke(spriteFor("lips.png"), "lips.png", "red.png", DRAWTYPE_COPY, 3, true, {{10.f, 10.f}});

    manager()->initDrawImage("nothing-like-it.png");  // not registered: nothing happens
    // A reset that registered unknown names on demand would make this 3.
    EXPECT_EQ(manager()->getIcons().size(), 2u);
    EXPECT_EQ(nodePixel(canvas("mask.png"), 10, 10), Color4B(255, 0, 0, 255));

    // The canvas goes back to the picture in its file and keeps its place in the registry; the
    // equal paint on the other canvas shows that the reset does not spread.
    manager()->initDrawImage("mask.png");
    EXPECT_EQ(nodePixel(canvas("mask.png"), 10, 10), Color4B(0, 0, 0, 0));
    EXPECT_EQ(nodePixel(canvas("lips.png"), 10, 10), Color4B(255, 0, 0, 255));
    EXPECT_EQ(manager()->getIcons().size(), 2u);
}

TEST_F(CanvasTest, PaintSurvivesLeavingTheRoomUntilTheCanvasIsReset) {
    writePicture("eye_shadow_kongbai.png", 24, 24, Color4B(0, 0, 0, 0));
    writePicture("eye_shadow1.png", 24, 24, Color4B(90, 40, 160, 255));
    engine::Scene* room = runScene();
    engine::Sprite* layer = engine::Sprite::create("eye_shadow_kongbai.png");
    room->addChild(layer);
    stroke(layer, "eye_shadow_kongbai.png", "eye_shadow1.png", DRAWTYPE_COPY, 4, true,
           {{12.f, 12.f}, {14.f, 12.f}});

    // Another room replaces this one; its nodes go.
    engine::WeakPtr<engine::Sprite> gone = layer;
    director()->replaceScene(engine::Scene::create());
    steps(2);
    // With the old sprite destroyed, paint that shows up later can have come only from the
    // registry.
    ASSERT_FALSE(gone);

    // Back in the room: a new sprite from the blank file, and the next stroke shows the old paint
    // from its very start.
    engine::Scene* again = director()->getRunningScene();
    engine::Sprite* fresh = engine::Sprite::create("eye_shadow_kongbai.png");
    again->addChild(fresh);
    manager()->setDrawImage(fresh, "eye_shadow_kongbai.png", "eye_shadow1.png", DRAWTYPE_COPY, 4,
                            true);
    // Reads the texture, not the canvas, and does so before the first touch: the old paint must be
    // visible as soon as setDrawImage returns.
    EXPECT_EQ(nodePixel(fresh->getTexture()->toImage(), 12, 12), Color4B(90, 40, 160, 255));
    manager()->onEndTouch();

    // The room clears the make-up: texture back to the file, canvas reset.
    fresh->setTexture("eye_shadow_kongbai.png");
    // Both steps are needed. With the texture alone put back, the next setDrawImage would show the
    // kept paint again, as it did for the fresh sprite above.
    manager()->initDrawImage("eye_shadow_kongbai.png");
    manager()->setDrawImage(fresh, "eye_shadow_kongbai.png", "eye_shadow1.png", DRAWTYPE_COPY, 4,
                            true);
    EXPECT_EQ(nodePixel(fresh->getTexture()->toImage(), 12, 12), Color4B(0, 0, 0, 0));
    manager()->onEndTouch();
}

TEST_F(CanvasTest, EachPictureFileIsDecodedOnce) {
    writePicture("mianmo_kongbai.png", pattern(30, 30, 2));
    writePicture("mask1.png", 30, 30, Color4B(250, 200, 150, 255));
    writePicture("mask2.png", 30, 30, Color4B(10, 20, 30, 255));
    engine::Sprite* sprite = spriteFor("mianmo_kongbai.png");
    // Masks on, washed off (the canvas file is the shower's source), a reset, again, and a
    // stroke of the layer kind, which paints a fresh copy of the canvas file.
    for (int round = 0; round < 3; ++round) {
        stroke(sprite, "mianmo_kongbai.png", "mask1.png", DRAWTYPE_COPY, 8, true,
               {{10.f, 10.f}, {20.f, 12.f}});
        stroke(sprite, "mianmo_kongbai.png", "mask2.png", DRAWTYPE_COPY, 8, true, {{15.f, 20.f}});
        // The canvas's own file is the source, and it must be read as the untouched picture.
        // Blending with the painted canvas itself would move no pixel toward the clean one.
        stroke(sprite, "mianmo_kongbai.png", "mianmo_kongbai.png", DRAWTYPE_BLEND, 10, false,
               {{10.f, 10.f}, {22.f, 10.f}});
        stroke(sprite, "mianmo_kongbai.png", "mask1.png", DRAWTYPE_LAYER, 4, true, {{5.f, 5.f}});
        manager()->initDrawImage("mianmo_kongbai.png");
        // The first stroke of the round painted over this pixel, so the reset must draw on a
        // decoded picture that the strokes do not write to.
        EXPECT_EQ(canvas("mianmo_kongbai.png").getPixel(15, 15),
                  pattern(30, 30, 2).getPixel(15, 15));
    }
    // One decode for each of the three files, although the blank one serves as canvas, wash
    // source, layer copy and reset picture in each round.
    EXPECT_EQ(manager()->getDecodeCount(), 3u);
}

TEST_F(CanvasTest, AFileChangedOnDiskIsReadAgain) {
    writePicture("canvas.png", 20, 20, Color4B(0, 0, 0, 0));
    writePicture("colour.png", 20, 20, Color4B(255, 0, 0, 255));
    engine::Sprite* sprite = spriteFor("canvas.png");
    stroke(sprite, "canvas.png", "colour.png", DRAWTYPE_COPY, 3, false, {{10.f, 10.f}});
    EXPECT_EQ(nodePixel(canvas("canvas.png"), 10, 10), Color4B(255, 0, 0, 255));
    // Another picture under the same name (and another size of file), as a fresh build of the
    // assets would leave it.
    writePicture("colour.png", pattern(20, 20, 9));
    stroke(sprite, "canvas.png", "colour.png", DRAWTYPE_COPY, 3, false, {{10.f, 10.f}});
    EXPECT_EQ(nodePixel(canvas("canvas.png"), 10, 10), nodePixel(pattern(20, 20, 9), 10, 10));
    // One decode for canvas.png and two for colour.png, before and after it was rewritten.
    EXPECT_EQ(manager()->getDecodeCount(), 3u);
    // A source gone from disk paints nothing, as one that was never there.
    std::filesystem::remove(folder_ / "colour.png");
    // Clears the earlier paint first; otherwise (10, 10) would still hold the old colour and the
    // check could not tell whether the removed file had been used from memory.
    manager()->initDrawImage("canvas.png");
    stroke(sprite, "canvas.png", "colour.png", DRAWTYPE_COPY, 3, false, {{10.f, 10.f}});
    EXPECT_EQ(nodePixel(canvas("canvas.png"), 10, 10), Color4B(0, 0, 0, 0));
    EXPECT_EQ(logLinesContaining("cannot decode", "\"colour.png\""), 1u);
}

// ---------------------------------------------------------------- strokes gone wrong

TEST_F(CanvasTest, TouchesOutsideAStrokeDoNothing) {
    writePicture("canvas.png", 20, 20, Color4B(0, 0, 0, 0));
    writePicture("red.png", 20, 20, Color4B(255, 0, 0, 255));
    stroke(spriteFor("canvas.png"), "canvas.png", "red.png", DRAWTYPE_COPY, 3, true, {{5.f, 5.f}});
    // Held by value on purpose: a reference would follow the canvas, and the two counts below
    // would agree whatever the touches did.
    const Image before = canvas("canvas.png");
    // A move and a begin, both after the stroke has ended. Point (15, 15) is well clear of the
    // first disc, which covers columns 2 .. 8, so any new paint would raise the count.
    manager()->onMovedTouch({15.f, 15.f});
    manager()->onBeganTouch({15.f, 15.f});
    manager()->onEndTouch();
    EXPECT_EQ(changedPixels(canvas("canvas.png"), Color4B(0, 0, 0, 0)).size(),
              changedPixels(before, Color4B(0, 0, 0, 0)).size());
    EXPECT_EQ(manager()->getTexture(), nullptr);
}

TEST_F(CanvasTest, StrokeWithoutASpriteIsNotStarted) {
    writePicture("canvas.png", 20, 20, Color4B(0, 0, 0, 0));
    manager()->setDrawImage(nullptr, "canvas.png", "red.png", DRAWTYPE_COPY, 3, true);
    EXPECT_FALSE(manager()->isDrawing());
    EXPECT_EQ(logLinesContaining("no sprite", "\"canvas.png\""), 1u);
}

TEST_F(CanvasTest, MissingPicturesAreNamedAndPaintNothing) {
    writePicture("canvas.png", 20, 20, Color4B(0, 0, 0, 0));
    engine::Sprite* sprite = spriteFor("canvas.png");
    stroke(sprite, "canvas.png", "mask9.png", DRAWTYPE_COPY, 3, true, {{10.f, 10.f}, {12.f, 10.f}});
    EXPECT_EQ(changedPixels(canvas("canvas.png"), Color4B(0, 0, 0, 0)).size(), 0u);
    // Two touch points but one log line: the missing source is reported per stroke, not per event.
    EXPECT_EQ(logLinesContaining("\"mask9.png\""), 1u);

    // A canvas that cannot be decoded leaves the sprite showing its own picture.
    writePicture("red.png", 20, 20, Color4B(255, 0, 0, 255));
    engine::Texture* shown = sprite->getTexture();
    stroke(sprite, "kongbai9.png", "red.png", DRAWTYPE_COPY, 3, true, {{10.f, 10.f}});
    // The same texture object and the same size: the failed canvas must not replace the picture
    // with an empty one.
    EXPECT_EQ(sprite->getTexture(), shown);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(20, 20));
    EXPECT_EQ(logLinesContaining("\"kongbai9.png\""), 1u);
}

TEST_F(CanvasTest, SpriteGoneInTheMiddleOfAStroke) {
    writePicture("canvas.png", 20, 20, Color4B(0, 0, 0, 0));
    writePicture("red.png", 20, 20, Color4B(255, 0, 0, 255));
    // Both kinds are tried because the layer stroke shows its paint on a child of the sprite,
    // which goes away together with it.
    for (DRAWTYPE type : {DRAWTYPE_COPY, DRAWTYPE_LAYER}) {
        engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create("canvas.png");
        manager()->setDrawImage(sprite.get(), "canvas.png", "red.png", type, 3, true);
        manager()->onBeganTouch({5.f, 5.f});
        sprite.reset();
        // The pool may still hold the reference left by create, so dropping the test's own one is
        // not enough to destroy the sprite.
        engine::AutoreleasePool::drain();
        // The discs at x = 5 and x = 15 cover columns 2 .. 8 and 12 .. 18. Column 10, checked
        // below, is reached by the line fill alone, so it was painted after the sprite had gone.
        manager()->onMovedTouch({15.f, 5.f});
        manager()->onEndTouch();
        EXPECT_FALSE(manager()->isDrawing());
        // The canvas took the paint; whoever shows it next shows it.
        EXPECT_EQ(nodePixel(canvas("canvas.png"), 10, 5), Color4B(255, 0, 0, 255)) << type;
        // Without this the second kind would find the red of the first and pass without painting.
        manager()->initDrawImage("canvas.png");
    }
}

TEST_F(CanvasTest, ANewStrokeEndsAnOpenOne) {
    writePicture("canvas.png", 20, 20, Color4B(0, 0, 0, 0));
    writePicture("red.png", 20, 20, Color4B(255, 0, 0, 255));
    engine::Sprite* sprite = spriteFor("canvas.png");
    manager()->setDrawImage(sprite, "canvas.png", "red.png", DRAWTYPE_LAYER, 3, true);
    manager()->onBeganTouch({10.f, 10.f});
    ASSERT_EQ(sprite->getChildrenCount(), 1u);
    // No end call: the next pick-up lays the open layer stroke over its canvas first.
    manager()->setDrawImage(sprite, "canvas.png", "red.png", DRAWTYPE_COPY, 3, true);
    // No touch has been sent to the new stroke, so the missing overlay and the red pixel are both
    // the work of setDrawImage closing the old one. The source is opaque, so laying it over gives
    // exactly its colour.
    EXPECT_EQ(sprite->getChildrenCount(), 0u);
    EXPECT_EQ(nodePixel(canvas("canvas.png"), 10, 10), Color4B(255, 0, 0, 255));
    manager()->onEndTouch();
}

}  // namespace
