// build/salon: the desktop game, and the headless runner that tests drive through scripts.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/GameBoot.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/RoundTrips.h"
#include "app/Runner.h"
#include "engine/app/Director.h"
#include "engine/app/sdl/SdlDialog.h"
#include "engine/app/sdl/SdlWindow.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/sdl/SdlMixerAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace {

// The link in /proc leads to the real executable, so the assets folder is found whatever the
// working directory is: build/salon gives build/assets. If the link cannot be resolved, argv[0] is
// taken relative to the working directory.
std::string defaultAssetFolder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0);
    return (exe.parent_path() / "assets").string();
}

// False means the file could not be opened. An empty file succeeds with empty text, which parses
// to a script without commands.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Real time: input from the window, a fixed 1/60 s clock caught up to the wall clock.
void playInteractive(engine::SdlWindow& window, runner::Runner& runner, const bool& quitRequested) {
    using clock = std::chrono::steady_clock;
    engine::Director* director = engine::Director::getInstance();
    // The moment the next tick is due. It moves on by whole steps rather than from the current
    // time, so small delays in sleeping do not add up.
    auto next = clock::now();
    const auto step =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(runner::kStep));
    while (true) {
        // quitRequested refers to a flag in main that the host's quit callback sets, so it is read
        // again on each pass. A quit asked for during a tick takes effect at the next pass.
        if (window.pollEvents(true) || quitRequested) return;
        int caughtUp = 0;
        // Waking 40 ms after next runs three ticks, due at 0, 16.7 and 33.3 ms, and leaves next at
        // 50 ms. The limit of five keeps a long stall from holding up input.
        while (clock::now() >= next && caughtUp < 5) {
            director->tick(runner::kStep);
            next += step;
            ++caughtUp;
        }
        if (caughtUp == 5) next = clock::now();  // after a stall, do not race to catch up
        // Drawn at most once per pass, after the ticks, so catching up does not multiply the cost
        // of drawing.
        if (director->isAnimating()) window.present(runner.renderFrame());
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

// Options and script are checked before the engine is set up, so a mistake there is reported
// without opening a window. The exit status is 2 for bad usage or a script that cannot be read,
// parsed or played. It is 1 when the window or the game cannot start, the monkey gets stuck or the
// round trips fail, and otherwise 0.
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
        // No options and no error text means that only the usage text is wanted, which counts as
        // success.
        return error.empty() ? 0 : 2;
    }

    // Each test adds 0 or 1, so --monkey together with --script gives 2 and is refused.
    if ((options->monkey > 0) + (options->roundTrips > 0) + !options->script.empty() > 1) {
        std::fprintf(stderr,
                     "salon: --monkey, --round-trips and --script cannot be used together\n");
        return 2;
    }
    // Stays empty without --script. A script with no commands still fills it, so the run is
    // treated as scripted and does not turn interactive.
    std::optional<runner::Script> script;
    if (!options->script.empty()) {
        std::string text;
        if (!readFile(options->script, text)) {
            std::fprintf(stderr, "salon: %s: cannot read the script\n", options->script.c_str());
            return 2;
        }
        runner::ParseError parseError;
        script = runner::parseScript(text, parseError);
        if (!script) {
            std::fprintf(stderr, "salon: %s:%d: %s\n", options->script.c_str(), parseError.line,
                         parseError.message.c_str());
            return 2;
        }
    }

    // Seeded before the game starts, so that random numbers drawn during the start follow the seed
    // too. The monkey and the round trips get the same seed below.
    engine::seedRandom(options->seed);
    const std::string assetRoot =
        options->assets.empty() ? defaultAssetFolder(argv[0]) : options->assets;
    engine::TextureCache::instance().setAssetRoot(assetRoot);
    // A negative budget leaves the cache's own setting alone. The shift turns MiB into bytes, 64
    // becoming 67108864, and the cast comes first because 2048 shifted as an int would overflow.
    if (options->pictureBudgetMB >= 0)
        engine::TextureCache::instance().setUnusedBudget(
            static_cast<size_t>(options->pictureBudgetMB) << 20);
    engine::Director* director = engine::Director::getInstance();
    director->setWinSize(
        engine::Size(static_cast<float>(options->width), static_cast<float>(options->height)));

    std::unique_ptr<engine::Frontend> frontend;
    // Borrowed from frontend, which owns the window until main returns. Null means a headless run.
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
        // The pointer has to be taken before the move, which leaves sdl null.
        window = sdl.get();
        frontend = std::move(sdl);
        // Installed ahead of the Audio::get() calls below, so that the asset root reaches this
        // back end and not the one it replaces.
        engine::Audio::install(std::make_unique<engine::SdlMixerAudio>(assetRoot));
    }
    // Headless runs keep the recording back end: no sound device, every call in the dump.
    engine::Audio::get().setAssetRoot(assetRoot);
    if (engine::RecordingAudio* recording = engine::Audio::get().recording())
        recording->setClock([director] { return director->getTotalTime(); });

    // Any scripted or monkey run uses the recording host, so it never waits on a dialog.
    bool quitRequested = false;
    GameBoot boot;
    if (options->headless || script || options->monkey > 0 || options->roundTrips > 0) {
        boot = startHeadlessGame(options->out);
    } else {
        // Headless runs took the branch above, so window is not null when the callbacks are set
        // here.
        DesktopHost::Config config;
        config.simulateAds = options->simulateAds;
        config.ask = engine::showButtonDialog;
        // Only raises a flag, so that playInteractive returns and main can finish in its normal
        // order. The flag is a local of main and outlives the game loop.
        config.quit = [&quitRequested] { quitRequested = true; };
        window->onBackground = gameDidEnterBackground;
        window->onForeground = gameWillEnterForeground;
        boot = startDesktopGame(config);
    }
    if (!boot.launched) {
        std::fprintf(stderr, "salon: the game could not start\n");
        return 1;
    }

    runner::RunnerOptions runOptions;
    runOptions.outDir = options->out;
    runOptions.dump = boot.dump;
    runOptions.hostEvent = boot.hostEvent;
    // The runner is given the front end by reference. Being declared later it is destroyed first,
    // so keep this order.
    runner::Runner runner(*frontend, runOptions);

    int status = 0;
    if (options->monkey > 0) {
        runner::MonkeyOptions monkeyOptions;
        monkeyOptions.events = options->monkey;
        monkeyOptions.seed = options->seed;
        monkeyOptions.hostEvent = boot.hostEvent;
        runner::MonkeySummary summary = runner::runMonkey(runner, monkeyOptions);
        std::fputs(summary.text().c_str(), stdout);
        std::fflush(stdout);
        if (summary.stuck) status = 1;
    } else if (options->roundTrips > 0) {
        runner::RoundTripOptions tripOptions;
        tripOptions.trips = options->roundTrips;
        tripOptions.seed = options->seed;
        // Each line is flushed at once, so progress shows up during a long run even when the
        // output goes to a pipe or a file.
        tripOptions.print = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
        if (!runner::runRoundTrips(runner, tripOptions).ok) status = 1;
    } else if (script) {
        // Tested before the window branch, so a script given without --headless plays in the
        // window and does not wait for a player.
        if (!runner.play(*script, error)) {
            std::fprintf(stderr, "salon: %s:%s\n", options->script.c_str(), error.c_str());
            status = 2;
        }
    } else if (window) {
        playInteractive(*window, runner, quitRequested);
    } else {
        std::fprintf(stderr, "salon: --headless needs --script FILE\n");
        status = 2;
    }
    // Done by hand while the runner and the front end still exist, as they are destroyed only when
    // main returns.
    engine::Director::reset();
    return status;
}
