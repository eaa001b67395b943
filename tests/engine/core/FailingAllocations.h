// Out-of-memory on purpose: the engine tests replace operator new so that a test can make one
// chosen allocation of its own thread throw std::bad_alloc.
#pragma once

#include <cstddef>

namespace testsupport {

// The count-th operator new of this thread from now on (1: the next one) throws, once.
void failAllocation(size_t count);
// Disarms a failure that has not happened yet.
void stopFailingAllocations();
// Whether the failure armed last has happened.
bool allocationFailed();

// Calls attempt with the 1st, then the 2nd, ... allocation failing, until a call runs through
// without reaching the failing one; check runs after every call (with the allocations back to
// normal) and is told whether the call threw std::bad_alloc. Any other exception fails the test.
// Returns the number of allocations the whole call made.
template <class Attempt, class Check>
size_t failEachAllocationOf(Attempt attempt, Check check);

}  // namespace testsupport

#include <gtest/gtest.h>

#include <new>

namespace testsupport {

template <class Attempt, class Check>
size_t failEachAllocationOf(Attempt attempt, Check check) {
    for (size_t k = 1;; ++k) {
        bool threw = false;
        failAllocation(k);
        try {
            attempt();
        } catch (const std::bad_alloc&) {
            threw = true;
        } catch (...) {
            stopFailingAllocations();
            ADD_FAILURE() << "allocation " << k << ": an exception other than std::bad_alloc";
            return k;
        }
        const bool failed = allocationFailed();
        stopFailingAllocations();
        check(k, threw);
        if (!failed) return k - 1;
        if (k > 100000) {
            ADD_FAILURE() << "more than 100000 allocations";
            return k;
        }
    }
}

}  // namespace testsupport
