/*
 * Builds the stage on entry, keeps it moving with repeating actions, and lets the player drag and
 * mirror the two figures. Entry loads both layouts, dresses the girl from the saved choices, and
 * starts the blinking, petals and stars. A touch is offered to the menu's buttons first, then to
 * the girl, then to the boy; the figure hit becomes the click target that the move and end
 * handlers work on. The layouts and the running stage are held through weak pointers, so callbacks
 * and menu links that arrive without a stage do nothing.
 */
#include "rooms/show/ShowMediator.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/GameOther.h"
#include "framework/MenuLayer.h"
#include "rooms/dressup/DressUpGirl.h"
#include "rooms/show/PrintScreen.h"
#include "services/ADManager.h"
#include "services/GameData.h"
#include "services/GameReaderManager.h"
#include "services/GameSoundManager.h"
#include "shell/GameBGLayer.h"
#include "shell/GameScene.h"
#include "shell/GameSceneRooms.h"

using engine::Node;
using engine::Vec2;
using engine::WeakPtr;

WeakPtr<ShowMediator> ShowMediator::ShowMediatorInstance;

namespace {

constexpr int kStarCount = 30;
// A release this close to where the touch began (in both axes, inclusive) turns the figure.
constexpr float kTurnDistance = 50.f;

// The outfit the stage puts on, in this order.
struct ShowPiece {
    const char* node;
    const char* pattern;
    // A pointer to the getter, so one loop can read every choice. A new piece needs only a new row
    // with its node, picture pattern and getter.
    int (GameData::*index)();
};
const ShowPiece kShowOutfit[] = {
    {"hair_dressup", "hair%d_dressup.png", &GameData::getHairIndex},
    {"dress_dressup", "dress%d_dressup.png", &GameData::getDressIndex},
    {"shoes_dressup", "shoes%d_dressup.png", &GameData::getShoseIndex},
    {"penghua_dressup", "penghua%d_dressup.png", &GameData::getShouPenHuaIndex},
    {"earring_dressup", "earring%d_dressup.png", &GameData::getearringIndex},
    {"necklace_dressup", "necklace%d_dressup.png", &GameData::getNecklaceIndex},
};

Node* backgroundRoot() {
    GameBGLayer* bg = GameBGLayer::gameBGLayer.get();
    return bg ? bg->getBgNode() : nullptr;
}

MenuLayer* currentMenu() {
    GameScene* host = GameScene::gameScene.get();
    return host ? host->getMenuLayer() : nullptr;
}

// The boy himself is a child of his layout. Hit tests, eyes and turning use this child, while
// dragging moves the whole layout. A null layout gives nullptr without a log line.
Node* boyFigure(Node* boyLayout) {
    Node* boy = GameReaderManager::getNodeFromParent(boyLayout, "boy_show_banniang");
    if (!boy && boyLayout)
        engine::logOnce("ShowMediator: \"banlang_show_banniang.csb\" has no \"boy_show_banniang\"");
    return boy;
}

// One twinkle: turn and grow, then turn back and shrink (or the other way round), for ever.
engine::RepeatForever* twinkle(bool growFirst, float ss) {
    auto half = [](float turn, float scale) {
        return engine::Spawn::create(engine::RotateBy::create(0.5f, turn),
                                     engine::ScaleTo::create(0.5f, scale));
    };
    engine::FiniteTimeAction* first = growFirst ? half(-30.f, 0.3f * ss) : half(30.f, 0.05f * ss);
    engine::FiniteTimeAction* second = growFirst ? half(30.f, 0.05f * ss) : half(-30.f, 0.3f * ss);
    return engine::RepeatForever::create(engine::Sequence::create(first, second));
}

}  // namespace

ShowMediator* ShowMediator::create() {
    engine::NewRef<ShowMediator> stage(new ShowMediator());
    if (!stage->init()) return nullptr;
    return stage.autorelease();
}

void ShowMediator::onEnter() {
    // The figures are built before the base's entry adds the touch and key listeners, so no touch
    // meets a half-built stage.
    onRun();
    GameDropMediator::onEnter();
}

void ShowMediator::onExit() {
    GameDropMediator::onExit();
    // A new stage may have entered before the old one leaves. The check keeps the old one from
    // wiping the new one's entry.
    if (ShowMediatorInstance.get() == this) ShowMediatorInstance.reset();
    stars.clear();
}

void ShowMediator::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) ADManager::showAlert();
}

