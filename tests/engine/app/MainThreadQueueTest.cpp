// The queue that carries work from other threads to the main thread: in order, once, at the next
// run; closed at shutdown, after which every post costs one log line and runs nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/MainThreadQueue.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace {

using engine::MainThreadQueue;
using MainThreadQueueTest = testsupport::EngineTest;

// Compares whole lines, so the expected text has to be the complete log line. A line with anything
// before or after it is not counted.
int logCount(const std::string& line) {
    const auto& lines = engine::logLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(MainThreadQueueTest, WorkRunsOnceInOrderAndWorkPostedWhileRunningWaits) {
    MainThreadQueue queue;
    std::vector<int> ran;
    queue.post("first", [&] { ran.push_back(1); });
    // join() ends the other thread before "third" is posted. That fixes the order 1, 2, 3, and the
    // vector is touched by the test's thread alone, because the work runs in runPending().
    std::thread([&] { queue.post("second", [&] { ran.push_back(2); }); }).join();
    queue.post("third", [&] {
        ran.push_back(3);
        queue.post("later", [&] { ran.push_back(4); });
    });
    queue.runPending();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    // The first of these two calls runs "later", and the second finds nothing left. Work that
    // stayed queued after running would add another 4.
    queue.runPending();
    queue.runPending();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MainThreadQueueTest, TheDirectorsTickRunsTheProcessQueueBeforeItsTimers) {
    engine::Scene* scene = runScene();
    std::vector<std::string> order;
    // A delay of 0 makes the timer due in the first step. It is registered before both posts, so
    // coming last must be the tick's doing.
    scene->scheduleOnce([&](float) { order.push_back("timer"); }, 0.f, "now");
    director()->runOnMainThread([&] { order.push_back("director's own"); });
    MainThreadQueue::process().post("host", [&] { order.push_back("host"); });
    steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"host", "director's own", "timer"}));
}

TEST_F(MainThreadQueueTest, AfterShutdownEveryCallIsDroppedWithOneLogLine) {
    MainThreadQueue queue;
    int runs = 0;
    queue.post("host call-back waiting", [&] { ++runs; });
    // close() itself logs the call still waiting, as the count is checked before anything else
    // happens.
    queue.close();
    EXPECT_EQ(logCount("host call-back waiting: the engine has shut down; the call is dropped"), 1);
    std::thread([&] {
        queue.post("host call-back late", [&] { ++runs; });
        queue.post("host call-back late", [&] { ++runs; });
    }).join();
    queue.runPending();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(queue.pendingCount(), 0u);
    EXPECT_EQ(logCount("host call-back late: the engine has shut down; the call is dropped"), 2)
        << "one line for each call";
}

}  // namespace
