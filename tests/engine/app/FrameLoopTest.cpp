// The window's frame loop on a fake clock: fixed steps caught up to the clock, nothing at all
// while the app is in the background, and an ordinary step on return instead of a burst of
// catch-up ticks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/MainThreadQueue.h"
#include "support/EngineFixture.h"

namespace {

using engine::FrameLoop;
using Time = FrameLoop::Clock::time_point;
using std::chrono::milliseconds;
using testsupport::kStep;

class FrameLoopTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Scene* scene = runScene();
        // A timer every 0.5 s, and an action 1.4 s after start, as the rooms use for their
        // advertisement calls.
        scene->schedule([this](float dt) { timerDts.push_back(dt); }, 0.5f, "half");
        scene->runAction(engine::Sequence::create(engine::DelayTime::create(1.4f),
                                                  engine::CallFunc::create([this] { ++actions; })));
        loop = std::make_unique<FrameLoop>(*director(), kStep, now);
    }

    // Passes of the loop from now, every `every`, for `span`; returns the ticks they ran.
    int run(milliseconds span, milliseconds every = milliseconds(16)) {
        int ticks = 0;
        for (Time end = now + span; now < end; now += every) ticks += loop->advance(now);
        return ticks;
    }

    Time now{};
    std::unique_ptr<FrameLoop> loop;
    std::vector<float> timerDts;
    int actions = 0;
};

TEST_F(FrameLoopTest, NothingRunsInTheBackgroundAndTheGameGoesOnFromWhereItStopped) {
    EXPECT_EQ(run(milliseconds(1000)), 60);
    ASSERT_EQ(timerDts.size(), 2u);
    const double stoppedAt = director()->getTotalTime();
    const unsigned ticksThen = director()->getTickCount();

    director()->stopAnimation();  // what the app does on going to the background
    bool posted = false;
    engine::MainThreadQueue::process().post("test", [&] { posted = true; });
    EXPECT_EQ(run(milliseconds(10 * 60 * 1000), milliseconds(100)), 0);
    EXPECT_FALSE(loop->drawsFrames());
    EXPECT_EQ(director()->getTickCount(), ticksThen);
    EXPECT_EQ(director()->getTotalTime(), stoppedAt) << "no game time passes in the background";
    EXPECT_EQ(timerDts.size(), 2u) << "no timer fires in the background";
    EXPECT_EQ(actions, 0) << "the 1.4 s action waits";
    EXPECT_FALSE(posted) << "a host call-back waits for the return";

    director()->startAnimation();
    EXPECT_EQ(loop->advance(now), 1) << "one ordinary step, no catch-up burst";
    EXPECT_TRUE(loop->drawsFrames());
    EXPECT_TRUE(posted);
    EXPECT_NEAR(director()->getTotalTime(), stoppedAt + kStep, 1e-6);
    EXPECT_EQ(loop->nextDue(), now + std::chrono::duration_cast<FrameLoop::Clock::duration>(
                                         std::chrono::duration<double>(kStep)));
    // The next second goes at the normal pace (the tick on return and 59 more): the action
    // comes 1.4 s of game time after start, the timers keep their 0.5 s.
    EXPECT_EQ(run(milliseconds(1000)), 59);
    EXPECT_EQ(actions, 1);
    ASSERT_EQ(timerDts.size(), 4u);
    for (float dt : timerDts) EXPECT_NEAR(dt, 0.5f, 1e-3f);
}

struct AwayCase {
    const char* name;
    milliseconds away;
    bool passWhileAway;  // false: the app went and came back between two passes
};

TEST_F(FrameLoopTest, TheFirstPassAfterAReturnTicksOnce) {
    const AwayCase cases[] = {
        {"a short pause seen by the loop", milliseconds(200), true},
        {"a long pause seen by the loop", milliseconds(3600 * 1000), true},
        // The phone's event pump holds the loop while the app is paused, so the loop sees the
        // pause and the return in one poll.
        {"a long pause within one poll", milliseconds(3600 * 1000), false},
    };
    run(milliseconds(100));
    for (const AwayCase& c : cases) {
        const unsigned before = director()->getTickCount();
        director()->stopAnimation();
        if (c.passWhileAway) loop->advance(now);
        now += c.away;
        if (c.passWhileAway) loop->advance(now);
        director()->startAnimation();
        EXPECT_EQ(loop->advance(now), 1) << c.name;
        EXPECT_EQ(director()->getTickCount(), before + 1) << c.name;
        EXPECT_EQ(run(milliseconds(500)), 29) << c.name << ": then the normal pace";
    }
}

TEST_F(FrameLoopTest, AStallInTheForegroundCatchesUpAFewStepsThenKeepsThePace) {
    run(milliseconds(100));
    now += milliseconds(2000);  // a slow frame, the app in the foreground
    EXPECT_EQ(loop->advance(now), FrameLoop::kMaxCatchUp);
    EXPECT_EQ(run(milliseconds(500)), 30) << "no race to make up the rest";
}

}  // namespace
