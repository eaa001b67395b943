/*
 * Holds the one installed host in a function-local static and passes the host's answers to
 * ADManager through the director's main-thread queue.
 */
#include "host/HostBridge.h"

#include "engine/app/Director.h"
#include "host/RecordingHost.h"
#include "services/ADManager.h"

HostBridge::~HostBridge() = default;

namespace {
std::unique_ptr<HostBridge>& slot() {
    static std::unique_ptr<HostBridge> host;
    return host;
}

// With no director alive, the work is neither run nor kept for later.
void onMainThread(std::function<void()> work) {
    if (engine::Director* director = engine::Director::getInstanceIfAlive())
        director->runOnMainThread(std::move(work));
}
}  // namespace

HostBridge& HostBridge::get() {
    std::unique_ptr<HostBridge>& host = slot();
    if (!host) host = std::make_unique<RecordingHost>("pictures");
    return *host;
}

void HostBridge::install(std::unique_ptr<HostBridge> host) {
    // The old host's destructor finishes before the new one takes the slot, so references from an
    // earlier get() end here.
    slot().reset();
    slot() = host ? std::move(host) : std::make_unique<RecordingHost>("pictures");
}

void HostCallbacks::bannerCallback() {
    onMainThread([] { ADManager::bannerCallBack(); });
}

void HostCallbacks::cacheRewardDone(bool cacheDone, int count) {
    onMainThread([cacheDone, count] { ADManager::cacheRewardDone(cacheDone, count); });
}
