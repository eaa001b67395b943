// The tool base: picking a tool up, its drag icon, painting start, release and the end steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Layer.h"
#include "framework/DrawImageManager.h"
#include "framework/GameOther.h"
#include "game/host/HostFixture.h"
#include "services/GameSoundManager.h"
#include "shell/GameMain.h"

namespace {

using engine::Color4B;
using engine::Node;
using engine::Sprite;
using engine::Touch;
using engine::Vec2;
using hosttest::HostTest;
using hosttest::StandInRoom;

// A room on a window of 1536 x 1024 points (big scale 2) with a desk page moved and scaled, so
// that a point used in the wrong space shows. Tools are 40 x 40 pictures on the page.
class DropTest : public HostTest {
  protected:
    // The window is set before main and the room exist, so both are built for the wide size. main,
    // room and page are plain pointers into the scene's tree, valid while the scene holds them. A
    // point (x, y) on the page lies in the world at (100 + 2x, 50 + 2y).
    void SetUp() override {
        HostTest::SetUp();
        setWindow(1536, 1024);
        writeColourPicture("tool.png", 40, 40, Color4B(10, 20, 30, 255));
        engine::Scene* scene = runScene();
        main = GameMain::create();  // house 4: no layout of its own
        scene->addChild(main);
        room = StandInRoom::create(RoomBuild());
        scene->addChild(room);
        page = Node::create();
        page->setPosition(100, 50);
        page->setScale(2.f);
        room->addChild(page);
    }

    // At the default place a tool covers x 360 to 440 and y 250 to 330 in the world, since its 40
    // points are doubled by the page. The touches at (400, 300) fall inside.
    Sprite* tool(const std::string& name, Vec2 at = {150, 120}) {
        Sprite* s = Sprite::create("tool.png");
        s->setName(name);
        s->setPosition(at);
        page->addChild(s);
        return s;
    }
    // The room takes the tool up under the finger, as the rooms do.
    void pickUp(Sprite* s, Touch& touch) {
        // Both targets are set by hand, in place of a room's own hit test. onBegin() acts on the
        // drop target; the click target alone starts nothing, as a test below shows.
        room->setClickTargetNode(s);
        room->setDropTargetNode(s);
        room->onBegin(&touch);
    }
    // The girl's face layout for the make-up tools: "face_kongbai_makeup" holding one layer
    // sprite, 64 x 64, placed at (700, 500) in the world.
    Sprite* makeUpLayer(const std::string& layerName, const std::string& canvas) {
        // The canvas file is written clear and under its final name first, because the sprite is
        // created from it and canvasAt() later asks for the pixels by that same name.
        writeColourPicture(canvas, 64, 64, Color4B(0, 0, 0, 0));
        Node* ui = Node::create();
        Node* face = Node::create();
        face->setName("face_kongbai_makeup");
        ui->addChild(face);
        Sprite* s = Sprite::create(canvas);
        s->setName(layerName);
        s->setPosition(700, 500);
        face->addChild(s);
        main->setUINode(ui);
        return s;
    }
    Color4B canvasAt(const std::string& canvas, int x, int y) {
        engine::Image* image = DrawImageManager::getInstance()->getDrawImageIcon(canvas);
        // Reads the image that DrawImageManager holds, not a rendered frame; (32, 32) is the
        // centre of a 64 x 64 canvas.
        return image->getPixel(x, y);
    }

