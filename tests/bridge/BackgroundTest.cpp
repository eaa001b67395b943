// The app in the background, as the window front end reports it: the game's clock holds, so no
// timer, action or host call runs and the host's reports wait; on return the game goes on from
// where it stopped with one ordinary step. Window events are pushed into SDL's queue (its event
// system runs without a display) and the loop runs on a fake clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/GameBoot.h"
#include "engine/actions/Actions.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/sdl/SdlWindow.h"
#include "game/GameFixture.h"
#include "services/ADManager.h"
#include "shell/AppDelegate.h"

namespace {

using engine::FrameLoop;
using std::chrono::milliseconds;
constexpr float kStep = 1.f / 60.f;

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class BackgroundTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // As the desktop's and the phone's entries wire it.
        window.onBackground = gameDidEnterBackground;
        window.onForeground = gameWillEnterForeground;
        // As the rooms do, an interstitial 0.5 s after the scene starts.
        runScene()->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.5f),
                                     engine::CallFunc::create(ADManager::showCBInterstial)));
        loop = std::make_unique<FrameLoop>(*director(), kStep, now);
    }
    void TearDown() override {
        loop.reset();
        SDL_Quit();
        GameTest::TearDown();
    }

    // As the rooms do, an interstitial 0.5 s after now.
    void showInterstitialSoon() {
        engine::Scene* scene = director()->getRunningScene();
        scene->stopAllActions();
        scene->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.5f),
                                     engine::CallFunc::create(ADManager::showCBInterstial)));
    }

    // The window sees these events in its next poll.
    void deliver(const std::vector<SDL_Event>& events) {
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        window.pollEvents(true);
    }
    // Loop passes every 16 ms for span; returns the ticks.
    int run(milliseconds span) {
        int ticks = 0;
        for (auto end = now + span; now < end; now += milliseconds(16)) ticks += loop->advance(now);
        return ticks;
    }

    AppDelegate app;  // made, not launched: the test's scene stands in for the logo
    engine::SdlWindow window;
    FrameLoop::Clock::time_point now{};
    std::unique_ptr<FrameLoop> loop;
};

struct LifecycleCase {
    const char* name;
    std::vector<SDL_Event> away;
    std::vector<SDL_Event> back;
};

TEST_F(BackgroundTest, NoTimerOrHostCallRunsInTheBackgroundAndReturnIsOneStep) {
    const LifecycleCase cases[] = {
        {"minimised and restored",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED)},
         {windowEvent(SDL_WINDOWEVENT_RESTORED)}},
        {"minimised, then maximised from the task bar",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED)},
         {windowEvent(SDL_WINDOWEVENT_MAXIMIZED)}},
        {"hidden and shown",
         {windowEvent(SDL_WINDOWEVENT_HIDDEN)},
         {windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_EXPOSED)}},
        {"the phone pauses and resumes the app",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), appEvent(SDL_APP_WILLENTERBACKGROUND),
          appEvent(SDL_APP_DIDENTERBACKGROUND)},
         {appEvent(SDL_APP_WILLENTERFOREGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND),
          windowEvent(SDL_WINDOWEVENT_RESTORED)}},
    };
    for (const LifecycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        showInterstitialSoon();
        host->clearEntries();
        ADManager::_isRewardCacheDone = false;
        run(milliseconds(200));
        const unsigned ticks = director()->getTickCount();

        deliver(c.away);
        EXPECT_TRUE(window.inBackground());
        std::thread([] { HostCallbacks::cacheRewardDone(true, 1); }).join();
        EXPECT_EQ(run(milliseconds(30 * 1000)), 0);
        EXPECT_EQ(director()->getTickCount(), ticks);
        EXPECT_TRUE(host->entries().empty()) << "the interstitial waits";
        EXPECT_FALSE(ADManager::getCacheRewardState()) << "the host's report waits";

        deliver(c.back);
        EXPECT_FALSE(window.inBackground());
        EXPECT_EQ(loop->advance(now), 1) << "one ordinary step";
        EXPECT_TRUE(ADManager::getCacheRewardState());
        run(milliseconds(400));
        ASSERT_EQ(host->count("showChartBoostJNI"), 1u);
    }
}

TEST_F(BackgroundTest, APauseAndAReturnWithinOnePollCostNoCatchUpBurst) {
    // The phone's event pump holds the game's thread while the app is paused and hands over the
    // pause and the return together when it resumes.
    run(milliseconds(200));
    const unsigned ticks = director()->getTickCount();
    now += milliseconds(10 * 60 * 1000);
    deliver({windowEvent(SDL_WINDOWEVENT_MINIMIZED), appEvent(SDL_APP_DIDENTERBACKGROUND),
             appEvent(SDL_APP_DIDENTERFOREGROUND), windowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(loop->advance(now), 1);
    EXPECT_EQ(director()->getTickCount(), ticks + 1);
}

TEST_F(BackgroundTest, LosingTheFocusIsNotTheBackground) {
    deliver({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(window.inBackground());
    EXPECT_EQ(run(milliseconds(1000)), 60);
    EXPECT_EQ(host->count("showChartBoostJNI"), 1u);
}

}  // namespace
