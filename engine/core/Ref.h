// Intrusive reference counting.
//
// The rule: a new object starts with one reference, owned by whoever constructed it. A static
// create() hands that reference to the autorelease pool (autorelease()), so the caller gets a
// pointer that stays valid until the pool drains at the end of the current tick; whoever keeps
// the object longer calls retain() (a parent does so for each child, RefPtr does so for you).
// release() drops a reference and deletes the object when none is left.
#pragma once

#include <memory>

namespace engine {

class Ref;

namespace detail {
// Shared between an object and its weak handles; cleared when the object dies.
struct WeakAnchor {
    Ref* target = nullptr;
};
}  // namespace detail

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    // Hands one reference to the autorelease pool; returns this for chaining.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refs_; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    template <class T>
    friend class WeakPtr;
    const std::shared_ptr<detail::WeakAnchor>& weakAnchor();

    unsigned refs_ = 1;
    std::shared_ptr<detail::WeakAnchor> anchor_;
};

// Objects whose release was deferred to the end of the tick.
class AutoreleasePool {
  public:
    static void add(Ref* object);
    // Releases every pooled reference; objects pooled while draining wait for the next drain.
    static void drain();
    static size_t size();
};

}  // namespace engine
