// Window scale factors, hit tests, searches and the two sprite copies.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/GameOther.h"

namespace {

using engine::Vec2;
using gametest::GameTest;

// ---------------------------------------------------------------- scale factors

struct ScaleCase {
    // The window size goes in; the other three are the factors expected for it: the larger ratio,
    // the smaller ratio and the width ratio.
    float w, h;
    float big, small, width;
};

class WindowScaleTest : public GameTest, public ::testing::WithParamInterface<ScaleCase> {};

// The reference is 768 x 1024. A 1024 x 768 window is 4/3 of it across and 0.75 of it down, so the
// big scale is 4/3, the small one 0.75 and the width scale 4/3. The 384 x 1024 case parts the
// width scale from the big one, the 1024 x 768 case parts it from the small one.
TEST_P(WindowScaleTest, FactorsCompareTheWindowWithThePortraitReference) {
    const ScaleCase& c = GetParam();
    setWindow(c.w, c.h);
    EXPECT_FLOAT_EQ(GameOther::getWindowBigScale(), c.big);
    EXPECT_FLOAT_EQ(GameOther::getWindowSmallScale(), c.small);
    EXPECT_FLOAT_EQ(GameOther::getWindwoWidthScale(), c.width);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowScaleTest,
                         ::testing::Values(ScaleCase{1536, 2048, 2.f, 2.f, 2.f},
                                           ScaleCase{768, 1280, 1.25f, 1.f, 1.f},
                                           ScaleCase{1024, 768, 4.f / 3.f, 0.75f, 4.f / 3.f},
                                           ScaleCase{384, 1024, 1.f, 0.5f, 0.5f}));

// ---------------------------------------------------------------- hit tests

// A 100 x 50 box with its lower-left corner at (200, 300) in a layer at the origin.
class HitTest : public GameTest {
  protected:
    // The box hangs under a layer of its own, so a test can scale or hide the parent without
    // touching the box.
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
        parent = engine::Layer::create();
        scene->addChild(parent);
        box = engine::Node::create();
        box->setContentSize(engine::Size(100, 50));
        box->setPosition(200, 300);
        parent->addChild(box);
    }
    engine::Scene* scene = nullptr;
    engine::Node* parent = nullptr;
    engine::Node* box = nullptr;
};

struct PointCase {
    const char* what;
    Vec2 point;
    bool hit;
};

