/*
 * Runs the dress-up room from entry to exit: it loads the button panel and the tray, puts the
 * stored look on the girl, makes her blink and turns touches into open lists, taps and drags.
 * Entering calls onRun, which publishes the room in dressupMediatorInstance; the callbacks set up
 * by registerDressUpRoom look the room up there at each call. A touch on a category button sets
 * the click target in onTouchBegan, may become a drag in onTouchMoved and is settled in touchEnd.
 * The outfit choices live in GameData, so each entry can dress her again from them.
 */
#include "rooms/dressup/DressUpMediator.h"

#include <cmath>
#include <functional>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "framework/GameListIconMediator.h"
#include "framework/GameOther.h"
#include "framework/MenuLayer.h"
#include "rooms/dressup/DressUpGirl.h"
#include "rooms/dressup/DressUpListTable.h"
#include "services/ADManager.h"
#include "services/GameData.h"
#include "services/GameReaderManager.h"
#include "services/GameSoundManager.h"
#include "shell/GameBGLayer.h"
#include "shell/GameMain.h"
#include "shell/GameScene.h"
#include "shell/GameSceneRooms.h"

using engine::Node;
using engine::Vec2;
using engine::WeakPtr;

WeakPtr<DressUpMediator> DressUpMediator::dressupMediatorInstance;

namespace {

// Where every category button comes to rest.
constexpr float kButtonX = 52.f;
// A touch that moved less than this in both axes is a tap.
constexpr float kTapDistance = 20.f;
// An upward swipe: more than this upwards, less than this sideways.
constexpr float kSwipeDistance = 50.f;

// The girl's layout of the room host's main holder, where her eyes are looked up.
Node* mainLayout() {
    GameMain* main = GameMain::gameMainInstance.get();
    return main ? main->getUINode() : nullptr;
}

MenuLayer* currentMenu() {
    GameScene* host = GameScene::gameScene.get();
    return host ? host->getMenuLayer() : nullptr;
}

// Slides a panel child in from beyond the left edge to x = 52.
void slideIn(Node* child, float seconds) {
    child->setPositionX(-child->getContentSize().width);
    child->runAction(engine::EaseBackOut::create(
        engine::MoveTo::create(seconds, Vec2(kButtonX, child->getPositionY()))));
}

}  // namespace

DressUpMediator* DressUpMediator::create() {
    engine::NewRef<DressUpMediator> room(new DressUpMediator());
    if (!room->init()) return nullptr;
    return room.autorelease();
}

void DressUpMediator::onEnter() {
    // Both flags are reset before onRun, because onRun dresses her through addJewel: with
    // dressedFromList still true from an earlier visit, the stored items would light up on entry.
    trayIn = false;
    dressedFromList = false;
    onRun();
    GameDropMediator::onEnter();
}

void DressUpMediator::onExit() {
    // Cleared only while it still points here. If another dress-up room has entered before this
    // one exits, its registration must survive.
    if (dressupMediatorInstance.get() == this) dressupMediatorInstance.reset();
    buttonPanel.reset();
    GameDropMediator::onExit();
}

void DressUpMediator::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) ADManager::showAlert();
}

