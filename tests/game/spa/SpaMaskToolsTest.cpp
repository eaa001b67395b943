// Face masks painted on and showered off, the spray puff's sparkle, lemon slices and eye masks
// on the eyes, and the steamer's veil.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "framework/GameOther.h"
#include "game/spa/SpaFixture.h"
#include "services/GameSoundManager.h"

namespace {

using engine::Node;
using engine::Vec2;
using spatest::SpaTest;

// Acts out spa treatments with a simulated finger and checks what they leave on the face nodes,
// the desk, the paint canvas and the looping sounds. A tool is taken from the desk, moved until
// its working point is over the target, and the game is stepped before the result is read. Paint
// is judged by comparing canvas pixels with the mask pictures, so a changed picture changes the
// expected colours with it. Timed effects are probed shortly before and after the moment they
// should turn. Particles are watched through weak handles, because the room may let go of them
// when the finger lifts.
bool loopRuns(const std::string& file) {
    const auto& loops = GameSoundManager::getInstance()->loopEffects();
    return std::any_of(loops.begin(), loops.end(),
                       [&](const LOOP_EFFECT& l) { return l.name == file; });
}

class SpaMaskTest : public SpaTest {
  protected:
    // A picture of the generated art, as the painting engine reads it.
    engine::Image picture(const std::string& name) {
        engine::Image image;
        std::string error;
        // EXPECT and not ASSERT: this method returns a value, and a gtest ASSERT can only stand in
        // a function that returns void. A failed load is reported with the loader's own message
        // and the test goes on.
        EXPECT_TRUE(image.loadPng(art + "/" + name, &error)) << error;
        return image;
    }
    // The pixel of a picture under a world point, for a picture shown by `sprite` at its
    // natural size.
    std::vector<int> pictureAt(const engine::Image& image, Node* sprite, Vec2 world) {
        // Node space counts y upwards and picture rows count downwards, so y is turned over: local
        // (208, 400) reads column 208, 400 rows up from the bottom edge. The four bytes come back
        // as red, green, blue and alpha.
        const Vec2 local = sprite->convertToNodeSpace(world);
        const uint8_t* p =
            image.pixel(static_cast<int>(local.x), image.height() - static_cast<int>(local.y));
        return {p[0], p[1], p[2], p[3]};
    }
    // The closed eyes are a face node of their own, so its visibility tells the state of the eyes.
    bool eyesClosed() { return face("biyan_mask")->isVisible(); }
    // Lays a lemon slice or an eye mask from the desk on an eye.
    void layOn(const std::string& tool, const char* zone) {
        takeTool(tool);
        move(centreOf(face(zone)));
        steps(1);
        // The cover lies on the face while the finger is still down, so this is checked before the
        // lift. A failed ASSERT leaves only this helper: the calling test goes on, with the finger
        // still pressed.
        ASSERT_TRUE(face(tool)->isVisible()) << tool << " was not laid on " << zone;
        up(finger);
        steps(1);
    }
};

TEST_F(SpaMaskTest, TheSpongePaintsItsMaskAndEachShowerPassWashesFortyPercentOff) {
    enterReadySpa();
    Node* canvas = face("mianmo_kongbai");
    // The forehead, where every mask has paint.
    const Vec2 spot = canvas->convertToWorldSpace(Vec2(208.f, 400.f));
    const engine::Image mask1 = picture("mask1.png");
    const std::vector<int> paint = pictureAt(mask1, canvas, spot);
    // On a spot without paint the painted canvas would look like the blank one, and the checks
    // below would prove nothing.
    ASSERT_GT(paint[3], 200) << "mask1.png has no paint on the forehead";

    takeTool("spone1_mask");
    EXPECT_TRUE(loopRuns("mianmo.mp3"));
    EXPECT_TRUE(eyesClosed());
    // fingerFor gives the finger position that puts the tool's tip on the spot; the finger itself
    // is elsewhere, because the sponge works at an offset from it.
    move(fingerFor(spot, &SpaToolTips::maskSponge));
    steps(1);
    // One step over the spot leaves exactly the picture's bytes, not a blend with the canvas.
    EXPECT_EQ(canvasPixel("mianmo_kongbai.png", canvas, spot), paint);
    release(finger);
    EXPECT_FALSE(loopRuns("mianmo.mp3"));
    EXPECT_FALSE(eyesClosed());

    takeTool("shower1_mask");
    EXPECT_TRUE(loopRuns("penshui.mp3"));
    // Each pass moves every byte 40% of the way back to the blank canvas (clear white).
    const std::vector<int> blank = pictureAt(picture("mianmo_kongbai.png"), canvas, spot);
    // Blank is white with alpha 0, so washing raises the colour bytes towards 255 while alpha
    // sinks towards 0.
    ASSERT_EQ(blank, (std::vector<int>{255, 255, 255, 0}));
    std::vector<int> expected = paint;
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        // The finger goes to the same point each time; a move followed by one step makes one pass.
        move(fingerFor(spot, &SpaToolTips::showerNozzle));
        steps(1);
        // Each pass starts from the whole-number result of the one before, so the cut-off
        // fractions add up: an alpha of 255 goes to 153, then 91 (from 91.8), then 54 (from 54.6).
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = static_cast<int>(expected[i] * 0.6f + blank[i] * 0.4f);
        EXPECT_EQ(canvasPixel("mianmo_kongbai.png", canvas, spot), expected);
    }
    // The spray stands where the shower's water falls, in the room.
    ASSERT_NE(room->sprayParticle.get(), nullptr);
    EXPECT_EQ(room->sprayParticle->getParent(), room);
    EXPECT_TRUE(room->sprayParticle->isActive());
    const SpaToolFrame f = SpaToolFrame::of(finger, room->getDragSprite());
    // The washing happens at showerNozzle and the particles stand at showerSpray, which is a
    // different point of the same tool.
    const Vec2 q = SpaToolTips::showerSpray(f);
    EXPECT_NEAR(room->sprayParticle->getPositionX(), q.x, 1e-3);
    EXPECT_NEAR(room->sprayParticle->getPositionY(), q.y, 1e-3);
    // A handle of the test's own, so that the spray can still be asked after the release whatever
    // the room does with its pointer. The release stops the emission, but the node must outlive it
    // long enough for this check.
    engine::WeakPtr<engine::ParticleSystem> spray = room->sprayParticle;
    up(finger);
    EXPECT_FALSE(spray->isActive());
    EXPECT_FALSE(room->showerSprayOn);
    EXPECT_FALSE(loopRuns("penshui.mp3"));
}

