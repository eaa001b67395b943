/*
 * Turns the command line into an Options value, or into no value plus a message. parseOptions
 * walks the arguments once, and options that take a value fetch it through a small helper that
 * also moves the index on. The first bad argument ends the parse, so no partly filled result gets
 * out. When an option is repeated, the last one wins.
 */
#include "app/Options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace runner {

const char* usage() {
    return "usage: salon [--headless] [--size WxH] [--seed N] [--assets DIR] [--script FILE] "
           "[--out DIR]\n"
           "             [--simulate-ads] [--monkey N] [--round-trips N] [--picture-budget MB]\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advancing i here keeps the loop from reading the value as an option. It takes the next
        // word whatever it looks like, so "--out --headless" uses "--headless" as the directory.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--simulate-ads") {
            o.simulateAds = true;
        } else if (a == "--size") {
            const char* v = value("--size");
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c detects trailing text: "800x600" fills two fields and passes,
            // "800x600px" fills three and "800" only one, so both are refused.
            if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 ||
                h > 8192) {
                error = std::string("--size must be WxH between 16 and 8192, got \"") + v + "\"";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return std::nullopt;
            char* end = nullptr;
            unsigned long s = std::strtoul(v, &end, 10);
            // strtoul accepts a minus sign and wraps the value round, so the sign has to be
            // refused separately.
            if (*end != '\0' || *v == '-') {
                error = std::string("--seed must be a whole number, got \"") + v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(s);
        } else if (a == "--monkey") {
            const char* v = value("--monkey");
            if (!v) return std::nullopt;
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            // end == v catches an empty value, where *end is already the terminator. A number too
            // large for long comes back as the largest long and fails the range test.
            if (*end != '\0' || end == v || n < 1 || n > 100000000) {
                error =
                    std::string("--monkey must be a number of events from 1 to 100000000, got \"") +
                    v + "\"";
                return std::nullopt;
            }
            o.monkey = n;
        } else if (a == "--round-trips" || a == "--picture-budget") {
            const char* v = value(a.c_str());
            if (!v) return std::nullopt;
            const bool trips = a == "--round-trips";
            // A budget of 0 is allowed, while at least one round trip is required.
            const long lo = trips ? 1 : 0, hi = trips ? 1000000 : 4096;
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            if (*end != '\0' || end == v || n < lo || n > hi) {
                error = a + " must be a number from " + std::to_string(lo) + " to " +
                        std::to_string(hi) + ", got \"" + v + "\"";
                return std::nullopt;
            }
            (trips ? o.roundTrips : o.pictureBudgetMB) = n;
        } else if (a == "--assets" || a == "--script" || a == "--out") {
            const char* v = value(a.c_str());
            if (!v) return std::nullopt;
            (a == "--assets" ? o.assets : a == "--script" ? o.script : o.out) = v;
        } else if (a == "--help" || a == "-h") {
            // The empty message lets the caller tell a request for help from a mistake, since both
            // return no options.
            error = "";
            return std::nullopt;
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace runner
