/*
 * Sorts the nodes of the running scene into the kinds of thing a finger can tap, and lists those
 * on screen. candidateKind tries one test after another and returns the first kind that fits;
 * fastFingerCandidates gives it to findOnScreen as the filter, so a node without a kind is left
 * out. Nothing is cached: the tests read the static members of the menu and the rooms on every
 * call, so the answer follows the room that is open.
 */
#include "app/FastFingers.h"

#include <cstring>
#include <string>

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "framework/ListIconMediator.h"
#include "framework/MenuLayer.h"
#include "rooms/dressup/DressUpMediator.h"
#include "rooms/makeup/MakeUpMediator.h"
#include "rooms/spa/ButtonMediator.h"

namespace runner {

namespace {

using engine::Node;

const char* const kPhotoButtons[] = {"print_close.png", "print_email.png", "print_facebook.png",
                                     "print_photos.png"};

// Compares by identity, not by picture; a menu sprite pointer that is null matches no node.
bool isMenuButton(const Node* node) {
    for (const auto* button :
         {&MenuLayer::XMenuSprite, &MenuLayer::_XMenuSprite, &MenuLayer::backMenuSprite,
          &MenuLayer::_backMenuSprite, &MenuLayer::manMenuSprite, &MenuLayer::homeMenuSprite,
          &MenuLayer::soundMenuSprite, &MenuLayer::refreshMenuSprite, &MenuLayer::photoMenuSprite})
        if (button->get() == node) return true;
    return false;
}

bool isPhotoButton(const Node* node) {
    const std::string picture = node->getPictureName();
    for (const char* button : kPhotoButtons)
        if (picture == button) return true;
    return false;
}

// An item on a page of the open desk's strip (not a shadow, not "noclick").
bool isDeskItem(const Node* node) {
    const Node* page = node->getParent();
    const Node* strip = page ? page->getParent() : nullptr;
    // Needed before the comparison below: a strip pointer that is null would equal a missing
    // grandparent, and the node would pass as an item.
    if (!strip) return false;
    if (strip != MakeUpMediator::_node.get() && strip != ButtonMediator::_node.get()) return false;
    const std::string& name = node->getName();
    return !name.empty() && name[0] != '_' && name != "noclick";
}

bool isCategoryButton(const Node* node) {
    DressUpMediator* room = DressUpMediator::dressupMediatorInstance.get();
    return room && node->getParent() == room->buttonPanel.get() && node->getName() == "dressbutton";
}

bool isTrayArrow(const Node* node) {
    DressUpMediator* room = DressUpMediator::dressupMediatorInstance.get();
    return room && node == room->trayArrow.get();
}

}  // namespace

// The node must not be null, since its name is read.
const char* candidateKind(const Node* node) {
    if (isMenuButton(node)) return "menu";
    if (node->getName() == "mogu_jiejing") return "marker";
    if (node->getName() == "button_start") return "start";
    if (isCategoryButton(node)) return "category";
    if (isTrayArrow(node)) return "tray-arrow";
    if (dynamic_cast<const ListIconMediator*>(node)) return "list-cell";
    if (isDeskItem(node)) return "desk-item";
    if (isPhotoButton(node)) return "photo";
    return nullptr;
}

std::vector<Box> fastFingerCandidates() {
    return findOnScreen(engine::Director::getInstance()->getRunningScene(),
                        [](Node* n) { return candidateKind(n) != nullptr; });
}

}  // namespace runner
