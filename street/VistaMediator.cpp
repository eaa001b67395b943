// The street's build, its table view and its scrolling.
#include "street/VistaMediator.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/core/Log.h"
#include "services/ADManager.h"
#include "services/GameData.h"
#include "services/GameReaderManager.h"
#include "shell/GameBGLayer.h"
#include "shell/GameScene.h"
#include "shell/GameSceneRooms.h"
#include "street/StreetDrift.h"
#include "street/StreetNodes.h"

using namespace engine;

WeakPtr<VistaMediator> VistaMediator::instance;

namespace {

// The sky and the content are drawn wider than the window on the left; the build pulls them
// left by these amounts so that their soft edges stay out of sight.
constexpr float kSkyShift = 100.f;
constexpr float kContentShift = 300.f;
// Both ends of the buildings are cut by the content shift.
constexpr float kStreetTrim = 600.f;

// The drift: 5 points every 0.1 s.
constexpr float kDriftInterval = 0.1f;
constexpr float kDriftStep = 5.f;

const char* const kBuildings[] = {"jianzhu1_jiejing", "jianzhu2_jiejing", "jianzhu3_jiejing",
                                  "jianzhu4_jiejing", "jianzhu5_jiejing"};

}  // namespace

VistaMediator* VistaMediator::create() {
    auto* street = new VistaMediator();
    if (!street->init()) {
        delete street;
        return nullptr;
    }
    street->autorelease();
    return street;
}

bool VistaMediator::init() {
    if (!GameMediator::init()) return false;
    isAutoStreet = false;
    streetTable.reset();
    touchBeginPos = Vec2();
    streetWidth = 0.f;
    readerUINode.reset();
    clickTargetNode.reset();
    dropTargetNode.reset();
    swallowTouches = false;
    paiZiSkeleton.reset();
    driftX = 0.f;
    return true;
}

// ---------------------------------------------------------------- stage

void VistaMediator::onEnter() {
    schedule([this](float dt) { autoScrollStreet(dt); }, kDriftInterval, Scheduler::kRepeatForever,
             0.f, kAutoScrollKey);
    run();
    GameMediator::onEnter();
}

void VistaMediator::onExit() {
    unschedule(kAutoScrollKey);
    if (instance.get() == this) instance.reset();
    GameMediator::onExit();
}

void VistaMediator::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) ADManager::showAlert();
}

// ---------------------------------------------------------------- the build

void VistaMediator::run() {
    instance = this;
    Size win = Director::getInstance()->getWinSize();

    // The sky: every part of the background moves left, and their widths make the distance
    // the clouds drift.
    GameBGLayer* bgLayer = GameBGLayer::gameBGLayer.get();
    Node* sky = bgLayer ? bgLayer->getBgNode() : nullptr;
    skyNode = sky;
    float skyWidth = 0.f;
    if (sky) {
        for (Node* part : sky->getChildren()) {
            part->setPositionX(part->getPositionX() - kSkyShift);
            skyWidth += part->getContentSize().width;
        }
    }  // without "bg_jiejing.csb" (its reader said why) the street has no sky
    startClouds(skyWidth);

    Node* content = GameReaderManager::getNodeReaderFile("jiejing.csb", "bottom_left", 3);
    readerUINode = content;
    if (!content) {
        log("VistaMediator: jiejing.csb did not load; the street is empty");
    } else {
        if (content->getParent()) content->removeFromParentAndCleanup(false);
        for (Node* child : content->getChildren())
            child->setPositionX(child->getPositionX() - kContentShift);

        float buildings = 0.f;
        Node* jianzhu = StreetNodes::requireChild(content, "", "jianzhu",
                                                  "the street has no width and does not scroll");
        for (const char* name : kBuildings) {
            StreetNodes::forEachRequiredChild(
                jianzhu, "jianzhu", name, "the street is narrower by that building",
                [&](Node* building) { buildings += building->getContentSize().width; });
        }
        streetWidth = std::max(0.f, (buildings - kStreetTrim) * content->getScale());
    }

    TableView* table = TableView::create(this, win);
    table->setDirection(ScrollView::Direction::Horizontal);
    table->setPosition(0.f, 0.f);
    table->setDelegate(this);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    streetTable = table;
    // Laid out now, so that entering the stage does not lay it out again and put the content
    // back at the start after the saved position is restored below.
    table->reloadData();
    if (bgLayer) {
        bgLayer->addChild(table);
    } else {
        addChild(table);
    }
    table->getContainer()->setPosition(GameData::getInstance()->getStreetVec2());
    decodeBgMove();

    startFountains();

    runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([this] { createFlower(); }), DelayTime::create(0.5f))));

    ADManager::showBanner();
    runAction(Sequence::create(DelayTime::create(0.5f),
                               CallFunc::create([] { ADManager::showCBInterstial(); })));
}

