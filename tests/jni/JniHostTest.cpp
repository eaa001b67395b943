// The JNI host in a real Java VM: each call reaches its Java method, strings come back intact,
// a host that gets the bridge wrong costs one log line and nothing else, and the host's two
// reports from a Java thread wait for the main thread's next tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "TestJvm.h"
#include "engine/core/Log.h"
#include "host/jni/JniHost.h"
#include "services/ADManager.h"
#include "shell/GameScene.h"
#include "support/EngineFixture.h"

namespace {

using jnitest::TestJvm;

// All tests share one VM and the statics of ADManager, GameScene and HostBridge, so SetUp puts
// those back to known values before each test and TearDown drops the callbacks and the host again.
// The order in SetUp matters: the VM comes first, the recorded calls and the log are emptied last.
class JniHostTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::setLogToStderr(false);
        // The first call creates the VM and loads the library, whose JNI_OnLoad installs a host of
        // its own. It therefore has to come before the install further down, which gives each test
        // a fresh JniHost.
        jvm = &TestJvm::get();
        // A fatal failure here skips the test body but not TearDown, which is why TearDown tests
        // env for null before using it.
        ASSERT_NE(jvm->loader, nullptr);
        env = jvm->env;
        ADManager::_isRewardCacheDone = false;
        ADManager::rewardCount = 0;
        ADManager::bannerShown = nullptr;
        ADManager::rewardCached = nullptr;
        GameScene::menuOffY = 0.f;
        HostBridge::install(std::make_unique<JniHost>());
        jvm->setPicturePath(nullptr);
        // The result is dropped on purpose: this empties the Java-side record, so calls left by an
        // earlier test are not counted in this one.
        jvm->takeCalls();
        engine::clearLog();
    }
    void TearDown() override {
        EXPECT_FALSE(env && env->ExceptionCheck()) << "a Java exception was left pending";
        // A test's callback may capture its locals by reference, and those are gone by now, so it
        // must not stay installed.
        ADManager::bannerShown = nullptr;
        ADManager::rewardCached = nullptr;
        HostBridge::install(nullptr);
        EngineTest::TearDown();
    }

    TestJvm* jvm = nullptr;
    JNIEnv* env = nullptr;
};

// One bridge operation and the record it must leave. The call is a plain function pointer, so the
// lambdas in the table cannot capture anything and go through HostBridge::get().
struct CallCase {
    void (*call)();
    const char* reached;  // "Class.method@thread" as the test host records it
};

// The test VM's creating thread is the main thread, named "main" by the VM.
const CallCase kCalls[] = {
    {[] { HostBridge::get().showAdmobJNI(); }, "HostUtility.showAdmobJNI@main"},
    {[] { HostBridge::get().hideAdmobJNI(); }, "HostUtility.hideAdmobJNI@main"},
    {[] { HostBridge::get().showChartBoostJNI(); }, "HostUtility.showChartBoostJNI@main"},
    {[] { HostBridge::get().showAdmobInterstitialAdJNI(); },
     "HostUtility.showAdmobInterstitialAdJNI@main"},
    {[] { HostBridge::get().showMessage(); }, "HostUtility.showMessage@main"},
    {[] { HostBridge::get().getSDPictures(); }, "HostUtility.getSDPictures@main"},
    {[] { HostBridge::get().savePrintScreen(); }, "HostUtility.savePrintScreen@main"},
    {[] { HostBridge::get().sharePrintScreen(); }, "HostUtility.sharePrintScreen@main"},
    {[] { HostBridge::get().sendEmailPrintScreen(); }, "HostUtility.sendEmailPrintScreen@main"},
    {[] { HostBridge::get().showCBRewardJNI(); }, "SalonActivity.showCBRewardJNI@main"},
};

TEST_F(JniHostTest, LoadingTheLibraryStoresTheVmAndInstallsTheJavaHost) {
    EXPECT_EQ(JniHost::javaVM(), jvm->vm);
    // The flag was sampled while the VM was being set up. Asking HostBridge now would prove
    // nothing, since SetUp has installed a JniHost itself.
    EXPECT_TRUE(jvm->javaHostAfterLoad) << "JNI_OnLoad leaves the Java host installed";
}

