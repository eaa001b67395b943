// The room's rewarded-video locks: four lockable eye-shadow brushes on the desk and the badges
// of the hair list's locked cells. Both show only while the host has a video ready.
#include "engine/core/Log.h"
#include "framework/GameOther.h"
#include "rooms/makeup/MakeUpMediator.h"
#include "rooms/makeup/MakeUpRules.h"
#include "services/GameData.h"
#include "services/GameReaderManager.h"

using engine::Node;

namespace {
constexpr int kPictureTag = 111;
constexpr int kBadgeTag = 121;

// The lockable brushes, in the order of their flags in huazhuangADVector.
struct LockableBrush {
    const char* page;
    const char* name;
};
const LockableBrush kLockableBrushes[] = {
    {"page4", "eye_shadow_brush4"},
    {"page4", "eye_shadow_brush5"},
    {"page5", "eye_shadow_brush9"},
    {"page5", "eye_shadow_brush10"},
};
}  // namespace

void MakeUpMediator::initRewardNode() {
    GameData* data = GameData::getInstance();
    data->rewardLockSprites.clear();
    data->rewardToolNodes.clear();
    for (const LockableBrush& b : kLockableBrushes) {
        Node* brush = pageChild(b.page, b.name);
        // A missing brush keeps its place in the list, so the others keep their flags.
        data->rewardToolNodes.emplace_back(brush);
    }
}

void MakeUpMediator::addRewardIcon() {
    if (!makeupMediatorInstance.get()) return;
    GameData* data = GameData::getInstance();
    const std::vector<bool> flags = data->gethuazhuangADVector();
    for (size_t i = 0; i < data->rewardToolNodes.size(); ++i) {
        if (i < flags.size() && flags[i]) continue;
        Node* brush = data->rewardToolNodes[i].get();
        GameOther::setRewardLockSprite(brush);
        // A slanted brush lies beside its picture's middle; its scene marks the spot on it.
        Node* spot = brush ? brush->getChildByName("suo_makeup") : nullptr;
        if (Node* badge = spot ? brush->getChildByName("RewardLock") : nullptr)
            badge->setPosition(spot->getPosition());
    }
}

void MakeUpMediator::listRewardIconRefresh() {
    MakeUpMediator* room = makeupMediatorInstance.get();
    if (!room) return;
    Node* tray = room->trayNode.get();
    if (!tray || !tray->isVisible() || GameDropMediator::_curListType != makeup::LIST_HAIR) return;
    GameData* data = GameData::getInstance();
    std::vector<bool> flags;
    for (int c : room->lockedHairCells)
        flags.push_back(c < static_cast<int>(data->hairADVector.size()) && data->hairADVector[c]);
    for (size_t k = 0; k < room->lockedHairCells.size(); ++k) {
        const int c = room->lockedHairCells[k];
        if (c < 0 || c >= static_cast<int>(data->listIcons.size())) return;
        Node* cell = data->listIcons[c].get();
        if (!cell || cell->getChildByTag(kBadgeTag)) return;
        if (flags[k]) continue;
        Node* picture = cell->getChildByTag(kPictureTag);
        const engine::Size p = picture ? picture->getContentSize() : engine::Size();
        engine::Sprite* badge = engine::Sprite::create("getfree.png");
        cell->addChild(badge, 3);
        badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        badge->setPosition(-p.width * 0.5f + 48.f, -p.height * 0.5f + 16.f);
        badge->setTag(kBadgeTag);
        badge->setLocalZOrder(4);
        data->rewardBadges.emplace_back(badge);
    }
}
