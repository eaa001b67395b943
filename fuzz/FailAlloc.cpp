// The allocation-failure variants: operator new (every form) and pugixml's allocator fail now
// and then while an AllocFailureScope is armed.
//
// malloc itself is the sanitizer's and cannot be replaced here, so libpng's and zlib's own
// allocations never fail; everything the engine allocates in C++ (strings, vectors, JSON trees,
// property-list values, nodes) and every XML node pugixml makes can.
//
// Two ways of failing, chosen by the input's seed: exactly the k-th allocation of the input
// (k from 0 to 1023, which walks every early failure point), or each allocation with a chance of
// 1 in 8, 32 or 256.
//
// Allocations at one known site are spared, because failing it gives the same finding again
// and again and would hide every other path behind it (see docs/reliability.md): the work stack
// that nlohmann::json's destructor allocates to free a tree without recursing. A destructor
// cannot report a failure, so std::bad_alloc there ends the program in std::terminate whatever
// the reader does.
// The check walks the stack only when an allocation is about to fail, and needs the program's
// symbols exported (-rdynamic).
#include <dlfcn.h>
#include <execinfo.h>

#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>

#include <pugixml.hpp>

#include "fuzz/FuzzSupport.h"

namespace {

struct Injector {
    bool armed = false;
    bool onlyOne = false;
    size_t target = 0;  // onlyOne: the index of the allocation that fails
    uint32_t oneIn = 0;
    size_t count = 0;
    size_t failures = 0;
    size_t spared = 0;
    std::mt19937 rng;
};

// SALON_FUZZ_TRACE=1 prints where each failure was made, to read a saved input's story.
bool traceFailures() {
    static const bool on = std::getenv("SALON_FUZZ_TRACE") != nullptr;
    return on;
}

// Parts of the mangled names of the functions whose allocations are spared.
const char* const kSparedSites[] = {
    "json_value7destroy",  // nlohmann::basic_json<...>::json_value::destroy
};

// True when the allocation being made comes from one of the spared sites.
bool madeAtASparedSite() {
    void* frames[10];
    int n = backtrace(frames, 10);
    for (int i = 0; i < n; ++i) {
        Dl_info info;
        if (!dladdr(frames[i], &info) || !info.dli_sname) continue;
        for (const char* site : kSparedSites)
            if (std::strstr(info.dli_sname, site)) return true;
    }
    return false;
}

Injector& injector() {
    static Injector state;
    return state;
}

bool shouldFail() {
    Injector& in = injector();
    if (!in.armed) return false;
    size_t index = in.count++;
    bool fail = in.onlyOne ? index == in.target : in.rng() % in.oneIn == 0;
    if (!fail) return false;
    in.armed = false;  // the stack walk below may allocate
    bool spare = madeAtASparedSite();
    in.armed = true;
    if (spare) {
        ++in.spared;
        if (in.onlyOne) ++in.target;  // fail the next one instead
        return false;
    }
    ++in.failures;
    if (traceFailures()) {
        in.armed = false;
        std::fprintf(stderr, "--- allocation %zu made to fail here:\n", index);
        __sanitizer_print_stack_trace();
        in.armed = true;
    }
    return true;
}

void* allocate(size_t size, bool mayFail) {
    if (mayFail && shouldFail()) return nullptr;
    return std::malloc(size ? size : 1);
}

void* allocateAligned(size_t size, size_t align, bool mayFail) {
    if (mayFail && shouldFail()) return nullptr;
    size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded ? rounded : align);
}

void* pugiAllocate(size_t size) {
    return allocate(size, true);
}

void pugiDeallocate(void* p) {
    std::free(p);
}

const bool pugiHooked = [] {
    pugi::set_memory_management_functions(pugiAllocate, pugiDeallocate);
    madeAtASparedSite();  // the first stack walk loads the unwinder
    return true;
}();

}  // namespace

namespace fuzz {

bool allocFailuresEnabled() {
    return true;
}

AllocFailureScope::AllocFailureScope(const uint8_t* data, size_t size) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a of the input
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    Injector& in = injector();
    in.count = 0;
    in.failures = 0;
    in.onlyOne = (h & 1) == 0;
    in.target = (h >> 8) % 1024;
    static const uint32_t kOneIn[] = {8, 32, 256};
    in.oneIn = kOneIn[(h >> 20) % 3];
    in.rng.seed(static_cast<uint32_t>(h >> 32));
    in.armed = true;
}

AllocFailureScope::~AllocFailureScope() {
    injector().armed = false;
}

size_t AllocFailureScope::failures() {
    return injector().failures;
}

}  // namespace fuzz

void* operator new(size_t size) {
    void* p = allocate(size, true);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t size) {
    void* p = allocate(size, true);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, true);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, true);
}
void* operator new(size_t size, std::align_val_t align) {
    void* p = allocateAligned(size, static_cast<size_t>(align), true);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t size, std::align_val_t align) {
    void* p = allocateAligned(size, static_cast<size_t>(align), true);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocateAligned(size, static_cast<size_t>(align), true);
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocateAligned(size, static_cast<size_t>(align), true);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
