// The make-up tools paint their colour picture into their layer of the face, at the tool's tip.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/Image.h"
#include "framework/DrawImageManager.h"
#include "game/makeup/MakeUpFixture.h"

namespace makeuptest {
namespace {

using engine::Color4B;
using engine::Node;
using engine::Vec2;

std::string rgba(Color4B c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return text;
}

constexpr float kC45 = 0.70710677f, kS30 = 0.5f, kC30 = 0.8660254f;
// The tool pictures of the fixture are 40 x 120 points.
constexpr float W = 40, H = 120;

struct ToolCase {
    const char* tool;
    int page;  // 0-based
    const char* colour;
    const char* canvas;
    const char* layer;  // whose space the tip is measured in
    const char* shown;  // the sprite that shows the stroke
    // The tip's offsets from the finger in the icon's points, with the icon's anchor after
    // pick-up: the tip is (x - A sx, y + B sy).
    float a, b;
};

const ToolCase kTools[] = {
    {"eyeliner_pencil1", 0, "eyeliner1.png", "yanxian_makeup.png", "yanxian_makeup",
     "yanxian_makeup", W * 0.5f * kC45, W * 0.5f * kC45},
    {"eyebrow_pencil2", 0, "eyebrows2.png", "eyebrows_makeup.png", "eyebrows_makeup",
     "eyebrows_makeup", H * 0.5f * kC45, H * 0.5f * kC45},
    {"browbrush3", 0, "brow3.png", "brow_kongbai.png", "brow_kongbai", "brow_kongbai",
     H * 0.85f * kC45, H * 0.85f * kC45},
    // Brushes 1 to 5 are held at (1, 0.2) and measured by their width ...
    {"eye_shadow_brush2", 0, "eye_shadow2.png", "eye_shadow_kongbai.png", "eye_shadow_kongbai",
     "eye_shadow_kongbai", W * 0.8f * kS30, W * 0.8f * kC30},
    // ... 6 to 10 at (0.5, 0) and by their height.
    {"eye_shadow_brush6", 1, "eye_shadow6.png", "eye_shadow_kongbai.png", "eye_shadow_kongbai",
     "eye_shadow_kongbai", H* kS30, H* kC30},
    {"blush_brush12", 0, "blush12.png", "blush_kongbai.png", "blush_kongbai", "blush_kongbai",
     H * 0.8f * kC45, H * 0.8f * kC45},
    {"lipstick3", 1, "mouth3.png", "mouth_makeup.png", "mouth_makeup", "lipstick_mouth_kongbai",
     H * 0.8f * kS30, H * 0.8f * kC30},
};

const char* const kCanvases[] = {"yanxian_makeup.png", "eyebrows_makeup.png",
                                 "brow_kongbai.png",   "eye_shadow_kongbai.png",
                                 "blush_kongbai.png",  "mouth_makeup.png"};

// The pixel a sprite shows under a world point.
Color4B shownAt(Node* node, Vec2 worldPoint) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return Color4B(1, 2, 3, 4);
    engine::Image image = sprite->getTexture()->toImage();
    Vec2 local = sprite->convertToNodeSpace(worldPoint);
    return image.getPixel(static_cast<int>(local.x), image.height() - static_cast<int>(local.y));
}

TEST_F(MakeUpTest, EachToolPaintsItsColourIntoItsLayerAtItsTip) {
    for (const ToolCase& c : kTools) {
        SCOPED_TRACE(c.tool);
        enterRoom();
        for (int i = 0; i < c.page; ++i) nextPage();
        Node* tool = desk(c.tool);
        ASSERT_NE(tool, nullptr);
        const Vec2 at = centre(tool);
        if (std::string(c.tool) == "eyeliner_pencil1") {
            // The pencil is taken by an upward swipe only.
            down(at);
            move(at + Vec2(0, 60));
        } else {
            hold(at);
        }
        ASSERT_EQ(room()->getDropTargetNode(), tool);

        // The tip comes in from the left (from outside the canvas) to the middle of the layer;
        // the finger is below and right of it (the drag icon is scaled by 2). The stroke's band
        // stays within the brush radius of the tip's path, which the finger is not.
        const Vec2 tip = centre(girl(c.layer));
        const Vec2 toFinger(c.a * 2.f, -c.b * 2.f);
        move(tip + Vec2(-200, 0) + toFinger);
        steps(1);
        const Vec2 finger = tip + toFinger;
        move(finger);
        steps(1);

        const Color4B colour = colourOf(c.colour);
        EXPECT_EQ(rgba(canvasAt(c.layer, c.canvas, tip)), rgba(colour));
        EXPECT_EQ(rgba(shownAt(girl(c.shown), tip)), rgba(colour)) << "on screen";
        // The finger itself paints nothing (when it is over the canvas at all).
        Color4B underFinger = canvasAt(c.layer, c.canvas, finger);
        if (!(underFinger == Color4B(1, 2, 3, 4))) {
            EXPECT_EQ(rgba(underFinger), rgba(kBlank)) << "painted under the finger";
        }
        EXPECT_EQ(rgba(canvasAt(c.layer, c.canvas, tip + Vec2(-60, 0))), rgba(colour))
            << "along the tip's path";
        for (const char* other : kCanvases) {
            if (std::string(other) == c.canvas) continue;
            EXPECT_EQ(rgba(canvasAt(c.layer, other, tip)), rgba(kBlank)) << other;
        }
        up(finger);
        seconds(0.7f);
        EXPECT_FALSE(DrawImageManager::getInstance()->isDrawing());
    }
}

TEST_F(MakeUpTest, ALockBoxNeverPaints) {
    enterRoom();
    Node* box = desk("3browbrush_pink");
    Vec2 at = centre(box);
    hold(at);
    EXPECT_EQ(room()->getDropTargetNode(), nullptr);
    move(centre(girl("brow_kongbai")));
    up(centre(girl("brow_kongbai")));
    EXPECT_EQ(rgba(canvasAt("brow_kongbai", "brow_kongbai.png", centre(girl("brow_kongbai")))),
              rgba(kBlank));
}

TEST_F(MakeUpTest, RefreshBlanksEveryLayerAndItsCanvas) {
    enterRoom();
    Node* brush = desk("blush_brush12");
    hold(centre(brush));
    const Vec2 tip = centre(girl("blush_kongbai"));
    move(tip + Vec2(H * 0.8f * kC45 * 2.f, -H * 0.8f * kC45 * 2.f));
    up(tip);
    ASSERT_EQ(rgba(canvasAt("blush_kongbai", "blush_kongbai.png", tip)),
              rgba(colourOf("blush12.png")));
    seconds(0.5f);
    room()->refresh();
    EXPECT_EQ(rgba(canvasAt("blush_kongbai", "blush_kongbai.png", tip)), rgba(kBlank));
    EXPECT_EQ(rgba(shownAt(girl("blush_kongbai"), tip)), rgba(kBlank));
    EXPECT_EQ(girl("blush_kongbai")->getPictureName(), "blush_kongbai.png");
}

}  // namespace
}  // namespace makeuptest
