// Strong and weak handles to reference-counted objects.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {

// Holds one reference for as long as it points at the object.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit from raw pointers is the point
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }

  private:
    T* p_ = nullptr;
};

// Does not keep the object alive; reads empty once the object has been destroyed, so a late
// call-back finds nothing instead of freed memory.
template <class T>
class WeakPtr {
  public:
    WeakPtr() = default;
    WeakPtr(T* p) {  // NOLINT
        if (p) {
            anchor_ = static_cast<Ref*>(p)->weakAnchor();
            ptr_ = p;
        }
    }
    WeakPtr& operator=(T* p) { return *this = WeakPtr(p); }

    T* get() const { return anchor_ && anchor_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT
    void reset() {
        anchor_.reset();
        ptr_ = nullptr;
    }

  private:
    std::shared_ptr<detail::WeakAnchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace engine
