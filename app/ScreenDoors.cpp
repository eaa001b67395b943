/*
 * Works out from the live nodes and the menu's static sprites which door a touch would open, and
 * which screen and host are up. Both answers start from baseScreenName, so a photo screen on top
 * does not change the screen they see. Nothing is remembered here, so an answer holds only until
 * the game next changes.
 */
#include "app/ScreenDoors.h"

#include "app/ScreenQuery.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "framework/GameOther.h"
#include "framework/MenuLayer.h"
#include "shell/GameScene.h"

namespace runner {

namespace {

using engine::Node;

// The shop markers' tags and the rooms they open.
struct Shop {
    int tag;
    int house;
};
constexpr Shop kShops[] = {
    {69, HOUSE_SPA}, {70, HOUSE_MAKEUP}, {71, HOUSE_DRESSUP}, {72, HOUSE_SHOW}};

Node* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}
double now() {
    return engine::Director::getInstance()->getTotalTime();
}

// Null is a plain miss, so callers pass sprites and search results unchecked. Hidden or fully
// transparent nodes are misses as well.
bool hit(Node* node, engine::Vec2 at) {
    return node && shownOnScreen(node) && GameOther::getIsClickNode(node, at);
}

// The folded corner button is back while the four buttons still fly home.
bool menuFolding() {
    Node* folded = MenuLayer::XMenuSprite.get();
    return MenuLayer::homeMenuSprite.get() && folded && folded->isVisible();
}

// Looks at the node before its children and returns the first hit, so of two overlapping markers
// the earlier in child order is reported. A marker whose tag is not in the table opens nothing,
// and the search goes on below it.
std::optional<OpenedDoor> markerUnder(Node* node, engine::Vec2 at) {
    if (node->getName() == "mogu_jiejing" && hit(node, at))
        for (const Shop& shop : kShops)
            if (shop.tag == node->getTag()) return OpenedDoor{Door::Marker, shop.house, now()};
    for (Node* child : node->getChildren())
        if (auto door = markerUnder(child, at)) return door;
    return std::nullopt;
}

}  // namespace

const char* doorName(Door door) {
    switch (door) {
        case Door::Start:
            return "start button";
        case Door::Marker:
            return "shop marker";
        case Door::Map:
            return "map button";
        case Door::Home:
            return "home button";
        case Door::Restart:
            return "restart button";
    }
    return "door?";
}

std::optional<OpenedDoor> doorUnder(engine::Vec2 at, bool began) {
    const std::string screen = baseScreenName();
    if (screen == "title") {
        if (!began && hit(GameOther::seekNodeByName(runningScene(), "button_start"), at))
            return OpenedDoor{Door::Start, HOUSE_STREET, now()};
        return std::nullopt;
    }
    // From here on a host exists, so the house index read below belongs to a room that is there.
    if (!GameScene::gameScene.get()) return std::nullopt;
    if (began && !menuFolding()) {
        if (hit(MenuLayer::homeMenuSprite.get(), at)) return OpenedDoor{Door::Home, -1, now()};
        if (hit(MenuLayer::refreshMenuSprite.get(), at))
            return OpenedDoor{Door::Restart, GameScene::_houseIndex, now()};
    }
    // Unlike the two buttons above, the map button is not held back while the menu folds.
    if (began && hit(MenuLayer::backMenuSprite.get(), at))
        return OpenedDoor{Door::Map, HOUSE_STREET, now()};
    // Markers come last, so a press that hits both a menu button and a marker counts as the menu
    // button.
    if (screen == "street")
        if (Node* scene = runningScene()) return markerUnder(scene, at);
    return std::nullopt;
}

Place currentPlace() {
    Place place;
    place.screen = baseScreenName();
    if (Node* scene = runningScene())
        for (Node* child : scene->getChildren())
            if (dynamic_cast<GameScene*>(child)) {
                // The address serves only to tell one host from another; Place does not keep the
                // host alive. The loop runs on after a match, so with two hosts in the scene the
                // later child is taken.
                place.host = child;
                place.house = GameScene::_houseIndex;
            }
    return place;
}

}  // namespace runner
