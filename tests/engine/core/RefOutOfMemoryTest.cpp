// Handing a reference to the autorelease pool when the pool cannot grow.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/core/FailingAllocations.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

// Constructions minus destructions, so a test sees a leaked object as a count that stays too high.
int gLiveProbes = 0;

// Fragile derives from this, so its objects are counted as well.
struct Probe : Ref {
    Probe() { ++gLiveProbes; }
    ~Probe() override { --gLiveProbes; }
};

// A create() whose init throws half way (say, when a name cannot be copied).
struct Fragile : Probe {
    static Fragile* create(bool initFails, bool initThrows) {
        // The holder owns the first reference until autorelease() passes it to the pool. If init()
        // returns false or throws, leaving this scope frees the object.
        NewRef<Fragile> made(new Fragile());
        if (!made->init(initFails, initThrows)) return nullptr;
        return made.autorelease();
    }
    bool init(bool fails, bool throws) {
        if (throws) throw std::bad_alloc();
        return !fails;
    }
};

}  // namespace

TEST(RefOutOfMemory, AnObjectThePoolCannotTakeIsFreedAndTheFailureReported) {
    AutoreleasePool::drain();
    const size_t pooledBefore = AutoreleasePool::size();
    // Objects made beforehand: while the failure is armed, the only allocation is the pool's.
    std::vector<Probe*> probes;
    // Enough objects to outgrow the room the pool already has. They and the vector are allocated
    // before any failure is armed.
    for (int i = 0; i < 4096; ++i) probes.push_back(new Probe());
    size_t pooled = 0;
    bool threw = false;
    for (Probe* probe : probes) {
        // After the refusal the rest are not offered to the pool; each gives up its only reference
        // here, so the live count is left with the pooled ones.
        if (threw) {
            probe->release();
            continue;
        }
        // Armed anew for each object, since most calls allocate nothing: the failure strikes at
        // the first one that makes the pool grow.
        testsupport::failAllocation(1);
        try {
            probe->autorelease();
            ++pooled;
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        testsupport::stopFailingAllocations();
    }
    ASSERT_TRUE(threw) << "the pool never had to grow";
    EXPECT_EQ(AutoreleasePool::size(), pooledBefore + pooled);
    EXPECT_EQ(gLiveProbes, static_cast<int>(pooled)) << "the object the pool refused is freed";
    AutoreleasePool::drain();
    EXPECT_EQ(gLiveProbes, 0);
}

// Each object offered has two references, its own and the retained one. A refusal may take back
// only the one meant for the pool, so the count goes from 2 to 1 and the object lives.
TEST(RefOutOfMemory, AnObjectHeldElsewhereLosesOnlyTheReferenceThePoolRefused) {
    AutoreleasePool::drain();
    std::vector<Probe*> probes;
    for (int i = 0; i < 4096; ++i) probes.push_back(new Probe());
    Probe* refused = nullptr;
    for (Probe* probe : probes) {
        probe->retain();  // someone else holds it too
        testsupport::failAllocation(1);
        try {
            probe->autorelease();
        } catch (const std::bad_alloc&) {
            refused = probe;
        }
        testsupport::stopFailingAllocations();
        if (refused) break;
    }
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->getReferenceCount(), 1u);
    AutoreleasePool::drain();
    // All are at 1 by now: the pooled ones lost a reference in the drain, the refused one lost it
    // on the spot, and those after the break were never retained.
    for (Probe* probe : probes) {
        EXPECT_EQ(probe->getReferenceCount(), 1u);
        probe->release();
    }
    EXPECT_EQ(gLiveProbes, 0);
}

TEST(RefOutOfMemory, ACreateFreesItsObjectWhenInitFailsOrThrows) {
    AutoreleasePool::drain();
    const int live = gLiveProbes;
    EXPECT_EQ(Fragile::create(true, false), nullptr);
    EXPECT_EQ(gLiveProbes, live);
    EXPECT_THROW(Fragile::create(false, true), std::bad_alloc);
    EXPECT_EQ(gLiveProbes, live);
    Fragile* made = Fragile::create(false, false);
    ASSERT_NE(made, nullptr);
    // The one reference left is the pool's, which is why the drain below frees the object.
    EXPECT_EQ(made->getReferenceCount(), 1u);
    EXPECT_EQ(gLiveProbes, live + 1);
    AutoreleasePool::drain();
    EXPECT_EQ(gLiveProbes, live);
}
