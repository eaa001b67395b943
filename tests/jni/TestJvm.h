// One Java VM for the whole test program (a process can hold only one, and never a second
// after the first is gone), made on first use on the calling thread with -Xcheck:jni.
//
// The VM's class path holds only the launcher; the test host classes (org.salon.beauty.*, which
// record every call) come through a class loader of their own, and the library under test is
// loaded from inside it with System.load, so the VM runs the library's JNI_OnLoad as a phone
// would.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace jnitest {

struct TestJvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;     // the creating thread's
    jobject loader = nullptr;  // global reference: the host classes' loader
    // Whether the installed host was the JNI one right after the VM loaded the library.
    bool javaHostAfterLoad = false;

    // The VM, the host classes and the library; fails the current test when any is missing.
    static TestJvm& get();

    // A host class by its dotted name, through the host classes' loader (a local reference).
    jclass hostClass(const char* dottedName);
    // The host calls recorded since the last take, as "Class.method@thread".
    std::vector<std::string> takeCalls();
    // What the test HostUtility.getSDPictures returns; nullptr makes it return null.
    void setPicturePath(const std::u16string* path);
    // Reports the banner and cacheRewardDone(cacheDone, count) from a new Java thread and waits
    // for it; returns what that thread threw, or "" when nothing.
    std::string reportFromHostThread(bool cacheDone, int count);
};

}  // namespace jnitest