// Both ends of each axis are inclusive: x = 300 and y = 350 still hit, while half a point further
// misses. The points are in screen coordinates.
TEST_F(HitTest, ClickNodeCountsTheBoxEdgesAsInside) {
    const PointCase cases[] = {
        {"inside", {250, 325}, true},
        {"lower-left corner", {200, 300}, true},
        {"right edge", {300, 325}, true},
        {"top edge", {250, 350}, true},
        {"top-right corner", {300, 350}, true},
        {"just right of the box", {300.5f, 325}, false},
        {"just above the box", {250, 350.5f}, false},
        {"just left of the box", {199.5f, 325}, false},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(GameOther::getIsClickNode(box, c.point), c.hit) << c.what;
}

TEST_F(HitTest, ClickNodeWorksInTheNodesOwnSpace) {
    parent->setScale(2.f);  // the box now spans (400, 600) to (600, 700) on screen
    // Halved by the parent's scale, (590, 690) becomes (295, 345), which is (95, 45) inside the
    // 100 x 50 box. The point that hit the unscaled box now becomes (125, 162.5), left of and
    // below it.
    EXPECT_TRUE(GameOther::getIsClickNode(box, {590, 690}));
    EXPECT_FALSE(GameOther::getIsClickNode(box, {250, 325}));
}

// Each state is put back before the next one is tried, so every refusal has a single cause.
// Visibility counts through the parent as well, and opacity refuses only at exactly 0.
TEST_F(HitTest, ClickNodeRefusesHiddenAbsentAndTransparentNodes) {
    Vec2 inside(250, 325);
    EXPECT_FALSE(GameOther::getIsClickNode(nullptr, inside));

    box->setVisible(false);
    EXPECT_FALSE(GameOther::getIsClickNode(box, inside)) << "hidden node";
    box->setVisible(true);

    parent->setVisible(false);
    EXPECT_FALSE(GameOther::getIsClickNode(box, inside)) << "hidden parent";
    parent->setVisible(true);

    box->setOpacity(0);
    EXPECT_FALSE(GameOther::getIsClickNode(box, inside)) << "opacity 0";
    box->setOpacity(1);
    EXPECT_TRUE(GameOther::getIsClickNode(box, inside)) << "opacity 1 is still hit";
}

// The size is the full side of the square centred on the touch, not its half.
struct RectCase {
    const char* what;
    Vec2 point;
    int size;
    bool hit;
};

TEST_F(HitTest, ClickRectMeetsTheBoxWithASquareAroundTheTouch) {
    const RectCase cases[] = {
        {"size 0 inside", {250, 325}, 0, true},
        {"size 0 on the right edge", {300, 325}, 0, true},
        {"size 0 just outside", {300.5f, 325}, 0, false},
        {"half of 10 reaches the box", {305, 325}, 10, true},
        {"half of 10 falls short", {305.5f, 325}, 10, false},
        {"below, reaching up", {250, 296}, 8, true},
        // 11 halves to 5 in whole points: the square spans -10.8 .. 0.2 in the box's space.
        {"odd size halves down", {194.2f, 325}, 11, true},
        {"odd size, just out of reach", {188.5f, 325}, 11, false},
    };
    for (const RectCase& c : cases)
        EXPECT_EQ(GameOther::getIsClickRectNode(box, c.point, c.size, false), c.hit) << c.what;
}

// The last argument switches the state checks off, not on: with true a hidden or fully transparent
// box is still hit, with false it is refused. Even with false only the box's own visibility
// counts, unlike getIsClickNode, which also refuses a box under a hidden parent. A null node is
// refused even when the state is ignored.
TEST_F(HitTest, ClickRectLooksAtTheNodesStateOnlyWhenAsked) {
    Vec2 inside(250, 325);
    EXPECT_FALSE(GameOther::getIsClickRectNode(nullptr, inside, 10, true));

    parent->setVisible(false);
    EXPECT_TRUE(GameOther::getIsClickRectNode(box, inside, 10, false)) << "the parent is ignored";
    parent->setVisible(true);

    box->setVisible(false);
    EXPECT_FALSE(GameOther::getIsClickRectNode(box, inside, 10, false));
    EXPECT_TRUE(GameOther::getIsClickRectNode(box, inside, 10, true));
    box->setVisible(true);

    box->setOpacity(0);
    EXPECT_FALSE(GameOther::getIsClickRectNode(box, inside, 10, false));
    EXPECT_TRUE(GameOther::getIsClickRectNode(box, inside, 10, true));
}

// ---------------------------------------------------------------- searches and transforms

engine::Node* named(const char* name, engine::Node* parent = nullptr) {
    // Without a parent the node becomes the root of a loose tree that is not part of a running
    // scene.
    engine::Node* n = engine::Node::create();
    n->setName(name);
    if (parent) parent->addChild(n);
    return n;
}

// Two nodes share the name "x", and the deeper one must win because its branch was added first; a
// search level by level would return the shallow one. The root itself is a candidate too, and both
// an unknown name and a null root give null.
TEST_F(GameTest, SeekFindsTheFirstNodeInPreOrder) {
    engine::Node* root = named("root");
    engine::Node* a = named("a", root);
    engine::Node* deep = named("x", named("a1", a));
    named("x", root);  // a later sibling of "a": met after a's whole subtree
    EXPECT_EQ(GameOther::seekNodeByName(root, "x"), deep);
    EXPECT_EQ(GameOther::seekNodeByName(root, "root"), root);
    EXPECT_EQ(GameOther::seekNodeByName(root, "a"), a);
    EXPECT_EQ(GameOther::seekNodeByName(root, "nothing"), nullptr);
    EXPECT_EQ(GameOther::seekNodeByName(nullptr, "x"), nullptr);
}

// The node's own scale is part of the product, and the axes stay apart: x is 2 x 0.5 x 4 = 4 and y
// is 3 x 2 x 1 = 6.
TEST_F(GameTest, NodeToParentScaleMultipliesEveryAncestor) {
    engine::Node* top = named("top");
    top->setScale(4.f, 1.f);
    engine::Node* mid = named("mid", top);
    mid->setScale(0.5f, 2.f);
    engine::Node* leaf = named("leaf", mid);
    leaf->setScale(2.f, 3.f);
    Vec2 s = GameOther::getNodeToParentScale(leaf);
    EXPECT_FLOAT_EQ(s.x, 4.f);
    EXPECT_FLOAT_EQ(s.y, 6.f);
}

TEST_F(GameTest, PlatformPlistAddsTheAndroidSuffix) {
    EXPECT_EQ(GameOther::getPlatformPlist("penshui"), "penshui_android.plist");
}

// The call sets the item and its direct children to grey 166 at once, then fades them to white
// within 60 ticks. The grandchild has a colour of its own so that any deeper recursion would show.
TEST_F(GameTest, GreyNodeLightsUpWithItsDirectChildren) {
    engine::Scene* scene = runScene();
    engine::Node* item = named("item", scene);
    engine::Node* child = named("child", item);
    engine::Node* grandchild = named("grandchild", child);
    grandchild->setColor(engine::Color3B(10, 20, 30));

    GameOther::changeGRAYNodeToWhite(item);
    EXPECT_EQ(item->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_EQ(child->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_EQ(grandchild->getColor(), engine::Color3B(10, 20, 30));
    // Thirty ticks are half a second, the middle of the fade, so the red channel must lie strictly
    // between 166 and 255.
    steps(30);
    EXPECT_GT(item->getColor().r, 166);
    EXPECT_LT(item->getColor().r, 255);
    steps(30);
    EXPECT_EQ(item->getColor(), engine::Color3B::white());
    EXPECT_EQ(child->getColor(), engine::Color3B::white());
    EXPECT_EQ(grandchild->getColor(), engine::Color3B(10, 20, 30));
}

// ---------------------------------------------------------------- sprite copies

class CloneTest : public GameTest {
  protected:
    // The source and its visible child get values other than the defaults for the properties under
    // test, so one that a copy leaves out shows up as a default. The second child is there only
    // for its hidden state.
    void SetUp() override {
        GameTest::SetUp();
        writePicture("body.png", 30, 20);
        writePicture("part.png", 8, 6);
        source = engine::Sprite::create("body.png");
        source->setName("brush");
        source->setRotation(30);
        source->setFlippedX(true);
        source->setFlippedY(true);
        source->setAnchorPoint(Vec2(0.2f, 0.8f));
        source->setScale(2.f, 3.f);
        source->setPosition(50, 60);

        shown = engine::Sprite::create("part.png");
        shown->setName("tip");
        shown->setTag(7);
        shown->setPosition(5, 6);
        shown->setScale(1.5f);
        shown->setRotation(10);
        shown->setAnchorPoint(Vec2(0, 0));
        shown->setFlippedX(true);
        source->addChild(shown);

        hidden = engine::Sprite::create("part.png");
        hidden->setName("shadow");
        hidden->setVisible(false);
        source->addChild(hidden);
    }
    engine::Sprite* source = nullptr;
    engine::Sprite* shown = nullptr;
    engine::Sprite* hidden = nullptr;
};

// Checks what both kinds of copy have in common. The source stands at (50, 60), so a copy at (0,
// 0) proves the position was left behind, and the caller still has to place the copy and give it a
// parent.
void expectRootLook(const engine::Sprite* copy, const engine::Sprite* source) {
    EXPECT_EQ(copy->getTexture(), source->getTexture());
    EXPECT_FLOAT_EQ(copy->getRotation(), 30.f);
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_TRUE(copy->isFlippedY());
    EXPECT_EQ(copy->getAnchorPoint(), Vec2(0.2f, 0.8f));
    EXPECT_EQ(copy->getPosition(), Vec2(0, 0)) << "the position is never copied";
    EXPECT_EQ(copy->getParent(), nullptr);
}

// In this copy a child keeps its texture, name, tag, position and scale, but its rotation, anchor
// and flip fall back to the defaults. The root is the other way round: it keeps rotation, anchor
// and flips and loses its scale.
TEST_F(CloneTest, GameOtherCopyKeepsTheNameAndOnlyVisibleChildren) {
    engine::Sprite* copy = GameOther::cloneSprite(source);
    ASSERT_NE(copy, nullptr);
    expectRootLook(copy, source);
    EXPECT_EQ(copy->getName(), "brush");
    EXPECT_FLOAT_EQ(copy->getScaleX(), 1.f) << "the scale is not copied";
    EXPECT_FLOAT_EQ(copy->getScaleY(), 1.f);

    // The source has two children; the hidden one is skipped, not copied as hidden.
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    auto* tip = dynamic_cast<engine::Sprite*>(copy->getChildren()[0]);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getTexture(), shown->getTexture());
    EXPECT_EQ(tip->getName(), "tip");
    EXPECT_EQ(tip->getTag(), 7);
    EXPECT_EQ(tip->getPosition(), Vec2(5, 6));
    EXPECT_FLOAT_EQ(tip->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(tip->getRotation(), 0.f);
    EXPECT_EQ(tip->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(tip->isFlippedX());
}

// The drag copy differs on nearly every optional point: the root keeps its scale of 2 x 3 but
// loses its name, and children keep rotation, anchor and flip but lose the tag. Hidden children
// are copied too and stay hidden.
TEST_F(CloneTest, DragCopyKeepsTheScaleAndEveryChildsPose) {
    engine::Sprite* copy = GameOther::cloneSpriteForDrag(source);
    ASSERT_NE(copy, nullptr);
    expectRootLook(copy, source);
    EXPECT_EQ(copy->getName(), "");
    EXPECT_FLOAT_EQ(copy->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(copy->getScaleY(), 3.f);

    ASSERT_EQ(copy->getChildrenCount(), 2u);
    // Looking the children up by name also proves that their names were copied, although the
    // root's was not.
    auto* tip = dynamic_cast<engine::Sprite*>(copy->getChildByName("tip"));
    auto* shadow = dynamic_cast<engine::Sprite*>(copy->getChildByName("shadow"));
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(tip->getTexture(), shown->getTexture());
    EXPECT_EQ(tip->getTag(), engine::Node::kInvalidTag) << "the tag is not copied";
    EXPECT_EQ(tip->getPosition(), Vec2(5, 6));
    EXPECT_FLOAT_EQ(tip->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(tip->getRotation(), 10.f);
    EXPECT_EQ(tip->getAnchorPoint(), Vec2(0, 0));
    EXPECT_TRUE(tip->isFlippedX());
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(shadow->isVisible());
}

// Null gives null, so a caller must check the result before using it.
TEST_F(GameTest, CopiesOfNothingAreNothing) {
    EXPECT_EQ(GameOther::cloneSprite(nullptr), nullptr);
    EXPECT_EQ(GameOther::cloneSpriteForDrag(nullptr), nullptr);
}

}  // namespace
