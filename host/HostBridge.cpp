/*
 * Holds the one host the game talks to and passes the host's answers on to ADManager. Calls reach
 * the host through get(), while the two call-backs only post a lambda to the main thread's queue.
 */
#include "host/HostBridge.h"

#include "engine/app/MainThreadQueue.h"
#include "host/RecordingHost.h"
#include "services/ADManager.h"

HostBridge::~HostBridge() = default;

namespace {
std::unique_ptr<HostBridge>& slot() {
    static std::unique_ptr<HostBridge> host;
    return host;
}
}  // namespace

HostBridge& HostBridge::get() {
    std::unique_ptr<HostBridge>& host = slot();
    if (!host) host = std::make_unique<RecordingHost>("pictures");
    return *host;
}

void HostBridge::install(std::unique_ptr<HostBridge> host) {
    // The old host is destroyed before a replacement RecordingHost is built, so those two never
    // overlap.
    slot().reset();
    slot() = host ? std::move(host) : std::make_unique<RecordingHost>("pictures");
}

void HostCallbacks::bannerCallback() {
    engine::MainThreadQueue::process().post("host call-back bannerCallback",
                                            [] { ADManager::bannerCallBack(); });
}

void HostCallbacks::cacheRewardDone(bool cacheDone, int count) {
    engine::MainThreadQueue::process().post("host call-back cacheRewardDone", [cacheDone, count] {
        ADManager::cacheRewardDone(cacheDone, count);
    });
}
