/*
 * Drives node timers by whole engine steps and counts how often their callbacks run. A timer is
 * scheduled on a node, the fixture advances the clock with steps(), and the calls are compared
 * with the number of steps a delay comes to.
 */
#include <gtest/gtest.h>

#include "engine/app/Scheduler.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;
using SchedulerTest = testsupport::EngineTest;

TEST_F(SchedulerTest, IntervalTimerRunsOnTheFixedClock) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<unsigned> at;
    // During a step the tick count still holds the steps finished before it, hence the + 1. An
    // interval of 0.5 s at 60 steps a second falls due on steps 30 and 60, and the next would be
    // 90.
    node->schedule([&](float) { at.push_back(director()->getTickCount() + 1); }, 0.5f, "half");
    steps(61);
    EXPECT_EQ(at, (std::vector<unsigned>{30, 60}));
}

TEST_F(SchedulerTest, OnceTimerRunsOnceAfterItsDelay) {
    Scene* scene = runScene();
    int calls = 0;
    scene->scheduleOnce([&](float) { ++calls; }, 0.1f, "once");
    // 0.1 s is 6 steps: nothing after 5, the one call on the sixth.
    steps(5);
    EXPECT_EQ(calls, 0);
    steps(1);
    EXPECT_EQ(calls, 1);
    steps(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scene->isScheduled("once"));
}

TEST_F(SchedulerTest, CallBacksThatAddAndRemoveTimersDuringAnUpdate) {
    Scene* scene = runScene();
    std::vector<std::string> order;
    scene->schedule([&](float) {
        order.push_back("a");
        scene->unschedule("b");  // removed later in the same update: must not run
        scene->schedule([&](float) { order.push_back("c"); }, 0.f, "c");
        scene->unschedule("a");  // removes itself
    }, 0.f, "a");
    scene->schedule([&](float) { order.push_back("b"); }, 0.f, "b");
    // c was added while the update was running, so it waits for the next step.
    steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
}

TEST_F(SchedulerTest, TimersOfANodeOffStageWaitUntilItEnters) {
    Scene* scene = runScene();
    RefPtr<Node> node(Node::create());  // off stage nothing else owns it
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.f, "tick");
    steps(3);
    EXPECT_EQ(calls, 0);
    scene->addChild(node.get());
    steps(2);
    // The three steps spent off stage are not made up for: only the two after addChild() count.
    EXPECT_EQ(calls, 2);
}
