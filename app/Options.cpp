/*
 * Turns the argument list into an Options value in one pass from left to right, stopping at the
 * first argument it cannot take. An option with a value fetches it through a lambda that also
 * moves the loop on, and whole numbers are checked against their range on the way. When an option
 * is repeated, the last one wins.
 */
#include "app/Options.h"

#include <string>

#include "app/Numbers.h"
#include "engine/io/AssetFile.h"

namespace runner {

const char* usage() {
    return "usage: salon [--headless] [--size WxH] [--seed N] [--assets DIR] [--script FILE] "
           "[--out DIR]\n"
           "             [--simulate-ads] [--desktop-host] [--monkey N [--fast-fingers]]\n"
           "             [--round-trips N] [--picture-budget MB]\n";
}

namespace {

// "--seed must be a whole number from 0 to 4294967295, got "x"".
std::string rangeError(const std::string& name, long long lo, long long hi,
                       const std::string& value) {
    return name + " must be a whole number from " + std::to_string(lo) + " to " +
           std::to_string(hi) + ", got " + engine::quotedText(value);
}

// WxH, each side a whole number from 16 to 8192.
bool parseSize(const std::string& text, int& width, int& height) {
    // The first x splits the text: "800x600" gives 800 and 600, while "800x600x2" is refused
    // because "600x2" is not a whole number.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto w = parseWholeNumber(text.substr(0, x), kMinSide, kMaxSide);
    auto h = parseWholeNumber(text.substr(x + 1), kMinSide, kMaxSide);
    // Both sides are read before either is stored, so a bad height leaves width and height as they
    // were.
    if (!w || !h) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as it stands, even one that starts with dashes, and moves i onto
        // it so that the loop does not read it again as an option. Call it once per option.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        // A whole-number option: its value, checked against its range.
        auto number = [&](long long lo, long long hi) -> std::optional<long long> {
            const char* v = value(a.c_str());
            if (!v) return std::nullopt;
            auto n = parseWholeNumber(v, lo, hi);
            // A missing value has already set its own error above, so the range message is only
            // for text that was there and did not fit.
            if (!n) error = rangeError(a, lo, hi, v);
            return n;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--simulate-ads") {
            o.simulateAds = true;
        } else if (a == "--fast-fingers") {
            o.fastFingers = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--desktop-host") {
            o.desktopHost = true;
        } else if (a == "--size") {
            const char* v = value("--size");
            if (!v) return std::nullopt;
            if (!parseSize(v, o.width, o.height)) {
                error = "--size must be WxH with each side a whole number from " +
                        std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + ", got " +
                        engine::quotedText(v);
                return std::nullopt;
            }
            o.sizeGiven = true;
        } else if (a == "--seed") {
            auto n = number(0, 4294967295LL);
            if (!n) return std::nullopt;
            o.seed = static_cast<unsigned>(*n);
        } else if (a == "--monkey") {
            auto n = number(1, 100000000);
            if (!n) return std::nullopt;
            o.monkey = static_cast<long>(*n);
        } else if (a == "--round-trips") {
            auto n = number(1, 1000000);
            if (!n) return std::nullopt;
            o.roundTrips = static_cast<long>(*n);
        } else if (a == "--picture-budget") {
            // 0 is a real budget, distinct from the default of -1, which the range keeps from
            // being given by hand.
            auto n = number(0, 4096);
            if (!n) return std::nullopt;
            o.pictureBudgetMB = static_cast<long>(*n);
        } else if (a == "--assets" || a == "--script" || a == "--out") {
            const char* v = value(a.c_str());
            if (!v) return std::nullopt;
            (a == "--assets" ? o.assets : a == "--script" ? o.script : o.out) = v;
        } else if (a == "--help" || a == "-h") {
            // Arguments before this one have already been read, so "--seed x --help" still reports
            // the bad seed.
            error = "";
            return std::nullopt;
        } else {
            error = "unknown argument " + engine::quotedText(a);
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace runner
