// Leaving the make-up room by the map button captures the painted face into the game state;
// the next visit starts with a blank face.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "framework/MenuLayer.h"
#include "game/makeup/MakeUpFixture.h"
#include "services/GameData.h"

namespace makeuptest {
namespace {

using engine::Color4B;
using engine::Node;
using engine::Vec2;

// Text makes a failed comparison print all four channels. The longest result, "(255, 255, 255,
// 255)", has 20 characters and fits the buffer.
std::string rgba(Color4B c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return text;
}

class MakeUpCaptureTest : public MakeUpTest {
  protected:
    // Blush in the middle of the face (the blush layer's centre).
    void paintBlush() {
        Node* brush = desk("blush_brush12");
        hold(centre(brush));
        // The finger is away from the brush's tip: 0.8 of the height 120 is 96, at 45 degrees 67.9
        // each way, and twice that on screen, about 135.8. With the finger that far right of and
        // below the layer's centre, the tip is on the centre.
        const float a = 120 * 0.8f * 0.70710677f * 2.f;
        const Vec2 tip = centre(girl("blush_kongbai"));
        move(tip + Vec2(a, -a));
        up(tip + Vec2(a, -a));
        seconds(0.7f);
    }
    void pressMap() {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(MenuLayer::backMenuSprite.get(), nullptr);
        tap(centre(MenuLayer::backMenuSprite.get()));
    }
    static Color4B pixel(engine::RenderTarget* target, int x, int yUp) {
        engine::Image image = target->toImage();
        // Image rows count from the top but yUp from the bottom: in a face 400 high, yUp 390 reads
        // row 10. yUp 0 would ask for row 400, one past the last.
        return image.getPixel(x, target->height() - yUp);
    }
};

TEST_F(MakeUpCaptureTest, TheMapButtonStoresTheFaceWithItsPaintAndLeaves) {
    enterRoom();
    paintBlush();
    ASSERT_EQ(GameData::getInstance()->getMakeUpRender(), nullptr);
    pressMap();

    engine::RenderTarget* face = GameData::getInstance()->getMakeUpRender();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->width(), 400);
    EXPECT_EQ(face->height(), 400);
    // The blush layer is centred on the face; the face picture shows round it.
    EXPECT_EQ(rgba(pixel(face, 200, 200)), rgba(colourOf("blush12.png")));
    // The blush layer covers x 120 to 280 and y 140 to 260 of the face, so this point near the
    // upper left corner shows bare face.
    EXPECT_EQ(rgba(pixel(face, 10, 390)), rgba(Color4B(200, 120, 180, 255)));

    // The screen goes on showing a copy of the face while the room leaves.
    Node* layout = girl("face_kongbai_makeup")->getParent();
    // girl() returns a single match, so the siblings are counted here: two visible faces or none
    // would both fail.
    int shown = 0;
    for (Node* child : layout->getChildren())
        if (child->getName() == "face_kongbai_makeup" && child->isVisible()) ++shown;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(girl("hair_makeup")->getLocalZOrder(), 2);
    EXPECT_EQ(girl("earring_makeup")->getLocalZOrder(), 3);
    EXPECT_EQ(girl("necklace_makeup")->getLocalZOrder(), 1);

    seconds(0.3f);
    EXPECT_EQ(room(), nullptr) << "the street is built";
    EXPECT_EQ(GameScene::_houseIndex, HOUSE_STREET);
}

TEST_F(MakeUpCaptureTest, ASecondCaptureReplacesAndReleasesTheFirstAndEachVisitStartsBlank) {
    enterRoom();
    paintBlush();
    pressMap();
    // A weak pointer does not keep the capture alive, so it can show below when the game state
    // lets go of it.
    engine::WeakPtr<engine::RenderTarget> first(GameData::getInstance()->getMakeUpRender());
    ASSERT_NE(first.get(), nullptr);
    seconds(0.3f);

    GameScene::setLoading(GameScene::gameScene.get(), HOUSE_MAKEUP);
    seconds(0.3f);
    seconds(3.1f);
    ASSERT_NE(room(), nullptr);
    const Vec2 middle = centre(girl("blush_kongbai"));
    EXPECT_EQ(rgba(canvasAt("blush_kongbai", "blush_kongbai.png", middle)), rgba(kBlank));
    EXPECT_EQ(girl("blush_kongbai")->getPictureName(), "blush_kongbai.png");
    EXPECT_EQ(first.get(), GameData::getInstance()->getMakeUpRender()) << "kept until replaced";

    pressMap();
    engine::RenderTarget* second = GameData::getInstance()->getMakeUpRender();
    ASSERT_NE(second, nullptr);
    // An autoreleased reference lasts until the pool is drained, so the check for release has to
    // come after this.
    engine::AutoreleasePool::drain();
    EXPECT_EQ(first.get(), nullptr) << "the first capture is let go";
    // Nothing was painted on this visit.
    EXPECT_EQ(rgba(pixel(second, 200, 200)), rgba(Color4B(200, 120, 180, 255)));
}

TEST_F(MakeUpCaptureTest, ARestartedRoomRefreshesOnEntryToo) {
    enterRoom();
    paintBlush();
    // Runs the host again with true where enterRoom passes false, while the blush of the first run
    // is still painted.
    runHost(HOUSE_MAKEUP, true);
    seconds(3.1f);
    ASSERT_NE(room(), nullptr);
    EXPECT_TRUE(room()->refreshOnEnter);
    EXPECT_EQ(rgba(canvasAt("blush_kongbai", "blush_kongbai.png", centre(girl("blush_kongbai")))),
              rgba(kBlank));
}

}  // namespace
}  // namespace makeuptest
