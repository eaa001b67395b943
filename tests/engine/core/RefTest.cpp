/*
 * Checks the lifetime rules of counted objects: the autorelease pool, strong pointers and weak
 * handles. A probe sets a flag of the test when it is destroyed, so the tests can tell the moment
 * of death without touching the object afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/RefPtr.h"

using namespace engine;

namespace {

// The flag is written from the destructor, so it must outlive the probe.
struct Probe : Ref {
    explicit Probe(bool* dead) : dead_(dead) {}
    ~Probe() override { *dead_ = true; }
    bool* dead_;
};

}  // namespace

TEST(RefCounting, AutoreleasedObjectLivesUntilTheDrainUnlessRetained) {
    bool aDead = false, bDead = false;
    auto* a = new Probe(&aDead);
    a->autorelease();
    auto* b = new Probe(&bDead);
    b->autorelease();
    b->retain();
    EXPECT_FALSE(aDead);
    AutoreleasePool::drain();
    EXPECT_TRUE(aDead);
    EXPECT_FALSE(bDead);
    // Two references before the drain, the creator's (now the pool's) and the retained one; the
    // drain takes one.
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b->release();
    EXPECT_TRUE(bDead);
}

TEST(RefCounting, ObjectsPooledWhileDrainingWaitForTheNextDrain) {
    bool dead = false;
    struct Chain : Ref {
        explicit Chain(bool* d) : d_(d) {}
        ~Chain() override {
            auto* next = new Probe(d_);
            next->autorelease();  // a destructor that pools another object
        }
        bool* d_;
    };
    (new Chain(&dead))->autorelease();
    AutoreleasePool::drain();
    EXPECT_FALSE(dead);
    // The drain destroyed the Chain, whose destructor pooled the probe; that probe is the one
    // entry left.
    EXPECT_EQ(AutoreleasePool::size(), 1u);
    AutoreleasePool::drain();
    EXPECT_TRUE(dead);
}

TEST(WeakHandles, ReadEmptyAfterTheObjectDies) {
    bool dead = false;
    auto* p = new Probe(&dead);
    WeakPtr<Probe> weak(p);
    WeakPtr<Probe> copy = weak;
    EXPECT_EQ(weak.get(), p);
    p->release();
    EXPECT_TRUE(dead);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(copy);
}

TEST(WeakHandles, DoNotKeepTheObjectAliveButStrongOnesDo) {
    bool dead = false;
    auto* p = new Probe(&dead);
    WeakPtr<Probe> weak(p);
    {
        // The count goes to 2 here, back to 1 at the release, and to 0 when the block ends.
        RefPtr<Probe> strong(p);
        p->release();  // the creator's reference
        EXPECT_FALSE(dead);
        EXPECT_TRUE(weak);
    }
    EXPECT_TRUE(dead);
    EXPECT_FALSE(weak);
}
