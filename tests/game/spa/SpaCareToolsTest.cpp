// Detail care in the spa: acne needle and cream, tweezers and razor, freckle powder, the powder
// brush, the nose strip and the double-eyelid sticker on their guides, the ear and lip swabs,
// and the lip balm, sponge and eye-essence brush painting their layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "framework/DrawImageManager.h"
#include "framework/GameOther.h"
#include "game/spa/SpaFixture.h"
#include "services/GameSoundManager.h"

namespace {

using engine::Node;
using engine::Vec2;
using spatest::SpaTest;

// Holds spa tools over the face and checks what the tip of each does to the nodes below it. A test
// enters the ready spa, takes a tool from the desk, moves the finger and lets go; fingerFor()
// converts a target into the finger position that puts the tip, not the finger, on it. Spots and
// hairs are judged by opacity, stickers by visibility and fades along a timeline, and paint by the
// pixels of the canvas picture. A move is handled at once, while the fades it starts need steps or
// seconds to run.
class SpaCareTest : public SpaTest {
  protected:
    bool eyesClosed() { return face("biyan_mask")->isVisible(); }
    // A spot's centre in the world.
    Vec2 at(const std::string& spot) { return centreOf(face(spot)); }
    Node* spotPart(int spot, const char* part) {
        Node* group = face("ance" + std::to_string(spot));
        return group ? group->getChildByName(part) : nullptr;
    }
    // Strokes the tip of the tool in the hand back and forth by one point over `target`,
    // `moves` times.
    void scrub(Vec2 target, Vec2 (*tip)(const SpaToolFrame&), int moves) {
        // Computed once, so the tool must have finished turning before the call, or the tip would
        // wander off the target. Positions alternate between hand and hand + 1, and the step after
        // a move lets its effect land before the next one.
        const Vec2 hand = fingerFor(target, tip);
        for (int i = 0; i < moves; ++i) {
            move(hand + Vec2(i % 2 ? 1.f : 0.f, 0.f));
            steps(1);
        }
    }
    int particlesOnFace() {
        int n = 0;
        for (Node* child : room->getReaderUINode()->getChildren())
            n += child->kindName() == std::string("particles");
        return n;
    }
    int starBursts() {
        int n = 0;
        for (Node* child : room->getReaderUINode()->getChildren()) n += child->getTag() == 1102;
        return n;
    }
};

TEST_F(SpaCareTest, TheNeedlePopsAPimpleAndTheCreamThenClearsItsMark) {
    enterReadySpa();
    Node* pimple = spotPart(1, "acne_mask1");
    Node* mark = spotPart(1, "acne_mask2");
    ASSERT_TRUE(pimple && mark);

    // The cream does nothing where the needle has not been.
    takeTool("qudougao_mask");
    // The aim is correct, but the pimple above this mark has not been popped yet, so the mark must
    // stay at 255.
    move(fingerFor(centreOf(mark), &SpaToolTips::acneCream));
    steps(1);
    EXPECT_EQ(mark->getOpacity(), 255);
    release(finger);

    takeTool("acne_needle3_mask");
    seconds(0.35f);  // the needle has turned to its working angle
    move(fingerFor(centreOf(pimple), &SpaToolTips::acneNeedle));
    // A hit shows as 254 before the clock is run on: the touch takes off one, and the fade does
    // the rest within 1.1 s. A spot that was not hit still reads 255.
    EXPECT_EQ(pimple->getOpacity(), 254);
    EXPECT_GT(room->getDragSprite()->getNumberOfRunningActions(), 0u)
        << "the needle does not shake";
    seconds(1.1f);
    EXPECT_EQ(pimple->getOpacity(), 0);
    EXPECT_EQ(mark->getOpacity(), 255) << "the needle took the mark too";
    release(finger);

    takeTool("qudougao_mask");
    move(fingerFor(centreOf(mark), &SpaToolTips::acneCream));
    EXPECT_EQ(mark->getOpacity(), 254);
    seconds(1.1f);
    EXPECT_EQ(mark->getOpacity(), 0);
    release(finger);
    // The other five are untouched.
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(spotPart(i, "acne_mask1")->getOpacity(), 255) << i;
}

TEST_F(SpaCareTest, TheTweezersPluckOneHairPerMove) {
    enterReadySpa();
    Node* group = face("zamei1_mask");
    ASSERT_NE(group, nullptr);
    Node* first = group->getChildren()[0];
    Node* second = group->getChildren()[1];
    // Between two hairs: a 30-point square reaches both.
    const Vec2 between = (centreOf(first) + centreOf(second)) * 0.5f;
    // Shows first that both hairs are within reach; otherwise the second could survive the move
    // merely by being too far away.
    ASSERT_TRUE(GameOther::getIsClickRectNode(first, between, 30, false));
    ASSERT_TRUE(GameOther::getIsClickRectNode(second, between, 30, false));

    takeTool("browclipper1_mask");
    seconds(0.35f);
    const Vec2 hand = fingerFor(between, &SpaToolTips::tweezers);
    move(hand);
    EXPECT_EQ(first->getOpacity(), 254);
    EXPECT_EQ(second->getOpacity(), 255) << "two hairs in one move";
    EXPECT_EQ(effectsPlayed("jianzi.mp3"), 1);
    // This picture marks a snap in progress, and within 0.25 s the former one is back. The sound
    // waits for the snap to end, but plucking does not, as the second hair shows.
    EXPECT_EQ(room->getDragSprite()->getPictureName(), "browclipper_3_mask.png");
    EXPECT_EQ(particlesOnFace(), 1) << "one plucked hair, one flying hair";

    // The next move takes the next hair, but the tweezers are still closing: no second snap.
    move(hand + Vec2(1.f, 0.f));
    EXPECT_EQ(second->getOpacity(), 254);
    EXPECT_EQ(effectsPlayed("jianzi.mp3"), 1);
    seconds(0.25f);
    EXPECT_EQ(room->getDragSprite()->getPictureName(), "browclipper3_mask.png");
    seconds(1.f);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    release(finger);
}

TEST_F(SpaCareTest, TheRazorShavesStrayHairsAtItsEdge) {
    enterReadySpa();
    Node* hair = face("zamei2_mask")->getChildren()[0];
    takeTool("xiumeidao_JQ");
    move(fingerFor(centreOf(hair), &SpaToolTips::browRazor));
    EXPECT_EQ(hair->getOpacity(), 254);
    release(finger);
}

TEST_F(SpaCareTest, ThePowderPuffFadesTheFrecklesWhileItTouchesThem) {
    enterReadySpa();
    Node* freckles = face("queban_mask");
    takeTool("puff4_mask");
    // Beside the freckles: powder, but no fade.
    move(centreOf(freckles) + Vec2(0.f, 200.f));
    steps(1);
    ASSERT_NE(room->powderParticle.get(), nullptr);
    EXPECT_TRUE(room->powderOn);
    EXPECT_EQ(freckles->getOpacity(), 255);
    EXPECT_EQ(freckles->getNumberOfRunningActions(), 0u);
    const auto& loops = GameSoundManager::getInstance()->loopEffects();
    EXPECT_TRUE(std::any_of(loops.begin(), loops.end(),
                            [](const LOOP_EFFECT& l) { return l.name == "fenpu.wav"; }));
    for (int i = 0; i < 30; ++i) {
        move(centreOf(freckles) + Vec2(i % 2 ? 2.f : -2.f, 0.f));
        steps(1);
    }
    EXPECT_LT(freckles->getOpacity(), 255);
    // Thirty strokes have touched the freckles, yet one action runs: a new fade replaces the old
    // one, so rubbing faster does not stack fades.
    EXPECT_EQ(freckles->getNumberOfRunningActions(), 1u) << "each stroke restarts one fade";
    // Still reachable after the lift: the powder is switched off then, not removed on the spot.
    engine::WeakPtr<engine::ParticleSystem> powder = room->powderParticle;
    up(finger);
    EXPECT_FALSE(room->powderOn);
    EXPECT_FALSE(powder->isActive());
    EXPECT_TRUE(GameSoundManager::getInstance()->loopEffects().empty());
    // The last fade goes on without the finger and is finished 2.1 s after the lift.
    seconds(2.1f);
    EXPECT_EQ(freckles->getOpacity(), 0);
}

TEST_F(SpaCareTest, ThePowderBrushDustsWithoutChangingTheFace) {
    enterReadySpa();
    takeTool("brush_mask");
    seconds(0.35f);
    move(Vec2(384.f, 700.f));
    steps(1);
    ASSERT_NE(room->powderParticle.get(), nullptr);
    const SpaToolFrame f = SpaToolFrame::of(finger, room->getDragSprite());
    const Vec2 p = SpaToolTips::powderBrush(f);
    EXPECT_NEAR(room->powderParticle->getPositionX(), p.x, 1e-3);
    EXPECT_NEAR(room->powderParticle->getPositionY(), p.y, 1e-3);
    release(finger);
    EXPECT_FALSE(room->powderOn);
}

TEST_F(SpaCareTest, TheNoseStripSticksOnItsGuideAndLiftsTheBlackheads) {
    enterReadySpa();
    Node* guide = face("_bitie_xuxian_sqj");
    Node* strip = face("_bitie_sqj");
    Node* blackheads = face("biziheitou_lxy");
    Node* box = desk("bitiehe_JQ");
    showPage(pageOf("bitiehe_JQ"));
    // The guide answers to the touch itself; the box is checked as held 9 steps later.
    down(centreOf(box));
    EXPECT_TRUE(guide->isVisible());
    EXPECT_GT(guide->getNumberOfRunningActions(), 0u) << "the guide does not blink";
    steps(9);
    ASSERT_EQ(room->getDropTargetNode(), box);
    EXPECT_TRUE(box->isVisible()) << "the box stays on the desk";
    EXPECT_EQ(room->getDragSprite()->getPictureName(), "_bitie_sqj.png");

    // Beside the guide the strip stays in the hand.
    move(centreOf(guide) + Vec2(0.f, 150.f));
    steps(1);
    EXPECT_EQ(room->getDropTargetNode(), box);
    // Reaching the guide ends the hold without waiting for the lift: this move clears both targets
    // and the drag sprite. The lift that follows finds nothing in the hand and must not undo the
    // sticking.
    move(centreOf(guide));
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
    EXPECT_EQ(room->getClickTargetNode(), nullptr);
    EXPECT_EQ(room->getDragSprite(), nullptr);
    EXPECT_FALSE(guide->isVisible());
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->getOpacity(), 0);
    EXPECT_EQ(effectsPlayed("tiedongxi.mp3"), 1);
    up(finger);
    EXPECT_TRUE(desk("_bitiehe_JQ")->isVisible());
    // Times add up from the lift. At 0.6 s the strip is opaque, at 3.4 s the blackheads are still
    // whole, at 3.7 s they are fading, and at 4.2 s both they and the strip are gone.
    seconds(0.6f);
    EXPECT_EQ(strip->getOpacity(), 255);
    seconds(2.8f);
    EXPECT_EQ(blackheads->getOpacity(), 255);
    seconds(0.3f);  // 3.6 s
    EXPECT_LT(blackheads->getOpacity(), 255);
    seconds(0.5f);
    EXPECT_EQ(blackheads->getOpacity(), 0);
    EXPECT_EQ(strip->getOpacity(), 0);

