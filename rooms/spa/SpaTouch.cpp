// The spa's touches: which item a touch takes, the hold timer, pull-up, the page swipe, taps,
// hops, shadows and the hint arrow at the lip spot.
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "framework/GameOther.h"
#include "rooms/spa/ButtonMediator.h"
#include "rooms/spa/SpaItems.h"
#include "services/GameReaderManager.h"
#include "services/GameSoundManager.h"

using engine::Node;
using engine::Vec2;

namespace {
// How long a finger must rest on an item before the hold timer takes it as a tool.
constexpr float kHoldSeconds = 0.1f;
// A tap moves less than this in both axes.
constexpr float kTapTravel = 20.f;
// A pull-up rises more than this while staying within it sideways.
constexpr float kPullUp = 50.f;
constexpr float kHopSeconds = 0.6f;
constexpr float kHopHeight = 10.f;
constexpr float kShadowBackSeconds = 0.3f;

// The leading underscore is the same rule by which decodeYingZi() finds a shadow, so an item must
// not be given such a name.
bool isShadowName(const std::string& name) {
    return !name.empty() && name[0] == '_';
}
}  // namespace

// ---------------------------------------------------------------- search

Node* ButtonMediator::itemAt(Vec2 point) const {
    Node* strip = _node.get();
    if (!strip) return nullptr;
    const auto& pages = strip->getChildren();
    // Pages and items are searched from the last child back, so where two overlap the later child
    // wins.
    for (auto p = pages.rbegin(); p != pages.rend(); ++p) {
        const auto& items = (*p)->getChildren();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            // Skipped rather than ending the search, so an item behind it can still be found.
            if ((*it)->getName() == "noclick") continue;
            if (GameOther::getIsClickNode(*it, point)) return *it;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- touch begin

bool ButtonMediator::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Kept for the hold timer, whose callback receives only a time step and no touch.
    currentTouch = touch;
    if (!touch) return false;
    // A touch, a tool in the hand or flying home, a hop, or the intro: nothing new starts.
    if (getClickTargetNode() || getDropTargetNode() || !deskReady) return false;
    if (menuTakes(touch)) return true;

    const Vec2 at = touch->getLocation();
    touchStart = touchLast = touchCurrent = at;
    Node* strip = _node.get();
    if (!strip) return false;
    // This test comes before the item search, so items are reached only if the strip is named
    // "noclick" or the point misses it.
    if (strip->getName() != "noclick" && GameOther::getIsClickNode(strip, at)) {
        setClickTargetNode(strip);
        decodeTouch();
        return true;
    }

    if (Node* item = itemAt(at)) {
        const std::string name = item->getName();
        // A bottle becomes the click target without a hold timer, so resting a finger on it does
        // not take it.
        if (SpaItems::isBottle(name)) {
            setClickTargetNode(item);
        } else if (isShadowName(name)) {
            return false;
        } else {
            // The guide appears as soon as the sticker is touched, before it is taken;
            // endGuideTouch() undoes this if the sticker is not laid on.
            if (SpaItems::isEyelidSticker(name)) {
                setBiziXuyingVisiable(xuxianShuangyanpi, true);
                eyesClose();
            } else if (name == "bitiehe_JQ") {
                setBiziXuyingVisiable(xuxianBitie, true);
            }
            setClickTargetNode(item);
            decodeTouch();
        }
        if (name == "mianbang_JQ") setZhiArrowPosition();
        handToMenu(touch);
        return true;
    }

    Node* desk = GameReaderManager::getNodeFromParent(deskNode.get(), SpaItems::kDesk);
    if (GameOther::getIsClickNode(desk, at)) {
        // The desk as click target lets onTouchMoved() slide the strip from an empty place.
        setClickTargetNode(desk);
        return true;
    }
    handToMenu(touch);
    return false;
}

// ---------------------------------------------------------------- hold timer

void ButtonMediator::decodeTouch() {
    Node* target = getClickTargetNode();
    if (target && target->getName() == SpaItems::kDesk) return;
    touchMoved = false;
    // Removing the old timer first makes the hold count from this touch.
    unschedule(kHoldTimerKey);
    schedule([this](float dt) { decodeTouchTimer(dt); }, kHoldSeconds, kHoldTimerKey);
}

void ButtonMediator::decodeTouchTimer(float) {
    // schedule() would call again every 0.1 s, so the timer removes itself to fire once.
    unschedule(kHoldTimerKey);
    if (touchMoved || !getClickTargetNode()) return;
    takeTool(currentTouch.get());
}

// Puts the click target into the hand, for both the hold timer and the pull-up. The drop target
// must be set before beginLayerPainting(), which picks its painter by that node's name. The
// closing decodePage() settles a strip that the finger has already dragged between two pages.
void ButtonMediator::takeTool(engine::Touch* touch) {
    Node* tool = getClickTargetNode();
    if (!tool || !touch) return;
    // Taken now: a hold timer still pending must not take it a second time.
    unschedule(kHoldTimerKey);
    setDropTargetNode(tool);
    decodeYingZi(tool, false);
    onBegin(touch);
    beginLayerPainting(touch);
    decodePage(touch->getLocation().x > touchStart.x);
}

// ---------------------------------------------------------------- touch move

void ButtonMediator::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touch) return;
    const Vec2 at = touch->getLocation();
    if (at.x != touchStart.x && at.y != touchStart.y) touchMoved = true;

    // With a tool in hand each move goes to the tool, and the strip stays where it is.
    if (getDropTargetNode()) {
        onMove(touch);
        decodeGameEffect(touch);
        return;
    }
    Node* target = getClickTargetNode();
    if (!target) return;
    const std::string name = target->getName();

    // These items skip takeTool(): no layer painting begins and the page is not snapped, but the
    // icon is set to half the face's scale.
    if (SpaItems::isTakenAtFirstMove(name)) {
        unschedule(kHoldTimerKey);
        setDropTargetNode(target);
        decodeYingZi(target, false);
        onBegin(touch);
        Node* face = getReaderUINode();
        if (engine::Sprite* icon = getDragSprite(); icon && face)
            icon->setScale(face->getScaleX() * 0.5f, face->getScaleY() * 0.5f);
        return;
    }

    // From (300, 100), a move to (320, 151) rises 51 with 20 sideways and takes the tool; (350,
    // 200) is 50 sideways and swipes the page instead.
    if (!SpaItems::isNeverPulledUp(name) && std::fabs(at.x - touchStart.x) < kPullUp &&
        at.y > touchStart.y + kPullUp) {
        takeTool(touch);
        return;
    }

    // The strip follows the finger, in the face layout's units.
    touchCurrent = at;
    if (Node* strip = _node.get()) {
        Node* face = getReaderUINode();
        // Finger travel is in window units and is divided by the face scale: at 0.5, ten units of
        // finger move the strip by twenty. A zero scale is replaced by 1 to avoid dividing by
        // zero.
        float scale = face ? face->getScale() : 1.f;
        if (scale == 0.f) scale = 1.f;
        // A snap still running would keep setting x and pull the strip away from the finger.
        strip->stopAllActionsByTag(kSnapActionTag);
        strip->setPositionX(strip->getPositionX() + (touchCurrent.x - touchLast.x) / scale);
    }
    // Moved on each time, so the next step adds just the new travel and not the whole distance
    // from the start.
    touchLast = at;
}

