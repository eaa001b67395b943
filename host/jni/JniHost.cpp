/*
 * Carries host calls from C++ into static Java methods and binds the Java natives that answer. A
 * call goes through callVoid() or getSDPictures() into a StaticCall, which gets the thread's env,
 * pushes a local frame and looks up class and method; the Java method is called only if ready()
 * holds, and returned() then deals with exceptions. The VM pointer and the class loader are shared
 * by all threads, the first as an atomic, the second under a mutex. attachToVM() has to come
 * first, since without a VM currentEnv() gives nullptr and calls are skipped.
 */
#include "host/jni/JniHost.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/Log.h"
#include "host/jni/JniStrings.h"

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

std::atomic<JavaVM*> g_vm{nullptr};
// The class loader of the application's classes (a global reference) and its loadClass.
std::mutex g_loaderMutex;
// Null until attachToVM() finds a host class. Read and replaced together with g_loadClass under
// g_loaderMutex, so the two always match.
jobject g_loader = nullptr;
jmethodID g_loadClass = nullptr;

// Detaches a thread that the bridge attached, when the thread ends.
struct ThreadAttachment {
    // Set only by currentEnv() after it attached the thread itself. It stays null on threads the
    // VM already knew, so those are not detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// What a thrown Java exception says (its toString()), then clears it.
std::string takeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    // The exception must be cleared before the lookups below, because most JNI functions may not
    // be called while one is pending; the local reference keeps the object usable.
    env->ExceptionClear();
    if (!thrown) return "an exception";
    std::string text = "an exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString() can throw as well; the text then stays "an exception" and the second
        // exception is cleared below.
        if (!env->ExceptionCheck() && described) text = utf8FromJava(env, described);
        if (described) env->DeleteLocalRef(described);
    }
    env->ExceptionClear();
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    return text;
}

// One call of a static host method: the thread's env, a local frame, the class and the method.
// ready() is false (and one line logged) when any of them is missing; the frame is popped when
// the call goes out of scope.
class StaticCall {
  public:
    // hostClass is kept by reference and the other two as bare pointers, so all three must outlive
    // this object. Each early return leaves id_ null, which is what ready() tests.
    StaticCall(const std::string& hostClass, const char* method, const char* signature)
        : hostClass_(hostClass), method_(method), signature_(signature) {
        env_ = JniHost::currentEnv();
        if (!env_) {
            if (JniHost::javaVM())
                engine::log("JNI host: cannot attach this thread to the Java VM, %s skipped",
                            method);
            else
                engine::log("JNI host: no Java VM, %s skipped", method);
            return;
        }
        if (env_->PushLocalFrame(8) != 0) {
            // A failed PushLocalFrame leaves an OutOfMemoryError pending, which would upset the
            // next JNI call on this thread.
            env_->ExceptionClear();
            engine::log("JNI host: out of Java memory, %s skipped", method);
            return;
        }
        // Set only after the push succeeded, so the destructor never pops a frame that belongs to
        // someone else.
        framePushed_ = true;
        cls_ = JniHost::findClass(env_, hostClass);
        if (!cls_) {
            engine::log("JNI host: class %s not found, %s skipped", hostClass.c_str(), method);
            return;
        }
        id_ = env_->GetStaticMethodID(cls_, method, signature);
        if (!id_) {
            // A failed lookup returns null with a Java exception pending, such as
            // NoSuchMethodError.
            env_->ExceptionClear();
            engine::log("JNI host: method %s.%s %s not found, skipped", hostClass.c_str(), method,
                        signature);
        }
    }
    ~StaticCall() {
        // Popping frees every local reference made during the call, the class and a returned
        // string included; anything needed later must be copied out before this runs.
        if (framePushed_) env_->PopLocalFrame(nullptr);
    }
    StaticCall(const StaticCall&) = delete;
    StaticCall& operator=(const StaticCall&) = delete;

    bool ready() const { return id_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass cls() const { return cls_; }
    jmethodID id() const { return id_; }

    // After the call: true when the method returned; a thrown exception is logged and cleared.
    bool returned() {
        if (!env_->ExceptionCheck()) return true;
        std::string what = takeException(env_);
        engine::log("JNI host: %s.%s %s threw %s", hostClass_.c_str(), method_, signature_,
                    what.c_str());
        return false;
    }

  private:
    const std::string& hostClass_;
    const char* method_;
    const char* signature_;
    JNIEnv* env_ = nullptr;
    bool framePushed_ = false;
    jclass cls_ = nullptr;
    jmethodID id_ = nullptr;
};

void JNICALL nativeBannerCallback(JNIEnv*, jclass) {
    HostCallbacks::bannerCallback();
}

void JNICALL nativeCacheRewardDone(JNIEnv*, jclass, jboolean cacheDone, jint count) {
    HostCallbacks::cacheRewardDone(cacheDone != JNI_FALSE, static_cast<int>(count));
}

bool registerOne(JNIEnv* env, const std::string& className, const char* name, const char* signature,
                 void* function) {
    jclass cls = JniHost::findClass(env, className);
    if (!cls) {
        engine::log("JNI host: class %s not found, native %s not bound", className.c_str(), name);
        return false;
    }
    JNINativeMethod method{const_cast<char*>(name), const_cast<char*>(signature), function};
    bool bound = env->RegisterNatives(cls, &method, 1) == JNI_OK;
    if (!bound) {
        // takeException() also clears what RegisterNatives threw, so the next class can be bound
        // with no exception pending.
        std::string what = takeException(env);
        engine::log("JNI host: native %s.%s %s not bound: %s", className.c_str(), name, signature,
                    what.c_str());
    }
    env->DeleteLocalRef(cls);
    return bound;
}

}  // namespace

