/*
 * Builds the corner menu, finds the button under a touch and carries out its action. Touches come
 * in through menuButton, which lays the buttons out when there are none and afterwards tests the
 * unfolded buttons before the corner ones. Folded, open and folding are not stored as a state:
 * they are read from whether homeMenuSprite exists and whether XMenuSprite is visible, so the
 * order in which unfoldMenu and closeMenu touch these sprites matters. Both also move the dress-up
 * category buttons out of the way or back. Room functions are reached through RoomRegistry links,
 * each tested before it is called.
 */
#include "framework/MenuLayer.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "framework/GameOther.h"
#include "services/GameData.h"
#include "services/GameReaderManager.h"
#include "services/GameSoundManager.h"
#include "shell/GameScene.h"
#include "shell/GameSceneRooms.h"
#include "shell/StartScene.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;
using engine::WeakPtr;

WeakPtr<Sprite> MenuLayer::XMenuSprite;
WeakPtr<Sprite> MenuLayer::_XMenuSprite;
WeakPtr<Sprite> MenuLayer::backMenuSprite;
WeakPtr<Sprite> MenuLayer::_backMenuSprite;
WeakPtr<Sprite> MenuLayer::manMenuSprite;
WeakPtr<Sprite> MenuLayer::homeMenuSprite;
WeakPtr<Sprite> MenuLayer::soundMenuSprite;
WeakPtr<Sprite> MenuLayer::refreshMenuSprite;
WeakPtr<Sprite> MenuLayer::photoMenuSprite;

namespace {

// The outfit a new game starts with; unlocked items stay unlocked.
void resetOutfit() {
    GameData* data = GameData::getInstance();
    data->setearringIndex(0);
    data->setNecklaceIndex(0);
    data->setHairIndex(5);
    data->setShouPenHuaIndex(0);
    data->setDressIndex(2);
    data->setShoseIndex(12);
}

// A scene replaced outside a tick goes at once, with the room whose touch handler is still
// running in it. The scene is kept (exited, its actions stopped) until the end of the tick.
void replaceRunningScene(engine::Scene* next) {
    engine::Director* director = engine::Director::getInstance();
    if (engine::Scene* running = director->getRunningScene()) {
        // The added reference is given back when the autorelease pool drains, so the count comes
        // out even while the scene outlives the swap below.
        running->retain();
        running->autorelease();
    }
    // With a null next scene the running one simply stays.
    if (next) director->replaceScene(next);
}

void playButtonSound() {
    GameSoundManager::getInstance()->playEffect("buttonup.mp3");
}

// The four buttons that unfold, by the static that holds each.
WeakPtr<Sprite>* const kUnfoldedButtons[] = {
    &MenuLayer::homeMenuSprite,
    &MenuLayer::soundMenuSprite,
    &MenuLayer::refreshMenuSprite,
    &MenuLayer::photoMenuSprite,
};

// The dress-up room's category buttons while that room is open, else nullptr.
Node* dressUpPanel() {
    const RoomLinks& links = RoomRegistry::links();
    return links.dressUpButtonPanel ? links.dressUpButtonPanel() : nullptr;
}

// The dress-up room's category whose list the tray shows, else nullptr.
Node* dressUpOpenCategory() {
    const RoomLinks& links = RoomRegistry::links();
    return links.dressUpOpenCategory ? links.dressUpOpenCategory() : nullptr;
}

// Every button goes out of sight on the left edge, and so do the selected looks. The looks are
// set, never flipped: folding twice in a row must not leave them all showing.
void hideDressButtons(Node* panel) {
    for (Node* child : panel->getChildren()) {
        // A slide started by bringDressButtonsBack may still be running and would pull the button
        // back into view.
        child->stopAllActions();
        if (child->getName() == "dressbutton_click") child->setVisible(false);
        // A button 90 wide goes to x -90. Its y is left alone, because bringDressButtonsBack reads
        // it as the height to slide in at.
        child->setPositionX(-child->getContentSize().width);
    }
}

// Each button slides back in, taking longer the higher its tag; the category whose list is
// open shows its selected look, every other one its normal look.
void bringDressButtonsBack(Node* panel) {
    Node* open = dressUpOpenCategory();
    for (Node* child : panel->getChildren()) {
        child->stopAllActions();
        // The match is by tag, not by pointer, so two sprites with the same tag, one for each
        // look, switch together. With no open category every button shows its normal look.
        const bool selected = open && child->getTag() == open->getTag();
        if (child->getName() == "dressbutton_click") child->setVisible(selected);
        if (child->getName() == "dressbutton") child->setVisible(!selected);
        // Each slide starts from outside, even when the buttons were never hidden.
        child->setPositionX(-child->getContentSize().width);
        Vec2 to(52.f, child->getPositionY());
        child->runAction(engine::EaseBackOut::create(
            engine::MoveTo::create(static_cast<float>(child->getTag()) * 0.6f, to)));
    }
}

}  // namespace

