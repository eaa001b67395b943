// The street: its build, the drift until the first touch, the sky's parallax, the saved scroll
// position and the shop entry by marker taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/TableView.h"
#include "framework/MenuLayer.h"
#include "game/street/StreetFixture.h"
#include "services/GameData.h"
#include "shell/GameBGLayer.h"
#include "shell/StartScene.h"

namespace {

using engine::Vec2;
using streettest::onWholePixel;
using streettest::StreetTest;

int effectsPlayed(engine::RecordingAudio* audio, const std::string& file) {
    int n = 0;
    for (const auto& e : audio->entries()) n += e.op == "effect" && e.file == file;
    return n;
}

struct WindowCase {
    float w, h;
    float contentScale;  // window height / 1024
};

class StreetWindows : public StreetTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(StreetWindows, TheBuildShiftsSkyAndContentAndMeasuresTheStreet) {
    const WindowCase c = GetParam();
    setWindow(c.w, c.h);
    GameScene* host = runStreet();
    VistaMediator* s = street();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(host->getChildByTag(TAG_ROOM_LAYER), s);

    // The sky's parts moved 100 points left in its own space.
    engine::Node* skyNode = sky();
    ASSERT_NE(skyNode, nullptr);
    EXPECT_EQ(s->getSkyNode(), skyNode);
    EXPECT_FLOAT_EQ(skyNode->getChildByName("tiankong")->getPositionX(), -100.f);
    EXPECT_FLOAT_EQ(skyNode->getChildByName("yuncai1_jiejing")->getPositionX(), 100.f);

    // The content fills the window's height and every child moved 300 points left.
    engine::Node* street = content();
    ASSERT_NE(street, nullptr);
    EXPECT_FLOAT_EQ(street->getScale(), c.contentScale);
    EXPECT_FLOAT_EQ(contentNode("jianzhu")->getPositionX(), -300.f);
    EXPECT_FLOAT_EQ(contentNode("mogu")->getPositionX(), -300.f);
    EXPECT_FLOAT_EQ(contentNode("huaban1")->getPositionX(), 200.f);
    // Inside the groups nothing moved.
    EXPECT_FLOAT_EQ(contentNode("mogu")->getChildByTag(69)->getPositionX(), 400.f);

    // Five buildings of 600, less the 600 cut off both ends, at the content's scale.
    const float width = (5 * 600.f - 600.f) * c.contentScale;
    EXPECT_FLOAT_EQ(s->getStreetWidth(), width);

    // One horizontal table view, window sized, on the background layer above the sky, whose
    // single cell holds the content.
    engine::TableView* table = s->getStreetTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getParent(), GameBGLayer::gameBGLayer.get());
    EXPECT_EQ(table->getDirection(), engine::ScrollView::Direction::Horizontal);
    EXPECT_EQ(table->getViewSize(), engine::Size(c.w, c.h));
    EXPECT_EQ(table->getPosition(), Vec2(0, 0));
    ASSERT_EQ(table->getCellCount(), 1);
    engine::TableViewCell* cell = table->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getContentSize(), engine::Size(width, c.h));
    EXPECT_EQ(street->getParent(), cell);
    EXPECT_EQ(table->getContainerSize(), engine::Size(width, c.h));
    EXPECT_EQ(container()->getPosition(), Vec2(0, 0));

    steps(1);
    // Asked again, the table gets the same cell: the content is placed once.
    EXPECT_EQ(s->tableCellAtIndex(table, 0), cell);
}

INSTANTIATE_TEST_SUITE_P(Windows, StreetWindows,
                         ::testing::Values(WindowCase{768, 1024, 1.f},
                                           WindowCase{1080, 1920, 1.875f},
                                           WindowCase{1536, 2048, 2.f}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.w)) + "x" +
                                    std::to_string(static_cast<int>(info.param.h));
                         });

