// The invariants that need only the game as it stands (app/Invariants.h).
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Invariants.h"
#include "app/ScreenQuery.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "framework/MenuLayer.h"
#include "framework/TraySlide.h"
#include "rooms/dressup/DressUpMediator.h"
#include "rooms/makeup/MakeUpMediator.h"
#include "rooms/spa/ButtonMediator.h"
#include "services/ADManager.h"
#include "shell/GameScene.h"

namespace runner {

namespace {

using engine::Node;

constexpr float kPageWidth = 768.f;
// The list in the tray's list area.
constexpr int kListTag = 100;

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 511 characters is cut off, as vsnprintf keeps within the buffer and ends it with a
// null.
std::string format(const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

// Null both when there is no host and when it is not ready yet, so callers need one test to leave
// their check out of scope.
GameScene* readyHost() {
    GameScene* host = GameScene::gameScene.get();
    return host && host->isReady() ? host : nullptr;
}

// The open desk room: its controller and page strip, for the make-up room and the spa.
struct Desk {
    GameDropMediator* room = nullptr;
    Node* strip = nullptr;
    bool ready = false;  // the intro slide is over
    bool spa = false;
};
// Reads the statics afresh on each call, so the result serves one check and is not kept. A screen
// that is neither desk gives the default Desk, with a null room.
Desk openDesk() {
    Desk desk;
    const std::string screen = baseScreenName();
    if (screen == "makeup") {
        if (MakeUpMediator* room = MakeUpMediator::makeupMediatorInstance.get())
            desk = {room, MakeUpMediator::_node.get(), room->deskReady, false};
    } else if (screen == "spa") {
        if (ButtonMediator* room = ButtonMediator::buttonMediatorInstance.get())
            desk = {room, ButtonMediator::_node.get(), room->deskReady, true};
    }
    // A room without a strip counts as no open desk, so callers test only `room` before they call
    // through `strip`.
    if (!desk.strip) desk.room = nullptr;
    return desk;
}

// The spa's items that its handlers lay on the face: they stay hidden on the desk, with their
// shadow, until the player takes them off again.
bool liesOnFace(const std::string& name) {
    for (const char* item : {"lemon1_mask", "lemon2_mask", "yanmo1_mask", "yanmo2_mask",
                             "bitiehe_JQ", "shuangyanpi_1_JQ", "shuangyanpi_2_JQ"})
        if (name == item) return true;
    return false;
}

// Walks parents before children, so the first entry is the first badge in the scene's order. A
// hidden or fully transparent node ends the walk of its branch, which leaves out the badges under
// it even if they are visible themselves.
void collectShownBadges(Node* node, std::vector<Node*>& out) {
    if (!node->isVisible() || node->getOpacity() == 0) return;
    if (node->getName() == "RewardLock" || node->getPictureName() == "getfree.png")
        out.push_back(node);
    for (Node* child : node->getChildren()) collectShownBadges(child, out);
}

}  // namespace

CheckResult checkHostLayers() {
    GameScene* host = readyHost();
    if (!host) return CheckResult::outOfScope();
    for (int tag = TAG_BG_LAYER; tag <= TAG_EFFECT_LAYER; ++tag) {
        int count = 0;
        for (Node* child : host->getChildren()) count += child->getTag() == tag;
        // Zero means that a layer is missing, two that one was added beside another with its tag.
        // The first such tag ends the check.
        if (count != 1)
            return CheckResult::broken(format("the %s room host has %d layers tagged %d",
                                              houseName(GameScene::_houseIndex), count, tag));
    }
    return CheckResult::held();
}

// Two highlights break the rule even while the tray moves; the tray's own state is judged only
// once it rests.
CheckResult checkDressHighlight() {
    if (baseScreenName() != "dressup") return CheckResult::outOfScope();
    DressUpMediator* room = DressUpMediator::dressupMediatorInstance.get();
    Node* panel = room ? room->buttonPanel.get() : nullptr;
    if (!panel) return CheckResult::outOfScope();
    const float winHeight = engine::Director::getInstance()->getWinSize().height;
    std::vector<Node*> lit;
    for (Node* child : panel->getChildren())
        if (child->getName() == "dressbutton_click" && shownOnScreen(child) &&
            onScreen(boxOf(child, winHeight)))
            lit.push_back(child);
    if (lit.size() > 1) {
        std::string tags;
        for (Node* n : lit) tags += (tags.empty() ? "" : ", ") + std::to_string(n->getTag());
        return CheckResult::broken(
            format("%zu categories highlighted (tags %s)", lit.size(), tags.c_str()));
    }
    Node* tray = room->trayNode.get();
    // With nothing lit there is no category for the tray to match, and a tray still on its move is
    // between its two places, so neither counts as a breach.
    if (lit.empty() || !tray || tray->getActionByTag(kTrayMoveTag)) return CheckResult::held();
    Node* area = tray->getChildByName("quyu_dressup");
    const bool list = area && area->getChildByTag(kListTag);
    if (room->trayIn && shownOnScreen(tray) && list) return CheckResult::held();
    return CheckResult::broken(format("category %d highlighted but the tray at rest is %s, %s, %s",
                                      lit.front()->getTag(), room->trayIn ? "in" : "out",
                                      shownOnScreen(tray) ? "shown" : "hidden",
                                      list ? "with a list" : "without a list"));
}

CheckResult checkDeskPage(bool touchDown) {
    Desk desk = openDesk();
    if (!desk.room || touchDown || desk.strip->getNumberOfRunningActions() > 0)
        return CheckResult::outOfScope();
    const float x = desk.strip->getPositionX();
    // Pages lie to the left, so dividing by -768 gives a page number from 0. At x -1536.3 the
    // nearest page is 2 and the strip is 0.3 off it, which holds; at x -1000 it is page 1 and 232
    // off, which breaks.
    const float page = std::round(x / -kPageWidth);
    if (std::fabs(x + page * kPageWidth) <= 0.5f) return CheckResult::held();
    // The message counts pages from 1: x -1000 gives floor(1.30) = 1, so it reads "between pages 2
    // and 3".
    return CheckResult::broken(format("the %s strip rests at x %.2f, between pages %d and %d",
                                      desk.spa ? "spa" : "make-up", x,
                                      static_cast<int>(std::floor(x / -kPageWidth)) + 1,
                                      static_cast<int>(std::floor(x / -kPageWidth)) + 2));
}

// Stricter about its moment than checkDeskPage: the intro must be over and no tool selected,
// dragged or on its way, since a tool in use may rightly be hidden on the desk.
CheckResult checkDeskTools(bool touchDown) {
    Desk desk = openDesk();
    if (!desk.room || touchDown || !desk.ready || desk.room->getClickTargetNode() ||
        desk.room->getDropTargetNode() || desk.room->getDragSprite() ||
        desk.strip->getNumberOfRunningActions() > 0)
        return CheckResult::outOfScope();
    for (Node* page : desk.strip->getChildren()) {
        for (Node* item : page->getChildren()) {
            const std::string& name = item->getName();
            // Shadows are not judged as items of their own; each is looked up below through its
            // item, "_" before the name.
            if (name.empty() || name[0] == '_' || name == "noclick") continue;
            if (desk.spa && liesOnFace(name)) continue;
            Node* shadow = page->getChildByName("_" + name);
            if (item->getNumberOfRunningActions() > 0 ||
                (shadow && shadow->getNumberOfRunningActions() > 0))
                continue;  // a hop, or the shadow's way back, still runs
            // The item is tested before its shadow, so the second message can state that the item
            // is shown. An item without a shadow needs only to be visible itself.
            if (!item->isVisible())
                return CheckResult::broken(
                    format("\"%s\" on %s is left hidden", name.c_str(), nodeLabel(page).c_str()));
            if (shadow && !shadow->isVisible())
                return CheckResult::broken(format("\"%s\" on %s is shown, its shadow hidden",
                                                  name.c_str(), nodeLabel(page).c_str()));
        }
    }
    return CheckResult::held();
}

// Folded means that XMenuSprite is visible and _XMenuSprite is missing or hidden; in other cases
// the check does not apply.
CheckResult checkFoldedMenu() {
    GameScene* host = readyHost();
    MenuLayer* menu = host ? host->getMenuLayer() : nullptr;
    Node* folded = MenuLayer::XMenuSprite.get();
    Node* unfolded = MenuLayer::_XMenuSprite.get();
    if (!menu || !folded || !folded->isVisible() || (unfolded && unfolded->isVisible()))
        return CheckResult::outOfScope();
    // A loop of its own, so that one child still moving puts off the verdict on all of them; a
    // button on its way out may still be visible.
    for (Node* child : menu->getChildren())
        if (child->getNumberOfRunningActions() > 0) return CheckResult::outOfScope();
    for (Node* child : menu->getChildren()) {
        const std::string picture = child->getPictureName();
        for (const char* button :
             {"anniu10.png", "anniu5.png", "anniu6.png", "anniu7.png", "anniu8.png"})
            if (picture == button && shownOnScreen(child))
                return CheckResult::broken(
                    format("the menu is folded but \"%s\" shows", picture.c_str()));
    }
    return CheckResult::held();
}

CheckResult checkRewardLocks() {
    Node* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return CheckResult::outOfScope();
    // With a video ready the locks may show or not, so the scene is walked only when none is.
    if (ADManager::getCacheRewardState()) return CheckResult::held();
    std::vector<Node*> badges;
    collectShownBadges(scene, badges);
    if (badges.empty()) return CheckResult::held();
    // The nearest node with a name or a picture names the locked item (a list cell has neither).
    const Node* item = badges.front()->getParent();
    while (item && item->getParent() && nodeLabel(item).empty()) item = item->getParent();
    return CheckResult::broken(
        format("%zu lock(s) show after the host reported no video ready, the first on \"%s\"",
               badges.size(), nodeLabel(item).c_str()));
}

}  // namespace runner
