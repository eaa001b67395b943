/*
 * Exercises the node tree from the outside: child order and lookup, enter and exit calls, timers
 * and lifetime, coordinate conversion, bounding boxes and a sprite whose picture is missing. The
 * tests build small trees and compare them with values worked out by hand. Where the running scene
 * matters, runScene() comes first and steps() moves time on. Recorder turns enter and exit calls
 * into strings in a list that the test owns, so their order can be compared as a whole.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

// Writes to a vector that belongs to the test, through a plain pointer, so the vector has to
// outlive every Recorder that can still enter or exit.
struct Recorder : Node {
    static Recorder* create(std::vector<std::string>* events, const std::string& name) {
        auto* r = new Recorder();
        r->events = events;
        r->setName(name);
        // Leaves the creation reference to the pool, so a node that is to last needs an owner,
        // such as a parent.
        r->autorelease();
        return r;
    }
    void onEnter() override {
        // The base call comes first because it enters the children: their lines land before this
        // node's, giving "enter inner", "enter outer".
        Node::onEnter();
        events->push_back("enter " + getName());
    }
    void onExit() override {
        // Recorded before the base call, which takes the children out, so exits read from the
        // outside in.
        events->push_back("exit " + getName());
        Node::onExit();
    }
    std::vector<std::string>* events = nullptr;
};

void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
}

}  // namespace

using NodeTest = EngineTest;

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    // z -1 puts b in front although it arrived second; a and c tie at z 1 and keep their order of
    // arrival.
    parent->addChild(a, 1, "a");
    parent->addChild(b, -1, "b");
    parent->addChild(c, 1, "c");
    std::vector<std::string> names;
    for (Node* n : parent->getChildren()) names.push_back(n->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c"}));
    // Raising a from 1 to 5 must reorder the list already built: b (-1), c (1), a (5).
    a->setLocalZOrder(5);
    names.clear();
    for (Node* n : parent->getChildren()) names.push_back(n->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(NodeTest, LookupByTagAndNameFindsDirectChildrenOnly) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child, 0, 7);
    child->setName("child");
    child->addChild(grandchild, 0, "deep");
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(parent->getChildByName("child"), child);
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
}

TEST_F(NodeTest, EnterAndExitRunWhenJoiningAndLeavingTheRunningScene) {
    std::vector<std::string> events;
    Scene* scene = runScene();
    Recorder* outer = Recorder::create(&events, "outer");
    outer->addChild(Recorder::create(&events, "inner"));
    EXPECT_TRUE(events.empty());  // not on stage yet
    scene->addChild(outer);
    EXPECT_EQ(events, (std::vector<std::string>{"enter inner", "enter outer"}));
    EXPECT_TRUE(outer->isRunning());
    events.clear();
    outer->removeFromParent();
    EXPECT_EQ(events, (std::vector<std::string>{"exit outer", "exit inner"}));
}

TEST_F(NodeTest, RemovalWithCleanupStopsTimersAndTheNodeDiesWithoutOwners) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    // With an interval of 0 the callback runs once in each step, so three steps give three calls.
    node->schedule([&](float) { ++calls; }, 0.f, "count");
    steps(3);
    EXPECT_EQ(calls, 3);
    // Watches the node without owning it, so it can turn false once the last real reference is
    // gone.
    WeakPtr<Node> weak(node);
    node->removeFromParent();
    steps(3);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(weak);
}

// World/node conversions under nested scale, rotation and flips: a point mapped into a node and
// back comes home, and known points land where the arithmetic says.
struct ConversionCase {
    const char* name;
    float outerScaleX, outerScaleY, outerRotation, innerScale, innerRotation;
};

class NodeConversion : public EngineTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(NodeConversion, WorldToNodeAndBackIsTheIdentity) {
    const ConversionCase& c = GetParam();
    Node* outer = Node::create();
    outer->setContentSize(Size(200, 100));
    outer->setAnchorPoint(Vec2(0.5f, 0.5f));
    outer->setPosition(300, 400);
    outer->setScale(c.outerScaleX, c.outerScaleY);
    outer->setRotation(c.outerRotation);
    Node* inner = Node::create();
    inner->setContentSize(Size(50, 50));
    inner->setAnchorPoint(Vec2(0.25f, 0.75f));
    inner->setPosition(20, 30);
    inner->setScale(c.innerScale);
    inner->setRotation(c.innerRotation);
    outer->addChild(inner);
    // Each point serves as a world point on the first line and as a node point on the second, so
    // both directions of the round trip are covered.
    for (Vec2 p : {Vec2(0, 0), Vec2(300, 400), Vec2(123.5f, -77.f)}) {
        expectNear(inner->convertToWorldSpace(inner->convertToNodeSpace(p)), p, 2e-3f);
        expectNear(inner->convertToNodeSpaceAR(inner->convertToWorldSpaceAR(p)), p, 2e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Transforms, NodeConversion,
                         ::testing::Values(ConversionCase{"plain", 1, 1, 0, 1, 0},
                                           ConversionCase{"scaled", 2, 0.5f, 0, 3, 0},
                                           ConversionCase{"rotated", 1, 1, 30, 1, -45},
                                           ConversionCase{"flippedX", -1, 1, 0, 1, 10},
                                           ConversionCase{"flippedBoth", -1.5f, -2, 90, -0.5f, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, KnownPointsUnderNestedScaleRotationAndMirror) {
    Node* outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2.f);
    outer->setRotation(90);  // clockwise: local +y points to world +x
    Node* inner = Node::create();
    inner->setPosition(10, 0);
    inner->setScaleX(-1.f);  // mirrored
    outer->addChild(inner);
    // inner (5, 0) -> mirrored (-5, 0) -> +position (5, 0) in outer -> scaled (10, 0) -> rotated
    // clockwise 90: (0, -10) -> world (100, 90)
    expectNear(inner->convertToWorldSpace(Vec2(5, 0)), Vec2(100, 90));
    // Taking off the position leaves (20, 0); turning back makes it (0, 20), since local +y points
    // to world +x; halving gives (0, 10).
    expectNear(outer->convertToNodeSpace(Vec2(120, 100)), Vec2(0, 10));
}

TEST_F(NodeTest, BoundingBoxIsInTheParentSpace) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 300);
    n->setScale(2.f, 1.f);
    // Width is 100 * 2 = 200 and the centre anchor puts the left edge at 200 - 100 = 100; the
    // bottom is 300 - 25 = 275.
    EXPECT_EQ(n->getBoundingBox(), Rect(100, 275, 200, 50));
}

TEST_F(NodeTest, SpriteTakesItsSizeFromTheTextureAndAMissingPictureStillGivesASprite) {
    Sprite* s = Sprite::create("no-such-picture.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_FALSE(logLines().empty());
    EXPECT_NE(logLines().back().find("no-such-picture.png"), std::string::npos);
}