void DressUpMediator::onRun() {
    dressupMediatorInstance = this;
    // Cell indices from 0, so hair cells 2, 5 and 8 show pictures 3, 6 and 9. The second set
    // reaches 11 because the dress and shoes lists have 12 cells.
    lockedHairCells = {2, 5, 8};
    lockedOutfitCells = {2, 5, 8, 11};

    Node* panel = GameReaderManager::getNodeReaderFile("dressup_ui.csb", "left_center", 2);
    if (panel) addChild(panel);
    buttonPanel = panel;

    Node* tray = GameReaderManager::getNodeReaderFile("dressup_jiazi.csb", "right_center", 2);
    if (tray) {
        addChild(tray);
        // It waits beyond the right edge until a list opens.
        tray->setPositionX(tray->getPositionX() + tray->getContentSize().width * 0.5f);
        // Read after the shift, so it is the waiting position from which jiaziMoveIn starts: a
        // tray 400 wide laid out at x 900 waits at 1100.
        trayOutX = tray->getPositionX();
    }
    trayNode = tray;

    trayArrow = GameReaderManager::getNodeFromParent(tray, "5jiantou_dressup");
    listTouchArea = GameReaderManager::getNodeFromParent(panel, "quyu_dressup");
    if (tray && !trayArrow)
        engine::logOnce("DressUpMediator: \"dressup_jiazi.csb\" has no \"5jiantou_dressup\"");
    if (panel && !listTouchArea)
        engine::logOnce("DressUpMediator: \"dressup_ui.csb\" has no \"quyu_dressup\"");

    // Must come before the button intro at the end: onClick stops the actions of the panel's
    // children and puts them at x 52, which would cancel the slides.
    onInit();
    addFace();
    addJewel();

    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([] { ADManager::showBanner(); })));
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f),
                                 engine::CallFunc::create([] { ADManager::showCBInterstial(); })));

    // She closes her eyes for 0.1 s every 3.3 s for as long as the room exists.
    GameBGLayer* bgLayer = GameBGLayer::gameBGLayer.get();
    if (Node* bg = bgLayer ? bgLayer->getBgNode() : nullptr) {
        // The action runs on the background node, which this room does not own, so the steps hold
        // the room weakly and do nothing once it is gone.
        WeakPtr<DressUpMediator> self(this);
        bg->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(3.f), engine::DelayTime::create(0.2f),
            engine::CallFunc::create([self] {
                if (DressUpMediator* room = self.get()) room->biyan();
            }),
            engine::DelayTime::create(0.1f), engine::CallFunc::create([self] {
                if (DressUpMediator* room = self.get()) room->zhengyan();
            }))));
    } else if (!bgLayer) {
        // (A background file that did not load has been reported by the reader.)
        engine::logOnce("DressUpMediator: the room has no background; the girl does not blink");
    }

    // The buttons arrive one after another, the later the higher their tag.
    if (panel) {
        for (Node* child : panel->getChildren()) {
            if (child->getName() == "dressbutton") {
                child->setVisible(true);
                // The tag sets the duration, not a delay: the buttons start together, and tag 1
                // takes 0.6 s while tag 3 takes 1.8 s.
                slideIn(child, static_cast<float>(child->getTag()) * 0.6f);
            } else if (child->getName() == "dressbutton_click") {
                child->setPositionX(kButtonX);
                child->setVisible(false);
            }
        }
    }
}

void DressUpMediator::onInit() {
    // With no target, onClick shows the plain buttons and hides the selected ones.
    setClickTargetNode(nullptr);
    onClick();
}

void DressUpMediator::onClick() {
    Node* panel = buttonPanel.get();
    if (!panel) return;
    Node* pressed = getClickTargetNode();
    for (Node* child : panel->getChildren()) {
        // A tap may come during the intro. Stopping the slide and setting x puts a half-arrived
        // button at its resting place at once.
        child->stopAllActions();
        child->setPositionX(kButtonX);
        const std::string& name = child->getName();
        if (name == "dressbutton") {
            child->setVisible(child != pressed);
        } else if (name == "dressbutton_click") {
            // A plain button and its selected look are two siblings with the same tag. The pressed
            // one is hidden and its partner slides in over 0.5 s.
            bool selected = pressed && child->getTag() == pressed->getTag();
            child->setVisible(selected);
            if (selected) slideIn(child, 0.5f);
        }
    }
}

void DressUpMediator::addFace() {
    DressUpGirl::putOnFace(getReaderUINode());
}

void DressUpMediator::addJewel() {
    GameData* data = GameData::getInstance();
    for (int type : {LIST_HAIR, LIST_EARRING, LIST_NECKLACE, LIST_DRESS, LIST_SHOES}) {
        // Not checked for null, since the five types in the loop have rows in the table; a type
        // added here needs a row too.
        const DressUpList* list = dressUpList(type);
        int index = (data->*list->getIndex)();
        // An index of 0 means nothing was chosen, and the layout's own picture stays. A stored
        // hair index of 3 puts on "hair3_dressup.png", without sound or fireworks.
        if (index != 0) dressUp(nullptr, list->girlNode, list->picturePattern, index, false);
    }
}

