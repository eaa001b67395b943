// The library's entry when a Java VM loads it (System.loadLibrary("salon") on the phone): the
// VM is kept for the host calls, the two call-backs are bound, and the Java host takes over.
#include <memory>

#include "host/jni/JniHost.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    JniHost::attachToVM(vm, env);
    JniHost::registerNatives(env);
    HostBridge::install(std::make_unique<JniHost>());
    return JNI_VERSION_1_6;
}