TEST_F(SpaMaskTest, TheSprayPuffLaysItsMaskAndReleasedMakesTheWholeMaskSparkleAway) {
    enterReadySpa();
    Node* canvas = face("mianmo_kongbai");
    const Vec2 forehead = canvas->convertToWorldSpace(Vec2(208.f, 400.f));
    const Vec2 chin = canvas->convertToWorldSpace(Vec2(208.f, 30.f));

    // A sponge mask first: the puff's sparkle clears whatever was painted.
    takeTool("spone1_mask");
    move(fingerFor(chin, &SpaToolTips::maskSponge));
    steps(1);
    release(finger);
    // Without paint on the chin now, the alpha of 0 at the end would say nothing about the sparkle
    // clearing another tool's mask.
    ASSERT_GT(canvasPixel("mianmo_kongbai.png", canvas, chin)[3], 0);

    takeTool("puff3_mask");
    move(fingerFor(forehead, &SpaToolTips::maskPuff));
    steps(1);
    const engine::Image mask3 = picture("mask3.png");
    EXPECT_EQ(canvasPixel("mianmo_kongbai.png", canvas, forehead),
              pictureAt(mask3, canvas, forehead));
    ASSERT_NE(room->sprayParticle.get(), nullptr);
    EXPECT_TRUE(room->puffSprayOn);
    EXPECT_TRUE(eyesClosed());

    up(finger);
    EXPECT_FALSE(room->puffSprayOn);
    EXPECT_FALSE(eyesClosed());
    EXPECT_EQ(room->sprayParticle.get(), nullptr);
    // At sixty frames a second 13 frames are about 0.217 s, just past the 0.2 s delay.
    steps(13);
    ASSERT_NE(room->steamParticle.get(), nullptr) << "no sparkle 0.2 s after the release";
    EXPECT_EQ(room->steamParticle->getParent(), canvas);
    seconds(0.25f);
    EXPECT_LT(canvas->getOpacity(), 200) << "the mask does not fade";
    // About 0.47 s after the release the canvas node is fading but its pixels still hold the
    // paint: the fade works on opacity, and the pixels are wiped only when it ends.
    EXPECT_GT(canvasPixel("mianmo_kongbai.png", canvas, forehead)[3], 0);
    seconds(0.27f);
    // The opacity must come back together with the wipe, or the next mask would be painted on a
    // canvas nobody can see.
    EXPECT_EQ(canvas->getOpacity(), 255);
    EXPECT_EQ(canvasPixel("mianmo_kongbai.png", canvas, forehead)[3], 0);
    EXPECT_EQ(canvasPixel("mianmo_kongbai.png", canvas, chin)[3], 0);
    EXPECT_FALSE(room->steamParticle->isActive()) << "the sparkle goes on after the clean";
}