    GameMain* main = nullptr;
    StandInRoom* room = nullptr;
    Node* page = nullptr;
};

struct IconCase {
    const char* tool;
    const char* picture;  // nullptr: a copy of the tool
    float rotation;       // after the turn
    // The point of the icon that lies under the finger: (0.5, 0.2) is the middle of the width, a
    // fifth of the way up.
    Vec2 anchor;
};

TEST_F(DropTest, TheDragIconFollowsTheToolsName) {
    const Vec2 kToolAnchor(0.5f, 0.5f);
    // Rows with similar names guard the name rules. eyebrow_pencil_eye_shadow_brush contains two
    // other tools' names, yet gets neither the turn of the one nor an anchor of the other.
    // eye_shadow_brush3 and eye_shadow_brush10 differ only in their number but hang by different
    // anchors. comb stands for a tool with no turn and the central anchor.
    const IconCase cases[] = {
        {"shower1_mask", "_shower1_mask.png", -20, {0.85f, 0.4f}},
        {"shower2_mask", "huasa2_mask.png", 0, {0.85f, 0.4f}},
        {"lemon1_mask", "_lemon3_mask.png", 0, kToolAnchor},
        {"lemon2_mask", "_lemon3_mask.png", 0, kToolAnchor},
        {"bitiehe_JQ", "_bitie_sqj.png", 0, kToolAnchor},
        {"shuangyanpi_1_JQ", "_shuangyanpitie_sqj.png", 0, kToolAnchor},
        {"yanmo1_mask", "pouch4_mask1.png", 0, kToolAnchor},
        {"yanmo2_mask", "pouch_4_mask1.png", 0, kToolAnchor},
        {"browclipper1_mask", nullptr, 60, {0.84f, 0.5f}},
        {"lipstick3", nullptr, -30, {0.5f, 0.2f}},
        {"haimian_JQ", nullptr, 10, kToolAnchor},
        {"ear_mianqian_JQ", nullptr, -60, kToolAnchor},
        {"yanbujinghuashuazi_JQ", nullptr, -60, kToolAnchor},
        {"mianbang_JQ", nullptr, -45, kToolAnchor},
        {"eyebrow_pencil2", nullptr, -45, kToolAnchor},
        {"eyebrow_pencil_eye_shadow_brush", nullptr, 0, kToolAnchor},
        {"eye_shadow_brush3", nullptr, 0, {1.f, 0.2f}},
        {"eye_shadow_brush10", nullptr, 0, {0.5f, 0.f}},
        {"acne_needle3_mask", nullptr, 45, {0.73f, 0.48f}},
        {"eyeliner_pencil1", nullptr, 45, kToolAnchor},
        {"browbrush4", nullptr, -45, {0.5f, 0.15f}},
        {"blush_brush2", nullptr, -45, {0.5f, 0.2f}},
        {"steamer3_mask", nullptr, 0, {0.5f, 0.15f}},
        {"brush_mask", nullptr, -45, {0.45f, 0.13f}},
        {"qudougao_mask", nullptr, -135, {0.13f, 0.5f}},
        {"brush2_mask", nullptr, -45, {0.5f, 0.3f}},
        {"spone1_mask", nullptr, 0, {1.f, 0.f}},
        {"puff4_mask", nullptr, 0, {1.f, 0.f}},
        {"comb", nullptr, 0, kToolAnchor},
    };
    for (const IconCase& c : cases)
        if (c.picture) writeColourPicture(c.picture, 30, 30, Color4B(90, 90, 90, 255));
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.tool);
        Sprite* s = tool(c.tool);
        Touch touch(0, {400, 300});
        pickUp(s, touch);
        Sprite* icon = room->getDragSprite();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getParent(), room);
        EXPECT_EQ(icon->getLocalZOrder(), 1);
        EXPECT_EQ(icon->getName(), c.tool);
        EXPECT_EQ(icon->getPosition(), Vec2(400, 300));
        EXPECT_FLOAT_EQ(icon->getScaleX(), 2.f);
        EXPECT_FLOAT_EQ(icon->getScaleY(), 2.f);
        EXPECT_EQ(icon->getPictureName(), c.picture ? c.picture : "tool.png");
        EXPECT_EQ(icon->getAnchorPoint(), c.anchor);
        steps(18);  // every turn takes at most 0.3 s
        EXPECT_FLOAT_EQ(icon->getRotation(), c.rotation);

        // Ends the hold without the flight home, so the next row starts with no icon and no drop
        // target. The loop sounds and the painting live in singletons and outlast the tool, so
        // they are stopped separately.
        room->onEndCallBackManural();
        s->removeFromParent();
        GameSoundManager::getInstance()->stopAllEffect();
        DrawImageManager::getInstance()->onEndTouch();
    }
}

TEST_F(DropTest, APickedUpToolHidesButTheNoseStripBoxStays) {
    Sprite* box = tool("bitiehe_JQ");
    Touch touch(0, {400, 300});
    pickUp(box, touch);
    EXPECT_TRUE(box->isVisible());
    touch.moveTo({450, 320});
    room->onMove(&touch);
    EXPECT_EQ(room->getDragSprite()->getPosition(), Vec2(450, 320));
    room->onEndCallBackManural();

    Sprite* comb = tool("comb");
    pickUp(comb, touch);
    EXPECT_FALSE(comb->isVisible());
    EXPECT_EQ(room->getDragSprite()->getPictureName(), "tool.png");
}

