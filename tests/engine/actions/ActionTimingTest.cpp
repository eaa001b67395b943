// Timing on the fixed 60 Hz clock, and the order and counts of call-backs in composites.
#include <gtest/gtest.h>

#include "ActionFixture.h"

using namespace engine;
using actiontest::ActionTest;
using actiontest::Events;

namespace {

struct DurationCase {
    float seconds;
    int lastStep;  // the step on which the action ends at 60 Hz
};

// Durations a whole number of steps long: the float sum of n steps lands on either side of the
// float duration, so each must end on exactly its own step, never one early or late.
const DurationCase kDurations[] = {
    {0.f, 1},   {1.f / 60.f, 1}, {0.1f, 6}, {0.2f, 12}, {0.25f, 15}, {0.3f, 18}, {0.5f, 30},
    {0.6f, 36}, {0.7f, 42},      {1.f, 60}, {1.5f, 90}, {2.f, 120},  {3.f, 180}, {3.3f, 198},
};

}  // namespace

using ActionTimingTest = ActionTest;

TEST_F(ActionTimingTest, MoveToEndsExactlyOnItsLastStep) {
    for (const DurationCase& c : kDurations) {
        SCOPED_TRACE(testing::Message() << "duration " << c.seconds);
        Node* node = addNode();
        node->setPosition(0, 0);
        const Vec2 goal(100.f, 50.f);
        node->runAction(MoveTo::create(c.seconds, goal));
        steps(c.lastStep - 1);
        if (c.lastStep > 1) {
            EXPECT_NE(node->getPosition(), goal);
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        }
        steps(1);
        EXPECT_EQ(node->getPosition(), goal);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

TEST_F(ActionTimingTest, CallBackAfterADelayRunsOnTheDelaysLastStep) {
    for (const DurationCase& c : kDurations) {
        SCOPED_TRACE(testing::Message() << "delay " << c.seconds);
        Node* node = addNode();
        Events events;
        const unsigned before = director()->getTickCount();
        node->runAction(Sequence::create(DelayTime::create(c.seconds), record(events, "fire")));
        EXPECT_EQ(stepsUntilIdle(node), c.lastStep);
        EXPECT_EQ(events, (Events{"fire@" + std::to_string(before + c.lastStep)}));
        node->removeFromParent();
    }
}

TEST_F(ActionTimingTest, TheFirstStepOfAnActionCountsFully) {
    // Half-way values: the first step advances the action by a whole dt.
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(0.3f, Vec2(180.f, 0.f)));
    steps(1);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f);
    steps(8);
    EXPECT_NEAR(node->getPositionX(), 90.f, 1e-3f);
}

TEST_F(ActionTimingTest, TimeLeftOverByAPartGoesToTheNextPart) {
    // The delay ends 0.01 s into step 1; the move gets the remaining 1/60 - 0.01 s at once.
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(
        Sequence::create(DelayTime::create(0.01f), MoveTo::create(0.1f, Vec2(100.f, 0.f))));
    steps(1);
    EXPECT_NEAR(node->getPositionX(), (1.f / 60.f - 0.01f) / 0.1f * 100.f, 1e-3f);
    // 0.11 s in all: the move ends on step 7 (0.1167 s), not step 6 (0.1 s).
    steps(5);
    EXPECT_LT(node->getPositionX(), 100.f);
    steps(1);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, InstantPartsRunInTheStepTheirTurnComes) {
    Node* node = addNode();
    node->setPosition(0, 0);
    Events events;
    Vec2 seen;
    node->runAction(Sequence::create(
        record(events, "a"), Sequence::create(record(events, "b"), record(events, "c")),
        MoveTo::create(0.3f, Vec2(30, 0)), CallFunc::create([&] { seen = node->getPosition(); }),
        record(events, "d"), Hide::create(), DelayTime::create(0.1f), record(events, "e"),
        Show::create()));
    steps(17);
    EXPECT_EQ(events, (Events{"a@1", "b@1", "c@1"}));
    EXPECT_TRUE(node->isVisible());
    steps(1);
    EXPECT_EQ(seen, Vec2(30, 0));  // the move had already ended when the call-back ran
    EXPECT_EQ(events, (Events{"a@1", "b@1", "c@1", "d@18"}));
    EXPECT_FALSE(node->isVisible());
    steps(6);
    EXPECT_EQ(events, (Events{"a@1", "b@1", "c@1", "d@18", "e@24"}));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, RepeatedSequenceCallsEachCallBackOncePerRun) {
    Node* node = addNode();
    Events events;
    node->runAction(Repeat::create(
        Sequence::create(record(events, "x"), DelayTime::create(0.1f), record(events, "y")), 3));
    EXPECT_EQ(stepsUntilIdle(node), 18);
    EXPECT_EQ(events, (Events{"x@1", "y@6", "x@6", "y@12", "x@12", "y@18"}));
}

TEST_F(ActionTimingTest, NestedRepeatsKeepCountsAndOrder) {
    Node* node = addNode();
    Events events;
    auto* inner =
        Repeat::create(Sequence::create(DelayTime::create(0.05f), record(events, "in")), 2);
    node->runAction(Repeat::create(Sequence::create(record(events, "out"), inner), 3));
    EXPECT_EQ(stepsUntilIdle(node), 18);
    EXPECT_EQ(events, (Events{"out@1", "in@3", "in@6", "out@6", "in@9", "in@12", "out@12", "in@15",
                              "in@18"}));
}

TEST_F(ActionTimingTest, RepeatOfAnInstantRunsEveryTimeInOneStep) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    steps(1);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, RepeatZeroTimesDoesNothing) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 0));
    steps(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, RepeatForeverAsATimerFiresOnEveryPeriod) {
    Node* node = addNode();
    std::vector<unsigned> at;
    node->runAction(RepeatForever::create(Sequence::create(
        CallFunc::create([&] { at.push_back(stepNow()); }), DelayTime::create(0.5f))));
    steps(100);
    EXPECT_EQ(at, (std::vector<unsigned>{1, 30, 60, 90}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTimingTest, RepeatForeverDoesNotDriftOverManyRuns) {
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), MoveBy::create(0.25f, Vec2(-10, 0)))));
    // 40 runs of 0.5 s: every run still peaks on its 15th step and is home on its 30th.
    for (int run = 0; run < 40; ++run) {
        steps(15);
        ASSERT_NEAR(node->getPositionX(), 10.f, 1e-3f) << "run " << run;
        steps(15);
        ASSERT_NEAR(node->getPositionX(), 0.f, 1e-3f) << "run " << run;
    }
}

TEST_F(ActionTimingTest, RepeatForeverOfAnInstantSequenceRunsOncePerStep) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    steps(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTimingTest, SpawnFinishesEachPartOnItsOwnTime) {
    Node* node = addNode();
    node->setPosition(0, 0);
    Events events;
    node->runAction(
        Spawn::create(MoveTo::create(0.5f, Vec2(100, 0)),
                      Sequence::create(DelayTime::create(0.2f), record(events, "short")),
                      record(events, "instant")));
    steps(12);
    EXPECT_EQ(events, (Events{"instant@1", "short@12"}));
    EXPECT_NEAR(node->getPositionX(), 40.f, 1e-3f);
    EXPECT_EQ(stepsUntilIdle(node), 18);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ActionTimingTest, ALongStepFinishesEveryPartItCovers) {
    // A hitch of one second still runs every call-back of the runs it skips, in order.
    Node* node = addNode();
    Events events;
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), record(events, "r")), 3));
    director()->tick(1.f);
    EXPECT_EQ(events, (Events{"r@1", "r@1", "r@1"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
