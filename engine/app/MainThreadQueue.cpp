/*
 * Guards a list of named work items with one mutex. Callers hold the lock just long enough to
 * push, count or swap the list out; work and log lines run after it is released. Once close() sets
 * closed_, post() logs instead of queuing.
 */
#include "engine/app/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace engine {

MainThreadQueue& MainThreadQueue::process() {
    // Never destroyed: a host thread may still post while the process runs its exit handlers.
    static MainThreadQueue* queue = new MainThreadQueue();
    return *queue;
}

void MainThreadQueue::post(const char* what, std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!closed_) {
            items_.push_back({what, std::move(work)});
            return;
        }
    }
    logDropped(what);
}

void MainThreadQueue::runPending() {
    std::vector<Item> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The swap lets work run unlocked, so an item may itself post without deadlock; what it
        // posts lands in the emptied items_.
        due.swap(items_);
    }
    for (Item& item : due) item.work();
}

void MainThreadQueue::close() {
    std::vector<Item> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        dropped.swap(items_);
    }
    for (const Item& item : dropped) logDropped(item.what);
}

void MainThreadQueue::discardPending() {
    // Declared before the lock, so the items are destroyed after the mutex is released.
    std::vector<Item> dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(items_);
}

size_t MainThreadQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
}

void MainThreadQueue::logDropped(const char* what) {
    log("%s: the engine has shut down; the call is dropped", what);
}

}  // namespace engine
