// The tray's five lists: building one, and what a tap on a cell does to the girl and the game
// state.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "framework/GameListIconMediator.h"
#include "framework/GameOther.h"
#include "framework/ListMediator.h"
#include "rooms/makeup/MakeUpMediator.h"
#include "rooms/makeup/MakeUpRules.h"
#include "services/ADManager.h"
#include "services/GameData.h"
#include "services/GameReaderManager.h"
#include "services/GameSoundManager.h"

using engine::Node;
using engine::Sprite;

namespace {
// MakeUpFlow.cpp has its own copy of this number for removeList; the two must stay equal.
constexpr int kListTag = 100;
constexpr int kBadgeTag = 121;
// Lists longer than this show the slide hint.
constexpr int kSlideHintCells = 5;

// Tells only whether the cell is lockable; whether it has been unlocked is kept in hairADVector.
bool isLocked(const std::vector<int>& cells, int c) {
    return std::find(cells.begin(), cells.end(), c) != cells.end();
}
}  // namespace

// Builds the cells first, then hangs them in the tray as one list and slides the tray in. The game
// state's icon and badge lists describe the open list only, so they are emptied before the new
// cells are added.
void MakeUpMediator::initListContent(int k) {
    GameData* data = GameData::getInstance();
    data->listIcons.clear();
    data->rewardBadges.clear();

    // Asked once, so that all cells of this list are built from the same answer.
    const bool videoReady = ADManager::getCacheRewardState();
    GameSoundManager::getInstance()->playEffect("jump.mp3");
    GameDropMediator::_curListType = k;

    const int count = makeup::listCellCount(k);
    std::vector<ListIconMediator*> cells;
    for (int i = 0; i < count; ++i) {
        std::string lock;
        // A lock needs all four conditions: for cell 5, the hair list, a ready video, 5 among the
        // locked cells and hairADVector[5] still false. A cell beyond the end of the vector gets
        // no lock.
        if (k == makeup::LIST_HAIR && videoReady && isLocked(lockedHairCells, i) &&
            i < static_cast<int>(data->hairADVector.size()) && !data->hairADVector[i])
            lock = "getfree.png";
        const std::string picture = makeup::listIconPicture(k, i);
        Sprite* sprite = Sprite::create(picture);
        sprite->setName(picture);
        GameListIconMediator* cell = GameListIconMediator::initSprite(i, sprite, lock, "", "");
        if (!cell) continue;
        data->listIcons.emplace_back(cell);
        cell->setparentNode(this);
        cells.push_back(cell);
    }

    Node* area = trayListArea.get();
    if (!area) {
        engine::logOnce("MakeUpMediator: the tray has no list area; list " + std::to_string(k) +
                        " is not shown");
        // The cells' extra references would wait for a list that never leaves the stage.
        for (ListIconMediator* cell : cells) cell->giveBackListReference();
        return;
    }
    ListMediator* list = ListMediator::create();
    list->setListView(cells, true, area->getContentSize(), true);

    // A list of six cells or more gets the hint, one of five does not. The second step waits 0.02
    // s and is dropped if listSlideHint has been cleared by then; the list is held weakly because
    // it can be replaced during the wait.
    if (count > kSlideHintCells) {
        listSlideHint = true;
        list->runSlideEnd(engine::Vec2(0, area->getContentSize().height));
        engine::WeakPtr<MakeUpMediator> self(this);
        engine::WeakPtr<ListMediator> weakList(list);
        runAction(engine::Sequence::create(engine::DelayTime::create(0.02f),
                                           engine::CallFunc::create([self, weakList] {
                                               MakeUpMediator* room = self.get();
                                               if (!room || !room->listSlideHint) return;
                                               room->listSlideHint = false;
                                               if (ListMediator* l = weakList.get())
                                                   l->runEndSlideStart();
                                           })));
    }

    // The old list has to go first, or two children would share the tag and a lookup could return
    // the wrong one. If the tray is already in, jiaziMoveIn does nothing and only the list
    // changes.
    if (Node* old = area->getChildByTag(kListTag)) old->removeFromParent();
    area->addChild(list, 0, kListTag);
    jiaziMoveIn();
}

