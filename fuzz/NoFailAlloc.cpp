// The plain variants: allocations never fail on purpose.
#include "fuzz/FuzzSupport.h"

namespace fuzz {

bool allocFailuresEnabled() {
    return false;
}
AllocFailureScope::AllocFailureScope(const uint8_t*, size_t) {}
AllocFailureScope::~AllocFailureScope() {}
size_t AllocFailureScope::failures() {
    return 0;
}

}  // namespace fuzz
