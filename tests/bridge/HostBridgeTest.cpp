// The host bridge: what each advertisement call sends, the recording host's log and pictures,
// and the two call-backs delivered on the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/GameBoot.h"
#include "engine/core/Log.h"
#include "game/GameFixture.h"
#include "services/ADManager.h"

namespace {

using gametest::GameTest;

// Matches a whole log line exactly, not a part of one, so a change in the wording, spacing or
// punctuation of a message fails the tests that look for it.
bool logHas(const std::string& text) {
    const auto& lines = engine::logLines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == text; });
}

// One row pairs an advertisement call with the host class and method it must reach. The call is a
// plain function pointer, so a row can hold a static member function but no lambda with captures.
struct CallCase {
    void (*call)();
    const char* hostClass;
    const char* method;
};

TEST_F(GameTest, EachAdvertisementCallReachesItsHostMethod) {
    const CallCase cases[] = {
        {ADManager::showBanner, kHostUtilityClass, "showAdmobJNI"},
        {ADManager::hideBanner, kHostUtilityClass, "hideAdmobJNI"},
        {ADManager::showCBInterstial, kHostUtilityClass, "showChartBoostJNI"},
        {ADManager::showAmobInterstial, kHostUtilityClass, "showAdmobInterstitialAdJNI"},
        {ADManager::showAlert, kHostUtilityClass, "showMessage"},
        {ADManager::showRewardInterstial, kHostActivityClass, "showCBRewardJNI"},
    };
    for (const CallCase& c : cases) {
        // The host keeps its entries from call to call. Without clearing, the second row would
        // find two entries and fail the count of one.
        host->clearEntries();
        c.call();
        // Stops the test here if nothing was recorded, because the checks below index entry 0.
        ASSERT_EQ(host->entries().size(), 1u) << c.method;
        EXPECT_EQ(host->entries()[0].method, c.method);
        EXPECT_EQ(host->entries()[0].hostClass, c.hostClass);
        EXPECT_TRUE(host->entries()[0].args.empty());
    }
}

TEST_F(GameTest, RecordingHostStampsGameTimeAndHandsOutNumberedPictures) {
    runScene();
    // Thirty steps of 1/60 s make the 0.5 s that the first entry's time is checked against.
    steps(30);
    std::string first = HostBridge::get().getSDPictures();
    std::string second = HostBridge::get().getSDPictures();
    ADManager::hideBanner();
    EXPECT_EQ(first, assets + "/pictures/photo-1.png");
    EXPECT_EQ(second, assets + "/pictures/photo-2.png");
    EXPECT_TRUE(std::filesystem::is_directory(assets + "/pictures"));

    nlohmann::json log = host->toJson();
    // Both picture requests are logged as well as the banner call, which puts hideAdmobJNI at
    // index 2.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NEAR(log[0]["t"].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(log[0]["method"], "getSDPictures");
    EXPECT_EQ(log[0]["result"], first);
    // The time is copied from the entry itself, so it can't fail the comparison. Comparing whole
    // objects also shows that a call with no return value has no "result" key, unlike
    // getSDPictures.
    EXPECT_EQ(log[2], nlohmann::json({{"t", log[2]["t"]},
                                      {"class", kHostUtilityClass},
                                      {"method", "hideAdmobJNI"},
                                      {"args", nlohmann::json::array()}}));
}

TEST_F(GameTest, BannerCallBackWaitsForTheNextTickAndMovesTheMenuDown) {
    setWindow(1536, 2048);
    runScene();
    std::vector<float> offsets;
    // The handler holds a reference to a local vector, so it must not be called after this test
    // returns.
    ADManager::bannerShown = [&](float y) { offsets.push_back(y); };
    HostCallbacks::bannerCallback();
    EXPECT_TRUE(offsets.empty()) << "nothing happens on the host's thread";
    steps(1);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_FLOAT_EQ(offsets[0], -240.f);  // 120 x the small scale 2
}

TEST_F(GameTest, RewardCachedFromAnotherThreadArrivesOnTheMainThread) {
    runScene();
    // A default-constructed id stands for no thread, so the comparison with mainThread also fails
    // if the handler never runs.
    std::thread::id mainThread = std::this_thread::get_id(), ranOn;
    int refreshes = 0;
    ADManager::rewardCached = [&] {
        ranOn = std::this_thread::get_id();
        ++refreshes;
    };
    // Joining first means the report has been made in full before the flag is read. The flag is
    // still false because the report waits for a tick, not because the thread is slow.
    std::thread([] { HostCallbacks::cacheRewardDone(true, 3); }).join();
    EXPECT_FALSE(ADManager::getCacheRewardState());
    steps(1);
    EXPECT_TRUE(ADManager::getCacheRewardState());
    EXPECT_EQ(ADManager::rewardCount, 3);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_TRUE(logHas("_isRewardCacheDone = true :3"));

    HostCallbacks::cacheRewardDone(false, 0);
    steps(1);
    EXPECT_FALSE(ADManager::getCacheRewardState());
    EXPECT_EQ(ADManager::rewardCount, 0);
    EXPECT_EQ(refreshes, 1) << "no refresh when the video went away";
    EXPECT_TRUE(logHas("_isRewardCacheDone = false"));
}

// An event name with its arguments, and whether deliverHostEvent should accept the pair.
struct EventCase {
    const char* event;
    std::vector<std::string> args;
    bool understood;
};

TEST_F(GameTest, ScriptHostEventsAreCheckedBeforeDelivery) {
    runScene();
    const EventCase cases[] = {
        {"banner-shown", {}, true},
        {"banner-shown", {"now"}, false},
        {"reward-cached", {"true", "2"}, true},
        {"reward-cached", {"false", "0"}, true},
        {"reward-cached", {"yes", "2"}, false},
        {"reward-cached", {"true"}, false},
        {"reward-cached", {"true", "2x"}, false},
        {"video-done", {}, false},
    };
    // No step runs in this loop, so the result tells only whether the event was understood, not
    // that the game has acted on it.
    for (const EventCase& c : cases)
        EXPECT_EQ(deliverHostEvent(c.event, c.args), c.understood) << c.event;
    // The refusal quotes the arguments joined by a space: {"yes", "2"} becomes "yes 2".
    EXPECT_TRUE(logHas("host reward-cached: expected true|false COUNT, got yes 2"));
    EXPECT_TRUE(logHas("host video-done: unknown host event"));
}

TEST_F(GameTest, ScriptRewardEventSetsTheFlagAtTheNextTick) {
    runScene();
    ASSERT_TRUE(deliverHostEvent("reward-cached", {"true", "2"}));
    steps(1);
    EXPECT_TRUE(ADManager::getCacheRewardState());
    EXPECT_EQ(ADManager::rewardCount, 2);
}

}  // namespace
