// The game's side of advertisements and the exit alert: each call goes straight to the host
// (HostBridge), and the host's two reports land here on the main thread.
#pragma once

#include <functional>

class ADManager {
  public:
    ADManager() = delete;

    static void showBanner();            // "showAdmobJNI"
    static void hideBanner();            // "hideAdmobJNI"
    static void showCBInterstial();      // "showChartBoostJNI"
    static void showAmobInterstial();    // "showAdmobInterstitialAdJNI"
    static void showAlert();             // "showMessage", the exit alert
    static void showRewardInterstial();  // "showCBRewardJNI"

    // The banner is on screen: the menu moves down by 120 x the small window scale.
    // Main thread only (HostCallbacks queues it).
    static void bannerCallBack();
    // A rewarded video is ready (or no longer): stores the count and the flag, logs the
    // change and, when ready, lets the open rooms put on their locks and badges; when not,
    // takes every lock and badge off the screen.
    // Main thread only (HostCallbacks queues it).
    static void cacheRewardDone(bool cacheDone, int count);

    // Whether the host has a rewarded video ready; locks and badges show only while it has.
    static bool getCacheRewardState() { return _isRewardCacheDone; }

    static bool _isRewardCacheDone;
    // Videos the host holds: above 1, an unlock removes only the tapped item's lock.
    static int rewardCount;

    // Who acts on the host's reports. The room host installs bannerShown (it stores the offset
    // as the menu's offset and moves the open menu); the rooms install rewardCached (the
    // make-up room's locks and list badges, then the dress-up room's list badges). Empty
    // handlers are skipped.
    static std::function<void(float menuOffY)> bannerShown;
    static std::function<void()> rewardCached;
};