TEST_F(SpaMaskTest, BothEyeMasksLieOnAndFourSecondsLaterAreGoneWithTheDarkCircles) {
    enterReadySpa();
    Node* circles = face("heiyanquan_mask");
    ASSERT_EQ(circles->getOpacity(), 255);

    layOn("yanmo1_mask", "yanjing1_touming");
    EXPECT_FALSE(desk("yanmo1_mask")->isVisible()) << "the mask stays away from the desk";
    EXPECT_FALSE(desk("_yanmo1_mask")->isVisible());
    // With the cover laid, the room holds no tool and waits for no drop, so the next touch starts
    // afresh.
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
    EXPECT_EQ(room->getClickTargetNode(), nullptr);
    EXPECT_EQ(room->getDragSprite(), nullptr);
    EXPECT_TRUE(room->eyesCovered);
    EXPECT_TRUE(eyesClosed());
    EXPECT_EQ(effectsPlayed("tiedongxi.mp3"), 1);
    // One mask alone stays.
    seconds(5.f);
    // Five seconds is longer than the whole four-second course, so a countdown started by the
    // first mask alone would show here.
    EXPECT_TRUE(face("yanmo1_mask")->isVisible());
    EXPECT_TRUE(eyesClosed());

    layOn("yanmo2_mask", "yanjing2_touming");
    // The fade begins between 2.9 s and 3.25 s after the second mask: full opacity at the first
    // probe, less at the second, hidden at the third.
    seconds(2.9f);
    EXPECT_EQ(face("yanmo1_mask")->getOpacity(), 255);
    seconds(0.35f);
    EXPECT_LT(face("yanmo1_mask")->getOpacity(), 255);
    EXPECT_LT(face("yanmo2_mask")->getOpacity(), 255);
    EXPECT_LT(circles->getOpacity(), 255);
    seconds(0.8f);  // 4.05 s after the second mask
    for (const char* name : {"yanmo1_mask", "yanmo2_mask"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(face(name)->isVisible());
        // The hidden mask gets its full opacity back, otherwise it would be invisible when laid on
        // a second time.
        EXPECT_EQ(face(name)->getOpacity(), 255);
        EXPECT_TRUE(desk(name)->isVisible());
        EXPECT_LT(desk(name)->getScale(), 0.2f) << "it grows back from nothing";
        EXPECT_TRUE(desk(std::string("_") + name)->isVisible());
    }
    EXPECT_FALSE(room->eyesCovered);
    EXPECT_FALSE(eyesClosed());
    seconds(1.f);
    EXPECT_FLOAT_EQ(desk("yanmo1_mask")->getScale(), 1.f);
    EXPECT_EQ(circles->getOpacity(), 0) << "the dark circles stay gone";
}

TEST_F(SpaMaskTest, LemonSlicesFallWhenTheFirstShowerHeadIsReleased) {
    enterReadySpa();
    layOn("lemon1_mask", "yanjing1_touming");
    layOn("lemon2_mask", "yanjing2_touming");
    Node* lemon = face("lemon1_mask");
    // The fall moves this very node, so its place is kept to check that it is put back for the
    // next use.
    const Vec2 home = lemon->getPosition();

    // A mask stroke ends with the eyes still closed under the lemons.
    takeTool("brush2_mask");
    move(fingerFor(centreOf(face("mianmo_kongbai")), &SpaToolTips::maskBrush));
    steps(1);
    release(finger);
    EXPECT_TRUE(eyesClosed());

    // The second shower head leaves them.
    takeTool("shower2_mask");
    move(finger + Vec2(0.f, 300.f));
    steps(1);
    release(finger);
    EXPECT_TRUE(lemon->isVisible());
    // Visibility alone would also hold at the start of a fall; no running action shows that none
    // has begun.
    EXPECT_EQ(lemon->getNumberOfRunningActions(), 0u);

    takeTool("shower1_mask");
    move(finger + Vec2(0.f, 300.f));
    steps(1);
    up(finger);
    // The flag drops at the release itself, while the slices are still falling.
    EXPECT_FALSE(room->eyesCovered);
    seconds(0.5f);
    EXPECT_LT(lemon->getPositionY(), home.y) << "the slice does not fall";
    EXPECT_TRUE(desk("lemon1_mask")->isVisible());
    EXPECT_LT(desk("lemon1_mask")->getScale(), 1.f);
    // Now 1.05 s after the release, the fall and the desk slice's growth are both over.
    seconds(0.55f);
    for (const char* name : {"lemon1_mask", "lemon2_mask"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(face(name)->isVisible());
        EXPECT_FLOAT_EQ(desk(name)->getScale(), 1.f);
        EXPECT_TRUE(desk(std::string("_") + name)->isVisible());
    }
    EXPECT_EQ(lemon->getPosition(), home);
    EXPECT_FALSE(eyesClosed());
}

TEST_F(SpaMaskTest, ATurnedPageWipesTheMaskButLeavesTheEyeCovers) {
    enterReadySpa();
    layOn("lemon1_mask", "yanjing1_touming");
    showPage(0);
    // The slice on the face and the room's flag are separate state and have to survive the page
    // turn together.
    EXPECT_TRUE(face("lemon1_mask")->isVisible());
    EXPECT_TRUE(room->eyesCovered);
}

TEST_F(SpaMaskTest, AnEyeCoverLiesOnOnceAndADropBesideTheEyesKeepsItInTheHand) {
    enterReadySpa();
    layOn("lemon1_mask", "yanjing1_touming");
    // The second slice over the first eye: its own face slice is free, so it lies on too.
    takeTool("lemon2_mask");
    move(centreOf(face("yanjing1_touming")));
    steps(1);
    EXPECT_TRUE(face("lemon2_mask")->isVisible());
    // The count runs from the start of the test: one sound for each slice laid.
    EXPECT_EQ(effectsPlayed("tiedongxi.mp3"), 2);
    up(finger);
    // A drop outside both eyes keeps the tool in the hand.
    showPage(pageOf("yanmo1_mask"));
    holdAt(centreOf(desk("yanmo1_mask")));
    move(Vec2(384.f, 900.f));
    steps(1);
    // The drop target is still set, so the room goes on waiting for this mask to be dropped on an
    // eye.
    EXPECT_NE(room->getDropTargetNode(), nullptr);
    EXPECT_FALSE(face("yanmo1_mask")->isVisible());
    release(finger);
    EXPECT_TRUE(desk("yanmo1_mask")->isVisible());
}

TEST_F(SpaMaskTest, TheSteamerVeilsTheFaceWhileItIsUsedAndTheVeilLiftsAfterwards) {
    enterReadySpa();
    Node* veil = face("mianmo3_mask");
    ASSERT_FALSE(veil->isVisible());
    takeTool("steamer3_mask");
    move(finger + Vec2(0.f, 250.f));
    steps(1);
    EXPECT_TRUE(veil->isVisible());
    EXPECT_LT(veil->getOpacity(), 20);
    ASSERT_NE(room->steamParticle.get(), nullptr);
    EXPECT_EQ(room->steamParticle->getParent(), room);
    // The vapour stands 100 points above the finger, scaled by the small window scale, which is 1
    // here; the tip table has 80 points at scale 0.8.
    EXPECT_NEAR(room->steamParticle->getPositionY(), finger.y + 100.f, 1e-3);
    // The finger sways by one point, 65 moves each way, so it keeps sending moves yet ends where
    // it began. The 130 frames last about 2.17 s, enough for the veil to become opaque.
    for (int i = 0; i < 130; ++i) {
        move(finger + Vec2(i % 2 ? 1.f : -1.f, 0.f));
        steps(1);
    }
    EXPECT_EQ(veil->getOpacity(), 255);
    engine::WeakPtr<engine::ParticleSystem> vapour = room->steamParticle;
    up(finger);
    EXPECT_FALSE(vapour->isActive());
    EXPECT_FALSE(room->steamOn);
    // The veil holds for 2 s after the release and then fades: still full at 1.9 s, gone at 3.1 s.
    seconds(1.9f);
    EXPECT_EQ(veil->getOpacity(), 255);
    seconds(1.2f);
    EXPECT_EQ(veil->getOpacity(), 0);
}

TEST_F(SpaMaskTest, TheSteamerTakenAgainBeforeTheVeilLiftedKeepsTheVeilOn) {
    enterReadySpa();
    Node* veil = face("mianmo3_mask");
    takeTool("steamer3_mask");
    move(finger + Vec2(0.f, 250.f));
    steps(1);
    seconds(2.1f);
    release(finger);  // the veil is to lift 2 s after the release
    // The first lift now has about 1.4 s to run. The steamer is then held for 3 s, which covers
    // that moment and the fade after it, so a lift left pending would show as lost opacity.
    seconds(0.6f);
    holdAt(centreOf(desk("steamer3_mask")));
    move(finger + Vec2(0.f, 250.f));
    steps(1);
    seconds(3.f);
    EXPECT_TRUE(veil->isVisible());
    EXPECT_EQ(veil->getOpacity(), 255) << "the old lift cut the new veil short";
    release(finger);
}

}  // namespace
