/*
 * Reads the live scene tree to say what the player can see and which screen is up. findOnScreen
 * does the searching, and both the picture lookup and the test for a photo screen go through it.
 * The screen's name comes from the types of the scene's direct children, with the static house
 * index naming the room. collectByName hands out raw node pointers, which the list does not keep
 * alive.
 */
#include "app/ScreenQuery.h"

#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "shell/GameScene.h"
#include "shell/LogoMediator.h"
#include "shell/StartScene.h"

namespace runner {

const char* const kPhotoClose = "print_close.png";

const char* houseName(int house) {
    switch (house) {
        case HOUSE_MAKEUP:
            return "makeup";
        case HOUSE_SPA:
            return "spa";
        case HOUSE_DRESSUP:
            return "dressup";
        case HOUSE_SHOW:
            return "show";
        case HOUSE_STREET:
            return "street";
    }
    return "house?";
}

// The box keeps the world's x but measures y down from the window's top: a node whose top edge is
// at 1000 in a window 1024 high gets y 24.
Box boxOf(engine::Node* node, float winHeight) {
    engine::Size size = node->getContentSize();
    engine::Rect world =
        node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
    return {node, world.getMinX(), winHeight - world.getMaxY(), world.size.width,
            world.size.height};
}

// One hidden ancestor is enough to hide the node, but opacity is read from the node alone. The
// node must not be null, since its opacity is read after the loop.
bool shownOnScreen(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node->getOpacity() > 0;
}

// Judged by the centre, so a node hanging half over the edge can still count. The right and bottom
// limits are outside: in a window 768 wide, a centre at x 768 is off the screen.
bool onScreen(const Box& b) {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return b.midX() >= 0 && b.midY() >= 0 && b.midX() < win.width && b.midY() < win.height;
}

std::vector<Box> findOnScreen(engine::Node* root, const std::function<bool(engine::Node*)>& match) {
    std::vector<Box> out;
    if (!root) return out;
    float winHeight = engine::Director::getInstance()->getWinSize().height;
    std::vector<engine::Node*> stack{root};
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (!n->isVisible()) continue;  // hides its whole subtree
        // The walk has already skipped hidden nodes from root down; this also catches a hidden
        // ancestor above root and a node with no opacity. The children of a fully transparent node
        // are still searched.
        if (match(n) && shownOnScreen(n)) {
            Box b = boxOf(n, winHeight);
            if (b.w >= 2 && b.h >= 2 && onScreen(b)) out.push_back(b);
        }
        const auto& children = n->getChildren();
        // Pushed last to first, so the first child is popped next and results come out in tree
        // order, each node ahead of its children.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

std::vector<Box> findPictureOnScreen(const char* picture) {
    return findOnScreen(engine::Director::getInstance()->getRunningScene(),
                        [picture](engine::Node* n) { return n->getPictureName() == picture; });
}

// Takes hidden nodes as well, unlike findOnScreen, and adds to out without clearing it, so several
// calls can gather into one list.
void collectByName(engine::Node* root, const char* name, int tag, std::vector<engine::Node*>& out) {
    if (!root) return;
    if (root->getName() == name && root->getTag() == tag) out.push_back(root);
    for (engine::Node* child : root->getChildren()) collectByName(child, name, tag, out);
}

namespace {

// The screen under any photo screen, and whether a photo screen is up.
std::string screenUnderPhoto(bool& photo) {
    photo = false;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return "none";
    // Stays "unknown" when no child is of a known type, whereas "none" means no scene is running.
    std::string base = "unknown";
    for (engine::Node* child : scene->getChildren()) {
        // The types are tested first, so a close button inside one of these three does not count
        // as a photo screen; it has to sit under some other child. If two children have known
        // types, the later one names the screen.
        if (dynamic_cast<LogoMediator*>(child))
            base = "logo";
        else if (dynamic_cast<StartScene*>(child))
            base = "title";
        else if (dynamic_cast<GameScene*>(child))
            base = houseName(GameScene::_houseIndex);
        else if (!findOnScreen(child, [](engine::Node* n) {
                      return n->getPictureName() == kPhotoClose;
                  }).empty())
            photo = true;
    }
    return base;
}

}  // namespace

std::string screenName() {
    bool photo = false;
    std::string base = screenUnderPhoto(photo);
    return photo ? "photo" : base;
}

std::string baseScreenName() {
    bool photo = false;
    return screenUnderPhoto(photo);
}

// Can still be empty, when the node has neither a name nor a picture.
std::string nodeLabel(const engine::Node* node) {
    if (!node) return "(none)";
    return node->getName().empty() ? node->getPictureName() : node->getName();
}

}  // namespace runner