void DressUpMediator::dressUp(Node* icon, const std::string& nodeName, const char* pattern,
                              int number, bool withSound) {
    if (withSound) GameSoundManager::getInstance()->playEffect("liftbutton.mp3");
    engine::Sprite* item = DressUpGirl::wear(getReaderUINode(), nodeName, pattern, number);
    // The cell lights up even when the girl's node or the picture is missing; the steps after the
    // next check need the item.
    if (icon) GameOther::changeGRAYNodeToWhite(icon);
    if (!item) return;
    if (nodeName == "dress_dressup" && withSound) {
        // The item's position is in its parent's coordinates, while the effect is placed in the
        // room's, so it goes through world space.
        Vec2 world = item->getParent()->convertToWorldSpace(item->getPosition());
        yanhuaParticleEffect(this, convertToNodeSpace(world));
    }
    if (dressedFromList) GameOther::changeGRAYNodeToWhite(item);
}

void DressUpMediator::biyan() {
    DressUpGirl::setEyesClosed(mainLayout(), true);
}

void DressUpMediator::zhengyan() {
    DressUpGirl::setEyesClosed(mainLayout(), false);
}

// "biankuang1", a null node and a node without a parent give nullptr, which touchEnd takes as no
// shadow to bring back.
Node* DressUpMediator::decodeYingZi(Node* node, bool visible) {
    if (!node || node->getName() == "biankuang1") return nullptr;
    Node* parent = node->getParent();
    Node* shadow = parent ? parent->getChildByName("_" + node->getName()) : nullptr;
    if (shadow) shadow->setVisible(visible);
    return shadow;
}

// _curListType serves as a position among the panel's children, so it is checked against their
// count and the child's name before it is returned. trayIn is tested first because the type may be
// left from another room.
Node* DressUpMediator::openCategoryButton() const {
    Node* panel = buttonPanel.get();
    if (!panel || !trayIn || _curListType < 0) return nullptr;
    const std::vector<Node*>& children = panel->getChildren();
    if (_curListType >= static_cast<int>(children.size())) return nullptr;
    Node* button = children[_curListType];
    return button->getName() == "dressbutton" ? button : nullptr;
}

void DressUpMediator::handToMenu(engine::Touch* touch) {
    setMenuLayerTouch(currentMenu(), touch);
}

// The order decides who gets the touch: the menu's buttons, the open list, the tray's arrow, the
// category buttons, and last the menu again.
bool DressUpMediator::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A second finger is turned away here while the first still holds a button or a drag.
    if (getClickTargetNode() || getDropTargetNode()) return false;

    GameScene* host = GameScene::gameScene.get();
    MenuLayer* menu = currentMenu();
    // host needs no check of its own: currentMenu gives a menu only when the scene exists.
    if (menu && menu->menuButton(touch, false, host->getMenuPartner(), host->getMenuMap()))
        return true;

    Vec2 at = touch->getLocation();
    if (trayIn && GameOther::getIsClickNode(listTouchArea.get(), at)) return true;
    // If jiaziMoveOut refuses, the touch goes on to the category buttons.
    if (trayIn && GameOther::getIsClickNode(trayArrow.get(), at) && jiaziMoveOut(touch))
        return true;

    touchStart = at;
    if (Node* panel = buttonPanel.get()) {
        const std::vector<Node*> children = panel->getChildren();
        for (size_t k = 0; k < children.size(); ++k) {
            Node* button = children[k];
            if (button->getName() != "dressbutton" || !GameOther::getIsClickNode(button, at))
                continue;
            // The child position is the list type, so reordering the children of "dressup_ui.csb"
            // would open other lists.
            initListContent(static_cast<int>(k));
            setClickTargetNode(button);
            return true;
        }
    }
    handToMenu(touch);
    return false;
}

