// What each action does to its node, the ease curves, clones, and bad parameters.
#include <gtest/gtest.h>

#include <algorithm>

#include "ActionFixture.h"
#include "engine/core/RefPtr.h"

using namespace engine;
using actiontest::ActionTest;
using actiontest::logHas;

using PropertyActionsTest = ActionTest;

// MoveBy adds its progress to wherever the node is now, instead of writing start + delta * t. At t
// = 0.5 the node is at (50, 0), the drag puts it at (70, 30), and the other half of the move
// brings it to (120, 30). Writing absolute positions would wipe out the drag on the next step.
TEST_F(PropertyActionsTest, MoveByAddsToMovesMadeMeanwhile) {
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    steps(15);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3f);
    node->setPosition(node->getPosition() + Vec2(20, 30));  // a finger drags the node
    steps(15);
    EXPECT_NEAR(node->getPositionX(), 120.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 30.f, 1e-3f);
}

TEST_F(PropertyActionsTest, ShakeWithTwoMoveBysComesBackExactly) {
    // A run lasts 0.1 + 0.01 + 0.1 = 0.21 s, or 12.6 steps, so the delay is shorter than one step
    // and the later parts start and end in the middle of a step. The node only comes home if each
    // move still delivers its whole delta: the three runs take 0.63 s and end on step 38.
    Node* node = addNode();
    node->setPosition(300, 400);
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, Vec2(10, 10)), DelayTime::create(0.01f),
                         MoveBy::create(0.1f, Vec2(-10, -10))),
        3));
    // Step 6 is 0.1 s, the end of the first move: 300 + 10.
    steps(6);
    EXPECT_NEAR(node->getPositionX(), 310.f, 1e-3f);
    while (node->getNumberOfRunningActions() > 0) steps(1);
    EXPECT_NEAR(node->getPositionX(), 300.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 400.f, 1e-3f);
}

TEST_F(PropertyActionsTest, JumpByHopsAboveTheStraightPath) {
    // The hint hop: one jump of 10 in place over 0.6 s.
    Node* hop = addNode("hop");
    hop->setPosition(100, 200);
    hop->runAction(JumpBy::create(0.6f, Vec2(0, 0), 10.f, 1));
    steps(9);  // t = 0.25: 10 * 4 * 0.25 * 0.75
    EXPECT_NEAR(hop->getPositionY(), 207.5f, 1e-3f);
    steps(9);  // t = 0.5: the top
    EXPECT_NEAR(hop->getPositionY(), 210.f, 1e-3f);
    // Compared exactly: at t = 1 the hop must add no height at all, not a small rounding
    // remainder.
    steps(18);
    EXPECT_EQ(hop->getPosition(), Vec2(100, 200));

    // Two jumps of 20 while moving 60 to the right over 1 s.
    Node* two = addNode("two");
    two->setPosition(0, 0);
    two->runAction(JumpBy::create(1.f, Vec2(60, 0), 20.f, 2));
    // With two jumps the hop repeats every 0.5 of t, so t = 0.25 is half-way through the first
    // hop, at the full height of 20, while x is 60 * 0.25 = 15.
    steps(15);  // t = 0.25: the top of the first hop
    EXPECT_NEAR(two->getPositionX(), 15.f, 1e-3f);
    EXPECT_NEAR(two->getPositionY(), 20.f, 1e-3f);
    steps(15);  // t = 0.5: down between the hops
    EXPECT_NEAR(two->getPositionY(), 0.f, 1e-3f);
    steps(15);
    EXPECT_NEAR(two->getPositionY(), 20.f, 1e-3f);
    steps(15);
    EXPECT_EQ(two->getPosition(), Vec2(60, 0));
}

