// The dress-up room's tray and its lists: opening a list, tapping a cell, the reward badges.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "framework/GameListIconMediator.h"
#include "framework/ListMediator.h"
#include "framework/MenuLayer.h"
#include "framework/TraySlide.h"
#include "rooms/dressup/DressUpGirl.h"
#include "rooms/dressup/DressUpListTable.h"
#include "rooms/dressup/DressUpMediator.h"
#include "services/ADManager.h"
#include "services/GameData.h"
#include "services/GameReaderManager.h"
#include "services/GameSoundManager.h"
#include "shell/GameScene.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;
using engine::WeakPtr;

namespace {

// Inside a list area: the list. Inside a cell: its picture and its badge.
constexpr int kListTag = 100;
constexpr int kCellPictureTag = 111;
constexpr int kBadgeTag = 121;

// Built on the first call and kept until the program ends, so the pointers that dressUpList hands
// out stay good between calls. Each row also names a getter and a setter of GameData as member
// pointers, which addJewel and onListClick call on the game state.
const std::vector<DressUpList>& table() {
    static const std::vector<DressUpList> lists = {
        {LIST_HAIR, 10, "_hair%d_dressup.png", "hair_dressup", "hair%d_dressup.png",
         &GameData::getHairIndex, &GameData::setHairIndex},
        {LIST_EARRING, 10, "_earring%d_dressup.png", "earring_dressup", "earring%d_dressup.png",
         &GameData::getearringIndex, &GameData::setearringIndex},
        {LIST_NECKLACE, 10, "_necklace%d_dressup.png", "necklace_dressup", "necklace%d_dressup.png",
         &GameData::getNecklaceIndex, &GameData::setNecklaceIndex},
        {LIST_DRESS, 12, "_dress%d_dressup.png", "dress_dressup", "dress%d_dressup.png",
         &GameData::getDressIndex, &GameData::setDressIndex},
        {LIST_SHOES, 12, "_shose%d_dressup.png", "shoes_dressup", "shoes%d_dressup.png",
         &GameData::getShoseIndex, &GameData::setShoseIndex},
        {LIST_BOUQUET, 8, "_penghua%d_dressup.png", "penghua_dressup", "penghua%d_dressup.png",
         &GameData::getShouPenHuaIndex, &GameData::setShouPenHuaIndex},
    };
    return lists;
}

bool contains(const std::vector<int>& cells, int cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// A cell outside the vector counts as not set, so a flag vector shorter than its list leaves the
// later cells locked instead of being read past its end.
bool flagSet(const std::vector<bool>& flags, int cell) {
    return cell >= 0 && cell < static_cast<int>(flags.size()) && flags[cell];
}

MenuLayer* currentMenu() {
    GameScene* host = GameScene::gameScene.get();
    return host ? host->getMenuLayer() : nullptr;
}

}  // namespace

const std::vector<DressUpList>& dressUpLists() {
    return table();
}

const DressUpList* dressUpList(int type) {
    for (const DressUpList& list : table())
        if (list.type == type) return &list;
    return nullptr;
}

// The result points into the room and the game state and copies neither, so a write through flags
// is the unlock itself. Dresses and shoes share one list of lockable cells but have separate
// flags: unlocking dress cell 2 leaves shoes cell 2 locked. Callers test cells for null before
// they use flags.
DressUpLocks dressUpLocks(DressUpMediator& room, int type) {
    GameData* data = GameData::getInstance();
    switch (type) {
        case LIST_HAIR:
            return {&room.lockedHairCells, &data->hairADVector};
        case LIST_DRESS:
            return {&room.lockedOutfitCells, &data->dressADVector};
        case LIST_SHOES:
            return {&room.lockedOutfitCells, &data->shoseADVector};
        default:
            return {};
    }
}

Node* DressUpMediator::trayListArea() const {
    return GameReaderManager::getNodeFromParent(trayNode.get(), "quyu_dressup");
}

// Runs before a new list goes in and again when the tray has finished leaving. It finds the list
// by its tag, so the area must hold no more than one child with tag 100.
void DressUpMediator::removeList() {
    if (Node* area = trayListArea())
        if (Node* list = area->getChildByTag(kListTag)) list->removeFromParent();
}

void DressUpMediator::initListContent(int k) {
    GameData* data = GameData::getInstance();
    // Leftover entries would shift the new cells, because listRewardIconRefresh takes a position
    // in listIcons as the cell index: after a list of 10, the new cell 2 would stand at position
    // 12.
    data->listIcons.clear();
    data->rewardBadges.clear();

    // Read once, so the cells of one opening agree. When a video becomes ready later,
    // listRewardIconRefresh adds the badges to the open list.
    const bool videoReady = ADManager::getCacheRewardState();
    GameSoundManager::getInstance()->playEffect("jump.mp3");
    _curListType = k;

    const DressUpList* list = dressUpList(k);
    if (!list) {
        engine::logOnce("DressUpMediator: no list belongs to button position " + std::to_string(k) +
                        " of \"dressup_ui.csb\"");
        return;
    }
    Node* area = trayListArea();
    if (!area) {
        // A tray file that did not load has been reported by the reader.
        if (trayNode.get())
            engine::logOnce(
                "DressUpMediator: \"dressup_jiazi.csb\" has no \"quyu_dressup\"; no list "
                "can open");
        return;
    }

    const DressUpLocks locks = dressUpLocks(*this, k);
    std::vector<ListIconMediator*> cells;
    for (int i = 0; i < list->cells; ++i) {
        std::string picture = DressUpGirl::pictureName(list->iconPattern, i + 1);
        // Hair cell 2 with its flag unset gets "getfree.png" while a video is ready; without a
        // video it is an ordinary cell and a tap dresses her at once. The test of locks.cells must
        // come before the two dereferences, since earrings, necklaces and bouquets have null
        // there.
        bool locked =
            videoReady && locks.cells && contains(*locks.cells, i) && !flagSet(*locks.flags, i);
        Sprite* icon = Sprite::create(picture);
        icon->setName(picture);
        GameListIconMediator* cell = GameListIconMediator::initSprite(
            i, icon, locked ? "getfree.png" : "", "", "2ban_dressup.png");
        if (!cell) continue;
        data->listIcons.emplace_back(cell);
        cell->setparentNode(this);
        cells.push_back(cell);
    }

    ListMediator* view = ListMediator::create();
    if (!view) return;
    const engine::Size size = area->getContentSize();
    view->setListView(cells, true, size, true);

    // The list shows its end and then slides back to its first cells.
    listSlideHint = true;
    view->runSlideEnd(Vec2(0.f, size.height));
    // Both pointers are weak because another list may replace this one, or the room may go, before
    // the 0.02 s are over; the step then finds null and slides nothing.
    WeakPtr<DressUpMediator> self(this);
    WeakPtr<ListMediator> shown(view);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.02f),
                                       engine::CallFunc::create([self, shown] {
                                           DressUpMediator* room = self.get();
                                           if (!room || !room->listSlideHint) return;
                                           room->listSlideHint = false;
                                           if (ListMediator* v = shown.get()) v->runEndSlideStart();
                                       })));

    // The old list must go before the new one is added, since both carry the same tag. If the tray
    // is already in, jiaziMoveIn does nothing and a change of category just swaps the list.
    removeList();
    area->addChild(view, 0, kListTag);
    jiaziMoveIn();
}

