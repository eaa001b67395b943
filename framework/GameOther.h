// Shared helpers of every screen: window scale factors, hit tests, node searches, sprite
// copies, the hint arrow and the reward-lock badges. Static functions only.
//
// The game has no design resolution: sizes are multiplied by a window scale factor, which
// compares the window (W x H points) with the portrait reference of 768 x 1024.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class GameOther {
  public:
    GameOther() = delete;

    // max(W / 768, H / 1024)
    static float getWindowBigScale();
    // min(W / 768, H / 1024)
    static float getWindowSmallScale();
    // W / 768
    static float getWindwoWidthScale();

    // Whether a touch (world point) falls on the node's box, edges included. Never true for an
    // absent or hidden node, a node whose parent is hidden, or a node of opacity 0.
    static bool getIsClickNode(engine::Node* node, engine::Vec2 point);
    // Whether a square of side `size` centred on the touch (in the node's space; its corner at
    // the point minus size / 2 in whole points) meets the node's box. Unless ignoreState, a
    // hidden node or one of opacity 0 is never hit; the parent is not looked at. Size 0 is a
    // point test.
    static bool getIsClickRectNode(engine::Node* node, engine::Vec2 point, int size,
                                   bool ignoreState);

    // Depth first, pre-order (the root itself first): the first node named exactly `name`.
    static engine::Node* seekNodeByName(engine::Node* root, const std::string& name);
    // The product of the X and of the Y scales of the node and every ancestor.
    static engine::Vec2 getNodeToParentScale(engine::Node* node);
    // "name" -> "name_android.plist"
    static std::string getPlatformPlist(const std::string& name);
    // Greys the node and its direct children (166, 166, 166) and tints each back to white over
    // 1 s: a greyed item lights up.
    static void changeGRAYNodeToWhite(engine::Node* node);

    // A copy for showing elsewhere (list cells, the captured face): texture, rotation, flips,
    // anchor and name of the root; only the visible children, each with its texture, tag,
    // name, position and uniform scale. Not attached anywhere (autoreleased).
    static engine::Sprite* cloneSprite(engine::Sprite* sprite);
    // The copy the drag icon is made of (GameDropMediator::cloneSprite): texture, rotation,
    // flips, anchor and X/Y scale of the root (not its name); every child, each with its
    // texture, name, position, uniform scale, rotation, anchor, visibility and X flip.
    static engine::Sprite* cloneSpriteForDrag(engine::Sprite* sprite);

    // --- hint arrow ---
    // Shows the pulsing hint arrow at `point` in parent's space, beside it and pointing at it:
    // above the point when `above`, else below. Ignored while an arrow is shown. The arrow
    // pulses for 3 s and then removes itself.
    static void arrowFunc(engine::Node* parent, engine::Vec2 point, bool above);
    // Removes the current arrow, if any.
    static void arrowRemoveFunc();
    // The arrow on screen; reads empty once it is removed or its layer is destroyed.
    static engine::WeakPtr<engine::Sprite> arrowSprite;

    // --- reward locks ---
    // Puts a "getfree.png" badge named "RewardLock" on the item's centre, upright however the
    // item is turned, when the host has a rewarded video ready and the item has no badge yet.
    // The badge is listed in the game state's rewardLockSprites.
    static void setRewardLockSprite(engine::Node* item);
    // Whether the item carries a lock badge (a direct child named "RewardLock").
    static bool isRewardLock(engine::Node* item);
    // The host has no video any more: every lock badge and every list cell's badge leaves the
    // screen and the game state's lists of them. The unlock flags stay as they are.
    static void removeRewardLocks();
};
