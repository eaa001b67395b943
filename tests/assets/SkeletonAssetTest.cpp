// The make-up shop's animated figure as the game gets it: "skeleton.json" and "skeleton.atlas"
// from the generated folder load with the engine's reader without a complaint, "animation" plays
// on the fixed clock, completes and starts again the way the street replays it, ends in the pose
// it starts from, and the figure draws on the shop's hanging board where it belongs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/Atlas.h"
#include "engine/io/SceneReader.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SkeletonAnimation.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

class StreetFigure : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        oldRoot_ = TextureCache::instance().assetRoot();
        TextureCache::instance().removeAll();
        TextureCache::instance().setAssetRoot(SALON_BUILD_DIR "/assets");
    }
    void TearDown() override {
        TextureCache::instance().removeAll();
        TextureCache::instance().setAssetRoot(oldRoot_);
        EngineTest::TearDown();
    }

    // The figure as the street makes it, with its completions counted.
    SkeletonAnimation* figure() {
        SkeletonAnimation* node =
            SkeletonAnimation::createWithFiles("skeleton.json", "skeleton.atlas", 1.f);
        node->setCompleteListener([this](int track, int) {
            EXPECT_EQ(track, 0);
            completions.push_back(stepsRun);
        });
        return node;
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            ++stepsRun;
            steps(1);
        }
    }
    std::string log() const {
        std::string all;
        for (const std::string& line : logLines()) all += line + "\n";
        return all;
    }

    std::vector<int> completions;  // the step on which each completion came
    int stepsRun = 0;

  private:
    std::string oldRoot_;
};

// Pixels where two renders differ, as a box in target pixels (y down).
struct Diff {
    int count = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

Diff difference(const Image& a, const Image& b) {
    Diff d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
            const int delta = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) +
                              std::abs(p.a - q.a);
            if (delta <= 24) continue;
            ++d.count;
            d.minX = std::min(d.minX, x);
            d.maxX = std::max(d.maxX, x);
            d.minY = std::min(d.minY, y);
            d.maxY = std::max(d.maxY, y);
        }
    }
    return d;
}

}  // namespace

TEST_F(StreetFigure, LoadsCleanlyPlaysAndIsReplayedAfterEachCompletion) {
    Scene* scene = runScene();
    SkeletonAnimation* node = figure();
    ASSERT_TRUE(node->isValid()) << log();
    EXPECT_TRUE(logLines().empty()) << log();
    scene->addChild(node);
    // The street queues "animation" once and queues it again from each completion.
    node->setCompleteListener([&](int track, int) {
        EXPECT_EQ(track, 0);
        completions.push_back(stepsRun);
        EXPECT_TRUE(node->addAnimation(0, "animation", false));
    });
    ASSERT_TRUE(node->addAnimation(0, "animation", false));
    ASSERT_NE(node->getSkeletonData()->findAnimation("animation"), nullptr);
    const float length = node->getSkeletonData()->findAnimation("animation")->duration;
    EXPECT_GE(length, 1.5f);
    EXPECT_LE(length, 2.5f);

    run(static_cast<int>(std::ceil(length * 60)) + 1);
    ASSERT_EQ(completions.size(), 1u) << "the first completion comes after the animation's length";
    EXPECT_NEAR(completions[0] / 60.0, length, 1.5 / 60.0);
    run(static_cast<int>(std::ceil(length * 60)));
    ASSERT_EQ(completions.size(), 2u) << "queued again, it plays again";
    EXPECT_NEAR((completions[1] - completions[0]) / 60.0, length, 1.5 / 60.0);
    EXPECT_EQ(node->getCurrentAnimationName(), "animation");
    EXPECT_TRUE(logLines().empty()) << log();
}

TEST_F(StreetFigure, EndsInThePoseItStartsFromAndMovesInBetween) {
    Scene* scene = runScene();
    SkeletonAnimation* node = figure();
    ASSERT_TRUE(node->isValid()) << log();
    scene->addChild(node);
    const SkeletonData& data = *node->getSkeletonData();
    const AnimationData* animation = data.findAnimation("animation");
    ASSERT_NE(animation, nullptr);
    // Two points on each bone, so a turn or a scale shows as well as a move.
    auto points = [](const std::vector<AffineTransform>& world) {
        std::vector<Vec2> out;
        for (const AffineTransform& t : world) {
            out.push_back(t.apply(Vec2(0, 0)));
            out.push_back(t.apply(Vec2(0, 20)));
        }
        return out;
    };
    auto poseAt = [&](float time) {
        std::vector<BonePose> pose = data.setupPose();
        data.applyAnimation(*animation, time, pose);
        std::vector<AffineTransform> world;
        data.computeWorldTransforms(pose, world);
        return points(world);
    };
    const std::vector<Vec2> first = poseAt(0.f);

    ASSERT_TRUE(node->setAnimation(0, "animation", false));
    float largestMove = 0;
    while (!node->isComplete() && stepsRun < 600) {
        run(1);
        const std::vector<Vec2> now = points(node->getBoneWorldTransforms());
        for (size_t i = 0; i < now.size(); ++i) {
            largestMove =
                std::max(largestMove, std::hypot(now[i].x - first[i].x, now[i].y - first[i].y));
        }
    }
    ASSERT_TRUE(node->isComplete());
    EXPECT_GT(largestMove, 8.f) << "the wave moves the brush by several points";
    // The pose she holds at the end is the one she starts from, so replaying (or pausing before
    // the replay, as the street sometimes does) shows no jump.
    const std::vector<Vec2> held = points(node->getBoneWorldTransforms());
    for (size_t i = 0; i < held.size(); ++i) {
        const std::string bone = data.bones()[i / 2].name;
        EXPECT_NEAR(held[i].x, first[i].x, 0.01f) << bone;
        EXPECT_NEAR(held[i].y, first[i].y, 0.01f) << bone;
    }
    // And the motion runs on across the seam: from just before the end to just after the start
    // a point moves no further than it does over any two frames within the animation.
    const float frame = 1.f / 60.f;
    auto distance = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    std::vector<float> widest(first.size(), 0.f);
    for (float t = frame; t + frame <= animation->duration; t += frame) {
        const std::vector<Vec2> a = poseAt(t - frame), b = poseAt(t + frame);
        for (size_t i = 0; i < a.size(); ++i) widest[i] = std::max(widest[i], distance(a[i], b[i]));
    }
    const std::vector<Vec2> justBefore = poseAt(animation->duration - frame),
                            justAfter = poseAt(frame);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_LE(distance(justBefore[i], justAfter[i]), widest[i] * 1.05f + 0.02f)
            << data.bones()[i / 2].name << " jumps at the loop's seam";
    }
}

