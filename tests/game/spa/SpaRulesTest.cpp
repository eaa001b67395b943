// The spa's rules as plain numbers: where the page strip snaps, where each tool works, and
// which desk items hop, are bottles or cannot be pulled up.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Sprite.h"
#include "rooms/spa/SpaItems.h"
#include "rooms/spa/SpaToolTips.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec2;

// Checks the spa's pure rules from tables and a few hand-made objects, without entering the room.
// Each table row becomes a test of its own, named after the row. The snap rows feed SpaPageSnap
// with a strip position, a direction and a page, the tip rows feed one shared SpaToolFrame to each
// tip function, and the last tests cover how such a frame is read from an icon and how item names
// are sorted. The names in the tables must be unique and made of letters and digits, because gtest
// builds the test names from them.
struct SnapCase {
    const char* name;
    float x;
    bool movedRight;
    int currentPage;
    float targetX;
    int page;
};

// Pages are 768 points wide and numbered 0 to -4, so page -2 starts at -1536. Measured from the
// current page's start, a move left turns the page from 110 points on, and a move right from 115
// on: from page -1 at -768, x -653 is 115 to the right and settles on page 0, while -654 is 114
// and falls back to -768. Positions beyond either end settle on the outermost page.
const SnapCase kSnaps[] = {
    {"beforeTheFirstPage", 50.f, true, 0, 0.f, 0},
    {"pastTheFifthPage", -3100.f, false, -4, -3072.f, -4},
    {"onTheFifthPageStart", -3072.f, false, -4, -3072.f, -4},
    {"left110TurnsOn", -110.f, false, 0, -768.f, -1},
    {"left109Point9IsStill109", -109.9f, false, 0, 0.f, 0},
    {"left100StaysOn", -100.f, false, 0, 0.f, 0},
    {"left110FromTheSecondPage", -878.f, false, -1, -1536.f, -2},
    {"right116TurnsBack", -652.f, true, -1, 0.f, 0},
    {"right115AtTheLimitTurnsBack", -653.f, true, -1, 0.f, 0},
    {"right114StaysOn", -654.f, true, -1, -768.f, -1},
    {"right64PastTheThirdPageStart", -1600.f, true, -2, -1536.f, -2},
    {"onAPageStartStays", -768.f, false, -1, -768.f, -1},
    {"leftFarFromTheFourthPage", -3000.f, false, -3, -3072.f, -4},
};

class SpaSnapTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SpaSnapTest, TheStripSettlesOnAPageStart) {
    const SnapCase& c = GetParam();
    // The 5 is the number of pages, which makes -4 the last one.
    const SpaPageSnap snap = SpaPageSnap::of(c.x, c.movedRight, 5, c.currentPage);
    EXPECT_FLOAT_EQ(snap.targetX, c.targetX);
    EXPECT_EQ(snap.page, c.page);
}

INSTANTIATE_TEST_SUITE_P(Snaps, SpaSnapTest, ::testing::ValuesIn(kSnaps),
                         [](const auto& info) { return std::string(info.param.name); });

// One drag icon for every tip: 80 x 150 points, anchor (0.3, 0.6), scaled 1.5 x 2 down to the
// window, finger at (400, 500), small window scale 0.8.
SpaToolFrame frame() {
    SpaToolFrame f;
    f.touch = {400.f, 500.f};
    f.size = {80.f, 150.f};
    f.anchor = {0.3f, 0.6f};
    f.scale = {1.5f, 2.f};
    f.k = 0.8f;
    return f;
}

struct TipCase {
    const char* name;
    Vec2 (*tip)(const SpaToolFrame&);
    Vec2 expected;
};

// Each expected point is the finger at (400, 500) plus the tool's offset for this frame. For the
// steamer that is 100 points up times the scale 0.8, which gives (400, 580).
const TipCase kTips[] = {
    {"maskBrush", &SpaToolTips::maskBrush, {320.4505f, 648.4924f}},
    {"maskSponge", &SpaToolTips::maskSponge, {240.9010f, 712.1320f}},
    {"maskPuff", &SpaToolTips::maskPuff, {390.4000f, 544.0000f}},
    {"puffSpray", &SpaToolTips::puffSpray, {377.0000f, 620.0000f}},
    {"showerNozzle", &SpaToolTips::showerNozzle, {372.9055f, 584.4504f}},
    {"showerSpray", &SpaToolTips::showerSpray, {380.8000f, 544.0000f}},
    {"steamerVapour", &SpaToolTips::steamerVapour, {400.0000f, 580.0000f}},
    {"acneNeedle", &SpaToolTips::acneNeedle, {374.5442f, 533.9411f}},
    {"acneCream", &SpaToolTips::acneCream, {330.6030f, 575.2548f}},
    {"tweezers", &SpaToolTips::tweezers, {382.0000f, 619.2820f}},
    {"browRazor", &SpaToolTips::browRazor, {370.0000f, 569.2820f}},
    {"powderBrush", &SpaToolTips::powderBrush, {288.6307f, 584.8528f}},
    {"earSwab", &SpaToolTips::earSwab, {341.5433f, 590.0000f}},
    {"lipSwab", &SpaToolTips::lipSwab, {352.2703f, 584.8528f}},
    {"lipBalm", &SpaToolTips::lipBalm, {366.2500f, 655.8846f}},
    {"earSponge", &SpaToolTips::earSponge, {388.2787f, 677.2654f}},
    {"eyeEssenceBrush", &SpaToolTips::eyeEssenceBrush, {352.2703f, 627.2792f}},
};

class SpaTipTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(SpaTipTest, EachToolWorksAtItsTip) {
    const Vec2 p = GetParam().tip(frame());
    // The tolerance takes up the four-decimal rounding of the table and the float arithmetic
    // behind the tips.
    EXPECT_NEAR(p.x, GetParam().expected.x, 2e-3);
    EXPECT_NEAR(p.y, GetParam().expected.y, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(Tips, SpaTipTest, ::testing::ValuesIn(kTips),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading a frame from a node needs a window and a running scene, which the tables above do
// without.
class SpaFrameTest : public testsupport::EngineTest {};

TEST_F(SpaFrameTest, AFrameReadsTheDragIconDownToTheWindow) {
    director()->setWinSize(engine::Size(1536, 1024));  // small scale 1, big scale 2
    engine::Scene* scene = runScene();
    engine::Node* layer = engine::Node::create();
    // Different scales for x and y show that the frame multiplies each axis down the tree: 2 x 1.5
    // = 3 and 3 x 1.5 = 4.5.
    layer->setScale(2.f, 3.f);
    scene->addChild(layer);
    engine::Sprite* icon = engine::Sprite::create();
    icon->setContentSize(engine::Size(40, 60));
    icon->setAnchorPoint(Vec2(1.f, 0.f));
    icon->setScale(1.5f);
    layer->addChild(icon);
    const SpaToolFrame f = SpaToolFrame::of(Vec2(10, 20), icon);
    EXPECT_EQ(f.touch, Vec2(10, 20));
    // The size stays the icon's own 40 points; the scale is carried separately and not multiplied
    // in.
    EXPECT_FLOAT_EQ(f.size.width, 40.f);
    EXPECT_EQ(f.anchor, Vec2(1.f, 0.f));
    EXPECT_FLOAT_EQ(f.scale.x, 3.f);
    EXPECT_FLOAT_EQ(f.scale.y, 4.5f);
    EXPECT_FLOAT_EQ(f.k, 1.f);
    // No icon: the tip is the finger plus the fixed offsets alone.
    const SpaToolFrame none = SpaToolFrame::of(Vec2(10, 20), nullptr);
    // The sponge has no fixed offset, so without an icon its tip is the finger itself.
    EXPECT_EQ(SpaToolTips::maskSponge(none), Vec2(10, 20));
}

TEST(SpaItems, KnowsWhatHopsWhatLightsUpAndWhatNeverPullsUp) {
    int hops = 0;
    for (const char* name :
         {"shower1_mask", "spone1_mask", "lemon2_mask", "lemon1_mask", "browclipper1_mask",
          "acne_needle3_mask", "yanmo1_mask", "yanmo2_mask", "puff3_mask", "puff4_mask",
          "brush_mask", "brush2_mask", "qudougao_mask", "shower2_mask", "steamer3_mask",
          "bitiehe_JQ", "mianbang_JQ", "bottle1_mask"})
        hops += SpaItems::isHopTool(name);
    // Each true adds one to the sum: 13 of the 18 names hop. A changed list shows here as a
    // different total, not as the name that changed.
    EXPECT_EQ(hops, 13);
    EXPECT_TRUE(SpaItems::isBottle("bottle5_mask"));
    EXPECT_FALSE(SpaItems::isBottle("bottle6_mask"));
    EXPECT_TRUE(SpaItems::isNeverPulledUp("zhuomian_mask"));
    EXPECT_TRUE(SpaItems::isNeverPulledUp("dish3_mask"));
    EXPECT_FALSE(SpaItems::isNeverPulledUp("spone1_mask"));
    // The name has to match as a whole kind of item: a numbered earring on the left side is taken
    // at the first move, the bare word is not.
    EXPECT_TRUE(SpaItems::isTakenAtFirstMove("left_erhuan2"));
    EXPECT_FALSE(SpaItems::isTakenAtFirstMove("earring"));
}

}  // namespace
