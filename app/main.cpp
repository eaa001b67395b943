// build/salon: the desktop game, and the headless runner that tests drive through scripts.
#include <malloc.h>

#include <cstdio>

#include "app/AssetFolder.h"
#include "app/GameBoot.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/RoundTrips.h"
#include "app/Runner.h"
#include "engine/app/Director.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/sdl/SdlWindow.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/sdl/SdlMixerAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/AssetFile.h"
#include "engine/io/RegularFile.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace {

// Where an installed copy keeps its assets, from the program's folder (set by cmake/Install.cmake).
#ifndef SALON_INSTALLED_ASSETS
#define SALON_INSTALLED_ASSETS "../share/beauty-salon/assets"
#endif
#ifndef SALON_VERSION
#define SALON_VERSION "0"
#endif

// Real time: input from the window, a fixed 1/60 s clock caught up to the wall clock, held while
// the window is in the background.
void playInteractive(engine::SdlWindow& window, runner::Runner& runner, const bool& quitRequested) {
    engine::runFrameLoop(
        window, *engine::Director::getInstance(), runner::kStep,
        [&quitRequested] { return quitRequested; },
        [&window, &runner] { window.present(runner.renderFrame()); });
}

}  // namespace

int main(int argc, char** argv) {
#ifdef M_MMAP_THRESHOLD
    // Pictures come and go as the texture cache trims. After the first large free, glibc would
    // raise its mmap threshold and serve later pictures from the heap, where freed ones stay
    // resident as holes; a fixed threshold keeps every block of 1 MiB or more in a mapping of
    // its own, handed back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    std::string error;
    std::optional<runner::Options> options = runner::parseOptions(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "salon: %s\n", error.c_str());
        std::fputs(runner::usage(), stderr);
        return error.empty() ? 0 : 2;
    }

    if (options->fastFingers && options->monkey == 0) {
        std::fprintf(stderr, "salon: --fast-fingers needs --monkey N\n");
        return 2;
    }
    if ((options->monkey > 0) + (options->roundTrips > 0) + !options->script.empty() > 1) {
        std::fprintf(stderr,
                     "salon: --monkey, --round-trips and --script cannot be used together\n");
        return 2;
    }
    std::optional<runner::Script> script;
    const std::string scriptName = engine::readableText(options->script);
    if (!options->script.empty()) {
        std::string text, reason;
        if (!engine::readRegularFile(options->script, engine::kMaxScriptBytes, text, reason)) {
            std::fprintf(stderr, "salon: %s: cannot read the script: %s\n", scriptName.c_str(),
                         reason.c_str());
            return 2;
        }
        runner::ParseError parseError;
        script = runner::parseScript(text, parseError);
        if (!script) {
            std::fprintf(stderr, "salon: %s:%d: %s\n", scriptName.c_str(), parseError.line,
                         parseError.message.c_str());
            return 2;
        }
    }

    engine::seedRandom(options->seed);
    engine::setLogEchoesProgress(options->verbose);
    const std::string assetRoot =
        options->assets.empty()
            ? runner::findAssetFolder(runner::programFile(argv[0]), SALON_INSTALLED_ASSETS).string()
            : options->assets;
    // The one line a quiet run prints; faults follow it, progress lines only with --verbose.
    std::fprintf(stderr, "salon %s: assets in %s\n", SALON_VERSION, assetRoot.c_str());
    engine::TextureCache::instance().setAssetRoot(assetRoot);
    if (options->pictureBudgetMB >= 0)
        engine::TextureCache::instance().setUnusedBudget(
            static_cast<size_t>(options->pictureBudgetMB) << 20);
    // The played game opens at the screen's best size; scripts keep the size they were written
    // for (768 x 1024 unless --size says otherwise).
    const bool played = !options->headless && options->script.empty() && options->monkey == 0 &&
                        options->roundTrips == 0;
    if (played && !options->sizeGiven &&
        !engine::SdlWindow::firstFrameSize(options->width, options->height, error)) {
        std::fprintf(stderr,
                     "salon: %s\nsalon: without a display, try: salon --headless --script FILE\n",
                     error.c_str());
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setWinSize(
        engine::Size(static_cast<float>(options->width), static_cast<float>(options->height)));

    std::unique_ptr<engine::Frontend> frontend;
    engine::SdlWindow* window = nullptr;
    if (options->headless) {
        frontend = std::make_unique<engine::HeadlessFrontend>();
    } else {
        auto sdl = std::make_unique<engine::SdlWindow>();
        if (!sdl->open("Beauty Salon", options->width, options->height, error)) {
            std::fprintf(
                stderr,
                "salon: %s\nsalon: without a display, try: salon --headless --script FILE\n",
                error.c_str());
            return 1;
        }
        window = sdl.get();
        frontend = std::move(sdl);
        engine::Audio::install(std::make_unique<engine::SdlMixerAudio>(assetRoot));
    }
    // Headless runs keep the recording back end: no sound device, every call in the dump.
    engine::Audio::get().setAssetRoot(assetRoot);
    if (engine::RecordingAudio* recording = engine::Audio::get().recording())
        recording->setClock([director] { return director->getTotalTime(); });

    // Scripted and monkey runs use the recording host unless --desktop-host asks for the
    // desktop host's own screens; then pictures go to OUT/pictures and e-mail is waited for.
    bool quitRequested = false;
    const bool scripted =
        options->headless || script || options->monkey > 0 || options->roundTrips > 0;
    GameBoot boot;
    if (scripted && !options->desktopHost) {
        boot = startHeadlessGame(options->out);
    } else {
        DesktopHost::Config config;
        config.simulateAds = options->simulateAds;
        config.quit = [&quitRequested] { quitRequested = true; };
        if (scripted) {
            config.picturesDir = options->out + "/pictures";
            config.waitForMail = true;
            config.questionSeed = options->seed;
        }
        if (window) {
            window->onBackground = gameDidEnterBackground;
            window->onForeground = gameWillEnterForeground;
        }
        boot = startDesktopGame(config);
    }
    if (!boot.launched) {
        std::fprintf(stderr, "salon: the game could not start\n");
        return 1;
    }

    runner::RunnerOptions runOptions;
    runOptions.outDir = options->out;
    runOptions.dump = boot.dump;
    if (window) runOptions.dump.window = [window] { return window->describe(); };
    runOptions.hostEvent = boot.hostEvent;
    runner::Runner runner(*frontend, runOptions);

    int status = 0;
    if (options->monkey > 0) {
        runner::MonkeyOptions monkeyOptions;
        monkeyOptions.events = options->monkey;
        monkeyOptions.seed = options->seed;
        monkeyOptions.hostEvent = boot.hostEvent;
        monkeyOptions.fastFingers = options->fastFingers;
        monkeyOptions.dumpDir = options->out;
        monkeyOptions.dump = boot.dump;
        runner::MonkeySummary summary = runner::runMonkey(runner, monkeyOptions);
        // A broken invariant is one line; a run that ends otherwise prints its summary.
        std::fputs(summary.broken ? (summary.breachLine + "\n").c_str() : summary.text().c_str(),
                   stdout);
        std::fflush(stdout);
        if (summary.stuck || summary.broken) status = 1;
    } else if (options->roundTrips > 0) {
        runner::RoundTripOptions tripOptions;
        tripOptions.trips = options->roundTrips;
        tripOptions.seed = options->seed;
        tripOptions.print = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
        if (!runner::runRoundTrips(runner, tripOptions).ok) status = 1;
    } else if (script) {
        if (!runner.play(*script, error)) {
            std::fprintf(stderr, "salon: %s:%s\n", scriptName.c_str(), error.c_str());
            status = 2;
        }
    } else if (window) {
        playInteractive(*window, runner, quitRequested);
    } else {
        std::fprintf(stderr, "salon: --headless needs --script FILE\n");
        status = 2;
    }
    engine::Director::reset();
    return status;
}
