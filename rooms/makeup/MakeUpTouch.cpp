// The make-up room's touches: what a touch selects, the hold timer and the upward swipe that
// take a tool, dragging the page strip, taps and their handlers, the hint jump and the shadows.
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "framework/DrawImageManager.h"
#include "framework/GameOther.h"
#include "framework/MenuLayer.h"
#include "rooms/makeup/MakeUpMediator.h"
#include "rooms/makeup/MakeUpRules.h"
#include "services/ADManager.h"
#include "services/GameData.h"
#include "services/GameReaderManager.h"
#include "services/GameSoundManager.h"
#include "shell/GameScene.h"

using engine::Node;
using engine::Touch;
using engine::Vec2;

namespace {

// One key both schedules and cancels the timer, so at most one hold is pending.
constexpr const char* kHoldTimer = "decodeTouchTimer";
constexpr float kHoldSeconds = 0.1f;
constexpr float kJumpSeconds = 0.6f;
constexpr float kJumpHeight = 10.f;
// As long as the jump itself, so the shadow comes back when the item lands.
constexpr float kShadowAfterJump = 0.6f;
constexpr float kShadowAfterUse = 0.3f;
constexpr const char* kDesk = "zhuomian1_makeup";

bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

void endStroke() {
    DrawImageManager::getInstance()->onEndTouch();
}

}  // namespace

bool MakeUpMediator::menuTakes(Touch* touch) {
    GameScene* host = GameScene::gameScene.get();
    MenuLayer* menu = host ? host->getMenuLayer() : nullptr;
    return menu && menu->menuButton(touch, false, host->getMenuPartner(), host->getMenuMap());
}

void MakeUpMediator::handToMenu(Touch* touch) {
    GameScene* host = GameScene::gameScene.get();
    setMenuLayerTouch(host ? host->getMenuLayer() : nullptr, touch);
}

// Children are searched from last to first, so where two items overlap the later one wins. A hit
// on the strip itself comes before all of its items.
Node* MakeUpMediator::itemAt(Vec2 point) const {
    Node* strip = _node.get();
    if (!strip) return nullptr;
    if (strip->getName() != "noclick" && GameOther::getIsClickNode(strip, point)) return strip;
    const auto& pages = strip->getChildren();
    for (auto p = pages.rbegin(); p != pages.rend(); ++p) {
        const auto& items = (*p)->getChildren();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if ((*it)->getName() == "noclick") continue;
            if (GameOther::getIsClickNode(*it, point)) return *it;
        }
    }
    return nullptr;
}

// The order of the checks decides who gets the touch: the menu, then the open list, the tray, an
// item on the desk, and last the bare desk. A click target set here is what the move and end
// handlers work on.
bool MakeUpMediator::onTouchBegan(Touch* touch, engine::Event*) {
    currentTouch = touch;
    // One item at a time. A jumping item stays the click target until it lands, so new touches are
    // refused for those 0.6 seconds.
    if (getClickTargetNode() || getDropTargetNode()) return false;
    if (GameScene* host = GameScene::gameScene.get(); host && !host->isReady()) return false;
    const Vec2 p = touch->getLocation();
    touchStart = touchLast = touchCurrent = p;
    touchTravelled = false;

    // Asked before deskReady is checked, so the menu answers during the intro slide too.
    if (menuTakes(touch)) return true;
    if (!deskReady) return false;

    // The open list handles its own touches.
    if (trayIn && GameOther::getIsClickNode(trayListArea.get(), p)) {
        handToMenu(touch);
        return true;
    }
    // A touch that sends the tray out ends here as well, so it does not also pick up an item on
    // the desk.
    if (jiaziMoveOut(touch)) {
        handToMenu(touch);
        return true;
    }

    Node* item = itemAt(p);
    if (!item) {
        Node* desk = GameReaderManager::getNodeFromParent(deskNode.get(), kDesk);
        if (GameOther::getIsClickNode(desk, p)) {
            // The bare desk becomes the target because onTouchMoved ignores a touch without one;
            // this is how the strip can be dragged by an empty spot.
            setClickTargetNode(desk);
            return true;
        }
        handToMenu(touch);
        return false;
    }
    if (GameOther::isRewardLock(item)) {
        // Selected only: the touch end unlocks it.
        touchMoved = false;
        // No hold timer is started, so holding a locked brush does not take it; the swipe in
        // onTouchMoved checks the lock itself.
        setClickTargetNode(item);
        return true;
    }
    const std::string& name = item->getName();
    // A leading underscore marks a shadow, as decodeYingZi builds the names; shadows cannot be
    // selected.
    if (!name.empty() && name[0] == '_') return false;
    setClickTargetNode(item);
    if (!makeup::isDeskBox(name)) decodeTouch();
    handToMenu(touch);
    return true;
}