// ---------------------------------------------------------------- touch end

void ButtonMediator::onTouchEnded(engine::Touch* touch, engine::Event*) {
    touchEnd(touch);
}

void ButtonMediator::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    touchEnd(touch);
    onEnd(touch);
}

// Ends a touch in a fixed order: the tool is dropped, the page snaps, the guide stops, and then
// the touch is treated as a tap or a release. Each path after that must clear the click target or
// start a hop whose end clears it, because onTouchBegan() refuses new touches while one is set.
void ButtonMediator::touchEnd(engine::Touch* touch) {
    if (!touch) return;
    const Vec2 at = touch->getLocation();
    if (getDropTargetNode()) onDropEnd(touch);
    // Makes a hold timer that is still pending return without taking a tool.
    touchMoved = true;
    decodePage(at.x > touchStart.x);

    Node* target = getClickTargetNode();
    // Laying a sticker on clears the click target, so such a touch is finished here.
    if (!target) return;
    const std::string name = target->getName();
    endGuideTouch(name);

    // A lift at (119, 81) after a start at (100, 100) is a tap; at (120, 100) it is not. Time
    // plays no part.
    const bool tap =
        std::fabs(touchStart.x - at.x) < kTapTravel && std::fabs(touchStart.y - at.y) < kTapTravel;
    if (tap) {
        const bool desk = name == SpaItems::kDesk;
        // A target with actions still running is not made to hop on top of them; it goes on to the
        // shadow step below.
        const bool busy = target->getNumberOfRunningActions() > 0;
        if (!desk && !busy && !SpaItems::isHopTool(name)) {
            decodeClickToJump();
            return;
        }
        GameOther::arrowRemoveFunc();
        if (!desk && !busy) {
            onClickToJump(target);
            // The click target stays set during the hop, and onClickToJumpCallBack() clears it.
            return;
        }
    } else {
        touchEndFunc(name, -1);
    }

    // The shadow is hidden now and shown again after 0.3 s. The desk gives no shadow, so for it
    // only the click target is cleared.
    if (Node* shadow = decodeYingZi(target, false)) {
        engine::WeakPtr<ButtonMediator> self(this);
        engine::WeakPtr<Node> back(shadow);
        shadow->runAction(engine::Sequence::create(engine::DelayTime::create(kShadowBackSeconds),
                                                   engine::CallFunc::create([self, back] {
                                                       ButtonMediator* room = self.get();
                                                       if (room && back) room->onEndYingzi(back);
                                                   })));
    }
    setClickTargetNode(nullptr);
}

