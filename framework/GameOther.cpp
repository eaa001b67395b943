/*
 * Measures the window, tests touches against node boxes, walks node trees and copies sprites.
 * These functions keep no state, and the window size is read on each call, so a scale factor is
 * current when asked for. The hit tests convert the world point into the node's own space, which
 * accounts for its scale and rotation. Both copy functions share the helpers below and go one
 * level deep: grandchildren are not copied.
 */
#include "framework/GameOther.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"

namespace {
engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

// The box of a node in its own space: (0, 0) to its content size.
engine::Rect ownBox(const engine::Node* node) {
    engine::Size size = node->getContentSize();
    return engine::Rect(0.f, 0.f, size.width, size.height);
}

engine::Sprite* spriteLike(engine::Node* source) {
    auto* sprite = dynamic_cast<engine::Sprite*>(source);
    if (!sprite) return engine::Sprite::create();  // a plain node copies as an empty picture
    return engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
}

// Scale is left out because the callers differ: the drag copy takes the root's scale, the other
// copy stays at scale 1.
void copyRootLook(engine::Sprite* from, engine::Sprite* to) {
    to->setRotation(from->getRotation());
    to->setFlippedX(from->isFlippedX());
    to->setFlippedY(from->isFlippedY());
    to->setAnchorPoint(from->getAnchorPoint());
}
}  // namespace

float GameOther::getWindowBigScale() {
    engine::Size w = winSize();
    // A window of 1536 x 1024 gives max(2, 1) = 2, enough for a 768 x 1024 picture to cover it.
    return std::max(w.width / 768.f, w.height / 1024.f);
}

float GameOther::getWindowSmallScale() {
    engine::Size w = winSize();
    return std::min(w.width / 768.f, w.height / 1024.f);
}

float GameOther::getWindwoWidthScale() {
    return winSize().width / 768.f;
}

bool GameOther::getIsClickNode(engine::Node* node, engine::Vec2 point) {
    if (!node || !node->isVisible() || node->getOpacity() == 0) return false;
    if (engine::Node* parent = node->getParent(); parent && !parent->isVisible()) return false;
    return ownBox(node).containsPoint(node->convertToNodeSpace(point));
}

bool GameOther::getIsClickRectNode(engine::Node* node, engine::Vec2 point, int size,
                                   bool ignoreState) {
    if (!node) return false;
    if (!ignoreState && (!node->isVisible() || node->getOpacity() == 0)) return false;
    engine::Vec2 local = node->convertToNodeSpace(point);
    // Integer division: size 25 gives 12, so the square reaches 12 units before the point and 13
    // after it. These are the node's units, so a node drawn at half size is hit over half that
    // distance on screen.
    float half = static_cast<float>(size / 2);
    engine::Rect square(local.x - half, local.y - half, static_cast<float>(size),
                        static_cast<float>(size));
    return square.intersectsRect(ownBox(node));
}

engine::Node* GameOther::seekNodeByName(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    // A match deep below an earlier child wins over a later direct child of the same name.
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = seekNodeByName(child, name)) return found;
    return nullptr;
}

engine::Vec2 GameOther::getNodeToParentScale(engine::Node* node) {
    engine::Vec2 scale(1.f, 1.f);
    // A null node gives (1, 1); a node at 0.5 under a parent at 2 gives 1.
    for (engine::Node* n = node; n; n = n->getParent()) {
        scale.x *= n->getScaleX();
        scale.y *= n->getScaleY();
    }
    return scale;
}

std::string GameOther::getPlatformPlist(const std::string& name) {
    return name + "_android" + ".plist";
}

void GameOther::changeGRAYNodeToWhite(engine::Node* node) {
    if (!node) return;
    auto lightUp = [](engine::Node* n) {
        // Set at once so the tint starts from grey whatever colour the node had.
        n->setColor(engine::Color3B(166, 166, 166));
        n->runAction(engine::TintTo::create(1.f, 255, 255, 255));
    };
    lightUp(node);
    for (engine::Node* child : node->getChildren()) lightUp(child);
}

engine::Sprite* GameOther::cloneSprite(engine::Sprite* sprite) {
    if (!sprite) return nullptr;
    engine::Sprite* copy = spriteLike(sprite);
    copyRootLook(sprite, copy);
    copy->setName(sprite->getName());
    for (engine::Node* child : sprite->getChildren()) {
        if (!child->isVisible()) continue;
        engine::Sprite* c = spriteLike(child);
        c->setTag(child->getTag());
        c->setName(child->getName());
        c->setPosition(child->getPosition());
        // Rotation, anchor and flips of a child are not carried over here, so a turned child
        // appears upright in this copy.
        c->setScale(child->getScale());
        copy->addChild(c);
    }
    return copy;
}

engine::Sprite* GameOther::cloneSpriteForDrag(engine::Sprite* sprite) {
    if (!sprite) return nullptr;
    engine::Sprite* copy = spriteLike(sprite);
    copyRootLook(sprite, copy);
    copy->setScale(sprite->getScaleX(), sprite->getScaleY());
    for (engine::Node* child : sprite->getChildren()) {
        engine::Sprite* c = spriteLike(child);
        c->setName(child->getName());
        c->setPosition(child->getPosition());
        c->setScale(child->getScale());
        c->setRotation(child->getRotation());
        c->setAnchorPoint(child->getAnchorPoint());
        // Hidden children are copied too and stay hidden, so they can still be found by name and
        // shown on the copy.
        c->setVisible(child->isVisible());
        if (auto* s = dynamic_cast<engine::Sprite*>(child)) c->setFlippedX(s->isFlippedX());
        copy->addChild(c);
    }
    return copy;
}