// The last menu's sprites can still be alive when a new menu is made. Were XMenuSprite not emptied
// here, menuButton would take the menu for laid out and never build this one's buttons.
MenuLayer::MenuLayer() : winSize_(engine::Director::getInstance()->getWinSize()) {
    XMenuSprite.reset();
    _XMenuSprite.reset();
    backMenuSprite.reset();
    _backMenuSprite.reset();
    manMenuSprite.reset();
    homeMenuSprite.reset();
    soundMenuSprite.reset();
    refreshMenuSprite.reset();
    photoMenuSprite.reset();
}

MenuLayer* MenuLayer::create() {
    engine::NewRef<MenuLayer> layer(new MenuLayer());
    if (!layer->init()) return nullptr;
    return layer.autorelease();
}

// The order of the tests is the rule here: folding an open menu comes first, then its buttons,
// then the layout, then the corner buttons. A null touch can lay the menu out or fold it, but
// never presses a button.
bool MenuLayer::menuButton(engine::Touch* touch, bool closeIfOpen, bool withPartner, bool withMap) {
    // Under a banner the whole menu sits lower.
    setPositionY(GameScene::menuOffY);

    // The four buttons take touches only while they stand open: on their way home they pass
    // over the menu button, and a quick second tap there must not land on home or restart.
    if (closeIfOpen && isOpen()) {
        closeMenu();
        return true;
    }
    if (isOpen() && touch && unfoldedButtonTouched(touch->getLocation())) return true;
    // The partner and map flags count only in the call that gets here; later calls ignore them.
    if (!XMenuSprite.get()) {
        layoutMenu(withPartner, withMap);
        return true;
    }
    if (!touch) return false;

    Vec2 p = touch->getLocation();
    // Both looks of the menu button are tested, and the hit test refuses the hidden one, so only
    // the look on screen can answer.
    bool onMenuButton = GameOther::getIsClickNode(XMenuSprite.get(), p) ||
                        GameOther::getIsClickNode(_XMenuSprite.get(), p);
    if (!onMenuButton) {
        if (GameOther::getIsClickNode(backMenuSprite.get(), p)) {
            backMenuFunc(backMenuSprite.get());
            return true;
        }
        if (GameOther::getIsClickNode(_backMenuSprite.get(), p)) {
            _backMenuFunc(_backMenuSprite.get());
            return true;
        }
        // This button and the one tested before it share one place. The hidden one is refused, and
        // both lead to the same function, which works out the direction of the walk itself.
        if (GameOther::getIsClickNode(manMenuSprite.get(), p)) {
            _backMenuFunc(manMenuSprite.get());
            return true;
        }
        return false;
    }

    playButtonSound();
    // While folding, the corner shows the folded button again, and a tap on it unfolds.
    if (isOpen())
        closeMenu();
    else
        unfoldMenu();
    return true;
}

// closeMenu shows the corner sprite at once, while the buttons need 0.2 s to fly home; the overlap
// of the two is what this detects. In an open menu the corner sprite is hidden, so the answer is
// false.
bool MenuLayer::isFolding() const {
    const Sprite* corner = XMenuSprite.get();
    return isUnfolded() && corner && corner->isVisible();
}

bool MenuLayer::unfoldedButtonTouched(Vec2 p) {
    if (GameOther::getIsClickNode(homeMenuSprite.get(), p)) {
        homeButton();
        return true;
    }
    if (GameOther::getIsClickNode(soundMenuSprite.get(), p)) {
        soundButton();
        return true;
    }
    if (GameOther::getIsClickNode(refreshMenuSprite.get(), p)) {
        restartButton();
        return true;
    }
    if (GameOther::getIsClickNode(photoMenuSprite.get(), p)) {
        photoButton();
        return true;
    }
    if (GameOther::getIsClickNode(backMenuSprite.get(), p)) {
        backMenuFunc(backMenuSprite.get());
        // Unlike the same press in a folded menu, this one also folds the menu.
        closeMenu();
        return true;
    }
    if (GameOther::getIsClickNode(_backMenuSprite.get(), p)) {
        // No closeMenu here: _backMenuFunc folds the menu itself, and only when a walk really
        // starts.
        _backMenuFunc(_backMenuSprite.get());
        return true;
    }
    return false;
}

