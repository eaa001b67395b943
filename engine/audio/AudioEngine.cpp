#include "engine/audio/AudioEngine.h"

#include <cmath>

#include "engine/audio/RecordingAudio.h"

namespace engine {

AudioBackend::~AudioBackend() = default;

std::string AudioBackend::assetPath(const std::string& file) const {
    if (assetRoot_.empty() || (!file.empty() && file.front() == '/')) return file;
    if (assetRoot_.back() == '/') return assetRoot_ + file;
    return assetRoot_ + "/" + file;
}

namespace {
std::unique_ptr<AudioBackend>& slot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
}  // namespace

AudioBackend& Audio::get() {
    std::unique_ptr<AudioBackend>& backend = slot();
    if (!backend) backend = std::make_unique<RecordingAudio>();
    return *backend;
}

void Audio::install(std::unique_ptr<AudioBackend> backend) {
    // The old one is destroyed before the slot changes hands, so nothing reaches a half-gone
    // back end through get() while it shuts down.
    slot().reset();
    slot() = backend ? std::move(backend) : std::make_unique<RecordingAudio>();
}

float clampUnit(float value) {
    if (!(value > 0.f)) return 0.f;  // also NaN
    return value > 1.f ? 1.f : value;
}

}  // namespace engine