TEST_F(JniHostTest, EachOperationReachesItsJavaMethod) {
    // On this thread FindClass sees only the class path, as a natively attached thread on a
    // phone sees only the system's classes; the bridge must go through the library's loader.
    jclass direct = env->FindClass(kHostUtilityClass);
    EXPECT_EQ(direct, nullptr);
    // The failed lookup leaves a Java exception pending, and most JNI calls are not allowed until
    // it is cleared.
    env->ExceptionClear();

    for (const CallCase& c : kCalls) {
        c.call();
        std::vector<std::string> calls = jvm->takeCalls();
        // This has to be fatal, because calls[0] below does not exist when nothing was recorded.
        ASSERT_EQ(calls.size(), 1u) << c.reached;
        EXPECT_EQ(calls[0], c.reached);
        EXPECT_FALSE(env->ExceptionCheck()) << c.reached;
    }
    EXPECT_TRUE(engine::logLines().empty());
}

// A std::thread has no JNIEnv until it is attached. The thread name in each record shows that both
// calls ran in Java on the attached thread, not on main.
TEST_F(JniHostTest, AThreadTheVmDoesNotKnowIsAttachedForItsCalls) {
    // The join comes before takeCalls, so both records are complete, and they are read on the main
    // thread, to which the fixture's env belongs.
    std::thread([] {
        HostBridge::get().showMessage();
        HostBridge::get().hideAdmobJNI();
    }).join();
    EXPECT_EQ(jvm->takeCalls(),
              (std::vector<std::string>{"HostUtility.showMessage@salon-native",
                                        "HostUtility.hideAdmobJNI@salon-native"}));
    EXPECT_TRUE(engine::logLines().empty());
}

// Runs inside a Java native method, where the VM checks the JNI local references in use.
void JNICALL callHostFromNative(JNIEnv*, jclass, jint rounds) {
    // All rounds run inside one native frame. The VM frees a frame's local references only when
    // the native method returns, so one leaked reference per call would add up to 500 here (50
    // rounds of 10 calls).
    for (jint i = 0; i < rounds; ++i)
        for (const CallCase& c : kCalls) c.call();
}

TEST_F(JniHostTest, CallsFromInsideANativeMethodLeaveNoLocalReferencesBehind) {
    // On the phone every call comes from inside one native method that never returns (the SDL
    // thread's main), so a leaked local reference would pile up for the whole game.
    jclass harness = jvm->hostClass("org.salon.beauty.test.Harness");
    // The JNI struct takes non-const char pointers, hence the casts. "(I)V" means one int in and
    // nothing back, and it must match both the Java declaration and the parameters after the
    // JNIEnv and jclass of the C++ function.
    JNINativeMethod native{const_cast<char*>("callHostFromNative"), const_cast<char*>("(I)V"),
                           reinterpret_cast<void*>(&callHostFromNative)};
    ASSERT_EQ(env->RegisterNatives(harness, &native, 1), JNI_OK);
    jmethodID run = env->GetStaticMethodID(harness, "callHostFromNative", "(I)V");
    ASSERT_NE(run, nullptr);
    // -Xcheck:jni prints its complaints on standard output and throws nothing for them, so the
    // output has to be captured to notice a leak.
    testing::internal::CaptureStdout();
    env->CallStaticVoidMethod(harness, run, static_cast<jint>(50));
    // The capture ends before the next assertion, which may leave the test early and would
    // otherwise keep standard output redirected.
    std::string vmOutput = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(harness);
    EXPECT_EQ(vmOutput.find("WARNING"), std::string::npos) << vmOutput;
    EXPECT_EQ(jvm->takeCalls().size(), 50u * std::size(kCalls));
}

// The string as Java holds it, in UTF-16, and the bytes the game must receive.
struct PathCase {
    const char* name;
    std::u16string java;
    std::string utf8;
};