// A badge on the cell decides the path: with one, the tap only unlocks and returns, and a further
// tap is needed to wear the item. Without one, the open list's type selects what the tap changes.
void MakeUpMediator::onListClick(Node* icon, int cellIndex) {
    GameData* data = GameData::getInstance();
    Node* cell = icon ? icon->getParent() : nullptr;
    if (Node* badge = cell ? cell->getChildByTag(kBadgeTag) : nullptr) {
        auto& badges = data->rewardBadges;
        // With a rewardCount of 2 or more only the tapped badge goes; with 1 or less every badge
        // in the list goes.
        if (ADManager::rewardCount > 1) {
            // Both the badge list and the cell let go of the badge below; this reference keeps it
            // alive until both have.
            engine::RefPtr<Node> keep(badge);
            badges.erase(std::remove_if(
                             badges.begin(), badges.end(),
                             [badge](const engine::RefPtr<Sprite>& b) { return b.get() == badge; }),
                         badges.end());
            badge->removeFromParent();
        } else {
            for (const auto& b : badges)
                if (b) b->removeFromParent();
            badges.clear();
        }
        // Only the tapped cell's flag is set. Other locked cells that lost their badge above can
        // get a lock again when the list is next built with a video ready.
        if (GameDropMediator::_curListType == makeup::LIST_HAIR &&
            isLocked(lockedHairCells, cellIndex) &&
            cellIndex < static_cast<int>(data->hairADVector.size()))
            data->hairADVector[cellIndex] = true;
        // Unlocked now; the video is not waited for.
        ADManager::showRewardInterstial();
        return;
    }

    Node* ui = getReaderUINode();
    GameSoundManager* sound = GameSoundManager::getInstance();
    switch (GameDropMediator::_curListType) {
        case makeup::LIST_EYES: {
            sound->playEffect("liftbutton.mp3");
            Node* face = GameReaderManager::getNodeFromParent(ui, "face_kongbai_makeup");
            // The eyes are a child of the face, not of the layout root, hence the two lookups.
            // Cell 0 shows "eye1.png".
            Sprite* eyes = GameReaderManager::getSpriteFromParent(face, "eye_makeup");
            if (eyes)
                eyes->setTexture("eye" + std::to_string(cellIndex + 1) + ".png");
            else
                engine::logOnce("MakeUpMediator: the face has no \"eye_makeup\"; eyes stay");
            GameOther::changeGRAYNodeToWhite(icon);
            GameOther::changeGRAYNodeToWhite(eyes);
            break;
        }
        case makeup::LIST_EYELINER:
            sound->playEffect("liftbutton.mp3");
            // Nothing on the girl changes yet: the colour waits here until onEyelinerTaken returns
            // it, and the pencil's jump points the player to it.
            eyelinerColor = cellIndex;
            onClickToJump(pageChild("page1", "eyeliner_pencil1"));
            break;
        case makeup::LIST_HAIR:
            // Hair has no cell for taking it off, so cell 0 is hair 1. The stored index is also
            // one higher than the cell, since addJewel reads 0 as nothing to put on.
            dressUp("hair_makeup", "hair%d_makeup.png", cellIndex + 1, true);
            data->setHairIndex(cellIndex + 1);
            GameOther::changeGRAYNodeToWhite(
                GameReaderManager::getNodeFromParent(ui, "hair_makeup"));
            break;
        case makeup::LIST_EARRINGS:
        case makeup::LIST_NECKLACES: {
            const bool earrings = GameDropMediator::_curListType == makeup::LIST_EARRINGS;
            const char* node = earrings ? "earring_makeup" : "necklace_makeup";
            if (cellIndex == 0) {
                // The first cell takes the item off: a transparent picture, index 0.
                sound->playEffect("liftbutton.mp3");
                if (Sprite* item = GameReaderManager::getSpriteFromParent(ui, node))
                    item->setTexture("touming.png");
                else
                    engine::logOnce(std::string("MakeUpMediator: no sprite \"") + node +
                                    "\" in the girl's layout; nothing is taken off");
            } else {
                // No 1 is added here because cell 0 is taken by the removal: cell 3 puts on
                // "earring3_makeup.png" and stores index 3.
                dressUp(node, earrings ? "earring%d_makeup.png" : "necklace%d_makeup.png",
                        cellIndex, true);
            }
            // Stored for cell 0 too, so an item taken off is not put back by addJewel on the next
            // visit.
            if (earrings)
                data->setearringIndex(cellIndex);
            else
                data->setNecklaceIndex(cellIndex);
            GameOther::changeGRAYNodeToWhite(GameReaderManager::getNodeFromParent(ui, node));
            break;
        }
        // Reached with type -1, which jiaziMoveOut sets as soon as the tray starts to leave.
        default:
            break;
    }
}

// Looks in two steps, the page on the strip and then the item on that page, so equal names on
// different pages do not mix.
Node* MakeUpMediator::pageChild(const char* page, const std::string& name) {
    Node* p = GameReaderManager::getNodeFromParent(_node.get(), page);
    Node* child = GameReaderManager::getNodeFromParent(p, name.c_str());
    // A desk file that did not load has been reported by the reader.
    MakeUpMediator* room = makeupMediatorInstance.get();
    // Stays silent only when a room is running without its desk.
    if (!child && (!room || room->deskNode.get()))
        engine::logOnce(std::string("MakeUpMediator: no \"") + name + "\" on \"" + page +
                        "\" of the desk");
    return child;
}
