/*
 * Starts the VM once, loads the library through the host classes' own loader, and then drives the
 * Java test classes for the tests. The helpers look up a class through that loader, find a static
 * method and call it with the creating thread's env, so they must run on that thread. After a call
 * that can throw, the pending exception is turned into a test failure and cleared, which leaves
 * the VM usable. Local references are deleted by hand, because this thread never returns to Java
 * to have them freed.
 */
#include "TestJvm.h"

#include <gtest/gtest.h>

#include "host/jni/JniHost.h"
#include "host/jni/JniStrings.h"

namespace jnitest {

namespace {

// Fails the test (and clears it) when a Java exception is pending.
void expectNoException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return;
    // Describing prints the Java stack trace, which the failure message below does not carry. The
    // failure is not fatal, so callers go on and have to check their results for null.
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << what << " threw";
}

jmethodID staticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    // A null class gives a null id without touching the VM. A missing method leaves a
    // NoSuchMethodError pending, which the next line reports under the method's name.
    jmethodID id = cls ? env->GetStaticMethodID(cls, name, signature) : nullptr;
    expectNoException(env, name);
    return id;
}

bool createVm(TestJvm& jvm) {
    // The option below keeps only a pointer to this text, so the string has to live until the VM
    // has been created.
    std::string classPath = std::string("-Djava.class.path=") + SALON_JNI_LAUNCHER_JAR;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof(options) / sizeof(options[0]);
    args.options = options;
    // An option the VM does not know makes creation fail, so the tests cannot run unnoticed
    // without the JNI checks.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&jvm.vm, reinterpret_cast<void**>(&jvm.env), &args) != JNI_OK) {
        ADD_FAILURE() << "JNI_CreateJavaVM failed";
        return false;
    }
    JNIEnv* env = jvm.env;
    jclass launcher = env->FindClass("salontest/JniLauncher");
    expectNoException(env, "FindClass salontest/JniLauncher");
    jmethodID open = staticMethod(env, launcher, "open",
                                  "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/ClassLoader;");
    if (!open) return false;
    jstring hostJar = env->NewStringUTF(SALON_JNI_HOST_JAR);
    jstring library = env->NewStringUTF(SALON_JNI_LIBRARY);
    jobject loader = env->CallStaticObjectMethod(launcher, open, hostJar, library);
    expectNoException(env, "JniLauncher.open");
    env->DeleteLocalRef(hostJar);
    env->DeleteLocalRef(library);
    env->DeleteLocalRef(launcher);
    if (!loader) return false;
    // This must be read right after the library has been loaded, before a test fixture installs
    // another host.
    jvm.javaHostAfterLoad = dynamic_cast<JniHost*>(&HostBridge::get()) != nullptr;
    // A local reference is valid only on its own thread and within its frame; the global one lasts
    // for all tests and is kept until the process ends.
    jvm.loader = env->NewGlobalRef(loader);
    env->DeleteLocalRef(loader);
    return true;
}

}  // namespace

TestJvm& TestJvm::get() {
    static TestJvm jvm;
    // A static is initialised once, so a failed setup is not tried again, and each later call
    // reports the failure anew.
    static bool ready = createVm(jvm);
    if (!ready) ADD_FAILURE() << "the test VM could not be set up";
    return jvm;
}

// FindClass would not see these classes, as they are not on the class path. loadClass takes names
// with dots, where FindClass takes slashes.
jclass TestJvm::hostClass(const char* dottedName) {
    jclass loaderClass = env->GetObjectClass(loader);
    jmethodID loadClass =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    expectNoException(env, "ClassLoader.loadClass lookup");
    jstring name = env->NewStringUTF(dottedName);
    auto cls = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
    expectNoException(env, dottedName);
    env->DeleteLocalRef(name);
    return cls;
}

std::vector<std::string> TestJvm::takeCalls() {
    std::vector<std::string> calls;
    jclass log = hostClass("org.salon.beauty.test.CallLog");
    jmethodID take = staticMethod(env, log, "take", "()[Ljava/lang/String;");
    if (!take) return calls;
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(log, take));
    expectNoException(env, "CallLog.take");
    jsize n = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto call = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        calls.push_back(utf8FromJava(env, call));
        // Freed in each round, since the record can be long: the native method test leaves 500
        // entries.
        env->DeleteLocalRef(call);
    }
    if (array) env->DeleteLocalRef(array);
    env->DeleteLocalRef(log);
    return calls;
}

void TestJvm::setPicturePath(const std::u16string* path) {
    jclass log = hostClass("org.salon.beauty.test.CallLog");
    jmethodID set = staticMethod(env, log, "setPicturePath", "(Ljava/lang/String;)V");
    // NewString takes UTF-16 units and a length, so an empty path or a lone surrogate reaches Java
    // unchanged, which NewStringUTF could not do for the surrogate.
    jstring text = path ? env->NewString(reinterpret_cast<const jchar*>(path->data()),
                                         static_cast<jsize>(path->size()))
                        : nullptr;
    if (set) env->CallStaticVoidMethod(log, set, text);
    expectNoException(env, "CallLog.setPicturePath");
    if (text) env->DeleteLocalRef(text);
    env->DeleteLocalRef(log);
}

std::string TestJvm::reportFromHostThread(bool cacheDone, int count) {
    jclass harness = hostClass("org.salon.beauty.test.Harness");
    jmethodID report = staticMethod(env, harness, "reportFromHostThread", "(ZI)Ljava/lang/String;");
    std::string failure;
    if (report) {
        // The Java method returns what its thread threw as text, or null when it threw nothing. An
        // exception thrown by the method itself is a separate matter and fails the test below.
        auto thrown = static_cast<jstring>(env->CallStaticObjectMethod(
            harness, report, cacheDone ? JNI_TRUE : JNI_FALSE, static_cast<jint>(count)));
        expectNoException(env, "Harness.reportFromHostThread");
        failure = utf8FromJava(env, thrown);
        if (thrown) env->DeleteLocalRef(thrown);
    }
    env->DeleteLocalRef(harness);
    return failure;
}

}  // namespace jnitest
