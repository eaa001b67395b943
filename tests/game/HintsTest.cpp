// The hint arrow and the reward-lock badges.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/scene/Layer.h"
#include "framework/GameOther.h"
#include "services/ADManager.h"
#include "services/GameData.h"

namespace {

using engine::Vec2;
using gametest::GameTest;

class ArrowTest : public GameTest {
  protected:
    // The arrow picture has to be in the scratch folder before a test asks for an arrow.
    void SetUp() override {
        GameTest::SetUp();
        writePicture("arrow.png", 40, 60);
        layer = engine::Layer::create();
        runScene()->addChild(layer);
    }
    engine::Layer* layer = nullptr;
};

// One call of arrowFunc, its point and its flag, with the position and rotation expected from it.
struct ArrowCase {
    Vec2 point;
    bool above;
    Vec2 position;
    float rotation;
};

// The arrow stands 25 to the right of the point, and 30 below it or 60 above it as the flag says:
// (100, 200) gives (125, 170) or (125, 260). Only y loses its fraction, so (100.5, 200.7) gives
// (125.5, 260).
TEST_F(ArrowTest, ArrowSitsBesideThePointTurnedTowardsIt) {
    const ArrowCase cases[] = {
        {{100, 200}, false, {125, 170}, 225},
        {{100, 200}, true, {125, 260}, 135},
        {{100, 200.7f}, false, {125, 170}, 225},  // y is cut to a whole number
        {{100.5f, 200.7f}, true, {125.5f, 260}, 135},
    };
    for (const ArrowCase& c : cases) {
        GameOther::arrowFunc(layer, c.point, c.above);
        engine::Sprite* arrow = GameOther::arrowSprite.get();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->getParent(), layer);
        EXPECT_EQ(arrow->getPosition(), c.position) << c.point.x << "," << c.point.y;
        EXPECT_FLOAT_EQ(arrow->getRotation(), c.rotation);
        EXPECT_EQ(arrow->getLocalZOrder(), 10);
        EXPECT_EQ(arrow->getName(), "noclick");
        // The arrow must go before the next case, because a new one is ignored while another is
        // up.
        GameOther::arrowRemoveFunc();
        EXPECT_EQ(GameOther::arrowSprite.get(), nullptr);
        EXPECT_EQ(layer->getChildrenCount(), 0u);
    }
}