void ShowMediator::onRun() {
    const float scale = 0.95f * GameOther::getWindowBigScale();
    if (Node* boy =
            GameReaderManager::getNodeReaderFile("banlang_show_banniang.csb", "center", 2)) {
        addChild(boy, 2);
        boy->setScale(scale);
        boy->setVisible(false);
        boyLayout = boy;
    }
    if (Node* girl = GameReaderManager::getNodeReaderFile("dressup.csb", "center", 2)) {
        addChild(girl, 3);
        girl->setScale(scale);
        girlLayout = girl;
    }

    // The face, outfit and eyes all work on girlLayout, so these calls must come after it is set.
    // zhengyan() makes her start with open eyes.
    addFace();
    addJewel();
    ShowMediatorInstance = this;
    zhengyan();

    WeakPtr<ShowMediator> self(this);
    if (Node* bg = backgroundRoot()) {
        // The blink runs on the background, which belongs to another layer and may outlive the
        // stage; the weak pointer turns late callbacks into no-ops. One round lasts 3.3 s: 3.2 s
        // of waiting, then 0.1 s with closed eyes.
        bg->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(3.f), engine::DelayTime::create(0.2f),
            engine::CallFunc::create([self] {
                if (ShowMediator* stage = self.get()) stage->biyan();
            }),
            engine::DelayTime::create(0.1f), engine::CallFunc::create([self] {
                if (ShowMediator* stage = self.get()) stage->zhengyan();
            }))));
    } else if (!GameBGLayer::gameBGLayer.get()) {
        // (A background file that did not load has been reported by the reader.)
        engine::logOnce("ShowMediator: the stage has no background; the girl does not blink");
    }

    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([] { ADManager::showBanner(); })));
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f),
                                 engine::CallFunc::create([] { ADManager::showCBInterstial(); })));

    // Three petals now, and three more every 0.5 s.
    createFlower(backgroundRoot());
    // The background is looked up again on each round, so a missing one only skips that round.
    // With a 6 s fall and three petals per 0.5 s, about 36 petals are in the air at once.
    runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([self] {
                                     if (ShowMediator* stage = self.get())
                                         stage->createFlower(backgroundRoot());
                                 }))));

    createStart(girlLayout.get());
}

void ShowMediator::biyan() {
    DressUpGirl::setEyesClosed(girlLayout.get(), true);
}

void ShowMediator::zhengyan() {
    DressUpGirl::setEyesClosed(girlLayout.get(), false);
}

void ShowMediator::manbiyan() {
    // This node shows the closed eyes, so showing it closes them and hiding it opens them.
    if (Node* eyes =
            GameReaderManager::getNodeFromParent(boyFigure(boyLayout.get()), "biyan_boy_banniang"))
        eyes->setVisible(true);
}

void ShowMediator::manzhengyan() {
    if (Node* eyes =
            GameReaderManager::getNodeFromParent(boyFigure(boyLayout.get()), "biyan_boy_banniang"))
        eyes->setVisible(false);
}

void ShowMediator::addFace() {
    DressUpGirl::putOnFace(girlLayout.get());
}

void ShowMediator::addJewel() {
    GameData* data = GameData::getInstance();
    for (const ShowPiece& piece : kShowOutfit) {
        int index = (data->*piece.index)();
        // Index 0 means nothing was chosen, and the node stays as the layout has it. Hair 3, for
        // example, puts "hair3_dressup.png" on "hair_dressup". Sound is off so that entering the
        // stage does not play one click per piece.
        if (index != 0) dressUp(nullptr, piece.node, piece.pattern, index, false);
    }
}

void ShowMediator::dressUp(Node*, const std::string& nodeName, const char* pattern, int number,
                           bool withSound) {
    if (withSound) GameSoundManager::getInstance()->playEffect("liftbutton.mp3");
    DressUpGirl::wear(girlLayout.get(), nodeName, pattern, number);
}

void ShowMediator::createFlower(Node* parent) {
    if (!parent) return;
    // One shift across for all three, then how far and which way they drift.
    const long shift = lrand48() % 120;
    // The integer division gives whole steps from 0 to 383.
    const float drift = static_cast<float>((lrand48() % 768) / 2);
    const bool toLeft = lrand48() % 2 == 1;
    for (int k = 1; k <= 3; ++k) {
        std::string name = "huaban" + std::to_string(k);
        Node* from = GameReaderManager::getNodeFromParent(parent, name.c_str());
        if (!from) {
            engine::logOnce("ShowMediator: the stage's background has no \"" + name +
                            "\"; no petals fall from there");
            continue;
        }
        engine::Sprite* petal = engine::Sprite::create("meiguihua.png");
        parent->addChild(petal);
        Vec2 start(from->getPositionX() + static_cast<float>(shift), from->getPositionY());
        petal->setPosition(start);
        // Petals fall to y = 0 of the background node. From a marker at x = 200 with shift 50,
        // drift 100 and toLeft, a petal starts at x = 250 and ends at x = 150.
        Vec2 end(toLeft ? start.x - drift : start.x + drift, 0.f);
        // The petal removes itself after landing; without this the background would gather three
        // more sprites every half second.
        petal->runAction(engine::Sequence::create(engine::MoveTo::create(6.f, end),
                                                  engine::RemoveSelf::create()));
    }
}

