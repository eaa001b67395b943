// Command line of build/salon.
#pragma once

#include <optional>
#include <string>

namespace runner {

// The window's sides, in pixels.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;

struct Options {
    bool headless = false;
    int width = 768;
    int height = 1024;
    // Whether --size was given; a window without it opens at the screen's own best size.
    bool sizeGiven = false;
    unsigned seed = 1;
    std::string assets;  // empty: the installed or built folder (app/AssetFolder.h)
    std::string script;
    std::string out = "out";
    bool simulateAds = false;
    // --verbose: the engine's progress lines reach stderr too, not only the log.
    bool verbose = false;
    // --desktop-host: scripted runs use the desktop host and its own screens, with the picture
    // folder under OUT/pictures and e-mail through whatever xdg-email is on PATH.
    bool desktopHost = false;
    // --monkey N: play N random events headless (app/Monkey.h) instead of a script.
    long monkey = 0;
    // --fast-fingers: the monkey also taps buttons two or three times in a row and checks the
    // invariants after every event (app/Invariants.h).
    bool fastFingers = false;
    // --round-trips N: go from the street to every room and back N times headless, printing
    // resident memory (app/RoundTrips.h).
    long roundTrips = 0;
    // --picture-budget MB: bytes of pictures nothing shows that the texture cache keeps; -1 is
    // the cache's own default.
    long pictureBudgetMB = -1;
};

// Returns nothing and sets error on a bad argument. Numbers are read strictly (app/Numbers.h)
// and a value out of its range is refused with the range; "--help" returns nothing with an
// empty error.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usage();

}  // namespace runner