// The second call asks for another place and the other side, so an arrow that had been moved or
// replaced would show.
TEST_F(ArrowTest, ASecondArrowIsIgnoredWhileOnePulses) {
    GameOther::arrowFunc(layer, {100, 200}, false);
    engine::Sprite* first = GameOther::arrowSprite.get();
    GameOther::arrowFunc(layer, {400, 400}, true);
    EXPECT_EQ(GameOther::arrowSprite.get(), first);
    EXPECT_EQ(first->getPosition(), Vec2(125, 170));
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

// One pulse takes 36 ticks, 18 up to 1.1 and 18 down to 0.9. Five of them make 180 ticks, or 3 s,
// so the arrow is still there after tick 179 and gone after tick 180.
TEST_F(ArrowTest, ArrowPulsesFiveTimesAndGoesAfterThreeSeconds) {
    GameOther::arrowFunc(layer, {100, 200}, false);
    // A weak pointer watches the arrow without keeping it alive, so it can tell destroyed from
    // merely removed.
    engine::WeakPtr<engine::Sprite> arrow = GameOther::arrowSprite;
    steps(18);
    EXPECT_NEAR(arrow->getScale(), 1.1f, 1e-4);
    steps(18);
    EXPECT_NEAR(arrow->getScale(), 0.9f, 1e-4) << "scales to s - 0.1, the s read at the start";
    steps(179 - 36);
    ASSERT_TRUE(arrow) << "still pulsing just before 3 s";
    steps(1);
    EXPECT_EQ(GameOther::arrowSprite.get(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // Drops references still waiting in the pool; the weak pointer then reads empty only if
    // nothing else holds the arrow.
    engine::AutoreleasePool::drain();
    EXPECT_FALSE(arrow);

    GameOther::arrowFunc(layer, {10, 10}, true);
    EXPECT_NE(GameOther::arrowSprite.get(), nullptr) << "a new arrow may come";
}

// Here the arrow is never removed by name of its own call; it goes with its layer. The static must
// then read empty instead of dangling, or the next arrow would be refused.
TEST_F(ArrowTest, ArrowReadsEmptyOnceItsLayerIsDestroyed) {
    GameOther::arrowFunc(layer, {100, 200}, false);
    layer->removeFromParent();
    steps(1);  // the tick drains the pool: the layer and its arrow are gone
    EXPECT_EQ(GameOther::arrowSprite.get(), nullptr);
    GameOther::arrowRemoveFunc();  // nothing to remove, nothing to touch

    engine::Layer* next = engine::Layer::create();
    director()->getRunningScene()->addChild(next);
    GameOther::arrowFunc(next, {100, 200}, true);
    ASSERT_NE(GameOther::arrowSprite.get(), nullptr) << "the gone arrow does not block a new one";
    EXPECT_EQ(GameOther::arrowSprite->getParent(), next);
}

TEST_F(ArrowTest, ArrowNeedsAParent) {
    GameOther::arrowFunc(nullptr, {100, 200}, false);
    EXPECT_EQ(GameOther::arrowSprite.get(), nullptr);
}

class LockTest : public GameTest {
  protected:
    // The turn of 30, the size of 80 x 40 and the z order of 4 are the values the badge test
    // compares with.
    void SetUp() override {
        GameTest::SetUp();
        writePicture("getfree.png", 20, 20);
        item = engine::Sprite::create();
        item->setContentSize(engine::Size(80, 40));
        item->setRotation(30);
        runScene()->addChild(item, 4);
    }
    engine::Sprite* item = nullptr;
};

// The fixture's reset leaves the cached flag false, so the call must add neither a child nor an
// entry in the store.
TEST_F(LockTest, NoBadgeWithoutACachedVideo) {
    GameOther::setRewardLockSprite(item);
    EXPECT_EQ(item->getChildrenCount(), 0u);
    EXPECT_FALSE(GameOther::isRewardLock(item));
    EXPECT_TRUE(GameData::getInstance()->rewardLockSprites.empty());
}

// The badge's -30 cancels the item's 30, so it looks upright on screen. Its place is half the
// item's size, (40, 20), in the item's own space.
TEST_F(LockTest, BadgeStandsUprightInTheMiddleOfATurnedItem) {
    ADManager::_isRewardCacheDone = true;
    GameOther::setRewardLockSprite(item);
    ASSERT_TRUE(GameOther::isRewardLock(item));
    auto* badge = dynamic_cast<engine::Sprite*>(item->getChildByName("RewardLock"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPictureName(), "getfree.png");
    EXPECT_FLOAT_EQ(badge->getRotation(), -30.f);
    EXPECT_EQ(badge->getPosition(), Vec2(40, 20));
    EXPECT_EQ(badge->getLocalZOrder(), 4);
    ASSERT_EQ(GameData::getInstance()->rewardLockSprites.size(), 1u);
    EXPECT_EQ(GameData::getInstance()->rewardLockSprites[0].get(), badge);
}

// A repeated call must leave both the tree and the store at one entry. Null is accepted by both
// functions and counts as unlocked.
TEST_F(LockTest, AnItemGetsOneBadgeOnly) {
    ADManager::_isRewardCacheDone = true;
    GameOther::setRewardLockSprite(item);
    GameOther::setRewardLockSprite(item);
    EXPECT_EQ(item->getChildrenCount(), 1u);
    EXPECT_EQ(GameData::getInstance()->rewardLockSprites.size(), 1u);
    GameOther::setRewardLockSprite(nullptr);
    EXPECT_FALSE(GameOther::isRewardLock(nullptr));
}

// The lock is nothing but a direct child with that name: a plain node without a picture locks its
// holder, but not the item one level further up.
TEST_F(LockTest, OnlyADirectChildNamedRewardLockLocks) {
    engine::Node* holder = engine::Node::create();
    item->addChild(holder);
    engine::Node* deep = engine::Node::create();
    deep->setName("RewardLock");
    holder->addChild(deep);
    EXPECT_FALSE(GameOther::isRewardLock(item));
    EXPECT_TRUE(GameOther::isRewardLock(holder));
}

// The entry stays in the store with an empty pointer, so code that walks the list must expect null
// in it.
TEST_F(LockTest, RemovingTheBadgeUnlocks) {
    ADManager::_isRewardCacheDone = true;
    GameOther::setRewardLockSprite(item);
    item->removeChildByName("RewardLock");
    EXPECT_FALSE(GameOther::isRewardLock(item));
    steps(1);
    EXPECT_EQ(GameData::getInstance()->rewardLockSprites[0].get(), nullptr)
        << "the store does not keep a removed badge alive";
}

}  // namespace
