#include "engine/audio/RecordingAudio.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Dumps stay readable and stable: times and volumes to a millionth.
double rounded(double v) {
    return std::round(v * 1e6) / 1e6;
}
}  // namespace

RecordingAudio::Entry& RecordingAudio::record(const char* op) {
    Entry e;
    e.t = clock_ ? clock_() : 0.0;
    e.op = op;
    entries_.push_back(std::move(e));
    return entries_.back();
}

void RecordingAudio::checkFile(const std::string& file) const {
    if (assetRoot_.empty() || file.empty()) return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(assetPath(file), ec))
        logOnce("audio: no sound file \"" + file + "\" in \"" + assetRoot_ + "\"");
}

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    Entry& e = record("music");
    e.file = file;
    e.loop = loop;
    if (file.empty()) {
        logOnce("audio: playMusic with an empty file name");
        return;  // refused: whatever played goes on
    }
    checkFile(file);
    music_ = file;
    musicLoop_ = loop;
}

void RecordingAudio::stopMusic() {
    Entry& e = record("stopMusic");
    if (!music_.empty()) e.file = music_;
    music_.clear();
    musicLoop_ = false;
}

void RecordingAudio::setMusicVolume(float volume) {
    musicVolume_ = clampUnit(volume);
    record("musicVolume").value = musicVolume_;
}

void RecordingAudio::preloadEffect(const std::string& file) {
    record("preload").file = file;
    checkFile(file);
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                    float gain) {
    Entry& e = record("effect");
    e.file = file;
    e.loop = loop;
    e.pitch = pitch;
    e.pan = pan;
    e.gain = gain;
    if (file.empty()) {
        logOnce("audio: playEffect with an empty file name");
        e.id = 0;
        return 0;
    }
    checkFile(file);
    const unsigned id = nextId_++;
    e.id = id;
    if (loop) loops_[id] = file;
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    Entry& e = record("stopEffect");
    e.id = id;
    auto it = loops_.find(id);
    e.stopped = it != loops_.end();
    if (it == loops_.end()) return;
    e.file = it->second;
    loops_.erase(it);
}

void RecordingAudio::stopAllEffects() {
    record("stopAllEffects");
    loops_.clear();
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampUnit(volume);
    record("effectsVolume").value = effectsVolume_;
}

void RecordingAudio::pauseAll() {
    record("pauseAll");
    paused_ = true;
}

void RecordingAudio::resumeAll() {
    record("resumeAll");
    paused_ = false;
}

nlohmann::json RecordingAudio::entryToJson(const Entry& e) {
    nlohmann::json j = nlohmann::json::object();
    j["t"] = rounded(e.t);
    j["op"] = e.op;
    j["file"] = e.file ? nlohmann::json(*e.file) : nlohmann::json(nullptr);
    if (e.loop) j["loop"] = *e.loop;
    if (e.id) j["id"] = *e.id;
    if (e.value) j["value"] = rounded(*e.value);
    if (e.pitch) j["pitch"] = rounded(*e.pitch);
    if (e.pan) j["pan"] = rounded(*e.pan);
    if (e.gain) j["gain"] = rounded(*e.gain);
    if (e.stopped) j["stopped"] = *e.stopped;
    return j;
}

nlohmann::json RecordingAudio::toJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& e : entries_) list.push_back(entryToJson(e));
    return list;
}

}  // namespace engine