void MenuLayer::homeButton() {
    playButtonSound();
    replaceRunningScene(StartScene::createScene(true));
    GameSoundManager::getInstance()->stopAllEffect();
    resetOutfit();
}

// Sound is switched by volume, 0 or 1 for music and effects alike, so nothing is stopped. The
// picture changes by putting a new sprite in place of the old one.
void MenuLayer::soundButton() {
    playButtonSound();
    bool wasOn = StartScene::isSound;
    float volume = wasOn ? 0.f : 1.f;
    engine::Audio::get().setMusicVolume(volume);
    engine::Audio::get().setEffectsVolume(volume);
    const char* picture = wasOn ? "anniu6.png" : "anniu5.png";
    StartScene::isSound = !wasOn;

    Vec2 at;
    if (Sprite* old = soundMenuSprite.get()) {
        // The button may still be gliding out, so the new sprite takes over its present position
        // rather than its final one.
        at = old->getPosition();
        old->removeFromParent();
    } else if (Sprite* corner = XMenuSprite.get()) {
        at = corner->getPosition();
    }
    Sprite* button = Sprite::create(picture);
    button->setPosition(at);
    button->setScale(GameOther::getWindowSmallScale());
    addChild(button);
    // The static must hold the new sprite before closeMenu runs, since closeMenu finds the buttons
    // to fold through the statics.
    soundMenuSprite = button;
    closeMenu();
}

void MenuLayer::restartButton() {
    // The room is noted before the new scene is created, so the outfit test and the new scene use
    // the same value.
    int house = GameScene::_houseIndex;
    // The show stage shows the outfit off; a restart there keeps it.
    if (house != HOUSE_SHOW) resetOutfit();
    replaceRunningScene(GameScene::createScene(house, true));
    GameSoundManager* sound = GameSoundManager::getInstance();
    sound->stopAllAllEffect();
    playButtonSound();
    sound->stopAllEffect();
}

void MenuLayer::photoButton() {
    GameSoundManager::getInstance()->playEffect("takephotos.mp3");
    const RoomLinks& links = RoomRegistry::links();
    if (links.createPrintScreen) {
        GameScene* host = GameScene::gameScene.get();
        Node* parent = host ? host->getParent() : nullptr;
        // Beside the room host, so that the photo screen is not in its own picture.
        if (parent) {
            // The screen is created only once a parent is known, so none is made without a place
            // to go. Without a host the menu just folds.
            if (Node* screen = links.createPrintScreen()) parent->addChild(screen);
        }
    }
    closeMenu();
}

// With a 100 x 100 corner picture in a 768 x 1024 window the scale is 1 and the button sits at
// (60, 964). At scale 0.5 its x is 35, as the side margin of 10 is not scaled, while the top
// margin shrinks to 5.
void MenuLayer::layoutMenu(bool withPartner, bool withMap) {
    const float ss = GameOther::getWindowSmallScale();
    const float W = winSize_.width, H = winSize_.height;

    Sprite* corner = Sprite::create("anniu3.png");
    const engine::Size x = corner->getContentSize();
    corner->setPosition(x.width * 0.5f * ss + 10.f, H - (x.height * 0.5f + 10.f) * ss);
    corner->setScale(ss);
    addChild(corner);
    XMenuSprite = corner;

    Sprite* open = Sprite::create("anniu4.png");
    // It uses its own width but the corner's height, so the two looks keep one line when they are
    // swapped.
    open->setPosition(open->getContentSize().width * 0.5f * ss + 10.f, corner->getPositionY());
    open->setScale(ss);
    open->setVisible(false);
    addChild(open);
    _XMenuSprite = open;

    if (withMap) {
        Sprite* map = Sprite::create("map.png");
        // The corner picture's width is used here, not the map's: in the example above x is 708.
        map->setPosition(W - x.width * 0.5f * ss - 10.f, corner->getPositionY());
        map->setScale(ss);
        addChild(map);
        backMenuSprite = map;
    }
    if (withPartner) {
        // In the same example the partner buttons stand at (648, 180).
        Vec2 at(W - x.width * 0.5f * ss - x.width * ss + 30.f, 180.f * ss);
        Sprite* away = Sprite::create("man.png");
        away->setPosition(at);
        away->setScale(ss);
        addChild(away);
        _backMenuSprite = away;

        Sprite* onStage = Sprite::create("_man.png");
        onStage->setPosition(at);
        onStage->setScale(ss);
        // The partner starts away. _backMenuFunc later reads this sprite's visibility as the
        // record of whether he is on stage.
        onStage->setVisible(false);
        addChild(onStage);
        manMenuSprite = onStage;
    }
}