    // A strip let go elsewhere hides the guide again.
    holdAt(centreOf(box));
    move(finger + Vec2(0.f, 120.f));
    steps(1);
    EXPECT_TRUE(guide->isVisible());
    release(finger);
    // Hiding the guide is not enough; its blink has to be stopped as well, which the count of
    // running actions checks.
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(guide->getNumberOfRunningActions(), 0u);
}

TEST_F(SpaCareTest, TheEyelidStickerSticksOnItsGuideAndLeavesADoubleEyelid) {
    enterReadySpa();
    Node* guide = face("_shuangyanpitie_xuxian_sqj");
    Node* sticker = face("_shuangyanpitie_sqj");
    Node* lid = face("shuangyanpi_zb");
    Node* tool = desk("shuangyanpi_2_JQ");
    showPage(pageOf("shuangyanpi_2_JQ"));
    down(centreOf(tool));
    EXPECT_TRUE(guide->isVisible());
    EXPECT_TRUE(eyesClosed());
    steps(9);
    ASSERT_EQ(room->getDropTargetNode(), tool);
    // Unlike the nose strip's box, the sticker itself leaves the desk while it is held, and
    // returns once it has been stuck on.
    EXPECT_FALSE(tool->isVisible());
    move(centreOf(guide));
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
    EXPECT_FALSE(guide->isVisible());
    EXPECT_FALSE(eyesClosed());
    EXPECT_TRUE(tool->isVisible()) << "the next sticker lies on the desk";
    EXPECT_TRUE(desk("_shuangyanpi_2_JQ")->isVisible());
    EXPECT_TRUE(sticker->isVisible());
    up(finger);
    // Counted from the lift, the double eyelid is absent at 3.4 s and present at 3.6 s, and the
    // sticker has faded out by 4.2 s.
    seconds(3.4f);
    EXPECT_FALSE(lid->isVisible());
    seconds(0.2f);
    EXPECT_TRUE(lid->isVisible());
    seconds(0.6f);
    EXPECT_EQ(sticker->getOpacity(), 0);
    EXPECT_TRUE(lid->isVisible()) << "the double eyelid stays";
}