Node* VistaMediator::streetGroup(const char* name, const char* what) const {
    return StreetNodes::requireChild(readerUINode.get(), "", name, what);
}

// ---------------------------------------------------------------- the table view

void VistaMediator::tableCellTouchBegan(TableView*, TableViewCell*, Touch*) {}
void VistaMediator::tableCellTouchMoved(TableView*, TableViewCell*, Touch*) {}
void VistaMediator::tableCellTouchEnded(TableView*, TableViewCell*, Touch*) {}
void VistaMediator::scrollViewDidScroll(ScrollView*) {}
void VistaMediator::scrollViewDidZoom(ScrollView*) {}
void VistaMediator::tableCellTouched(TableView*, TableViewCell*) {}

Size VistaMediator::tableCellSizeForIndex(TableView*, ssize_t) {
    return Size(streetWidth, Director::getInstance()->getWinSize().height);
}

TableViewCell* VistaMediator::tableCellAtIndex(TableView* table, ssize_t idx) {
    if (TableViewCell* cell = table->cellAtIndex(idx)) return cell;
    TableViewCell* cell = TableViewCell::create();
    cell->setContentSize(tableCellSizeForIndex(table, idx));
    if (Node* content = readerUINode.get()) {
        if (content->getParent()) content->removeFromParentAndCleanup(false);
        startShopFronts();
        cell->addChild(content);
    }
    return cell;
}

ssize_t VistaMediator::numberOfCellsInTableView(TableView*) {
    decodeBgMove();
    return 1;
}

// ---------------------------------------------------------------- scrolling

void VistaMediator::decodeBgMove() {
    TableView* table = streetTable.get();
    Node* sky = skyNode.get();
    if (!table || !sky) return;
    // On a whole pixel, so that the sky's pictures are not resampled each time it follows.
    sky->setPositionX(StreetPixels::snap(table->getContainer()->getPositionX() / 3.f,
                                         StreetPixels::perUnit(sky->getParent()).x));
}

void VistaMediator::autoScrollStreet(float) {
    TableView* table = streetTable.get();
    if (isAutoStreet || !table) return;
    Node* container = table->getContainer();
    Vec2 at = container->getPosition();
    // The container shows the drift's course rounded to the pixel; standing anywhere else (the
    // first step, a saved position), it starts the course from there.
    if (StreetPixels::snap(driftX, StreetPixels::perUnit(table).x) != at.x) driftX = at.x;
    float winWidth = Director::getInstance()->getWinSize().width;
    // The right end is in view: the drift is over.
    if (winWidth - (driftX - kDriftStep) > streetWidth) return;
    // A step that came a frame early must not race the one still running.
    container->stopActionByTag(kDriftActionTag);
    // The sky follows each position at once, so the two move in the same frame.
    WeakPtr<VistaMediator> self = this;
    Action* step =
        StreetPixelMove::create(kDriftInterval, Vec2(driftX, at.y), Vec2(driftX - kDriftStep, at.y))
            ->onMoved([self] {
                if (VistaMediator* street = self.get()) street->decodeBgMove();
            });
    step->setTag(kDriftActionTag);
    driftX -= kDriftStep;
    container->runAction(step);
    decodeBgMove();
}

// ---------------------------------------------------------------- registration

void registerStreet() {
    // The street loads its own content; the main holder has none for house 4.
    RoomRegistry::add(HOUSE_STREET,
                      [](const RoomBuild&) -> Node* { return VistaMediator::create(); });
}
