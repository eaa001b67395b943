// Command line of build/salon.
#pragma once

#include <optional>
#include <string>

namespace runner {

struct Options {
    bool headless = false;
    int width = 768;
    int height = 1024;
    unsigned seed = 1;
    std::string assets;  // empty: the "assets" folder beside the program
    std::string script;
    std::string out = "out";
    bool simulateAds = false;
    // --monkey N: play N random events headless (app/Monkey.h) instead of a script.
    long monkey = 0;
    // --round-trips N: go from the street to every room and back N times headless, printing
    // resident memory (app/RoundTrips.h).
    long roundTrips = 0;
    // --picture-budget MB: bytes of pictures nothing shows that the texture cache keeps; -1 is
    // the cache's own default.
    long pictureBudgetMB = -1;
};

// Returns nothing and sets error on a bad argument.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usage();

}  // namespace runner