TEST_F(StreetTest, OnStageItIsTheStreetAndOffStageNoLonger) {
    runStreet();
    engine::WeakPtr<VistaMediator> first = street();
    ASSERT_NE(first.get(), nullptr);
    EXPECT_TRUE(first->isScheduled(VistaMediator::kAutoScrollKey));

    GameScene::setLoading(GameScene::gameScene.get(), HOUSE_SPA);
    seconds(0.2f);
    EXPECT_EQ(VistaMediator::instance.get(), nullptr);
    EXPECT_EQ(first.get(), nullptr);
}

// Where a node's origin is on the window, in pixels (world points are frame pixels).
float pixelX(engine::Node* node) {
    return node->convertToWorldSpace(Vec2()).x;
}

struct DriftCase {
    const char* name;
    float w, h;
    // The background layer's scale: how many window pixels a point of the street (and of its
    // sky) covers, as on a window drawn at that density.
    float pixelsPerPoint;
};

class StreetDrift : public StreetTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(StreetDrift, TheFirstVisitDriftsFiftyPointsASecondOnWholePixelsWithTheSkyAtAThird) {
    const DriftCase c = GetParam();
    setWindow(c.w, c.h);
    runStreet();
    GameBGLayer::gameBGLayer->setScale(c.pixelsPerPoint);
    const float px = c.pixelsPerPoint;
    EXPECT_EQ(container()->getPosition(), Vec2(0, 0));

