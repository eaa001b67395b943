// The street's touches: the first touch stops the drift, the menu comes first, and a tap on a
// shop marker opens its room.
#include <cmath>

#include "engine/scene/TableView.h"
#include "framework/GameOther.h"
#include "framework/MenuLayer.h"
#include "services/ADManager.h"
#include "services/GameData.h"
#include "services/GameSoundManager.h"
#include "shell/GameScene.h"
#include "street/VistaMediator.h"

using namespace engine;

namespace {

// Sideways travel beyond which a touch is a swipe, not a tap.
constexpr float kSwipeDistance = 100.f;

// The room behind each marker, by the marker's tag.
struct Shop {
    int tag;
    int house;
};
constexpr Shop kShops[] = {
    {69, HOUSE_SPA},
    {70, HOUSE_MAKEUP},
    {71, HOUSE_DRESSUP},
    {72, HOUSE_SHOW},
};

}  // namespace

bool VistaMediator::onTouchBegan(Touch* touch, Event*) {
    isAutoStreet = true;
    // The step under way stops too, so the street stands still under the finger at once.
    if (TableView* table = streetTable.get())
        table->getContainer()->stopActionByTag(kDriftActionTag);
    touchBeginPos = touch->getLocation();
    // Every touch starts with no marker: an earlier one that became a swipe is over.
    clickTargetNode.reset();

    GameScene* host = GameScene::gameScene.get();
    if (MenuLayer* menu = host ? host->getMenuLayer() : nullptr) {
        if (menu->menuButton(touch, false, host->getMenuPartner(), host->getMenuMap())) return true;
    }

    Node* content = readerUINode.get();
    Node* markers = content ? content->getChildByName("mogu") : nullptr;
    if (markers) {
        for (Node* marker : markers->getChildren()) {
            if (marker->getName() != "mogu_jiejing") continue;
            if (!GameOther::getIsClickNode(marker, touch->getLocation())) continue;
            clickTargetNode = marker;
            return true;
        }
    }
    // Not a marker: the table view below takes the touch and scrolls.
    clickTargetNode.reset();
    return false;
}

void VistaMediator::onTouchEnded(Touch* touch, Event*) {
    decodeEnd(touch);
}

void VistaMediator::onTouchCancelled(Touch* touch, Event*) {
    decodeEnd(touch);
}

void VistaMediator::decodeEnd(Touch* touch) {
    if (TableView* table = streetTable.get())
        GameData::getInstance()->setStreetVec2(table->getContainer()->getPosition());
    // The marker belongs to this touch alone, tap or swipe.
    RefPtr<Node> target = clickTargetNode.get();
    clickTargetNode.reset();
    if (std::fabs(touch->getLocation().x - touchBeginPos.x) > kSwipeDistance) return;
    if (!target || target->getName() != "mogu_jiejing") return;
    GameSoundManager::getInstance()->playEffect("mogu.mp3");
    for (const Shop& shop : kShops) {
        if (shop.tag != target->getTag()) continue;
        ADManager::hideBanner();
        GameScene::setLoading(GameScene::gameScene.get(), shop.house);
        return;
    }
}
