// The engine tests' operator new: malloc, except for the one allocation a test asked to fail.
// Every plain, array, sized and nothrow form is replaced, so each C++ allocation of the program
// passes here and is freed by free() (a sanitizer would see a library form paired with ours).
// The forms with an alignment are the library's, allocating and freeing on their own.
#include "engine/core/FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace {
// Allocations left before the failing one; 0 when none is armed.
thread_local size_t tCountdown = 0;
thread_local bool tFailed = false;
}  // namespace

namespace testsupport {

void failAllocation(size_t count) {
    tFailed = false;
    tCountdown = count;
}

void stopFailingAllocations() {
    tCountdown = 0;
}

bool allocationFailed() {
    return tFailed;
}

}  // namespace testsupport

void* operator new(std::size_t size) {
    if (tCountdown > 0 && --tCountdown == 0) {
        tFailed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
