/*
 * Builds a list entry around a copy of an item's sprite and keeps the one extra reference that the
 * list later gives back. The entry's size is set first for the general case and then replaced when
 * there is just a badge or no extra picture at all. The top picture is placed from that size, so
 * the order of the steps in addFileName matters.
 */
#include "framework/ListIconMediator.h"

#include "engine/core/Log.h"
#include "framework/GameOther.h"
#include "services/GameData.h"

using engine::Sprite;
using engine::Vec2;

void ListIconMediator::onBeginTouch(engine::Touch*) {}
void ListIconMediator::onMoveTouch(engine::Touch*) {}
void ListIconMediator::onEndTouch(engine::Touch*) {}
void ListIconMediator::onClick() {}

void ListIconMediator::onEnter() {
    // Skips GameMediator::onEnter on purpose: touches come through the list's table only.
    engine::Layer::onEnter();
}

void ListIconMediator::onExit() {
    engine::Layer::onExit();
}

void ListIconMediator::takeListReference() {
    if (listReferenceHeld_) return;
    retain();
    listReferenceHeld_ = true;
}

void ListIconMediator::giveBackListReference() {
    if (!listReferenceHeld_) return;
    // Cleared before release(), which may destroy this entry; no member may be touched after it.
    listReferenceHeld_ = false;
    release();
}

void ListIconMediator::addFileName(Sprite* sprite, const std::string& badgeFile,
                                   const std::string& topFile, const std::string& plateFile) {
    if (!sprite) {
        engine::logOnce("ListIconMediator: an entry was given no picture; it stays empty");
        return;
    }
    setFileName(sprite->getName());

    Sprite* picture = GameOther::cloneSprite(sprite);
    addChild(picture, 3, 111);
    picture->setPosition(0, 0);
    // The engine's layers place themselves by their anchor; the entry keeps (0, 0) so that its
    // origin, around which the picture is drawn, is what the list puts at the cell's centre.
    setAnchorPoint(Vec2(0, 0));

    // This is the copy's unscaled size; its scale counts just for the height of an entry with a
    // badge alone.
    const engine::Size p = picture->getContentSize();
    // For a 200 x 100 picture this gives 170 x 150. A known badge alone makes it 200 x 100 at
    // scale 1, and no extras make it 240 x 150.
    setContentSize(engine::Size(p.width * 0.5f + 70.f, p.height + 50.f));

    if (badgeFile == "getfree.png") {
        Sprite* badge = Sprite::create(badgeFile);
        badge->setName(badgeFile);
        addChild(badge, 3, 121);
        badge->setAnchorPoint(Vec2(0.5f, 0.5f));
        GameData::getInstance()->rewardBadges.emplace_back(badge);
        badge->setLocalZOrder(4);
        // Measured from the picture's centre: for 200 x 100 the badge sits at (-39.5, -29).
        badge->setPosition(-p.width * 0.5f + 60.5f, -p.height * 0.5f + 21.f);
        if (topFile.empty() && plateFile.empty())
            setContentSize(engine::Size(p.width, p.height * picture->getScaleY()));
    } else if (!badgeFile.empty()) {
        // The unknown name still counts as not empty below, so such an entry keeps the general
        // size.
        engine::logOnce("ListIconMediator: badge \"" + badgeFile +
                        "\" is not a badge this list knows; entry \"" + getFileName() +
                        "\" shows none");
    }
    if (!topFile.empty()) {
        Sprite* top = Sprite::create(topFile);
        top->setName(topFile);
        addChild(top, 1);
        top->setAnchorPoint(Vec2(0.5f, 1.f));
        // The badge-only size cannot apply here, so a 200 x 100 picture puts the top picture's
        // upper edge at (85, 150).
        top->setPosition(getContentSize().width * 0.5f, getContentSize().height);
    }
    if (!plateFile.empty()) {
        Sprite* plate = Sprite::create(plateFile);
        plate->setName(plateFile);
        addChild(plate, 1);
        plate->setAnchorPoint(Vec2(0.5f, 0.5f));
        plate->setPosition(0, -p.height * 0.5f);
    }
    if (badgeFile.empty() && topFile.empty() && plateFile.empty())
        setContentSize(engine::Size(p.width + 40.f, p.height + 50.f));
}
