// Intrusive reference counting.
//
// The rule: a new object starts with one reference, owned by whoever constructed it. A static
// create() hands that reference to the autorelease pool (autorelease()), so the caller gets a
// pointer that stays valid until the pool drains at the end of the current tick; whoever keeps
// the object longer calls retain() (a parent does so for each child, RefPtr does so for you).
// release() drops a reference and deletes the object when none is left.
//
// Out of memory: when the pool cannot take the reference, autorelease() drops it at once
// (deleting an object nobody else holds) and throws std::bad_alloc, so nothing leaks. A create()
// holds its new object in a NewRef while init() runs, so an init() that fails or throws frees it.
#pragma once

#include <memory>
#include <utility>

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
    // Hands one reference to the autorelease pool; returns this for chaining. When the pool
    // cannot grow, the reference is released instead and std::bad_alloc thrown.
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

// The first reference of an object a create() just made: released (so the object is freed)
// unless handed to the pool with autorelease(). The usual create():
//
//     NewRef<Sprite> sprite(new Sprite());
//     if (!sprite->initWithTexture(texture, rect)) return nullptr;
//     return sprite.autorelease();
template <class T>
class NewRef {
  public:
    explicit NewRef(T* object) : p_(object) {}
    NewRef(const NewRef&) = delete;
    NewRef& operator=(const NewRef&) = delete;
    ~NewRef() {
        if (p_) p_->release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    // Gives the reference to the autorelease pool and returns the object.
    T* autorelease() {
        T* object = std::exchange(p_, nullptr);
        object->autorelease();
        return object;
    }

  private:
    T* p_;
};

// Objects whose release was deferred to the end of the tick.
class AutoreleasePool {
  public:
    // Throws std::bad_alloc, with object's reference released, when the pool cannot grow.
    static void add(Ref* object);
    // Releases every pooled reference; objects pooled while draining wait for the next drain.
    static void drain();
    static size_t size();
};

}  // namespace engine