void DressUpMediator::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Once the drag has begun, moves go straight to onMove and the swipe is not tested again.
    if (getDropTargetNode()) {
        onMove(touch);
        return;
    }
    Node* button = getClickTargetNode();
    if (!button) return;
    Vec2 at = touch->getLocation();
    // From a start at (100, 200), a move to (120, 260) is a swipe: 20 sideways and 60 up. At (160,
    // 260) it is not, since 60 sideways is too far.
    bool upward =
        std::fabs(at.x - touchStart.x) < kSwipeDistance && at.y > touchStart.y + kSwipeDistance;
    if (!upward) return;
    setDropTargetNode(button);
    decodeYingZi(button, false);
    onBegin(touch);
}

// Without a click target there is nothing to settle, as after a touch that the menu, the list or
// the arrow took.
void DressUpMediator::touchEnd(engine::Touch* touch) {
    Node* target = getClickTargetNode();
    if (!target) return;
    Vec2 at = touch->getLocation();
    // From (100, 200), a release at (115, 190) is a tap, and one at (100, 225) is not. The list
    // has opened in either case; a tap adds the selected look. onClick reads the click target, so
    // the target is cleared only at the end.
    if (std::fabs(at.x - touchStart.x) < kTapDistance &&
        std::fabs(at.y - touchStart.y) < kTapDistance) {
        onClick();
        GameOther::arrowRemoveFunc();
    }
    // The shadow is hidden now and comes back after 0.3 s.
    if (Node* shadow = decodeYingZi(target, false)) {
        shadow->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.3f), engine::Show::create()));
    }
    // onTouchBegan refuses new touches until this is cleared.
    setClickTargetNode(nullptr);
}

void DressUpMediator::onTouchEnded(engine::Touch* touch, engine::Event*) {
    touchEnd(touch);
    onEnd(touch);
}

// Does the same as a normal end; a click target left set by a cancelled touch would block the
// room's later touches.
void DressUpMediator::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    touchEnd(touch);
    onEnd(touch);
}

void DressUpMediator::installRewardRefresh() {
    // Runs what the report already does (the make-up room's locks and badges, when it
    // registered first), then this room's badges; wrapping twice is avoided by recognising our
    // own wrapper on top.
    struct RefreshAfter {
        std::function<void()> before;
        // The room is looked up at each report instead of being captured, so one installation
        // serves each later visit and does nothing more between visits.
        void operator()() const {
            if (before) before();
            if (DressUpMediator* room = DressUpMediator::dressupMediatorInstance.get())
                room->listRewardIconRefresh();
        }
    };
    // target gives a pointer only when the stored callable is a RefreshAfter, a type local to this
    // function, so a match proves that our wrapper is on top.
    if (ADManager::rewardCached.target<RefreshAfter>()) return;
    // The old callable is copied into before ahead of the assignment, so the wrapper calls the
    // earlier report and not itself.
    ADManager::rewardCached = RefreshAfter{ADManager::rewardCached};
}

void registerDressUpRoom() {
    RoomRegistry::add(HOUSE_DRESSUP, [](const RoomBuild& build) -> Node* {
        DressUpMediator* room = DressUpMediator::create();
        if (!room) return nullptr;
        // Set before the room is handed back, because onRun reads the girl's layout for her face
        // and outfit when the room is entered.
        room->setReaderUINode(build.readerUINode);
        return room;
    });
    RoomRegistry::links().dressUpButtonPanel = []() -> Node* {
        DressUpMediator* room = DressUpMediator::dressupMediatorInstance.get();
        return room ? room->buttonPanel.get() : nullptr;
    };
    RoomRegistry::links().dressUpOpenCategory = []() -> Node* {
        DressUpMediator* room = DressUpMediator::dressupMediatorInstance.get();
        return room ? room->openCategoryButton() : nullptr;
    };
    // number is the cell index from 0. The result says whether a dress-up room took the tap: false
    // without a running room, true even when the tap changed nothing.
    GameListIconMediator::dressUpListClick = [](Node* icon, int number) {
        DressUpMediator* room = DressUpMediator::dressupMediatorInstance.get();
        if (!room) return false;
        room->onListClick(icon, number);
        return true;
    };
    DressUpMediator::installRewardRefresh();
}