// onBegin() makes no icon without a drop target, so the later calls have nothing to move, fly home
// or show again, even though a click target is set.
TEST_F(DropTest, WithoutADropTargetNothingHappens) {
    Sprite* comb = tool("comb");
    Touch touch(0, {400, 300});
    room->setClickTargetNode(comb);
    room->onBegin(&touch);
    room->onMove(&touch);
    room->onEnd(&touch);
    room->onDropEnd(&touch);
    EXPECT_EQ(room->getDragSprite(), nullptr);
    EXPECT_TRUE(comb->isVisible());
    EXPECT_EQ(room->getChildrenCount(), 1u);  // the page
}

TEST_F(DropTest, JewelleryStaysWhereItIsLetGo) {
    for (const char* name : {"erding3", "erhuan1", "yan_shuizuan2", "zui_shuizuan1", "ershi4",
                             "girl_kongbai_dressup"}) {
        SCOPED_TRACE(name);
        Sprite* s = tool(name);
        Touch touch(0, {400, 300});
        pickUp(s, touch);
        touch.moveTo({500, 400});
        room->onMove(&touch);
        // The release point is turned into the page's space: (500 - 100) / 2 = 200 and (400 - 50)
        // / 2 = 175. Stored as it is, (500, 400) on the page would put the piece at (1100, 850) in
        // the world.
        room->onEnd(&touch);
        // (500, 400) in the page's space: the page sits at (100, 50), scaled by 2.
        EXPECT_EQ(s->getPosition(), Vec2(200, 175));
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(room->getDragSprite(), nullptr);
        EXPECT_EQ(room->getDropTargetNode(), nullptr);
        s->removeFromParent();
    }
}

TEST_F(DropTest, PaperTowelsComeBackAtOnce) {
    Sprite* towels = tool("PaperTowels");
    Touch touch(0, {400, 300});
    pickUp(towels, touch);
    touch.moveTo({600, 600});
    room->onMove(&touch);
    // No step runs between the release and the checks: the icon goes and the towels show again
    // within onEnd(), at their old place and not at the release point.
    room->onEnd(&touch);
    EXPECT_EQ(room->getDragSprite(), nullptr);
    EXPECT_TRUE(towels->isVisible());
    EXPECT_EQ(towels->getPosition(), Vec2(150, 120));
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
    EXPECT_EQ(room->getChildrenCount(), 1u);
}

TEST_F(DropTest, AnyOtherToolFliesHomeForAThirdOfASecond) {
    writeColourPicture("arrow.png", 40, 60, Color4B(255, 0, 0, 255));
    Sprite* comb = tool("comb");
    Touch touch(0, {400, 300});
    pickUp(comb, touch);
    GameOther::arrowFunc(room, {300, 300}, false);
    touch.moveTo({900, 700});
    room->onMove(&touch);
    room->onEnd(&touch);
    EXPECT_EQ(GameOther::arrowSprite.get(), nullptr);  // the hint goes at once

    // Home is the tool's place in the world: (100 + 150 x 2, 50 + 120 x 2) = (400, 290).
    steps(9);
    Sprite* icon = room->getDragSprite();
    ASSERT_NE(icon, nullptr);
    // 9 of the flight's 18 steps are half the way at an even speed: (650, 495), between the
    // release at (900, 700) and home at (400, 290).
    EXPECT_NEAR(icon->getPositionX(), (900 + 400) / 2.f, 0.5f);
    EXPECT_NEAR(icon->getPositionY(), (700 + 290) / 2.f, 0.5f);
    steps(8);
    EXPECT_NE(room->getDragSprite(), nullptr);
    EXPECT_FALSE(comb->isVisible());
    EXPECT_EQ(room->getDropTargetNode(), comb);  // the room still refuses new tools
    steps(1);
    EXPECT_EQ(room->getDragSprite(), nullptr);
    EXPECT_TRUE(comb->isVisible());
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
    EXPECT_EQ(comb->getPosition(), Vec2(150, 120));
}

TEST_F(DropTest, ADropAsksTheRoomFirstAndThenFliesHome) {
    Sprite* comb = tool("comb");
    Touch touch(0, {400, 300});
    pickUp(comb, touch);
    // onDropEnd() calls the room's own hook once and then starts the same flight. The icon is only
    // 10 points from home here, yet needs all 18 steps, so the flight has a fixed time and not a
    // fixed speed.
    room->onDropEnd(&touch);
    EXPECT_EQ(room->virtualDropEnds, 1);
    steps(17);
    EXPECT_FALSE(comb->isVisible());
    steps(1);
    EXPECT_TRUE(comb->isVisible());
    EXPECT_EQ(room->getDragSprite(), nullptr);
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
}