void MakeUpMediator::decodeTouch() {
    Node* target = getClickTargetNode();
    if (target && target->getName() == kDesk) return;
    touchMoved = false;
    // Drops a timer left from an earlier touch, so the hold is counted from now.
    unschedule(kHoldTimer);
    schedule([this](float dt) { decodeTouchTimer(dt); }, kHoldSeconds, kHoldTimer);
}

void MakeUpMediator::decodeTouchTimer(float) {
    // The schedule would repeat every 0.1 s; cancelling it on the first call makes it fire once.
    unschedule(kHoldTimer);
    if (!touchMoved) takeTool();
}

// Both ways of taking a tool meet here, and both need a click target and a current touch. Once the
// drop target is set, onTouchMoved stops paging and swiping and passes each move to the tool.
void MakeUpMediator::takeTool() {
    // A swipe that takes the tool also settles the hold timer, so the tool is taken once.
    unschedule(kHoldTimer);
    Node* tool = getClickTargetNode();
    Touch* touch = currentTouch.get();
    if (!tool || !touch) return;
    setDropTargetNode(tool);
    decodeYingZi(tool, false);
    onBegin(touch);
    decodePage(touch->getLocation().x > touchStart.x);
}

void MakeUpMediator::onTouchMoved(Touch* touch, engine::Event*) {
    const Vec2 p = touch->getLocation();
    // Both coordinates must differ. From (100, 200), a move to (140, 200) leaves the flag clear,
    // while (101, 201) sets it and stops the hold timer from taking the tool.
    if (p.x != touchStart.x && p.y != touchStart.y) touchMoved = true;
    // Stays set for the rest of the touch, so a finger that wanders off and returns to its start
    // does not count as a tap.
    if (!withinTapSlop(p)) touchTravelled = true;
    if (getDropTargetNode()) {
        onMove(touch);
        decodeGameEffect(touch);
        return;
    }
    Node* target = getClickTargetNode();
    if (!target) return;

    // From a start at y 300 the finger must pass 350 while staying less than 50 to either side.
    if (std::fabs(p.x - touchStart.x) < makeup::kSwipeSideways &&
        p.y > touchStart.y + makeup::kSwipeRise) {
        if (makeup::isSwipeTakeable(target->getName()) && !GameOther::isRewardLock(target)) {
            takeTool();
            swipePicked = true;
        }
        // Leaves even when the item may not be taken, so an upward swipe on a box does not drag
        // the strip.
        return;
    }

    touchCurrent = p;
    if (std::fabs(p.x - touchStart.x) > makeup::kStripDragThreshold) {
        if (Node* strip = _node.get()) {
            Node* ui = getReaderUINode();
            // Finger travel is in window units and the strip lives in the scaled layout: 30 units
            // at scale 1.5 move it by 20. A missing layout or a zero scale counts as 1, which
            // avoids dividing by zero.
            const float scale = ui && ui->getScale() != 0.f ? ui->getScale() : 1.f;
            strip->setPositionX(strip->getPositionX() + (p.x - touchLast.x) / scale);
        }
    }
    // Kept up to date below the threshold too, so the strip does not leap when it starts to
    // follow. With a start at 400, a last x of 545 and a new x of 560, it moves by 15, not 160.
    touchLast = p;
}

void MakeUpMediator::onTouchEnded(Touch* touch, engine::Event*) {
    touchEnd(touch);
    onEnd(touch);
}

void MakeUpMediator::onTouchCancelled(Touch* touch, engine::Event*) {
    touchEnd(touch);
    onEnd(touch);
}

