// The hint arrow and the reward-lock badges.
#include "engine/actions/Actions.h"
#include "framework/GameOther.h"
#include "services/ADManager.h"
#include "services/GameData.h"

engine::WeakPtr<engine::Sprite> GameOther::arrowSprite;

// With a 60 x 80 picture and point (100, 200), the arrow is placed at x 145 and at y 280 when
// above, or at y 160 when below.
void GameOther::arrowFunc(engine::Node* parent, engine::Vec2 point, bool above) {
    if (!parent || arrowSprite) return;
    engine::Sprite* arrow = engine::Sprite::create("arrow.png");
    // Item searches pass over nodes of this name, so the arrow never hides a tool.
    arrow->setName("noclick");
    engine::Size size = arrow->getContentSize();
    float y = above ? point.y + size.height : point.y - size.height * 0.5f;
    float x = point.x + size.width - 15.f;
    // The cast drops the fraction of y, so 160.7 becomes 160; x keeps its fraction.
    arrow->setPosition(x, static_cast<float>(static_cast<int>(y)));
    arrow->setRotation(above ? 135.f : 225.f);
    parent->addChild(arrow, 10);
    arrowSprite = arrow;

    // One pulse takes 0.6 s and swings 0.1 to either side of the starting scale. Five pulses make
    // the 3 s, and the closing call empties arrowSprite, which lets arrowFunc show the next arrow.
    float s = arrow->getScale();
    auto* pulse = engine::Sequence::create(engine::ScaleTo::create(0.3f, s + 0.1f),
                                           engine::ScaleTo::create(0.3f, s - 0.1f));
    arrow->runAction(engine::Sequence::create(engine::Repeat::create(pulse, 5),
                                              engine::CallFunc::create([] { arrowRemoveFunc(); })));
}

void GameOther::arrowRemoveFunc() {
    // The pointer is read before the reset, which would otherwise lose the sprite to remove.
    engine::Sprite* arrow = arrowSprite.get();
    arrowSprite.reset();
    if (arrow) arrow->removeFromParent();
}

void GameOther::setRewardLockSprite(engine::Node* item) {
    if (!item || !ADManager::getCacheRewardState() || item->getChildByName("RewardLock")) return;
    engine::Sprite* badge = engine::Sprite::create("getfree.png");
    item->addChild(badge);
    // Upright on a tilted item, in the middle of it.
    badge->setRotation(-item->getRotation());
    engine::Size size = item->getContentSize();
    badge->setPosition(size.width * 0.5f, size.height * 0.5f);
    // This name is what the test at the top and isRewardLock search for; without it, each call
    // would add another badge.
    badge->setName("RewardLock");
    badge->setLocalZOrder(item->getLocalZOrder());
    GameData::getInstance()->rewardLockSprites.emplace_back(badge);
}

bool GameOther::isRewardLock(engine::Node* item) {
    return item && item->getChildByName("RewardLock") != nullptr;
}

void GameOther::removeRewardLocks() {
    GameData* data = GameData::getInstance();
    // Entries that read null are skipped, and the list is emptied only after the loop has finished
    // with it.
    for (const auto& lock : data->rewardLockSprites)
        if (engine::Sprite* s = lock.get()) s->removeFromParent();
    data->rewardLockSprites.clear();
    for (const auto& badge : data->rewardBadges)
        if (badge) badge->removeFromParent();
    data->rewardBadges.clear();
}
