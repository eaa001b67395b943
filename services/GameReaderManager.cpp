/*
 * Loads a scene file, scales its root against the 768 x 1024 design size and then positions it in
 * the window. The scaling and placing steps also work alone on nodes already loaded, and both
 * ignore a null node. The child lookups accept a null parent, so one lookup can feed the next
 * without a check between them.
 */
#include "services/GameReaderManager.h"

#include <cstring>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/io/SceneReader.h"
#include "framework/GameOther.h"

engine::Node* GameReaderManager::getNodeReaderFile(const char* file, const char* placement,
                                                   int scaleMode) {
    if (!file) {
        engine::log("getNodeReaderFile: no file name given");
        return nullptr;
    }
    engine::Node* root = engine::readSceneFile(file);
    if (!root) return nullptr;
    // Scaling must come first, because the placement reads the node's scale to work out its
    // offsets.
    applyScaleMode(root, scaleMode);
    applyPlacement(root, placement);
    return root;
}

void GameReaderManager::applyScaleMode(engine::Node* node, int scaleMode) {
    if (!node) return;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    // A window of 1536 x 1024 gives sw 2 and sh 1, so mode 4 doubles the width alone.
    float sw = win.width / 768.f, sh = win.height / 1024.f;
    switch (scaleMode) {
        case 0:
            node->setScale(GameOther::getWindowSmallScale());
            break;
        case 1:
            node->setScale(GameOther::getWindowBigScale());
            break;
        case 2:
            node->setScale(sw);
            break;
        case 3:
            node->setScale(sh);
            break;
        case 4:
            node->setScale(sw, sh);
            break;
        default:
            break;
    }
}

// A null placement leaves the node where it is, as an unknown name does.
void GameReaderManager::applyPlacement(engine::Node* node, const char* placement) {
    if (!node || !placement) return;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    float sx = node->getScaleX(), sy = node->getScaleY();
    if (std::strcmp(placement, "center") == 0) {
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        node->setPosition(win.width * 0.5f, win.height * 0.5f);
    } else if (std::strcmp(placement, "bottom") == 0) {
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // With the anchor in the middle, half the scaled height puts the lower edge at 0: sy 1.5
        // gives y 768.
        node->setPosition(win.width * 0.5f, sy * 512.f);
    } else if (std::strcmp(placement, "bottom_left") == 0) {
        node->setPosition(0.f, 0.f);
    } else if (std::strcmp(placement, "right_center") == 0) {
        // The anchor stays as loaded, and the sum assumes it is the lower left corner: at sx 1 in
        // a window 1000 wide, x is 232 and the right edge 232 + 768 = 1000. A root taller than the
        // window gets a negative y and overhangs equally above and below.
        node->setPosition(win.width - sx * 768.f, (win.height - sy * 1024.f) * 0.5f);
    } else if (std::strcmp(placement, "left_center") == 0) {
        node->setPosition(0.f, (win.height - sy * 1024.f) * 0.5f);
    }
}

engine::Node* GameReaderManager::getNodeReaderFile1(engine::Node* node, const char*, int) {
    if (node) node->setScale(GameOther::getWindwoWidthScale());
    return node;
}

engine::Node* GameReaderManager::getNodeFromParent(engine::Node* parent, const char* name) {
    if (!parent || !name) return nullptr;
    return parent->getChildByName(name);
}

engine::Sprite* GameReaderManager::getSpriteFromParent(engine::Node* parent, const char* name) {
    // The cast turns null into null, so a missing child and a child of another type look the same
    // to the caller.
    return dynamic_cast<engine::Sprite*>(getNodeFromParent(parent, name));
}

engine::Node* GameReader::getNodeFile(std::string file) {
    return engine::readSceneFile(file);
}