// The target's position in rewardToolNodes is also the position of its flag: eye_shadow_brush9 is
// third in that list and sets flag 2. The flags are fetched as a vector, changed and stored back
// whole.
void MakeUpMediator::unlockTappedBrush(Node* target) {
    bool locked = false;
    for (Node* child : target->getChildren())
        if (contains(child->getName(), "RewardLock")) locked = true;
    if (!locked) return;

    GameData* data = GameData::getInstance();
    engine::Sprite* lock = nullptr;
    // Locks are matched to the brush by their parent; entries whose sprite is gone are skipped.
    for (const auto& l : data->rewardLockSprites)
        if (l.get() && l.get()->getParent() == target) lock = l.get();
    for (size_t i = 0; i < data->rewardToolNodes.size(); ++i) {
        if (data->rewardToolNodes[i].get() != target) continue;
        std::vector<bool> flags = data->gethuazhuangADVector();
        if (i < flags.size()) flags[i] = true;
        data->sethuazhuangADVector(flags);
        break;
    }
    // With more than one video left the other brushes keep their locks.
    if (ADManager::rewardCount > 1) {
        if (lock) {
            lock->removeFromParent();
            auto& locks = data->rewardLockSprites;
            for (auto it = locks.begin(); it != locks.end();) {
                // Entries whose sprite no longer exists are dropped in the same pass.
                if (it->get() == lock || !it->get())
                    it = locks.erase(it);
                else
                    ++it;
            }
        }
    } else {
        // One video left: every lock goes from the screen, only this one is recorded.
        for (const auto& l : data->rewardLockSprites)
            if (engine::Sprite* s = l.get()) s->removeFromParent();
        data->rewardLockSprites.clear();
    }
    ADManager::showRewardInterstial();
}

// A tap on a locked brush is settled first. Otherwise the strip snaps to a page and a tap goes to
// touchEndFunc; if that starts no jump, the item may jump itself. The click target is cleared on
// each path except a jump, where the landing clears it.
void MakeUpMediator::touchEnd(Touch* touch) {
    Node* target = getClickTargetNode();
    const Vec2 p = touch->getLocation();
    // A level drag leaves touchMoved clear; only a touch that stayed put is a tap.
    const bool tap = !touchTravelled && withinTapSlop(p);
    if (!touchMoved && tap && target && GameOther::isRewardLock(target) &&
        makeupMediatorInstance.get() == this) {
        unlockTappedBrush(target);
        setClickTargetNode(nullptr);
        return;
    }
    // A hold timer still pending does not take the tool any more.
    touchMoved = true;
    if (!target) return;

    // Must come before touchEndFunc, which relies on the pageChanged value set here.
    decodePage(p.x > touchStart.x);
    const std::string name = target->getName();
    if (tap) {
        if (touchEndFunc(name)) {
            // The jumping item is the click target now; the jump clears it when it lands.
            hideShadowFor(getClickTargetNode(), kShadowAfterJump);
            return;
        }
        // An item with an action still running does not start a second jump; it falls through to
        // the ordinary ending below.
        if (name != kDesk && target->getNumberOfRunningActions() == 0 && !makeup::isListBox(name)) {
            onClickToJump(target);
            hideShadowFor(target, kShadowAfterJump);
            return;
        }
    } else {
        // A box let go after a drag gets its normal colour back here, since touchEndFunc, which
        // does this for taps, was not called.
        if (contains(name, "_pink") || contains(name, "_box"))
            GameOther::changeGRAYNodeToWhite(target);
        endStroke();
    }
    if (makeup::isListBox(name)) {
        setClickTargetNode(nullptr);
        return;
    }
    hideShadowFor(target, kShadowAfterUse);
    swipePicked = false;
    setClickTargetNode(nullptr);
}

// Each axis is judged alone and 20 itself is outside: an offset of (19, 19) passes, (20, 0) does
// not.
bool MakeUpMediator::withinTapSlop(Vec2 p) const {
    return std::fabs(touchStart.x - p.x) < makeup::kTapSlop &&
           std::fabs(touchStart.y - p.y) < makeup::kTapSlop;
}

