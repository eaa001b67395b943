// The host on the phone: every call is a static method of the Android application's Java
// classes, reached through JNI.
//
// Each call looks its class and method up afresh (name and signature exactly as the host
// declares them) and calls it on the calling thread, which the game keeps to its main thread.
// A class or method that cannot be found, or a Java method that throws, leaves the call undone:
// the pending Java exception is cleared, one log line says what was missing, and the game goes
// on. Without a Java VM (the library was never loaded by one) every call is skipped the same
// way.
//
// Threads: a thread the VM does not know is attached on its first call and detached when it
// ends. Classes are found with FindClass and, failing that, through the class loader that
// loaded the library: on Android a thread attached from native code sees only the system's
// classes through FindClass, never the application's.
//
// Every call runs inside its own JNI local frame, so the main thread, which never returns to
// Java, does not pile up local references.
#pragma once

#include <jni.h>

#include <string>

#include "host/HostBridge.h"

class JniHost : public HostBridge {
  public:
    // The classes the calls go to; the defaults are the host application's.
    struct Classes {
        std::string utility = kHostUtilityClass;
        std::string activity = kHostActivityClass;
    };

    JniHost() = default;
    explicit JniHost(Classes classes) : classes_(std::move(classes)) {}

    void showAdmobJNI() override;
    void hideAdmobJNI() override;
    void showChartBoostJNI() override;
    void showAdmobInterstitialAdJNI() override;
    void showMessage() override;
    // The Java string converted to UTF-8 (characters outside the BMP included); empty when the
    // method is missing, throws or returns null.
    std::string getSDPictures() override;
    void savePrintScreen() override;
    void sharePrintScreen() override;
    void sendEmailPrintScreen() override;
    void showCBRewardJNI() override;

    // The VM the library runs in; JNI_OnLoad stores it. nullptr until then.
    static JavaVM* javaVM();
    // Stores the VM and, when env is given, remembers the class loader of the first of the
    // host's classes that FindClass finds (env must then be the loading thread's, inside
    // JNI_OnLoad, where FindClass sees the application's classes). A later call replaces the
    // VM, and the class loader too when env is given.
    static void attachToVM(JavaVM* vm, JNIEnv* env);
    // Binds the two call-backs, ADBannerManager "callback" "()V" and the activity's
    // "cacheRewardDone" "(ZI)V", to HostCallbacks. Each class that cannot be found is logged
    // and skipped; returns how many of the two were bound.
    static int registerNatives(JNIEnv* env, const std::string& bannerClass = kHostBannerClass,
                               const std::string& activityClass = kHostActivityClass);
    // The current thread's JNIEnv, attaching the thread when the VM does not know it yet;
    // nullptr when there is no VM or attaching fails.
    static JNIEnv* currentEnv();
    // The class by its JNI name ("org/salon/beauty/HostUtility"), as a local reference, or
    // nullptr with no exception pending.
    static jclass findClass(JNIEnv* env, const std::string& name);

  private:
    void callVoid(const std::string& hostClass, const char* method);

    Classes classes_;
};