TEST_F(PropertyActionsTest, RotateToTurnsTheShortWayRound) {
    struct Case {
        float from, to, halfway;
    };
    // The half-way values show that the start angle is reduced too: 350 counts as -10, so the turn
    // to 10 passes 0 and not 360, and 720 -> 30 passes 15. 540 is the same direction as 180, an
    // exact half turn, and that one goes the positive way, through 90.
    const Case cases[] = {
        {0.f, 90.f, 45.f},      {0.f, -135.f, -67.5f}, {350.f, 10.f, 0.f},  {10.f, 350.f, 0.f},
        {170.f, -170.f, 180.f}, {0.f, 540.f, 90.f},    {720.f, 30.f, 15.f}, {-45.f, -45.f, -45.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Node* node = addNode();
        node->setRotation(c.from);
        node->runAction(RotateTo::create(0.2f, c.to));
        steps(6);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3f);
        steps(6);
        EXPECT_EQ(node->getRotation(), c.to);  // as given, not merely the same direction
        node->removeFromParent();
    }
}

TEST_F(PropertyActionsTest, RotateByAndScaleTurnAndFlip) {
    Node* node = addNode();
    node->setRotation(15.f);
    node->setScale(2.f);
    // The spawn lasts as long as its longest part, 0.5 s. The scaling is done on step 12 and then
    // holds until step 30, where the first ScaleTo begins; that one ends on step 42 and the last
    // on step 54.
    node->runAction(
        Sequence::create(Spawn::create(RotateBy::create(0.5f, 360.f), ScaleBy::create(0.2f, 0.1f)),
                         ScaleTo::create(0.2f, -0.1f), ScaleTo::create(0.2f, 1.f, 3.f)));
    steps(12);
    EXPECT_NEAR(node->getScaleX(), 0.2f, 1e-6f);  // 2 x 0.1
    EXPECT_NEAR(node->getScaleY(), 0.2f, 1e-6f);
    // 12 of the 30 steps of the turn: 360 * 0.4 = 144.
    EXPECT_NEAR(node->getRotation(), 15.f + 144.f, 1e-3f);
    steps(18);
    // 15 + 360: the sum is kept as it is, not wrapped into one turn.
    EXPECT_EQ(node->getRotation(), 375.f);
    steps(12);
    EXPECT_EQ(node->getScaleX(), -0.1f);
    steps(12);
    EXPECT_EQ(node->getScaleX(), 1.f);
    EXPECT_EQ(node->getScaleY(), 3.f);
}

TEST_F(PropertyActionsTest, FadesRoundToTheNearestOpacity) {
    Node* node = addNode();
    node->runAction(FadeTo::create(1.f, 0));
    steps(30);
    EXPECT_EQ(node->getOpacity(), 128);  // 127.5 rounds up
    // Step 40 of 60: a third of 255 is left.
    steps(10);
    EXPECT_EQ(node->getOpacity(), 85);
    steps(20);
    EXPECT_EQ(node->getOpacity(), 0);

    // A fade-in lasting 0 s gives full opacity on the next step.
    node->runAction(FadeIn::create(0.f));
    steps(1);
    EXPECT_EQ(node->getOpacity(), 255);
    // Each fade starts from the opacity found when its turn comes: 255 -> 0, then 0 -> 100.
    node->runAction(Sequence::create(FadeOut::create(0.5f), FadeTo::create(0.5f, 100)));
    steps(30);
    EXPECT_EQ(node->getOpacity(), 0);
    steps(30);
    EXPECT_EQ(node->getOpacity(), 100);
}

TEST_F(PropertyActionsTest, TintToBlendsEachChannel) {
    // A greyed item lights up.
    Node* node = addNode();
    node->setColor(Color3B(166, 166, 166));
    node->runAction(TintTo::create(1.f, Color3B::white()));
    steps(30);
    EXPECT_EQ(node->getColor(), Color3B(211, 211, 211));  // 210.5 rounds up
    steps(30);
    EXPECT_EQ(node->getColor(), Color3B::white());
    // Red starts and ends at 255, so just green and blue change.
    node->runAction(TintTo::create(0.5f, 255, 0, 100));
    steps(30);
    EXPECT_EQ(node->getColor(), Color3B(255, 0, 100));
}

