// Work handed to the main thread from any thread, run at the start of the next tick.
//
// The process has one queue, process(), that belongs to no director: it is made on first use
// and never destroyed, so another thread may post to it at any moment of the process's life:
// before the first director exists, while Director::reset() swaps one director for the next,
// and while the process exits. Work waits until a director ticks, whichever director that is.
// When the engine shuts down (the last director is destroyed at exit) the queue closes: work
// still waiting, and any posted later, is dropped with one log line each.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    // The process's queue, which Director::tick runs.
    static MainThreadQueue& process();

    // Any thread. what names the work in the log line when it is dropped (a static string).
    void post(const char* what, std::function<void()> work);
    // Main thread: runs, in order, what was posted before the call. Work posted while it runs
    // waits for the next call.
    void runPending();
    // Drops what waits and everything posted later, each with a log line.
    void close();
    // Drops what waits without a word, so a test starts with an empty queue.
    void discardPending();

    size_t pendingCount() const;

  private:
    struct Item {
        const char* what;
        std::function<void()> work;
    };
    static void logDropped(const char* what);

    mutable std::mutex mutex_;
    std::vector<Item> items_;
    bool closed_ = false;
};

}  // namespace engine
