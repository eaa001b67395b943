/*
 * Starts the application on a chosen host and turns script events into host call-backs. Both start
 * functions install their host first and then go through launch, which builds the AppDelegate,
 * runs its launch step and returns the dump closures and the event handler. Those closures look up
 * the current objects when they are called, so a dump shows the state at that moment. The two
 * background and foreground functions do nothing when there is no AppDelegate instance.
 */
#include "app/GameBoot.h"

#include <charconv>
#include <memory>

#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Log.h"
#include "host/RecordingHost.h"
#include "services/GameData.h"
#include "shell/AppDelegate.h"

namespace {
std::unique_ptr<AppDelegate>& application() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}

// Puts a space before each argument, so the text can follow "got" directly and is empty when there
// are no arguments.
std::string joined(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& a : args) out += " " + a;
    return out;
}

GameBoot launch() {
    GameBoot boot;
    boot.dump.game = [] { return GameData::getInstance()->toJson(); };
    boot.dump.host = [] {
        auto* recording = dynamic_cast<RecordingHost*>(&HostBridge::get());
        return recording ? recording->toJson() : nlohmann::json::array();
    };
    boot.dump.sounds = [] {
        engine::RecordingAudio* rec = engine::Audio::get().recording();
        return rec ? rec->toJson() : nlohmann::json::array();
    };
    boot.hostEvent = [](const std::string& event, const std::vector<std::string>& args) {
        deliverHostEvent(event, args);
    };
    // The old object goes before the new one is built; the assignment alone would construct the
    // second while the first still lived.
    application().reset();
    application() = std::make_unique<AppDelegate>();
    boot.launched = application()->applicationDidFinishLaunching();
    return boot;
}
}  // namespace

GameBoot startHeadlessGame(const std::string& outDir) {
    HostBridge::install(std::make_unique<RecordingHost>(outDir + "/pictures"));
    if (engine::RecordingAudio* rec = engine::Audio::get().recording()) {
        // The clock looks the director up at each call and reads 0.0 while none is alive.
        rec->setClock([] {
            engine::Director* director = engine::Director::getInstanceIfAlive();
            return director ? director->getTotalTime() : 0.0;
        });
    }
    return launch();
}

GameBoot startDesktopGame(DesktopHost::Config config) {
    HostBridge::install(std::make_unique<DesktopHost>(std::move(config)));
    return launch();
}

void gameDidEnterBackground() {
    if (AppDelegate* app = AppDelegate::getInstance()) app->applicationDidEnterBackground();
}

void gameWillEnterForeground() {
    if (AppDelegate* app = AppDelegate::getInstance()) app->applicationWillEnterForeground();
}

bool deliverHostEvent(const std::string& event, const std::vector<std::string>& args) {
    if (event == "banner-shown") {
        if (!args.empty()) {
            engine::log("host banner-shown: takes no arguments, got%s", joined(args).c_str());
            return false;
        }
        HostCallbacks::bannerCallback();
        return true;
    }
    if (event == "reward-cached") {
        int count = 0;
        bool ok = args.size() == 2 && (args[0] == "true" || args[0] == "false");
        if (ok) {
            const std::string& n = args[1];
            // The whole word must be a number: "12x" stops before the end, an empty word gives an
            // error code, and so does a value too large for int.
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), count);
            ok = ec == std::errc() && end == n.data() + n.size();
        }
        if (!ok) {
            engine::log("host reward-cached: expected true|false COUNT, got%s",
                        joined(args).c_str());
            return false;
        }
        HostCallbacks::cacheRewardDone(args[0] == "true", count);
        return true;
    }
    engine::log("host %s: unknown host event", event.c_str());
    return false;
}