void MenuLayer::unfoldMenu() {
    Sprite* corner = XMenuSprite.get();
    Sprite* open = _XMenuSprite.get();
    if (!corner || !open) return;
    const float ss = GameOther::getWindowSmallScale();
    const float ws = GameOther::getWindwoWidthScale();

    // Hiding the corner sprite is what makes the menu count as open rather than folding once the
    // home button exists.
    corner->setVisible(false);
    open->setVisible(true);
    // It shrinks, flips and grows back.
    open->stopAllActions();
    // At a window scale of 0.8 the button goes from 0.8 to 0.08, through zero to -0.1 and back to
    // 0.8, in 0.6 s altogether.
    open->runAction(engine::Sequence::create(engine::ScaleBy::create(0.2f, 0.1f),
                                             engine::ScaleTo::create(0.2f, -0.1f),
                                             engine::ScaleTo::create(0.2f, ss)));

    const engine::Size x = corner->getContentSize();
    // For a picture 100 high at scale 1 the step is 110, so the three lower buttons end 110, 220
    // and 330 below the corner, and home ends to its right.
    const float step = x.height * ss + 10.f;
    struct Unfold {
        WeakPtr<Sprite>* slot;
        const char* picture;
        Vec2 by;
    };
    const Unfold buttons[] = {
        {&homeMenuSprite, "anniu10.png", Vec2(x.width * ss + 10.f, 0.f)},
        {&soundMenuSprite, StartScene::isSound ? "anniu5.png" : "anniu6.png", Vec2(0.f, -step)},
        {&refreshMenuSprite, "anniu7.png", Vec2(0.f, -2.f * step)},
        {&photoMenuSprite, "anniu8.png", Vec2(0.f, -3.f * step)},
    };
    for (const Unfold& b : buttons) {
        // A button still flying home from a fold is taken away first, or two would be on screen
        // for one static.
        if (Sprite* old = b.slot->get()) old->removeFromParent();
        Sprite* button = Sprite::create(b.picture);
        button->setPosition(corner->getPosition());
        addChild(button);
        button->setScale(ws);
        button->runAction(engine::EaseElasticOut::create(engine::MoveBy::create(1.f, b.by), 0.2f));
        *b.slot = button;
    }

    // The dress-up room's category buttons make way for the menu buttons coming down.
    if (Node* panel = dressUpPanel()) hideDressButtons(panel);
}

// Folding happens only when the menu is open, so a second call during the 0.2 s does not restart
// the flight. The dress-up buttons slide in on every call, even when the menu was folded already.
void MenuLayer::closeMenu() {
    if (isOpen()) {
        Sprite* corner = XMenuSprite.get();
        // From here on isFolding is true, and the four buttons stop taking touches before they
        // have moved.
        if (corner) corner->setVisible(true);
        if (Sprite* open = _XMenuSprite.get()) {
            open->stopAllActions();
            // The flip may have been cut short at a tiny or negative scale, so the full size is
            // restored for the next unfolding.
            open->setScale(GameOther::getWindowSmallScale());
            open->setVisible(false);
        }
        Vec2 home = corner ? corner->getPosition() : Vec2();
        for (WeakPtr<Sprite>* slot : kUnfoldedButtons) {
            Sprite* button = slot->get();
            if (!button) continue;
            button->stopAllActions();
            button->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, home),
                                                       engine::CallFunc::create([slot, button] {
                                                           // If the menu was unfolded again meanwhile, the
                                                           // static already holds a newer button and must keep
                                                           // it. Clearing homeMenuSprite here is also what ends
                                                           // the unfolded state.
                                                           if (slot->get() == button) slot->reset();
                                                       }),
                                                       engine::RemoveSelf::create()));
        }
    }
    if (Node* panel = dressUpPanel()) bringDressButtonsBack(panel);
}

