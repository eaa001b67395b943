// Host call-backs from several threads at once: while the game starts (before the first director
// exists), while it plays, and while Director::reset() swaps one director for the next. Each
// call-back arrives exactly once, on the main thread, at a tick. The ThreadSanitizer build
// ("tsan" preset) runs these to show that no memory is shared without a lock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameFixture.h"
#include "host/HostBridge.h"
#include "services/ADManager.h"

namespace {

constexpr int kThreads = 4;
constexpr int kCallsEach = 300;
constexpr int kCalls = kThreads * kCallsEach;
constexpr float kStep = 1.f / 60.f;

// What reached the game: counted on the main thread, by the handlers the rooms would install.
struct Deliveries {
    int banners = 0;
    int rewards = 0;
    bool allOnMainThread = true;
    std::thread::id mainThread = std::this_thread::get_id();

    void install() {
        ADManager::bannerShown = [this](float) { note(banners); };
        ADManager::rewardCached = [this] { note(rewards); };
    }
    void note(int& count) {
        ++count;
        if (std::this_thread::get_id() != mainThread) allOnMainThread = false;
    }
    int total() const { return banners + rewards; }
};

// kThreads host threads, released together, each reporting the banner and a cached video in
// turn, kCallsEach times.
class HostThreads {
  public:
    HostThreads() {
        for (int t = 0; t < kThreads; ++t)
            threads_.emplace_back([this, t] {
                while (!go_.load()) std::this_thread::yield();
                for (int i = 0; i < kCallsEach; ++i) {
                    if ((i + t) % 2)
                        HostCallbacks::bannerCallback();
                    else
                        HostCallbacks::cacheRewardDone(true, 2);
                    made_.fetch_add(1);
                }
            });
    }
    ~HostThreads() { join(); }
    void start() { go_ = true; }
    int made() const { return made_.load(); }
    bool done() const { return made() == kCalls; }
    void join() {
        start();
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }

  private:
    std::vector<std::thread> threads_;
    std::atomic<bool> go_{false};
    std::atomic<int> made_{0};
};

void tick() {
    engine::Director::getInstance()->tick(kStep);
}

void runNewScene() {
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
}

using HostCallbackThreadsTest = gametest::GameTest;

TEST_F(HostCallbackThreadsTest, CallBacksDuringPlayEachArriveOnceOnTheMainThread) {
    runScene();
    Deliveries got;
    got.install();
    HostThreads threads;
    threads.start();
    while (!threads.done()) tick();
    threads.join();
    tick();
    EXPECT_EQ(got.total(), kCalls);
    EXPECT_EQ(got.banners, kCalls / 2);
    EXPECT_TRUE(got.allOnMainThread);
    tick();
    EXPECT_EQ(got.total(), kCalls) << "each call-back runs once";
}

TEST_F(HostCallbackThreadsTest, CallBacksWhileTheDirectorIsResetAreKeptForTheNextOne) {
    runScene();
    Deliveries got;
    got.install();
    HostThreads threads;
    threads.start();
    while (!threads.done()) {
        engine::Director::reset();
        runNewScene();
        tick();
        tick();
    }
    threads.join();
    engine::Director::reset();
    runNewScene();
    tick();
    EXPECT_EQ(got.total(), kCalls) << "none is lost with the director it came during";
    EXPECT_TRUE(got.allOnMainThread);
}

// Start-up: the host reports before the game has made its director. Under ctest each test runs
// in a process of its own, so this one sees the process before its first director.
class HostCallbacksAtStartUpTest : public ::testing::Test {
  protected:
    void TearDown() override {
        ADManager::bannerShown = nullptr;
        ADManager::rewardCached = nullptr;
        ADManager::_isRewardCacheDone = false;
        engine::Director::reset();
    }
};

TEST_F(HostCallbacksAtStartUpTest, CallBacksBeforeTheFirstDirectorArriveAtItsFirstTick) {
    if (engine::Director::getInstanceIfAlive())
        GTEST_SKIP() << "an earlier test in this process made a director; run it on its own";
    Deliveries got;
    got.install();
    HostThreads threads;
    threads.start();
    while (threads.made() < kCalls / 4) std::this_thread::yield();
    // The game starts while the host goes on reporting: the director is made, its scene runs.
    engine::Director::getInstance()->setWinSize(engine::Size(768, 1024));
    runNewScene();
    threads.join();
    EXPECT_EQ(got.total(), 0) << "nothing runs before a tick";
    tick();
    EXPECT_EQ(got.total(), kCalls) << "the first tick delivers every call-back, early ones too";
    EXPECT_TRUE(got.allOnMainThread);
}

}  // namespace