TEST_F(DropTest, SomeNamesStayAwayAndAManualEndLeavesTheToolAsItIs) {
    Sprite* cup = tool("chabei");
    Touch touch(0, {400, 300});
    pickUp(cup, touch);
    room->onEndCallBack();
    // For this name the normal end does not show the tool again, unlike the comb above.
    EXPECT_FALSE(cup->isVisible());

    Sprite* strip = tool("shuangyanpi_1_JQ");
    pickUp(strip, touch);
    // This end clears the icon and the drop target but leaves the tool's visibility alone: hidden
    // at the pick-up, it stays hidden.
    room->onEndCallBackManural();
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(room->getDragSprite(), nullptr);
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
}

struct NumberCase {
    const char* name;
    const char* prefix;
    // Passed on as the third argument. Two-digit numbers come out whole with either value: 12 from
    // lipstick12 with false and from eyebrow_pencil12 with true.
    bool allAfterPrefix;
    int number;
};

TEST(ToolNameNumber, ReadsTheNumberThatEndsTheName) {
    const NumberCase cases[] = {
        {"eye_shadow_brush10", "eye_shadow_brush", false, 10},
        {"eye_shadow_brush3", "eye_shadow_brush", false, 3},
        {"lipstick3", "lipstick", false, 3},
        {"lipstick12", "lipstick", false, 12},
        {"blush_brush7", "blush_brush", false, 7},
        {"eyebrow_pencil12", "eyebrow_pencil", true, 12},
        {"eyebrow_pencil3", "eyebrow_pencil", true, 3},
        {"browbrush11", "browbrush", true, 11},
        {"lipstick", "lipstick", false, 0},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(toolNameNumber(c.name, c.prefix, c.allAfterPrefix), c.number) << c.name;
}

TEST_F(DropTest, TheTenthEyeShadowBrushPaintsTheTenthColour) {
    Sprite* layer = makeUpLayer("eye_shadow_kongbai", "eye_shadow_kongbai.png");
    // The red first colour is a decoy: reading only the 1 of brush10 would paint (255, 0, 0)
    // instead of the tenth colour's green.
    writeColourPicture("eye_shadow1.png", 64, 64, Color4B(255, 0, 0, 255));
    writeColourPicture("eye_shadow10.png", 64, 64, Color4B(0, 200, 0, 255));
    Sprite* brush = tool("eye_shadow_brush10");
    Touch touch(0, {700, 500});  // the layer's centre
    pickUp(brush, touch);

    DrawImageManager* paint = DrawImageManager::getInstance();
    EXPECT_TRUE(paint->isDrawing());
    EXPECT_EQ(paint->getTargetSprite(), layer);
    EXPECT_EQ(paint->getTargetFileName(), "eye_shadow_kongbai.png");
    EXPECT_EQ(paint->getDrawType(), DRAWTYPE_COPY);
    EXPECT_EQ(paint->getBrushRadius(), 20);
    EXPECT_TRUE(paint->getLineFill());
    // Paint is on the canvas right after the touch begins, before any move. With radius 20 it
    // reaches x = 52, so x = 57 in the next check is still clear.
    EXPECT_EQ(canvasAt("eye_shadow_kongbai.png", 32, 32), Color4B(0, 200, 0, 255));
    EXPECT_EQ(canvasAt("eye_shadow_kongbai.png", 32 + 25, 32), Color4B(0, 0, 0, 0));
    // Make-up tools neither sound nor close the girl's eyes.
    EXPECT_TRUE(GameSoundManager::getInstance()->loopEffects().empty());
}

TEST_F(DropTest, TheEyelinerPaintsTheColourChosenInTheTray) {
    makeUpLayer("yanxian_makeup", "yanxian_makeup.png");
    writeColourPicture("eyeliner4.png", 64, 64, Color4B(0, 0, 250, 255));
    // The tray's choice counts from 0 and the pictures from 1, so 3 selects eyeliner4.png. The 1
    // at the end of the pencil's name plays no part.
    room->eyelinerColor = 3;
    Sprite* pencil = tool("eyeliner_pencil1");
    Touch touch(0, {700, 500});
    pickUp(pencil, touch);
    EXPECT_TRUE(room->eyelinerDragged);
    EXPECT_EQ(DrawImageManager::getInstance()->getBrushRadius(), 10);
    EXPECT_EQ(canvasAt("yanxian_makeup.png", 32, 32), Color4B(0, 0, 250, 255));
}

TEST_F(DropTest, TheShowerWashesTheMaskOffWithItsOwnCleanPicture) {
    writeColourPicture("mianmo_kongbai.png", 64, 64, Color4B(0, 0, 0, 0));
    writeColourPicture("mask1.png", 64, 64, Color4B(200, 100, 50, 255));
    Node* ui = Node::create();
    Sprite* mask = Sprite::create("mianmo_kongbai.png");
    mask->setName("mianmo_kongbai");
    mask->setPosition(700, 500);
    ui->addChild(mask);
    Node* closedEyes = Node::create();
    closedEyes->setName("biyan_mask");
    // Hidden to begin with, so that seeing it later proves the tool has closed the girl's eyes.
    closedEyes->setVisible(false);
    ui->addChild(closedEyes);
    main->setUINode(ui);
    DrawImageManager* paint = DrawImageManager::getInstance();
    GameSoundManager* sound = GameSoundManager::getInstance();

    // The sponge puts the mask on...
    Sprite* sponge = tool("spone1_mask");
    Touch touch(0, {700, 500});
    pickUp(sponge, touch);
    EXPECT_EQ(paint->getDrawType(), DRAWTYPE_COPY);
    EXPECT_EQ(paint->getBrushRadius(), 20);
    EXPECT_TRUE(closedEyes->isVisible());
    ASSERT_EQ(sound->loopEffects().size(), 1u);
    EXPECT_EQ(sound->loopEffects()[0].name, "mianmo.mp3");
    EXPECT_EQ(canvasAt("mianmo_kongbai.png", 32, 32), Color4B(200, 100, 50, 255));
    // Painting, hold, sound and closed eyes are all reset, so the checks after the shower's
    // pick-up cannot pass on what the sponge left. The mask on the canvas stays, since the shower
    // needs something to wash off.
    paint->onEndTouch();
    room->onEndCallBackManural();
    sound->stopAllEffect();
    closedEyes->setVisible(false);

    // ...and the shower blends it 40% of the way back to the clean canvas per pass.
    Sprite* shower = tool("shower1_mask");
    pickUp(shower, touch);
    EXPECT_EQ(paint->getTargetFileName(), "mianmo_kongbai.png");
    EXPECT_EQ(paint->getDrawType(), DRAWTYPE_BLEND);
    EXPECT_EQ(paint->getBrushRadius(), 30);
    EXPECT_FALSE(paint->getLineFill());
    ASSERT_EQ(sound->loopEffects().size(), 1u);
    EXPECT_EQ(sound->loopEffects()[0].name, "penshui.mp3");
    EXPECT_TRUE(closedEyes->isVisible());
    // Each channel keeps 60% of its value on the way to the clear canvas: 200 becomes 120, 100
    // becomes 60, 50 becomes 30 and alpha 255 becomes 153.
    EXPECT_EQ(canvasAt("mianmo_kongbai.png", 32, 32), Color4B(120, 60, 30, 153));
}

TEST_F(DropTest, APaintingToolWithoutItsLayerStillComesAndGoes) {
    Sprite* brush = tool("blush_brush2");
    Touch touch(0, {700, 500});
    // No layout was given to main, so there is no face layer to find. The pick-up still makes the
    // icon, and only the painting is skipped.
    pickUp(brush, touch);
    EXPECT_FALSE(DrawImageManager::getInstance()->isDrawing());
    EXPECT_NE(room->getDragSprite(), nullptr);
    EXPECT_EQ(std::count(engine::logLines().begin(), engine::logLines().end(),
                         "GameDropMediator: no face layer for canvas \"blush_kongbai.png\" in the "
                         "girl's layout; nothing is painted"),
              1);
    room->onEnd(&touch);
    steps(18);
    EXPECT_TRUE(brush->isVisible());
}

TEST_F(DropTest, SparklesComeWithTheirSoundEvenWithoutTheParticleFile) {
    Node* girl = Node::create();
    room->addChild(girl);
    // No particle file is written, so no node is added to the girl, but the sound plays all the
    // same.
    room->yanhuaParticleEffect(girl, {100, 100});
    EXPECT_EQ(girl->getChildrenCount(), 0u);
    ASSERT_FALSE(audio->entries().empty());
    EXPECT_EQ(audio->entries().back().file, "buttonclothes.mp3");
}

}  // namespace