void MenuLayer::backMenuFunc(Node* button) {
    if (button)
        button->runAction(engine::ScaleTo::create(0.2f, 0.9f * GameOther::getWindowSmallScale()));
    playButtonSound();
    // The street is already on its way: the press is all a second tap does.
    GameScene* pending = GameScene::gameScene.get();
    // Leaving here keeps a repeated tap from capturing the face or asking for the street again,
    // though it still shrinks the button and plays the sound.
    if (pending && !pending->isReady()) return;
    // The painted face goes with the girl to the other rooms.
    if (GameScene::_houseIndex == HOUSE_MAKEUP) {
        // The capture has to come before setLoading, while the make-up room is still the current
        // one.
        const RoomLinks& links = RoomRegistry::links();
        if (links.decodePrintScreenFace) links.decodePrintScreenFace();
    }
    if (GameScene* host = GameScene::gameScene.get())
        GameScene::setLoading(host, HOUSE_STREET);
    else
        engine::log("MenuLayer: the map button found no room host; the street is not loaded");
}

void MenuLayer::_backMenuFunc(Node* button) {
    if (button)
        button->runAction(engine::ScaleTo::create(0.2f, 0.9f * GameOther::getWindowSmallScale()));
    playButtonSound();

    const RoomLinks& links = RoomRegistry::links();
    Node* figure = links.showBoyLayout ? links.showBoyLayout() : nullptr;
    // Without a figure, or during a walk, the press has been shown and heard but nothing else
    // happens, and an open menu stays open.
    if (!figure || partnerMoving) return;
    Node* boy = GameReaderManager::getNodeFromParent(figure, "boy_show_banniang");
    if (!boy) {
        engine::logOnce("MenuLayer: the partner figure has no \"boy_show_banniang\"");
        return;
    }
    // Set only after the last early return: just the end of a walk clears it, so setting it sooner
    // could leave the partner button dead.
    partnerMoving = true;
    closeMenu();
    Sprite* onStage = manMenuSprite.get();
    // A missing sprite counts as the partner being away, so he walks on.
    if (onStage && onStage->isVisible())
        partnerWalksOff(boy, figure);
    else
        partnerWalksOn(boy, figure);
}

void MenuLayer::partnerWalksOff(Node* boy, Node* figure) {
    // Ends the endless blinking that partnerWalksOn started on the figure. The walk runs on the
    // boy node and is not affected.
    figure->stopAllActions();
    figure->setScaleX(std::fabs(figure->getScaleX()));
    if (Node* closedEyes = GameReaderManager::getNodeFromParent(boy, "biyan_boy_banniang"))
        closedEyes->setVisible(false);
    // The action belongs to the boy node, not to the menu, so it can outlast the menu; the weak
    // pointer then reads null and the flag is left alone.
    WeakPtr<MenuLayer> self(this);
    boy->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(1000.f, boy->getPositionY())),
                                 engine::CallFunc::create([self] {
                                     if (Sprite* s = manMenuSprite.get()) s->setVisible(false);
                                     if (Sprite* s = _backMenuSprite.get()) s->setVisible(true);
                                     if (MenuLayer* menu = self.get()) menu->partnerMoving = false;
                                 })));
}

void MenuLayer::partnerWalksOn(Node* boy, Node* figure) {
    // He starts at x 1000, the same place where partnerWalksOff leaves him, and walks to x 500 at
    // a fixed height.
    boy->setPosition(1000.f, 489.f);
    boy->setScaleX(std::fabs(boy->getScaleX()));
    figure->setVisible(true);
    WeakPtr<MenuLayer> self(this);
    boy->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f),
        engine::EaseElasticOut::create(engine::MoveTo::create(3.f, Vec2(500.f, 489.f)), 0.6f),
        engine::CallFunc::create([self] {
            // The buttons swap only when the walk ends, 3.3 s after the press (0.3 s of waiting
            // and 3 s of moving). Until then partnerMoving turns further presses away.
            if (Sprite* s = manMenuSprite.get()) s->setVisible(true);
            if (Sprite* s = _backMenuSprite.get()) s->setVisible(false);
            if (MenuLayer* menu = self.get()) menu->partnerMoving = false;
        })));

    // He blinks now and then for as long as he stands there.
    figure->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(3.3f), engine::DelayTime::create(0.2f),
                                 engine::CallFunc::create([] {
                                     // The first call comes 3.5 s after the start, 0.2 s after he
                                     // has arrived, and its counterpart follows 0.1 s later. A
                                     // whole round takes 3.6 s. The links are looked up anew each
                                     // time, so one that has been emptied is skipped.
                                     const RoomLinks& links = RoomRegistry::links();
                                     if (links.showManBiyan) links.showManBiyan();
                                 }),
                                 engine::DelayTime::create(0.1f), engine::CallFunc::create([] {
                                     const RoomLinks& links = RoomRegistry::links();
                                     if (links.showManZhengyan) links.showManZhengyan();
                                 }))));
}
