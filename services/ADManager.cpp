/*
 * Forwards ad requests straight to the host bridge and holds the reward video's state in statics,
 * which cacheRewardDone updates before it tells the rest of the program.
 */
#include "services/ADManager.h"

#include "engine/core/Log.h"
#include "framework/GameOther.h"
#include "host/HostBridge.h"

bool ADManager::_isRewardCacheDone = false;
int ADManager::rewardCount = 0;
// Both listeners may stay empty; they are tested before each call because calling an empty
// std::function throws.
std::function<void(float)> ADManager::bannerShown;
std::function<void()> ADManager::rewardCached;

void ADManager::showBanner() {
    HostBridge::get().showAdmobJNI();
}
void ADManager::hideBanner() {
    HostBridge::get().hideAdmobJNI();
}
void ADManager::showCBInterstial() {
    HostBridge::get().showChartBoostJNI();
}
void ADManager::showAmobInterstial() {
    HostBridge::get().showAdmobInterstitialAdJNI();
}
void ADManager::showAlert() {
    HostBridge::get().showMessage();
}
void ADManager::showRewardInterstial() {
    HostBridge::get().showCBRewardJNI();
}

void ADManager::bannerCallBack() {
    // Scales with the window: at a small scale of 0.5 the offset is -60.
    float menuOffY = -120.f * GameOther::getWindowSmallScale();
    if (bannerShown) bannerShown(menuOffY);
}

void ADManager::cacheRewardDone(bool cacheDone, int count) {
    // Stored on failure too, so the count always matches the latest report.
    rewardCount = count;
    if (cacheDone) {
        engine::logProgress("_isRewardCacheDone = true :%d", count);
        // Set before the listener runs, so it already reads true there.
        _isRewardCacheDone = true;
        if (rewardCached) rewardCached();
    } else {
        engine::logProgress("_isRewardCacheDone = false");
        _isRewardCacheDone = false;
        // A lock shows only while a video is ready: a tap on one now would ask for nothing.
        GameOther::removeRewardLocks();
    }
}