TEST_F(SpaCareTest, AnEyelidStickerLetGoElsewhereStopsItsGuideAndOpensTheEyes) {
    enterReadySpa();
    Node* guide = face("_shuangyanpitie_xuxian_sqj");
    // The other sticker tool, with the same guide. Nothing gets stuck here, so the release has to
    // undo what the touch switched on: guide, blink and closed eyes.
    takeTool("shuangyanpi_1_JQ");
    ASSERT_TRUE(guide->isVisible());
    ASSERT_TRUE(eyesClosed());
    move(Vec2(384.f, 450.f));
    steps(1);
    release(finger);
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(guide->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(eyesClosed());
    EXPECT_FALSE(face("_shuangyanpitie_sqj")->isVisible());
}

TEST_F(SpaCareTest, TheEarSwabRemovesTheDirtAfterAboutFortyEightStrokesWithAStarBurst) {
    enterReadySpa();
    Node* dirt = face("erbuwugou1_lxy");
    takeTool("ear_mianqian_JQ");
    const Vec2 hand = fingerFor(centreOf(dirt), &SpaToolTips::earSwab);
    int strokes = 0;
    // Stroke n reads 255 - 5(n - 1) and removes the dirt if that is below 20. Stroke 48 reads 20
    // and leaves 15; stroke 49 reads 15 and ends it, so visible dirt stays at 15 or more. The
    // limit of 100 stops the loop if the dirt never goes.
    while (dirt->isVisible() && strokes < 100) {
        move(hand + Vec2(strokes % 2 ? 1.f : 0.f, 0.f));
        steps(1);
        ++strokes;
        if (dirt->isVisible()) {
            EXPECT_GE(dirt->getOpacity(), 15) << strokes;
        }
    }
    // 255 down in steps of 5, each landing a step after it is read: gone at the 49th stroke.
    EXPECT_EQ(strokes, 49);
    EXPECT_GE(starBursts(), 1);
    EXPECT_GE(effectsPlayed("buttonclothes.mp3"), 1);
    release(finger);
}

TEST_F(SpaCareTest, TheEarDirtsQueuedFadeStepsNeverWrapBelowNothing) {
    enterReadySpa();
    Node* dirt = face("erbuwugou2_lxy");
    // From 3, a fade step of 5 would lead to -2, which reads as 254 when it wraps in a byte. The
    // dirt is hidden at once, but steps already queued still run and have to stop at 0.
    dirt->setOpacity(3);
    takeTool("ear_mianqian_JQ");
    move(fingerFor(centreOf(dirt), &SpaToolTips::earSwab));
    EXPECT_FALSE(dirt->isVisible()) << "below 20 at the stroke: gone";
    steps(2);
    EXPECT_EQ(dirt->getOpacity(), 0);
    release(finger);
}

TEST_F(SpaCareTest, TheLipSwabRemovesTheSpotInFortyEightStrokesAndTheHintArrow) {
    enterReadySpa();
    Node* spot = face("zhi_lxy");
    showPage(pageOf("mianbang_JQ"));
    holdAt(centreOf(desk("mianbang_JQ")));
    ASSERT_NE(room->getDropTargetNode(), nullptr);
    ASSERT_NE(GameOther::arrowSprite.get(), nullptr);
    scrub(centreOf(spot), &SpaToolTips::lipSwab, 1);
    EXPECT_EQ(GameOther::arrowSprite.get(), nullptr);
    EXPECT_EQ(spot->getOpacity(), 250);
    // Makes 47 strokes in all: 255 - 47 * 5 = 20, still visible. The 48th hides the spot at 15,
    // one stroke earlier than the ear dirt.
    scrub(centreOf(spot), &SpaToolTips::lipSwab, 46);
    EXPECT_TRUE(spot->isVisible());
    EXPECT_EQ(spot->getOpacity(), 20);
    EXPECT_EQ(starBursts(), 0);
    scrub(centreOf(spot), &SpaToolTips::lipSwab, 1);
    EXPECT_FALSE(spot->isVisible());
    EXPECT_EQ(starBursts(), 1);
    EXPECT_EQ(effectsPlayed("buttonclothes.mp3"), 1);
    // A hidden spot is not hit again.
    scrub(centreOf(spot), &SpaToolTips::lipSwab, 5);
    EXPECT_EQ(spot->getOpacity(), 15);
    release(finger);
}

// The source picture and the layer have to match in size, because a pixel found in the one is
// looked up in the other.
struct LayerCase {
    const char* tool;
    const char* layer;   // face node
    const char* canvas;  // its blank picture
    const char* source;  // the finished look
    Vec2 (*tip)(const SpaToolFrame&);
    bool closesEyes;
};

const LayerCase kLayers[] = {
    {"runchungao_JQ", "runchungao_touming", "runchungao_touming.png", "runchungao_lxy.png",
     &SpaToolTips::lipBalm, false},
    {"haimian_JQ", "erduorunfulu_touming", "erduorunfulu_touming.png", "erduorunfulu_lxy.png",
     &SpaToolTips::earSponge, false},
    {"yanbujinghuashuazi_JQ", "yanbujinghua_touming_lxy", "yanbujinghua_touming_lxy.png",
     "yanbujinghua_lxy.png", &SpaToolTips::eyeEssenceBrush, true},
};

class SpaLayerTest : public SpaCareTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(SpaLayerTest, ThePaintingToolsCopyTheirLookIntoTheirLayer) {
    const LayerCase& c = GetParam();
    enterReadySpa();
    Node* layer = face(c.layer);
    engine::Image source;
    std::string error;
    ASSERT_TRUE(source.loadPng(art + "/" + c.source, &error)) << error;
    // The painted pixel nearest the middle of the finished look's paint.
    double sx = 0, sy = 0, n = 0;
    // Sums the positions of pixels with alpha over 200, so sx / n and sy / n give the middle of
    // the paint. That point may itself be bare, as between two patches at x = 10 and x = 30, so
    // the next loops look for the painted pixel nearest to it.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (source.pixel(x, y)[3] > 200) sx += x, sy += y, ++n;
    ASSERT_GT(n, 0) << c.source << " holds no paint";
    int bestX = -1, bestY = -1;
    double best = 1e18;
    // Row 0 is left out: the conversion below would put it at height + 0.5, above the layer's
    // upper edge, while row 1 lands at height - 0.5.
    for (int y = 1; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const double d = (x - sx / n) * (x - sx / n) + (y - sy / n) * (y - sy / n);
            if (source.pixel(x, y)[3] > 200 && d < best) best = d, bestX = x, bestY = y;
        }
    // Image rows run down and node coordinates up, hence the subtraction: at a height of 100,
    // column 30 of row 40 becomes (30.5, 60.5).
    const Vec2 target = layer->convertToWorldSpace(
        Vec2(bestX + 0.5f, static_cast<float>(source.height() - bestY) + 0.5f));
    const uint8_t* look = source.pixel(bestX, bestY);
    const std::vector<int> finished = {look[0], look[1], look[2], look[3]};
    // The canvas must be clear here beforehand, or a match after the stroke would prove nothing.
    ASSERT_EQ(canvasPixel(c.canvas, layer, target)[3], 0);

    takeTool(c.tool);
    EXPECT_TRUE(DrawImageManager::getInstance()->isDrawing());
    EXPECT_EQ(DrawImageManager::getInstance()->getTargetSprite(), layer);
    move(fingerFor(target, c.tip));
    steps(1);
    const std::vector<int> painted = canvasPixel(c.canvas, layer, target);
    EXPECT_EQ(painted, finished) << "the tip did not paint the finished look";
    EXPECT_EQ(eyesClosed(), c.closesEyes);
    release(finger);
    EXPECT_FALSE(DrawImageManager::getInstance()->isDrawing()) << "the stroke did not end";
    EXPECT_FALSE(eyesClosed());
    // The paint stays for the visit.
    EXPECT_EQ(canvasPixel(c.canvas, layer, target), painted);
}

// The tool name becomes part of the test name, so it has to be unique in the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Layers, SpaLayerTest, ::testing::ValuesIn(kLayers),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST_F(SpaCareTest, AFaceWithoutItsNodesSkipsTheStepsAndSaysSoOnce) {
    logMayComplain = true;
    enterReadySpa();
    // Removed once the spa is ready, so that the tools meet the gap while working. The puff then
    // moves five times, yet a single line about its node may appear.
    for (const char* name : {"erduo", "queban_mask"})
        room->getReaderUINode()->removeChild(face(name));
    takeTool("puff4_mask");
    for (int i = 0; i < 5; ++i) {
        move(Vec2(384.f, 600.f + i));
        steps(1);
    }
    release(finger);
    takeTool("ear_mianqian_JQ");
    move(Vec2(180.f, 650.f));
    steps(1);
    release(finger);
    const auto& lines = engine::logLines();
    auto count = [&](const std::string& text) {
        // Compares whole lines, so the texts below must equal the logged ones to the character.
        return std::count(lines.begin(), lines.end(), text);
    };
    EXPECT_EQ(count("ButtonMediator: the face layout has no node \"queban_mask\"; that step is "
                    "skipped"),
              1);
    EXPECT_EQ(count("ButtonMediator: the face layout has no node \"erduo\"; that step is skipped"),
              1);
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
}

}  // namespace