TEST_F(PropertyActionsTest, EaseCurvesAtChosenTimes) {
    // The curve is a plain function pointer, which can't carry a default argument. A captureless
    // lambda therefore wraps each curve that has a period or rate and fixes that value.
    struct Case {
        const char* name;
        float (*curve)(float);
        float t, expected;
    };
    // Values worked out by hand from the formulas in docs/actions.md.
    const Case cases[] = {
        {"elastic 0.3", [](float t) { return ease::elasticOut(t); }, 0.f, 0.f},
        {"elastic 0.3", [](float t) { return ease::elasticOut(t); }, 1.f, 1.f},
        // 2^-1 sin(pi/6) + 1
        {"elastic 0.3", [](float t) { return ease::elasticOut(t); }, 0.1f, 1.25f},
        // 2^-5 sin(17 pi/6) + 1
        {"elastic 0.3", [](float t) { return ease::elasticOut(t); }, 0.5f, 1.015625f},
        // 2^-9 sin(5 pi / 2) + 1
        {"elastic 0.3", [](float t) { return ease::elasticOut(t); }, 0.9f, 0.998046875f},
        // 2^-1 sin(-pi/6) + 1
        {"elastic 0.6", [](float t) { return ease::elasticOut(t, 0.6f); }, 0.1f, 0.75f},
        {"elastic 0.6", [](float t) { return ease::elasticOut(t, 0.6f); }, 0.5f, 0.984375f},
        {"back", ease::backOut, 0.f, 0.f},
        {"back", ease::backOut, 1.f, 1.f},
        // u = -0.5: 0.25 (2.70158 u + 1.70158) + 1
        {"back", ease::backOut, 0.5f, 1.0876975f},
        {"back", ease::backOut, 0.25f, 0.8174097f},
        {"sine", ease::sineInOut, 0.f, 0.f},
        {"sine", ease::sineInOut, 0.5f, 0.5f},
        {"sine", ease::sineInOut, 0.25f, 0.1464466f},
        {"sine", ease::sineInOut, 1.f, 1.f},
        {"in 2", [](float t) { return ease::in(t, 2.f); }, 0.5f, 0.25f},
        {"out 2", [](float t) { return ease::out(t, 2.f); }, 0.25f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve(c.t), c.expected, 1e-6f) << c.name << " at " << c.t;
}

TEST_F(PropertyActionsTest, BackOutOvershootsAndSettlesOnTheGoal) {
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(EaseBackOut::create(MoveTo::create(1.f, Vec2(100, 0))));
    float highest = 0.f;
    // Stops one step short of the end, so the checks below see the action still running. At i =
    // 29, 30 steps are done and t = 0.5, which gives 100 * 1.0876975.
    for (int i = 0; i < 59; ++i) {
        steps(1);
        highest = std::max(highest, node->getPositionX());
        if (i == 29) {
            EXPECT_NEAR(node->getPositionX(), 108.76975f, 1e-3f);
        }
    }
    // The peak is sampled once per step, and the nearest sample is step 35, t = 0.5833, so the
    // tolerance is wider than elsewhere.
    EXPECT_NEAR(highest, 110.f, 0.01f);  // the curve peaks 10 % over, near t = 0.58
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    steps(1);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(PropertyActionsTest, ElasticOutSlideEndsOnTheGoalOnTime) {
    // The girl's entrance: after 0.3 s, 1000 -> 562 over 3 s with period 0.6.
    Node* girl = addNode();
    girl->setPosition(1000, 300);
    girl->runAction(
        Sequence::create(DelayTime::create(0.3f),
                         EaseElasticOut::create(MoveTo::create(3.f, Vec2(562, 300)), 0.6f)));
    steps(18);
    EXPECT_NEAR(girl->getPositionX(), 1000.f, 1e-2f);
    steps(54);  // 0.9 s into the slide, t = 0.3: 2^-3 sin(pi/2) + 1 = 1.125, past the goal
    EXPECT_NEAR(girl->getPositionX(), 1000.f - 438.f * 1.125f, 1e-2f);
    // 18 + 54 + 125 = 197 steps so far, one before the end.
    steps(125);
    EXPECT_EQ(girl->getNumberOfRunningActions(), 1u);
    steps(1);  // step 198 = 3.3 s
    EXPECT_EQ(girl->getPosition(), Vec2(562, 300));
    EXPECT_EQ(girl->getNumberOfRunningActions(), 0u);
}

TEST_F(PropertyActionsTest, ClonesRunIndependentlyOfTheOriginal) {
    // Star twinkle: one prepared loop, copies on several stars.
    RefPtr<RepeatForever> twinkle = RepeatForever::create(Sequence::create(
        Spawn::create(RotateBy::create(0.5f, -30.f), ScaleTo::create(0.5f, 0.3f)),
        Spawn::create(RotateBy::create(0.5f, 30.f), ScaleTo::create(0.5f, 0.05f))));
    Node* a = addNode("a");
    Node* b = addNode("b");
    a->setRotation(100.f);
    b->setRotation(200.f);
    // Each clone keeps its own start values and elapsed time, so b can begin 15 steps after a and
    // stay half a part behind.
    a->runAction(twinkle->clone());
    steps(15);
    b->runAction(twinkle->clone());
    steps(15);
    EXPECT_NEAR(a->getRotation(), 70.f, 1e-3f);
    EXPECT_NEAR(a->getScaleX(), 0.3f, 1e-5f);
    EXPECT_NEAR(b->getRotation(), 185.f, 1e-3f);
    // b is half-way through its first part: 1 -> 0.3 gives 0.65, and 200 - 15 gives 185.
    EXPECT_NEAR(b->getScaleX(), 0.65f, 1e-5f);
    EXPECT_EQ(twinkle->getTarget(), nullptr);  // the prepared one never ran
    steps(30);
    EXPECT_NEAR(a->getRotation(), 100.f, 1e-3f);
    EXPECT_NEAR(a->getScaleX(), 0.05f, 1e-5f);
    // After 45 steps b is half-way through the second part: 170 + 15 is 185 again, and the scale
    // is between 0.3 and 0.05.
    EXPECT_NEAR(b->getRotation(), 185.f, 1e-3f);
    EXPECT_NEAR(b->getScaleX(), 0.175f, 1e-5f);
}

TEST_F(PropertyActionsTest, BadParametersAreLoggedAndMadeHarmless) {
    Node* node = addNode();
    node->setPosition(0, 0);
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
    EXPECT_TRUE(logHas("EaseBackOut::create: no action to ease"));
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    // The null passes through both calls, so a failed inner create leaves the node with nothing to
    // run.
    EXPECT_EQ(node->runAction(RepeatForever::create(nullptr)), nullptr);

    // A null part is left out; the rest still runs.
    int calls = 0;
    node->runAction(Sequence::create(CallFunc::create([&] { ++calls; }),
                                     static_cast<FiniteTimeAction*>(nullptr),
                                     MoveTo::create(-1.f, Vec2(5, 5))));
    EXPECT_TRUE(logHas("Sequence::create: part 2 of 3 is null; left out"));
    EXPECT_TRUE(logHas("MoveTo: duration -1 is not a non-negative number of seconds; using 0"));
    // The call-back and the zero-length move both take no time, so one step finishes the whole
    // sequence.
    steps(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));

    node->runAction(FadeTo::create(0.1f, 300));
    EXPECT_TRUE(logHas("FadeTo: opacity 300 is outside 0..255; clamped"));
    node->runAction(EaseElasticOut::create(DelayTime::create(1.f), 0.f));
    EXPECT_TRUE(logHas("EaseElasticOut::create: period 0 is not positive; using 0.3"));
    // Long enough for the 1 s eased delay as well as the fade: the replaced period must not keep
    // the action from ending.
    steps(60);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
