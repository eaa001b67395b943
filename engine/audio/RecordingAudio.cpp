/*
 * Stands in for a sound player by logging each command and keeping the state those commands would
 * lead to. Playback and control methods first append an entry through record(), then fill in its
 * details and update the music, loops, volumes or pause flag, so refused calls appear in the log
 * too. Sound files are opened just to check their first bytes, and the outcome goes to the engine
 * log without changing what the caller gets. toJson() turns the entries into the dump.
 */
#include "engine/audio/RecordingAudio.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/RegularFile.h"

namespace engine {

namespace {
// Dumps stay readable and stable: times and volumes to a millionth.
double rounded(double v) {
    // Widening a float exposes its error: 0.3f becomes 0.3000000119, which this brings back to
    // 0.3.
    return std::round(v * 1e6) / 1e6;
}
}  // namespace

RecordingAudio::Entry& RecordingAudio::record(const char* op) {
    Entry e;
    e.t = clock_ ? clock_() : 0.0;
    e.op = op;
    entries_.push_back(std::move(e));
    // The reference points into the vector, so a caller must finish with it before the next
    // record(), which may move the entries.
    return entries_.back();
}

void RecordingAudio::checkFile(const std::string& file) const {
    if (assetRoot_.empty() || file.empty()) return;
    const std::string path = assetPath(file);
    const std::string fault = soundFileFault(path);
    if (fault == kNoSuchFile)
        logOnce("audio: no sound file \"" + file + "\" in \"" + assetRoot_ + "\"");
    else if (!fault.empty())
        logOnce("audio: sound file \"" + file + "\" in \"" + assetRoot_ + "\" " + fault);
}

std::string RecordingAudio::soundFileFault(const std::string& path) {
    std::string kind;
    // Searching for a slash as well keeps a dot in a folder name from counting: "fx.d/jump" has no
    // kind, while "fx/jump.MP3" gives "mp3".
    const size_t dot = path.find_last_of("./");
    if (dot != std::string::npos && path[dot] == '.')
        for (size_t i = dot + 1; i < path.size(); ++i)
            kind += static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
    std::string reason;
    const int fd = openRegularFile(path, kMaxSoundFileBytes, reason);
    if (fd < 0) return reasonAfterName(reason);
    unsigned char head[12] = {};
    // Twelve bytes just reach the end of "WAVE", which sits at offset 8 in a WAV file.
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got < 0) return "cannot be read";
    if (got == 0) return "is empty";
    // Checks the length read first, so a file shorter than its marker fails instead of matching
    // against the zeroed rest of the buffer.
    const auto starts = [&](size_t at, const char* text) {
        const size_t n = std::strlen(text);
        return static_cast<size_t>(got) >= at + n && std::memcmp(head + at, text, n) == 0;
    };
    // A file of any other kind, or with no extension, passes once it opens and yields at least one
    // byte.
    if (kind == "mp3") {
        // An ID3 tag or an MPEG audio frame (eleven set sync bits) opens every MP3 file.
        const bool frame = got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
        if (!starts(0, "ID3") && !frame)
            return "is not MP3 data (it starts with neither an ID3 tag nor an MPEG frame)";
    } else if (kind == "wav") {
        if (!starts(0, "RIFF") || !starts(8, "WAVE"))
            return "is not WAV data (it has no RIFF WAVE header)";
    } else if (kind == "ogg") {
        if (!starts(0, "OggS")) return "is not Ogg data (it has no OggS page header)";
    }
    return {};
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
    // Copied before music_ is cleared; with nothing playing the field stays unset and the dump
    // shows null.
    if (!music_.empty()) e.file = music_;
    music_.clear();
    musicLoop_ = false;
}

void RecordingAudio::setMusicVolume(float volume) {
    musicVolume_ = clampUnit(volume);
    // Logs the volume after clamping, so a request for 1.7 appears as 1.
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
    // Pitch, pan and gain are logged as passed in, without clamping.
    e.pitch = pitch;
    e.pan = pan;
    e.gain = gain;
    if (file.empty()) {
        logOnce("audio: playEffect with an empty file name");
        e.id = 0;
        return 0;
    }
    checkFile(file);
    // Loops and one-shots draw on the same counter, and a refused call uses up no number: after id
    // 1, a refusal returns 0 and the next effect gets 2.
    const unsigned id = nextId_++;
    e.id = id;
    if (loop) loops_[id] = file;
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    Entry& e = record("stopEffect");
    e.id = id;
    auto it = loops_.find(id);
    // False for a one-shot, an unknown id or a loop already stopped; the entry then carries the id
    // but no file.
    e.stopped = it != loops_.end();
    if (it == loops_.end()) return;
    // The name must be taken before erase, which invalidates the iterator.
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
    // A plain flag, not a count: one resumeAll() undoes several pauses. Music and loops stay on
    // record meanwhile.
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
    // Present in every object, as null when unset, whereas the optional fields below are left out.
    j["file"] = e.file ? nlohmann::json(*e.file) : nlohmann::json(nullptr);
    if (e.loop) j["loop"] = *e.loop;
    // Tests whether an id was set, not its value, so the 0 of a refused effect is still written.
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
