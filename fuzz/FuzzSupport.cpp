#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/TextureCache.h"

namespace fuzz {

const char* const kPictures[] = {"dot.png", "box.png", "figure.png", nullptr};
const char* const kParticleFile = "burst.plist";

void init() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::setLogToStderr(false);
    engine::TextureCache::instance().setAssetRoot(SALON_FUZZ_DATA);
}

void endInput() {
    // The cache is emptied too, so that every input starts from the same state and a saved
    // input fails the same way when it is run on its own.
    engine::TextureCache::instance().removeAll();
    engine::AutoreleasePool::drain();
    engine::clearLog();
}

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "\n*** fuzz target: %s\n", what);
    if (!detail.empty()) std::fprintf(stderr, "*** %s\n", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string knownName(const std::string& name, bool picture) {
    if (picture) {
        for (const char* const* p = kPictures; *p; ++p)
            if (name == *p) return name;
        return "missing.png";
    }
    return name == kParticleFile ? name : "missing.plist";
}

}  // namespace fuzz