    const float contentAt = pixelX(content()), skyAt = pixelX(sky());
    float previous = 0.f, at1 = 0.f, at4 = 0.f;
    for (int frame = 1; frame <= 240; ++frame) {
        steps(1);
        const float x = container()->getPositionX();
        // Every picture of the street and of the sky moved by whole pixels, so none of them is
        // resampled as the street drifts.
        ASSERT_TRUE(onWholePixel(pixelX(content()) - contentAt))
            << "frame " << frame << ": the street is at " << pixelX(content()) << " pixels";
        ASSERT_TRUE(onWholePixel(pixelX(sky()) - skyAt))
            << "frame " << frame << ": the sky is at " << pixelX(sky()) << " pixels";
        // Smoothly: no frame moves further than one frame's drift, rounded up to the pixel.
        EXPECT_LE(std::fabs(x - previous) * px, std::ceil(50.f / 60.f * px) + 1e-3f)
            << "frame " << frame;
        // The sky at a third of the street, to the nearest pixel, in the same frame.
        EXPECT_NEAR(sky()->getPositionX(), x / 3.f, 0.5f / px + 1e-4f)
            << "frame " << frame << ": street " << x;
        previous = x;
        if (frame == 60) at1 = x;
        if (frame == 240) at4 = x;
    }
    // Fifty points a second, whatever the pixels: off by less than a pixel after 3 s.
    EXPECT_NEAR(at1, -50.f, 5.f);
    EXPECT_NEAR(at4 - at1, -150.f, 1.f / px + 1e-3f);
    EXPECT_FLOAT_EQ(container()->getPositionY(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Windows, StreetDrift,
                         ::testing::Values(DriftCase{"w768x1024", 768, 1024, 1.f},
                                           DriftCase{"w1536x2048", 1536, 2048, 1.f},
                                           // 768 points wide on 1536 pixels.
                                           DriftCase{"w768x1024At2Pixels", 768, 1024, 2.f},
                                           // 7.5 pixels a step: rounding each step alone
                                           // would make 8, 53 points a second.
                                           DriftCase{"w768x1024At1_5Pixels", 768, 1024, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StreetTest, AnyFirstTouchStopsTheDriftForTheVisit) {
    runStreet();
    // Half way through a step.
    seconds(1.05f);
    // A touch on the pavement, far from the markers: the table takes it and does not move.
    down(Vec2(384, 100));
    const Vec2 stopped = container()->getPosition();
    EXPECT_TRUE(street()->getIsAutoStreet());
    // The step under way stopped with the touch, on a whole pixel.
    steps(3);
    EXPECT_EQ(container()->getPosition(), stopped);
    EXPECT_TRUE(onWholePixel(stopped.x)) << stopped.x;
    up(Vec2(384, 100));
    seconds(3.f);
    EXPECT_EQ(container()->getPosition(), stopped);
    EXPECT_LT(stopped.x, -40.f);
}

struct WidthCase {
    const char* name;
    std::vector<float> buildings;
    float restsAt;  // where the drift ends, after 10 s
};

class StreetEnds : public StreetTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(StreetEnds, TheDriftEndsWhenTheRightEndComesIntoView) {
    writeStreetWithBuildings(GetParam().buildings);
    runStreet();
    seconds(10.f);
    EXPECT_FLOAT_EQ(container()->getPositionX(), GetParam().restsAt);
    EXPECT_GE(container()->getPositionX(), std::min(0.f, 768.f - street()->getStreetWidth()));
}

INSTANTIATE_TEST_SUITE_P(
    Widths, StreetEnds,
    ::testing::Values(
        // 700 wide, less than the window and 5 points: it never moves.
        WidthCase{"narrowerThanTheWindow", {700, 600}, 0.f},
        // 773 wide: exactly the window and 5 points, one step.
        WidthCase{"oneStepWider", {773, 600}, -5.f},
        // 800 wide: steps while the window and the next step still fit, ending at -30.
        WidthCase{"aLittleWider", {800, 600}, -30.f}),
    [](const auto& info) { return std::string(info.param.name); });

class StreetSavedPositions : public StreetTest, public ::testing::WithParamInterface<float> {};

TEST_P(StreetSavedPositions, ANewStreetStartsWhereTheLastTouchLeftIt) {
    const float saved = GetParam();
    GameData::getInstance()->setStreetVec2(Vec2(saved, 0));
    runStreet();
    EXPECT_EQ(container()->getPosition(), Vec2(saved, 0));
    // The sky at a third, to the nearest pixel.
    EXPECT_NEAR(sky()->getPositionX(), saved / 3.f, 0.5f);
    EXPECT_TRUE(onWholePixel(sky()->getPositionX())) << sky()->getPositionX();
    // It drifts on from there, on whole pixels from its first step, at 50 points a second.
    seconds(0.2f);
    EXPECT_TRUE(onWholePixel(container()->getPositionX())) << container()->getPositionX();
    const float at = container()->getPositionX();
    seconds(2.f);
    EXPECT_NEAR(container()->getPositionX(), at - 100.f, 1.f);
    EXPECT_NEAR(container()->getPositionX(), saved - 110.f, 5.f);
}

// A position the finger left between pixels, and one on a pixel.
INSTANTIATE_TEST_SUITE_P(Positions, StreetSavedPositions, ::testing::Values(-400.f, -400.4f),
                         [](const auto& info) {
                             return info.param == -400.f ? std::string("onAPixel")
                                                         : std::string("betweenPixels");
                         });

struct ShopCase {
    int tag;
    int house;
};

class StreetShops : public StreetTest, public ::testing::WithParamInterface<ShopCase> {};

TEST_P(StreetShops, ATapOnAMarkerOpensItsRoomAfterTheLoadingPicture) {
    const ShopCase c = GetParam();
    runStreet();
    seconds(0.5f);
    tap(centreOf(marker(c.tag)));
    EXPECT_EQ(effectsPlayed(audio, "mogu.mp3"), 1);
    EXPECT_EQ(host->count("hideAdmobJNI"), 1u);
    EXPECT_FALSE(GameScene::gameScene->isReady());
    steps(11);
    EXPECT_EQ(GameScene::_houseIndex, HOUSE_STREET);
    steps(1);
    EXPECT_EQ(GameScene::_houseIndex, c.house);
    ASSERT_FALSE(builds.empty());
    EXPECT_EQ(builds.back().houseIndex, c.house);
    EXPECT_EQ(VistaMediator::instance.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Markers, StreetShops,
                         ::testing::Values(ShopCase{69, HOUSE_SPA}, ShopCase{70, HOUSE_MAKEUP},
                                           ShopCase{71, HOUSE_DRESSUP}, ShopCase{72, HOUSE_SHOW}),
                         [](const auto& info) { return "tag" + std::to_string(info.param.tag); });

TEST_F(StreetTest, AMarkerWithAnotherTagOnlyPlaysItsSound) {
    nlohmann::json scene = streetScene();
    for (auto& child : scene["root"]["children"])
        if (child["name"] == "mogu") child["children"][0]["tag"] = 68;
    writeStreetScene(scene);
    runStreet();
    tap(centreOf(marker(68)));
    seconds(0.5f);
    EXPECT_EQ(effectsPlayed(audio, "mogu.mp3"), 1);
    EXPECT_EQ(host->count("hideAdmobJNI"), 0u);
    EXPECT_NE(VistaMediator::instance.get(), nullptr);
    EXPECT_TRUE(builds.empty());
}

struct SwipeCase {
    float dx;
    bool opens;
};

class StreetSwipes : public StreetTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(StreetSwipes, ATouchThatBeganOnAMarkerOpensItOnlyWithinAHundredPoints) {
    const SwipeCase c = GetParam();
    runStreet();
    // Up to here the street drifted; the first touch stops it.
    seconds(0.5f);
    engine::Node* spa = marker(69);
    Vec2 from = centreOf(spa);
    down(from);
    const Vec2 before = container()->getPosition();
    for (int i = 1; i <= 20; ++i) {
        steps(1);
        moveTo(from + Vec2(c.dx * static_cast<float>(i) / 20.f, 0));
    }
    up(from + Vec2(c.dx, 0));
    // The street claimed the touch: the table did not scroll, and the position is kept.
    EXPECT_EQ(container()->getPosition(), before);
    EXPECT_EQ(GameData::getInstance()->getStreetVec2(), before);
    seconds(0.3f);
    EXPECT_EQ(!builds.empty(), c.opens);
    EXPECT_EQ(effectsPlayed(audio, "mogu.mp3"), c.opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Distances, StreetSwipes,
                         ::testing::Values(SwipeCase{0, true}, SwipeCase{99, true},
                                           SwipeCase{-99, true}, SwipeCase{101, false},
                                           SwipeCase{-101, false}, SwipeCase{150, false}),
                         [](const auto& info) {
                             int dx = static_cast<int>(info.param.dx);
                             return (dx < 0 ? "left" : "right") + std::to_string(std::abs(dx));
                         });

TEST_F(StreetTest, ADragOffTheMarkersScrollsTheStreetWithoutSavingIt) {
    runStreet();
    const Vec2 from(384, 150);
    down(from);
    EXPECT_EQ(street()->getClickTargetNode(), nullptr);
    for (int i = 1; i <= 20; ++i) {
        steps(1);
        moveTo(from - Vec2(10.f * i, 0));
    }
    up(from - Vec2(200, 0));
    EXPECT_LT(container()->getPositionX(), -150.f);
    // Only the touches the street claims keep the position.
    EXPECT_EQ(GameData::getInstance()->getStreetVec2(), Vec2(0, 0));
    EXPECT_TRUE(builds.empty());
}

TEST_F(StreetTest, ComingBackFromARoomRestoresThePositionOfTheTapThatOpenedIt) {
    runStreet();
    seconds(1.5f);
    tap(centreOf(marker(70)));
    const Vec2 atTap = GameData::getInstance()->getStreetVec2();
    EXPECT_LT(atTap.x, -60.f);
    EXPECT_EQ(atTap, container()->getPosition());
    seconds(0.2f);
    ASSERT_EQ(VistaMediator::instance.get(), nullptr);

    GameScene::setLoading(GameScene::gameScene.get(), HOUSE_STREET);
    seconds(0.2f);
    ASSERT_NE(street(), nullptr);
    EXPECT_EQ(container()->getPosition(), atTap);
    EXPECT_NEAR(sky()->getPositionX(), atTap.x / 3.f, 0.5f);
    // And the drift starts again for the new visit.
    EXPECT_FALSE(street()->getIsAutoStreet());
    seconds(1.f);
    EXPECT_LT(container()->getPositionX(), atTap.x - 40.f);
}

TEST_F(StreetTest, TheMenuTakesItsTouchesBeforeTheMarkers) {
    runStreet();
    MenuLayer* menu = GameScene::gameScene->getMenuLayer();
    ASSERT_NE(menu, nullptr);
    // Only the menu button: the street has no map or partner button.
    EXPECT_EQ(MenuLayer::backMenuSprite.get(), nullptr);
    EXPECT_EQ(MenuLayer::_backMenuSprite.get(), nullptr);
    tap(MenuLayer::XMenuSprite->convertToWorldSpaceAR(Vec2()));
    EXPECT_TRUE(menu->isUnfolded());
    EXPECT_TRUE(street()->getIsAutoStreet());
    seconds(0.5f);
    EXPECT_TRUE(builds.empty());
}

TEST_F(StreetTest, TheMenusHomeButtonLeavesForTheTitleWhichHidesTheBanner) {
    runStreet();
    const size_t hiddenBefore = host->count("hideAdmobJNI");
    tap(MenuLayer::XMenuSprite->convertToWorldSpaceAR(Vec2()));
    seconds(1.2f);  // the buttons fly out
    ASSERT_NE(MenuLayer::homeMenuSprite.get(), nullptr);
    tap(MenuLayer::homeMenuSprite->convertToWorldSpaceAR(Vec2()));
    steps(1);
    EXPECT_TRUE(StartScene::_isNoStart);
    EXPECT_EQ(VistaMediator::instance.get(), nullptr);
    EXPECT_EQ(host->count("hideAdmobJNI"), hiddenBefore + 1);

    // Reached from the logo instead, the title leaves the banner alone.
    host->clearEntries();
    director()->replaceScene(StartScene::createScene(false));
    steps(1);
    EXPECT_FALSE(StartScene::_isNoStart);
    EXPECT_EQ(host->count("hideAdmobJNI"), 0u);
}

TEST_F(StreetTest, TheBannerComesAtOnceAndTheInterstitialHalfASecondLater) {
    runStreet();
    EXPECT_EQ(host->count("showAdmobJNI"), 1u);
    EXPECT_EQ(host->count("showChartBoostJNI"), 0u);
    steps(29);
    EXPECT_EQ(host->count("showChartBoostJNI"), 0u);
    steps(1);
    EXPECT_EQ(host->count("showChartBoostJNI"), 1u);
}

TEST_F(StreetTest, TheBackKeyAsksForTheExitAlert) {
    runStreet();
    director()->getEventDispatcher()->keyPressed(engine::KeyCode::Back);
    director()->getEventDispatcher()->keyReleased(engine::KeyCode::Back);
    EXPECT_EQ(host->count("showMessage"), 1u);
}

TEST_F(StreetTest, AStreetFileThatDoesNotLoadLeavesAnEmptyStreetAndSaysSo) {
    writeFile("jiejing.csb", "{ not json");
    runStreet();
    ASSERT_NE(street(), nullptr);
    EXPECT_EQ(content(), nullptr);
    EXPECT_FLOAT_EQ(street()->getStreetWidth(), 0.f);
    const auto& lines = engine::logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "VistaMediator: jiejing.csb did not load; the street is empty"),
              lines.end());
    seconds(1.f);
    tap(Vec2(384, 500));
    EXPECT_TRUE(builds.empty());
}

}  // namespace