// False does not mean that nothing happened: opening a list also returns false, and touchEnd then
// clears the target. True tells touchEnd to leave the click target to the jump.
bool MakeUpMediator::touchEndFunc(const std::string& name) {
    if (pageChanged) return false;
    // Kept before any jump, because onClickToJump makes the brush the click target while the
    // tapped box still has to be whitened.
    Node* target = getClickTargetNode();
    if (name == "eyeliner_pencil1") {
        // The flag is set when the pencil is taken up, so putting it down does not open the colour
        // list; the next plain tap does.
        if (!eyelinerDragged) initListContent(makeup::LIST_EYELINER);
        eyelinerDragged = false;
        endStroke();
        return false;
    }
    if (contains(name, "eyebrow_pencil")) {
        endStroke();
        return false;
    }
    if (name == "eyebox_makeup") {
        initListContent(makeup::LIST_EYES);
        GameOther::changeGRAYNodeToWhite(target);
        return false;
    }
    if (name == "eyeliner_bottle1") return false;
    // "3browbrush_pink" gives 3 and makes "browbrush3" jump; other names give 0 and pass on. This
    // test must stay above the general "browbrush" test, which would match the box names too.
    if (int n = makeup::lashBoxNumber(name)) {
        Node* brush = sameParentChild(target, "browbrush" + std::to_string(n));
        if (!brush) return false;
        GameSoundManager::getInstance()->playEffect("jump.mp3");
        onClickToJump(brush);
        GameOther::changeGRAYNodeToWhite(target);
        return true;
    }
    if (name == "hairbox_makeup" || name == "earringbox_makeup" || name == "necklacebox_makeup") {
        initListContent(name == "hairbox_makeup"      ? makeup::LIST_HAIR
                        : name == "earringbox_makeup" ? makeup::LIST_EARRINGS
                                                      : makeup::LIST_NECKLACES);
        GameOther::changeGRAYNodeToWhite(target);
        return false;
    }
    if (contains(name, "browbrush") || contains(name, "eye_shadow_brush") ||
        contains(name, "blush_brush") || contains(name, "lipstick")) {
        endStroke();
        return false;
    }
    if (contains(name, "eye_shadow_box") || contains(name, "blush_box")) {
        const bool shadow = contains(name, "eye_shadow_box");
        // The lengths are those of names with one digit: "eye_shadow_box7" has 15 characters and
        // "blush_box7" has 10. One character more means two digits, so "blush_box12" leads to
        // "blush_brush12".
        const int n = makeup::boxNumber(name, shadow ? 15 : 10);
        Node* brush = sameParentChild(
            target, (shadow ? "eye_shadow_brush" : "blush_brush") + std::to_string(n));
        if (!brush) return false;
        onClickToJump(brush);
        GameOther::changeGRAYNodeToWhite(target);
        return true;
    }
    return false;
}

Node* MakeUpMediator::sameParentChild(Node* node, const std::string& name) {
    Node* page = node ? node->getParent() : nullptr;
    Node* found = GameReaderManager::getNodeFromParent(page, name.c_str());
    if (!found && node)
        engine::logOnce("MakeUpMediator: \"" + node->getName() + "\" has no \"" + name +
                        "\" on its page; nothing jumps");
    return found;
}

// Makes the node the click target, which blocks new touches until the callback clears it; a caller
// must therefore not clear the target after this.
void MakeUpMediator::onClickToJump(Node* node) {
    if (!node) return;
    setClickTargetNode(node);
    const std::string& name = node->getName();
    if (name != "eyeliner_bottle1" && name != "eyeliner_pencil1")
        GameSoundManager::getInstance()->playEffect("jump.mp3");
    engine::WeakPtr<MakeUpMediator> self(this);
    // The jump has no offset, so the node rises by 10 and comes down where it stood.
    node->runAction(
        engine::Sequence::create(engine::JumpBy::create(kJumpSeconds, Vec2(0, 0), kJumpHeight, 1),
                                 engine::CallFunc::create([self] {
                                     if (MakeUpMediator* room = self.get())
                                         room->onClickToJumpCallBack();
                                 })));
}

// Relies on the click target still being the node that jumped: its shadow is shown first, then the
// target is released.
void MakeUpMediator::onClickToJumpCallBack() {
    decodeYingZi(getClickTargetNode(), true);
    setClickTargetNode(nullptr);
}

// The shadow of "browbrush3" is its sibling "_browbrush3". The desk and items without such a
// sibling give nullptr, which callers must expect.
Node* MakeUpMediator::decodeYingZi(Node* node, bool visible) {
    if (!node || node->getName() == kDesk) return nullptr;
    Node* shadow =
        GameReaderManager::getNodeFromParent(node->getParent(), ("_" + node->getName()).c_str());
    if (shadow) shadow->setVisible(visible);
    return shadow;
}

void MakeUpMediator::onEndYingzi(Node* node) {
    if (node) node->setVisible(true);
}

// The delay runs as an action on the shadow itself, and both the room and the shadow are held
// weakly, so the callback copes with either being gone.
void MakeUpMediator::hideShadowFor(Node* node, float seconds) {
    Node* shadow = decodeYingZi(node, false);
    if (!shadow) return;
    engine::WeakPtr<MakeUpMediator> self(this);
    engine::WeakPtr<Node> weakShadow(shadow);
    shadow->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                               engine::CallFunc::create([self, weakShadow] {
                                                   if (MakeUpMediator* room = self.get())
                                                       room->onEndYingzi(weakShadow.get());
                                               })));
}