JavaVM* JniHost::javaVM() {
    return g_vm.load(std::memory_order_acquire);
}

void JniHost::attachToVM(JavaVM* vm, JNIEnv* env) {
    g_vm.store(vm, std::memory_order_release);
    if (!env) return;
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    jclass classClass = env->FindClass("java/lang/Class");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID getClassLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;")
                   : nullptr;
    if (loaderClass)
        loadClass =
            env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    // One clear covers the lookups above; a failed one has left its variable null, and the loop
    // below then stops at once.
    env->ExceptionClear();
    for (const char* name : {kHostUtilityClass, kHostActivityClass, kHostBannerClass}) {
        if (!getClassLoader || !loadClass) break;
        jclass cls = env->FindClass(name);
        if (!cls) {
            env->ExceptionClear();
            continue;
        }
        jobject local = env->CallObjectMethod(cls, getClassLoader);
        if (env->ExceptionCheck()) env->ExceptionClear();
        env->DeleteLocalRef(cls);
        // getClassLoader() may return null, as it does for classes of the bootstrap loader; the
        // next name is then tried.
        if (local) {
            // A local reference would die when the native method returns and is valid on one
            // thread only; findClass() needs the loader later and from other threads.
            loader = env->NewGlobalRef(local);
            env->DeleteLocalRef(local);
            break;
        }
    }
    if (!loader) engine::log("JNI host: none of the host's classes found while loading");
    if (classClass) env->DeleteLocalRef(classClass);
    if (loaderClass) env->DeleteLocalRef(loaderClass);

    // The Java lookups are done before locking. Swapping under the lock means findClass() cannot
    // be using the old loader while its reference is deleted. When no class was found, the old
    // loader is dropped too and g_loader becomes null.
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    if (g_loader) env->DeleteGlobalRef(g_loader);
    g_loader = loader;
    g_loadClass = loader ? loadClass : nullptr;
}

JNIEnv* JniHost::currentEnv() {
    JavaVM* vm = javaVM();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (state == JNI_OK) return env;
    // Only a detached thread can be helped by attaching; another error, such as an unsupported JNI
    // version, gives up.
    if (state != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{kJniVersion, const_cast<char*>("salon-native"), nullptr};
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**.
    jint attached = vm->AttachCurrentThread(&env, &args);
#else
    jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args);
#endif
    if (attached != JNI_OK) return nullptr;
    // Arms the thread-local detacher. Later calls on this thread get JNI_OK from GetEnv and return
    // before reaching this point.
    t_attachment.vm = vm;
    return env;
}

jclass JniHost::findClass(JNIEnv* env, const std::string& name) {
    jclass found = env->FindClass(name.c_str());
    if (found) return found;
    env->ExceptionClear();

    // Held through the loadClass call, so attachToVM() cannot delete the loader meanwhile.
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    if (!g_loader) return nullptr;
    std::string dotted = name;
    // FindClass wants slashes, while ClassLoader.loadClass wants the dotted name:
    // "org/salon/beauty/HostUtility" becomes "org.salon.beauty.HostUtility".
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    jstring javaName = env->NewStringUTF(dotted.c_str());
    if (!javaName) {
        env->ExceptionClear();
        return nullptr;
    }
    jobject cls = env->CallObjectMethod(g_loader, g_loadClass, javaName);
    env->DeleteLocalRef(javaName);
    // loadClass reports an unknown class by throwing ClassNotFoundException, which is turned into
    // nullptr here.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return static_cast<jclass>(cls);
}

int JniHost::registerNatives(JNIEnv* env, const std::string& bannerClass,
                             const std::string& activityClass) {
    int bound = 0;
    if (registerOne(env, bannerClass, "callback", "()V",
                    reinterpret_cast<void*>(&nativeBannerCallback)))
        ++bound;
    if (registerOne(env, activityClass, "cacheRewardDone", "(ZI)V",
                    reinterpret_cast<void*>(&nativeCacheRewardDone)))
        ++bound;
    return bound;
}

void JniHost::callVoid(const std::string& hostClass, const char* method) {
    StaticCall call(hostClass, method, "()V");
    if (!call.ready()) return;
    call.env()->CallStaticVoidMethod(call.cls(), call.id());
    // The result is not needed, but the call is: it logs and clears a thrown exception that would
    // otherwise stay pending.
    call.returned();
}

void JniHost::showAdmobJNI() {
    callVoid(classes_.utility, "showAdmobJNI");
}
void JniHost::hideAdmobJNI() {
    callVoid(classes_.utility, "hideAdmobJNI");
}
void JniHost::showChartBoostJNI() {
    callVoid(classes_.utility, "showChartBoostJNI");
}
void JniHost::showAdmobInterstitialAdJNI() {
    callVoid(classes_.utility, "showAdmobInterstitialAdJNI");
}
void JniHost::showMessage() {
    callVoid(classes_.utility, "showMessage");
}
void JniHost::savePrintScreen() {
    callVoid(classes_.utility, "savePrintScreen");
}
void JniHost::sharePrintScreen() {
    callVoid(classes_.utility, "sharePrintScreen");
}
void JniHost::sendEmailPrintScreen() {
    callVoid(classes_.utility, "sendEmailPrintScreen");
}
void JniHost::showCBRewardJNI() {
    callVoid(classes_.activity, "showCBRewardJNI");
}

std::string JniHost::getSDPictures() {
    StaticCall call(classes_.utility, "getSDPictures", "()Ljava/lang/String;");
    if (!call.ready()) return {};
    auto path = static_cast<jstring>(call.env()->CallStaticObjectMethod(call.cls(), call.id()));
    if (!call.returned()) return {};
    // The std::string is built before call's destructor pops the frame that holds path. A null
    // path converts to an empty string.
    return utf8FromJava(call.env(), path);
}
