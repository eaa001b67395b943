// The bridge to the host application: advertisements, the exit alert, the picture folder and
// the hand-over of a saved screenshot.
//
// On the phone the host is the Android application around the game; each call is a static
// method of one of its two classes (the utility class or the activity), named here exactly as
// the host declares it. On a computer the desktop host plays the part, and headless runs and
// tests use the recording host, which only writes the calls down.
//
// Calls go from the game to the host on the main thread. The host answers through the two
// entry points of HostCallbacks, from any thread; the work is queued and runs on the main
// thread at the start of the next tick, because it changes scene nodes.
#pragma once

#include <memory>
#include <string>

// The host's classes, as the JNI side names them.
inline constexpr const char* kHostUtilityClass = "org/salon/beauty/HostUtility";
inline constexpr const char* kHostActivityClass = "org/salon/beauty/SalonActivity";
inline constexpr const char* kHostBannerClass = "org/salon/beauty/ADBannerManager";

class HostBridge {
  public:
    virtual ~HostBridge();

    // --- utility class, every one "()V" ---
    // Shows the banner advertisement; the host reports through HostCallbacks::bannerCallback
    // once it is on screen.
    virtual void showAdmobJNI() = 0;
    virtual void hideAdmobJNI() = 0;
    // Interstitial advertisements of the two networks.
    virtual void showChartBoostJNI() = 0;
    virtual void showAdmobInterstitialAdJNI() = 0;
    // The exit alert ("leave the game?"), asked by the back key.
    virtual void showMessage() = 0;
    // "()Ljava/lang/String;": the full path the next screenshot is written to. Empty when the
    // host has none; the caller then writes nothing.
    virtual std::string getSDPictures() = 0;
    // The screenshot was written to the last path given out: keep it in the picture gallery,
    // offer it for sharing, or attach it to an e-mail.
    virtual void savePrintScreen() = 0;
    virtual void sharePrintScreen() = 0;
    virtual void sendEmailPrintScreen() = 0;

    // --- activity class, "()V" ---
    // Plays the rewarded video the host reported as cached.
    virtual void showCBRewardJNI() = 0;

    // The installed host; a RecordingHost (pictures under "pictures") until install() is called.
    static HostBridge& get();
    // Replaces the host (the old one is destroyed); nullptr installs a fresh RecordingHost.
    static void install(std::unique_ptr<HostBridge> host);
};

// What the host calls back. Safe from any thread at any time: each call is posted to the
// process's MainThreadQueue and runs on the main thread at the start of the next tick, even when
// it came before the first director or while one was reset. After the engine has shut down it
// is dropped with one log line.
class HostCallbacks {
  public:
    // ADBannerManager "callback" "()V": the banner is on screen.
    static void bannerCallback();
    // Activity "cacheRewardDone" "(ZI)V": whether a rewarded video is ready, and how many
    // videos the host holds.
    static void cacheRewardDone(bool cacheDone, int count);
};
