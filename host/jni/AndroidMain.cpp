// The game's entry on the phone.
//
// SDL's Java glue (SDLActivity, which the host's SalonActivity extends) loads libSDL2.so and
// libsalon.so (our JNI_OnLoad runs then and installs the Java host), and calls SDL_main on its
// own Java thread, the "SDLThread". That thread is the engine's main thread from here on: it
// ticks the director at 1/60 s, draws and makes every host call. Touches come through SDL as
// mouse events (SDL's default touch-to-mouse mapping), the back key as a key event.
//
// The activity passes one argument, the folder it unpacked the game's assets to (the engine
// reads files by path, never from inside the APK).
#include <SDL.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/app/Director.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/sdl/SdlWindow.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlMixerAudio.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "host/jni/JniHost.h"
#include "shell/AppDelegate.h"

#ifdef __ANDROID__
#include <android/log.h>
#include <unistd.h>
#endif

namespace {

#ifdef __ANDROID__
// An app's stderr goes nowhere; the engine log writes there, so its lines are copied to logcat.
void copyStderrToLogcat() {
    static int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    dup2(pipeEnds[1], STDERR_FILENO);
    std::thread([] {
        char line[1024];
        ssize_t n;
        while ((n = read(pipeEnds[0], line, sizeof(line) - 1)) > 0) {
            if (line[n - 1] == '\n') --n;
            line[n] = '\0';
            __android_log_write(ANDROID_LOG_INFO, "salon", line);
        }
    }).detach();
}
#else
void copyStderrToLogcat() {}
#endif

constexpr float kStep = 1.f / 60.f;

}  // namespace

extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char* argv[]) {
    copyStderrToLogcat();
    if (argc < 2 || !argv[1][0]) {
        engine::log("salon: the activity passed no asset folder");
        return 1;
    }
    const std::string assetRoot = argv[1];
    // The back key reaches the game instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        engine::log("salon: SDL_Init failed: %s", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
        engine::log("salon: no display mode: %s", SDL_GetError());
        return 1;
    }

    engine::TextureCache::instance().setAssetRoot(assetRoot);
    engine::Director* director = engine::Director::getInstance();
    director->setWinSize(engine::Size(static_cast<float>(mode.w), static_cast<float>(mode.h)));
    engine::SdlWindow window;
    std::string error;
    if (!window.open("Beauty Salon", mode.w, mode.h, error)) {
        engine::log("salon: %s", error.c_str());
        return 1;
    }
    engine::Audio::install(std::make_unique<engine::SdlMixerAudio>(assetRoot));
    engine::Audio::get().setAssetRoot(assetRoot);

    // JNI_OnLoad installed the Java host; a library loaded some other way still gets one.
    if (!dynamic_cast<JniHost*>(&HostBridge::get()))
        HostBridge::install(std::make_unique<JniHost>());

    AppDelegate app;
    window.onBackground = [&app] { app.applicationDidEnterBackground(); };
    window.onForeground = [&app] { app.applicationWillEnterForeground(); };
    if (!app.applicationDidFinishLaunching()) {
        engine::log("salon: the game could not start");
        return 1;
    }

    // Paused, the app neither ticks nor draws (SDL's pump holds this thread until the activity
    // resumes); back, it goes on from where it stopped.
    engine::RefPtr<engine::Texture> frame;
    engine::runFrameLoop(
        window, *director, kStep, [] { return false; },
        [&] {
            engine::Size win = director->getWinSize();
            int w = static_cast<int>(win.width), h = static_cast<int>(win.height);
            if (!frame || frame->width() != w || frame->height() != h)
                frame = engine::Texture::createBlank(w, h);
            director->drawFrame(*frame);
            window.present(*frame);
        });
    engine::Director::reset();
    return 0;
}