void ShowMediator::createStart(Node*) {
    const float ss = GameOther::getWindowSmallScale();
    // These two serve as patterns only. Each star runs its own clone, because one action object
    // cannot drive several nodes.
    engine::RepeatForever* twinkleA = twinkle(true, ss);
    engine::RepeatForever* twinkleB = twinkle(false, ss);
    for (int i = 0; i < kStarCount; ++i) {
        engine::Sprite* star = engine::Sprite::create("star.png");
        addChild(star);
        // This full size shows only at the start; the first half-cycle takes the star down into
        // the twinkle's range.
        star->setScale(ss);
        float a = engine::randomUnit();
        float b = engine::randomUnit();
        // The stars spread over a 768 by 1024 area scaled by ss. With ss = 1, a = 0.5 and b = 0.25
        // the star sits at (384, 256).
        star->setPosition(a * ss * 768.f, b * ss * 1024.f);
        star->setRotation(static_cast<float>(engine::randomInt(0, 359)));
        // Stars 0 to 15 run the first pattern and the other 14 the second, so the two groups
        // twinkle in opposite phase.
        star->runAction(i <= 15 ? twinkleA->clone() : twinkleB->clone());
        stars.emplace_back(star);
    }
}

bool ShowMediator::onTouchBegan(engine::Touch* touch, engine::Event*) {
    GameScene* host = GameScene::gameScene.get();
    MenuLayer* menu = currentMenu();
    // A non-null menu implies a non-null host, so host needs no check of its own. Returning false
    // leaves the touch unclaimed, and no figure is picked up.
    if (menu && menu->menuButton(touch, false, host->getMenuPartner(), host->getMenuMap()))
        return false;

    Vec2 at = touch->getLocation();
    Node* figure = nullptr;
    // The girl is tested first because she stands in front (z-order 3 against 2), so where the
    // figures overlap the touch takes her.
    if (GameOther::getIsClickNode(DressUpGirl::girl(girlLayout.get()), at))
        figure = girlLayout.get();
    else if (GameOther::getIsClickNode(boyFigure(boyLayout.get()), at))
        figure = boyLayout.get();
    if (!figure) {
        setMenuLayerTouch(menu, touch);
        return false;
    }
    touchStart = at;
    touchLast = at;
    setClickTargetNode(figure);
    setMenuLayerTouch(menu, touch);
    return true;
}

void ShowMediator::onTouchMoved(engine::Touch* touch, engine::Event*) {
    Node* figure = getClickTargetNode();
    if (!figure) return;
    Vec2 at = touch->getLocation();
    // Moving by the step since the last event, rather than to the finger, keeps the grip point and
    // avoids a jump when the drag starts.
    figure->setPosition(figure->getPosition() + (at - touchLast));
    touchLast = at;
}

void ShowMediator::onTouchEnded(engine::Touch* touch, engine::Event*) {
    Node* figure = getClickTargetNode();
    // Cleared before any early return, so no path leaves a figure held after the finger is up.
    setClickTargetNode(nullptr);
    if (!figure) return;
    Vec2 at = touch->getLocation();
    // Only the start and end points count, so a figure dragged far away and brought back also
    // turns. From (100, 100), a release at (150, 60) turns it and one at (151, 100) does not.
    bool near = std::fabs(at.x - touchStart.x) <= kTurnDistance &&
                std::fabs(at.y - touchStart.y) <= kTurnDistance;
    if (!near) return;
    if (figure == girlLayout.get()) {
        // Flipping the sign mirrors the figure and keeps its size, 0.95 becoming -0.95. The girl
        // is mirrored at her layout's root, the boy at the child inside his.
        figure->setScaleX(-figure->getScaleX());
    } else if (figure == boyLayout.get()) {
        if (Node* boy = boyFigure(figure)) boy->setScaleX(-boy->getScaleX());
    }
}

void ShowMediator::onTouchCancelled(engine::Touch*, engine::Event*) {
    // A cancelled touch leaves the figure where it was dragged and does not turn it.
    setClickTargetNode(nullptr);
}

void registerShowStage() {
    RoomRegistry::add(HOUSE_SHOW, [](const RoomBuild& build) -> Node* {
        ShowMediator* stage = ShowMediator::create();
        if (!stage) return nullptr;
        stage->setReaderUINode(build.readerUINode);
        return stage;
    });
    // The links look up the running stage when they are called, not here, so they can be set
    // before any stage exists and stay valid across visits. Without a stage the layout link
    // returns nullptr and the eye links do nothing.
    RoomLinks& links = RoomRegistry::links();
    links.showBoyLayout = []() -> Node* {
        ShowMediator* stage = ShowMediator::ShowMediatorInstance.get();
        return stage ? stage->boyLayout.get() : nullptr;
    };
    links.showManBiyan = [] {
        if (ShowMediator* stage = ShowMediator::ShowMediatorInstance.get()) stage->manbiyan();
    };
    links.showManZhengyan = [] {
        if (ShowMediator* stage = ShowMediator::ShowMediatorInstance.get()) stage->manzhengyan();
    };
    links.createPrintScreen = []() -> Node* { return PrintScreen::create(); };
}