TEST_F(JniHostTest, PictureFolderComesBackAsRealUtf8) {
    // JNI's own modified UTF-8 would write the emoji, a surrogate pair in UTF-16, as two
    // three-byte sequences; real UTF-8 needs the four bytes F0 9F 98 80. A surrogate without a
    // partner becomes U+FFFD, EF BF BD. The "b" after it is a separate literal because a hex
    // escape would swallow it as another digit.
    const PathCase cases[] = {
        {"ascii", u"/sdcard/Pictures/salon-1.png", "/sdcard/Pictures/salon-1.png"},
        {"outside the BMP", u"/sdcard/Bilder/Ferien ☀/photo-é😀.png",
         "/sdcard/Bilder/Ferien \xE2\x98\x80/photo-\xC3\xA9\xF0\x9F\x98\x80.png"},
        {"empty", u"", ""},
        {"lone surrogate", std::u16string(u"a") + char16_t(0xD800) + u"b",
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const PathCase& c : cases) {
        jvm->setPicturePath(&c.java);
        EXPECT_EQ(HostBridge::get().getSDPictures(), c.utf8) << c.name;
    }
    jvm->setPicturePath(nullptr);
    // A null from Java and an empty string look the same to the caller, and neither counts as a
    // fault worth a log line.
    EXPECT_EQ(HostBridge::get().getSDPictures(), "") << "null";
    EXPECT_TRUE(engine::logLines().empty());
}

// A call takes the host as a parameter, so it can run against a misconfigured host that is never
// installed.
struct BrokenCase {
    const char* name;
    void (*call)(HostBridge&);
    const char* reached;  // recorded by the Java side, or "" when nothing may run
    const char* logLine;
};

TEST_F(JniHostTest, AHostThatGetsTheBridgeWrongCostsOneLogLine) {
    JniHost::Classes classes;
    // This class exists but most of its methods are missing or have the wrong form, while the
    // activity class below does not exist at all. The two settings reach the method lookup
    // failures and the class lookup failure separately.
    classes.utility = "org/salon/beauty/test/IncompleteUtility";
    classes.activity = "org/salon/beauty/test/Nowhere";
    JniHost host(classes);
    const BrokenCase cases[] = {
        {"missing", [](HostBridge& h) { h.showAdmobJNI(); }, "",
         "JNI host: method org/salon/beauty/test/IncompleteUtility.showAdmobJNI ()V not found, "
         "skipped"},
        {"not static", [](HostBridge& h) { h.hideAdmobJNI(); }, "",
         "JNI host: method org/salon/beauty/test/IncompleteUtility.hideAdmobJNI ()V not found, "
         "skipped"},
        {"takes an argument", [](HostBridge& h) { h.showMessage(); }, "",
         "JNI host: method org/salon/beauty/test/IncompleteUtility.showMessage ()V not found, "
         "skipped"},
        {"returns an int", [](HostBridge& h) { EXPECT_EQ(h.getSDPictures(), ""); }, "",
         "JNI host: method org/salon/beauty/test/IncompleteUtility.getSDPictures "
         "()Ljava/lang/String; not found, skipped"},
        {"throws", [](HostBridge& h) { h.savePrintScreen(); },
         "IncompleteUtility.savePrintScreen@main",
         "JNI host: org/salon/beauty/test/IncompleteUtility.savePrintScreen ()V threw "
         "java.lang.IllegalStateException: no picture to save"},
        {"no class", [](HostBridge& h) { h.showCBRewardJNI(); }, "",
         "JNI host: class org/salon/beauty/test/Nowhere not found, showCBRewardJNI skipped"},
    };
    for (const BrokenCase& c : cases) {
        engine::clearLog();
        c.call(host);
        EXPECT_FALSE(env->ExceptionCheck()) << c.name;
        // Clearing after the check keeps one failing case from leaving its exception to the next.
        env->ExceptionClear();
        EXPECT_EQ(engine::logLines(), std::vector<std::string>{c.logLine}) << c.name;
        std::vector<std::string> expected;
        // An empty string means the lookup failed before any Java code ran. Only the "throws" case
        // gets as far as the Java method, so it is recorded as well as logged.
        if (*c.reached) expected.push_back(c.reached);
        EXPECT_EQ(jvm->takeCalls(), expected) << c.name;
    }
    // The VM is none the worse: the one right method still works.
    engine::clearLog();
    // The same host object is used after all the failures, which shows that a failed lookup does
    // not disable its other methods.
    host.sharePrintScreen();
    EXPECT_EQ(jvm->takeCalls(),
              std::vector<std::string>{"IncompleteUtility.sharePrintScreen@main"});
    EXPECT_TRUE(engine::logLines().empty());
}

TEST_F(JniHostTest, WithoutAVmEveryCallIsSkippedWithALogLine) {
    // The pointer is kept because the next line wipes the process-wide one that later tests depend
    // on. It is put back before the log is compared.
    JavaVM* vm = JniHost::javaVM();
    JniHost::attachToVM(nullptr, nullptr);
    HostBridge::get().showAdmobJNI();
    EXPECT_EQ(HostBridge::get().getSDPictures(), "");
    JniHost::attachToVM(vm, nullptr);
    EXPECT_EQ(engine::logLines(),
              (std::vector<std::string>{"JNI host: no Java VM, showAdmobJNI skipped",
                                        "JNI host: no Java VM, getSDPictures skipped"}));
    // Reading the record still works, because TestJvm uses its own env and not the host's VM
    // pointer.
    EXPECT_TRUE(jvm->takeCalls().empty());
}

TEST_F(JniHostTest, HostReportsFromAJavaThreadWaitForTheNextTick) {
    director()->setWinSize(engine::Size(1536, 2048));  // small scale 2
    GameScene::installBannerHandler();
    // A default thread id stands for no thread, so refreshedOn can equal mainThread only if the
    // callback really ran there.
    std::thread::id mainThread = std::this_thread::get_id(), refreshedOn;
    int refreshes = 0;
    ADManager::rewardCached = [&] {
        refreshedOn = std::this_thread::get_id();
        ++refreshes;
    };

    // The helper waits for the Java thread to end, so the unchanged values below mean that the
    // reports are queued, not merely late.
    EXPECT_EQ(jvm->reportFromHostThread(true, 2), "");
    EXPECT_EQ(GameScene::menuOffY, 0.f) << "nothing happens on the host's thread";
    EXPECT_FALSE(ADManager::getCacheRewardState());
    EXPECT_EQ(ADManager::rewardCount, 0);
    EXPECT_EQ(refreshes, 0);

    // One tick delivers both waiting reports, the banner and the reward, on this thread.
    director()->tick(testsupport::kStep);
    EXPECT_FLOAT_EQ(GameScene::menuOffY, -240.f);
    EXPECT_TRUE(ADManager::getCacheRewardState());
    EXPECT_EQ(ADManager::rewardCount, 2);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(refreshedOn, mainThread);
    // The same reference is searched again at the end of the test and must then show lines logged
    // after this point.
    const auto& lines = engine::logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "_isRewardCacheDone = true :2"), lines.end());

    EXPECT_EQ(jvm->reportFromHostThread(false, 0), "");
    // The earlier true still holds, since the new report has not been delivered.
    EXPECT_TRUE(ADManager::getCacheRewardState());
    director()->tick(testsupport::kStep);
    EXPECT_FALSE(ADManager::getCacheRewardState());
    EXPECT_EQ(ADManager::rewardCount, 0);
    // A report of false sets the count back to 0 but does not call rewardCached, so the number
    // stays at 1.
    EXPECT_EQ(refreshes, 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "_isRewardCacheDone = false"), lines.end());
}

// The result is the number of classes whose native was bound. A failure for one class does not
// stop the attempt for the other, so two bad classes give 0 and two log lines, in argument order.
TEST_F(JniHostTest, NativesForClassesThatCannotTakeThemAreLoggedAndSkipped) {
    EXPECT_EQ(JniHost::registerNatives(env, "org/salon/beauty/test/Nowhere",
                                       "org/salon/beauty/test/IncompleteUtility"),
              0);
    EXPECT_FALSE(env->ExceptionCheck());
    const auto& lines = engine::logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "JNI host: class org/salon/beauty/test/Nowhere not found, native callback not bound");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the line is the VM's own wording and is left open.
    EXPECT_EQ(lines[1].rfind("JNI host: native org/salon/beauty/test/IncompleteUtility."
                             "cacheRewardDone (ZI)V not bound: java.lang.NoSuchMethodError",
                             0),
              0u)
        << lines[1];
    // Binding the real classes again is harmless and still counts both.
    EXPECT_EQ(JniHost::registerNatives(env), 2);
}

}  // namespace