// The badge on the cell decides the path: with one, the tap unlocks and returns; once it is gone,
// the next tap on that cell dresses her.
void DressUpMediator::onListClick(Node* icon, int cellIndex) {
    if (!icon) return;
    GameData* data = GameData::getInstance();
    Node* cell = icon->getParent();
    Node* badge = cell ? cell->getChildByTag(kBadgeTag) : nullptr;
    if (badge) {
        std::vector<engine::RefPtr<Sprite>>& badges = data->rewardBadges;
        if (ADManager::rewardCount > 1) {
            // Only this cell's badge goes; the list lets go of it too.
            engine::RefPtr<Node> keep(badge);
            // keep holds the badge through both removals, first from the vector and then from the
            // cell.
            badges.erase(std::remove_if(
                             badges.begin(), badges.end(),
                             [badge](const engine::RefPtr<Sprite>& b) { return b.get() == badge; }),
                         badges.end());
            badge->removeFromParent();
        } else {
            // With rewardCount at 1 or below, the whole recorded set of badges goes. Cells whose
            // flag is still unset can get a new badge from the next listRewardIconRefresh.
            for (const engine::RefPtr<Sprite>& b : badges)
                if (b) b->removeFromParent();
            badges.clear();
        }
        const int type = _curListType;
        DressUpLocks locks = dressUpLocks(*this, type);
        if (locks.cells && contains(*locks.cells, cellIndex) && cellIndex >= 0 &&
            cellIndex < static_cast<int>(locks.flags->size()))
            (*locks.flags)[cellIndex] = true;
        ADManager::showRewardInterstial();
        return;
    }

    // Set before dressUp, which reads it at its end, so the item put on by this first tap lights
    // up too.
    dressedFromList = true;
    const DressUpList* list = dressUpList(_curListType);
    // _curListType is -1 from the moment the tray starts to leave, so a tap that still reaches a
    // cell then finds no list and leaves the girl as she is.
    if (!list) return;
    // Pictures and stored choices count from 1, which keeps 0 free for "nothing chosen" in
    // addJewel. Dress cell 4 puts on "dress5_dressup.png" and stores 5.
    dressUp(icon, list->girlNode, list->picturePattern, cellIndex + 1, true);
    (data->*list->setIndex)(cellIndex + 1);
}

