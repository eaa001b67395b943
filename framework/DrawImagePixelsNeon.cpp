// Whether the painting engine's NEON kernels run (DrawImagePixelsNeon.h).
#include "framework/DrawImagePixelsNeon.h"

#include "framework/DrawImagePixels.h"

#if DRAWPIXELS_NEON && !defined(__aarch64__)
#include <asm/hwcap.h>
#include <sys/auxv.h>
#endif

namespace drawpixels {

namespace {
// Where DRAWPIXELS_NEON is 0, nothing in this file reads the flag.
bool neonAllowed = true;
}  // namespace

void allowNeon(bool allowed) {
    neonAllowed = allowed;
}

#if DRAWPIXELS_NEON
bool neon::enabled() {
#if defined(__aarch64__)
    return neonAllowed;
#else
    // Asked of the system once, on the first call; later calls reuse the answer.
    static const bool has = (getauxval(AT_HWCAP) & HWCAP_NEON) != 0;
    // allowNeon(true) therefore cannot start the kernels on a processor without NEON.
    return has && neonAllowed;
#endif
}
#endif

}  // namespace drawpixels