void ButtonMediator::endGuideTouch(const std::string& name) {
    if (name == "bitiehe_JQ") {
        setBiziXuyingVisiable(xuxianBitie, false);
    } else if (SpaItems::isEyelidSticker(name)) {
        // The sticker was not laid on: the guide stops and the girl opens her eyes again,
        // unless lemon slices or eye masks lie on them.
        setBiziXuyingVisiable(xuxianShuangyanpi, false);
        if (!eyesCovered) eyesOpen();
    }
}

// ---------------------------------------------------------------- taps and hops

void ButtonMediator::decodeClickToJump() {
    // Searches again at the point where the touch began, so the item found may differ from the
    // click target.
    Node* item = itemAt(touchStart);
    if (item && SpaItems::isBottle(item->getName())) {
        GameOther::changeGRAYNodeToWhite(item);
        Node* partner = nullptr;
        // A tapped bottle makes another item of its page hop, the one whose tag is higher by two:
        // tag 3 looks for tag 5.
        if (Node* page = item->getParent()) partner = page->getChildByTag(item->getTag() + 2);
        setClickTargetNode(item);
        if (partner) {
            onClickToJump(partner);  // its end clears the click target
        } else {
            engine::logOnce("ButtonMediator: bottle \"" + item->getName() + "\" (tag " +
                            std::to_string(item->getTag()) + ") has no partner to hop");
            // Without a hop nothing else would clear the target, and the room would refuse every
            // later touch.
            setClickTargetNode(nullptr);
        }
        return;
    }
    if (item && !isShadowName(item->getName())) {
        // Any other item hops as the hop tools do, and its hop's end frees the room.
        onClickToJump(item);
        return;
    }
    // Nothing there any more (the tool is on its way home): the touch ends as any other.
    Node* target = getClickTargetNode();
    if (Node* shadow = decodeYingZi(target, false)) {
        engine::WeakPtr<ButtonMediator> self(this);
        engine::WeakPtr<Node> back(shadow);
        shadow->runAction(engine::Sequence::create(engine::DelayTime::create(kShadowBackSeconds),
                                                   engine::CallFunc::create([self, back] {
                                                       ButtonMediator* room = self.get();
                                                       if (room && back) room->onEndYingzi(back);
                                                   })));
    }
    setClickTargetNode(nullptr);
}

// Hides the shadow, plays the sound and lets the node rise 10 units and land where it stood, in
// 0.6 s. A null node frees the room at once, since no hop will end.
void ButtonMediator::onClickToJump(Node* node) {
    if (!node) {
        setClickTargetNode(nullptr);
        return;
    }
    decodeYingZi(node, false);
    GameSoundManager::getInstance()->playEffect("jump.mp3");
    engine::WeakPtr<ButtonMediator> self(this);
    engine::WeakPtr<Node> hopper(node);
    node->runAction(
        engine::Sequence::create(engine::JumpBy::create(kHopSeconds, Vec2(0.f, 0.f), kHopHeight, 1),
                                 engine::CallFunc::create([self, hopper] {
                                     if (ButtonMediator* room = self.get())
                                         room->onClickToJumpCallBack(hopper.get());
                                 })));
}

void ButtonMediator::onClickToJumpCallBack(Node* node) {
    // The target is cleared even if the node is gone, so a lost hopper cannot block the room.
    if (node) decodeYingZi(node, true);
    setClickTargetNode(nullptr);
}

// ---------------------------------------------------------------- shadows

Node* ButtonMediator::decodeYingZi(Node* node, bool visible) {
    // Sets the visibility of an item's shadow, a sibling named "_" plus the item's name, as
    // "_mianbang_JQ" for "mianbang_JQ". The shadow is returned even when keepsItsShadow() leaves
    // it untouched; null means the desk, no parent or no such sibling.
    if (!node || node->getName() == SpaItems::kDesk) return nullptr;
    Node* parent = node->getParent();
    if (!parent) return nullptr;
    Node* shadow = parent->getChildByName("_" + node->getName());
    if (shadow && !SpaItems::keepsItsShadow(node->getName())) shadow->setVisible(visible);
    return shadow;
}

void ButtonMediator::onEndYingzi(Node* node) {
    if (node) node->setVisible(true);
}

// ---------------------------------------------------------------- hint arrow

void ButtonMediator::setZhiArrowPosition() {
    Node* spot = faceGrandChild("zuichun", "zhi_lxy");
    // toolsFuncZhi() hides the spot once it is cleaned, so from then on no arrow is shown.
    if (!spot || !spot->isVisible()) return;
    Node* parent = spot->getParent();
    // The spot's position is in its parent's space, so it goes through world space into this
    // node's, as the arrow call is given this node.
    const Vec2 world = parent->convertToWorldSpace(spot->getPosition());
    GameOther::arrowFunc(this, convertToNodeSpace(world), false);
}
