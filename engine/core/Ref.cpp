#include "engine/core/Ref.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {
// Never destroyed: objects may still be pooled and drained by other statics at exit.
std::vector<Ref*>& pool() {
    static auto* objects = new std::vector<Ref*>();
    return *objects;
}
}  // namespace

Ref::~Ref() {
    if (anchor_) anchor_->target = nullptr;
}

void Ref::retain() {
    assert(refs_ > 0 && "retain on a dead object");
    ++refs_;
}

void Ref::release() {
    assert(refs_ > 0 && "release on a dead object");
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

const std::shared_ptr<detail::WeakAnchor>& Ref::weakAnchor() {
    if (!anchor_) {
        anchor_ = std::make_shared<detail::WeakAnchor>();
        anchor_->target = this;
    }
    return anchor_;
}

void AutoreleasePool::add(Ref* object) {
    try {
        pool().push_back(object);
    } catch (...) {
        // The pool is as it was; the reference it could not take is dropped here instead.
        object->release();
        throw;
    }
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    batch.swap(pool());
    for (Ref* object : batch) object->release();
}

size_t AutoreleasePool::size() {
    return pool().size();
}

}  // namespace engine