TEST_F(StreetFigure, EveryRegionHoldsItsWholePictureOnThePage) {
    std::string error;
    auto atlas = Atlas::loadFile("skeleton.atlas", &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->pages().size(), 1u);
    const AtlasPage& page = atlas->pages()[0];
    ASSERT_TRUE(page.texture) << page.name;
    const Image image = page.texture->toImage();
    ASSERT_EQ(image.width(), page.width) << "the page picture has the atlas's size";
    ASSERT_EQ(image.height(), page.height);
    for (const AtlasRegion& r : atlas->regions()) {
        const PixelRect box = r.pageRect();
        int inked = 0, edge = 0;
        for (int y = box.y; y < box.y + box.h; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) {
                const int alpha = image.getPixel(x, y).a;
                const bool onEdge =
                    x == box.x || y == box.y || x == box.x + box.w - 1 || y == box.y + box.h - 1;
                if (alpha > 128) ++inked;
                if (onEdge && alpha > 8) ++edge;
            }
        }
        // A part cut off by its box (or a box beside its part) shows as ink on the box's edge.
        EXPECT_EQ(edge, 0) << r.name << " touches the edge of its box";
        EXPECT_GT(inked, box.w * box.h / 20) << r.name << " is mostly empty";
    }
}

TEST_F(StreetFigure, SitsOnTheMakeUpShopsBoardAndDraws) {
    Scene* scene = runScene();
    Node* street = readSceneFile("jiejing.csb");
    ASSERT_NE(street, nullptr) << log();
    Node* shop = street->getChildByName("makeup");
    ASSERT_NE(shop, nullptr);
    Node* board = shop->getChildByName("makeup_pai1_jiejing");
    ASSERT_NE(board, nullptr);
    scene->addChild(street);
    clearLog();

    // As the street adds it: at the board's origin, above the board.
    SkeletonAnimation* node = figure();
    ASSERT_TRUE(node->isValid()) << log();
    node->setVisible(true);
    board->addChild(node, 2);
    ASSERT_TRUE(node->addAnimation(0, "animation", false));

    // Bring the board's lower-left corner to (150, 100) of a 430 x 400 target.
    const Vec2 corner = board->convertToWorldSpace(Vec2(0, 0));
    street->setPosition(Vec2(150, 100) - corner + street->getPosition());
    run(20);  // the brush arm on its way up
    RenderTarget* target = RenderTarget::create(430, 400);
    target->clear(Color4B(0, 0, 0, 0));
    target->drawNode(street);
    const Image with = target->toImage();
    const std::string shot = SALON_BUILD_DIR "/skeleton-preview.png";
    EXPECT_TRUE(target->saveToFile(shot)) << shot;

    node->setVisible(false);
    target->clear(Color4B(0, 0, 0, 0));
    target->drawNode(street);
    const Diff d = difference(with, target->toImage());
    EXPECT_TRUE(logLines().empty()) << log();

    // In board points (origin at its lower-left corner, y up).
    const Size size = board->getContentSize();
    const float left = d.minX - 150.f, right = d.maxX - 150.f;
    const float bottom = 300.f - d.maxY, top = 300.f - d.minY;
    ASSERT_GT(d.count, 2500) << "the figure draws a figure-sized patch";
    EXPECT_GE(left, -20.f);
    EXPECT_LE(right, size.width + 20.f);
    EXPECT_LE(bottom, size.height - 14.f) << "her legs hang over the board's arm";
    EXPECT_GE(bottom, size.height * 0.5f) << "she sits on the arm, above the board's face";
    EXPECT_LE(top, size.height + 110.f) << "no taller than a little figure";
    // The board's own picture (the lipstick in its middle) stays in view.
    const int cx = 150 + static_cast<int>(size.width / 2),
              cy = 300 - static_cast<int>(size.height / 2);
    EXPECT_EQ(with.getPixel(cx, cy), target->toImage().getPixel(cx, cy));
}