void DressUpMediator::listRewardIconRefresh() {
    if (dressupMediatorInstance.get() != this) return;
    Node* tray = trayNode.get();
    if (!tray || !tray->isVisible()) return;
    // A list of this room must be showing: the list type may still be the make-up room's, and
    // the game state's cells then are not ours.
    Node* area = trayListArea();
    if (!area || !area->getChildByTag(kListTag)) return;
    const DressUpLocks locks = dressUpLocks(*this, _curListType);
    if (!locks.cells) return;

    GameData* data = GameData::getInstance();
    for (int c : *locks.cells) {
        if (c < 0 || c >= static_cast<int>(data->listIcons.size())) continue;
        Node* cell = data->listIcons[c].get();
        if (!cell) continue;
        // One badge on a lockable cell means this list already has its badges, so the pass ends
        // and a repeated report cannot stack a second one.
        if (cell->getChildByTag(kBadgeTag)) return;
        if (flagSet(*locks.flags, c)) continue;
        Node* picture = cell->getChildByTag(kCellPictureTag);
        engine::Size p = picture ? picture->getContentSize() : engine::Size();
        Sprite* badge = Sprite::create("getfree.png");
        cell->addChild(badge, 3);
        badge->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Places the badge 60.5 right of and 21 above the lower left corner of a picture centred
        // on the cell's origin. A picture of 200 by 100 gives (-39.5, -29).
        badge->setPosition(-p.width * 0.5f + 60.5f, -p.height * 0.5f + 21.f);
        badge->setTag(kBadgeTag);
        badge->setLocalZOrder(4);
        data->rewardBadges.emplace_back(badge);
    }
}

// trayIn turns true when the slide starts, not when it ends, so touches on the list area already
// belong to the list while the tray is arriving.
void DressUpMediator::jiaziMoveIn() {
    Node* tray = trayNode.get();
    if (!tray || trayIn) return;
    // A category pressed while the tray is still leaving calls it back with the new list.
    trayIn = true;
    slideTrayIn(tray, trayOutX);
}

// onTouchBegan uses the result: true claims the touch, false lets it go on to the category
// buttons. Without a touch the buttons keep their looks and the menu is not told.
bool DressUpMediator::jiaziMoveOut(engine::Touch* touch) {
    Node* tray = trayNode.get();
    if (!tray || !trayIn || !tray->isVisible()) return false;
    if (touch) {
        if (Node* panel = buttonPanel.get()) {
            for (Node* child : panel->getChildren()) {
                if (child->getName() == "dressbutton") child->setVisible(true);
                if (child->getName() == "dressbutton_click") child->setVisible(false);
            }
        }
    }
    // A tray that is still moving claims the press but starts no second slide, and trayIn and the
    // list type stay as they are.
    if (tray->getActionByTag(kTrayMoveTag)) return true;

    trayIn = false;
    _curListType = -1;
    if (touch) setMenuLayerTouch(currentMenu(), touch);
    WeakPtr<DressUpMediator> self(this);
    // The list is removed after the slide, so the tray does not travel empty.
    slideTrayOut(tray, [self] {
        if (DressUpMediator* room = self.get()) room->removeList();
    });
    return true;
}
