// The recording back end: plays nothing, logs every call with the game time, for the dump.
//
// It keeps what a real player would report: the music that plays, both volumes, whether it is
// paused, and which looping effects are still sounding. A one-shot effect counts as finished
// as soon as it starts (the log knows no durations), so stopping its id later stops nothing.
// Ids start at 1 and increase with every effect played.
//
// Dump form, one object per call in call order:
//   {"t": seconds, "op": "music", "file": "bg_start.mp3", "loop": true}
//   {"t": ..., "op": "stopMusic", "file": the music stopped or null}
//   {"t": ..., "op": "musicVolume" | "effectsVolume", "file": null, "value": 0.5}
//   {"t": ..., "op": "preload", "file": "jump.mp3"}
//   {"t": ..., "op": "effect", "file": "jump.mp3", "loop": false, "id": 3,
//    "pitch": 1, "pan": 0, "gain": 1}
//   {"t": ..., "op": "stopEffect", "file": the loop stopped or null, "id": 3, "stopped": true}
//   {"t": ..., "op": "stopAllEffects" | "pauseAll" | "resumeAll", "file": null}
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

class RecordingAudio : public AudioBackend {
  public:
    using Clock = std::function<double()>;

    struct Entry {
        double t = 0.0;
        std::string op;
        std::optional<std::string> file;
        std::optional<bool> loop;
        std::optional<unsigned> id;
        std::optional<float> value;  // a volume
        std::optional<float> pitch, pan, gain;
        std::optional<bool> stopped;  // stopEffect: whether the id was sounding
    };

    RecordingAudio() = default;
    explicit RecordingAudio(const std::string& assetRoot) { assetRoot_ = assetRoot; }

    // The game time stamped on each entry; without a clock every entry has t = 0.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    void preloadEffect(const std::string& file) override;
    // Refuses (returns 0, logs a line) only an empty file name. With an asset root set, a file
    // that is not there, or not sound data of its kind, is reported once in the engine log but
    // still gets an id, as the game's bookkeeping must not depend on whether a sound can be
    // heard.
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void pauseAll() override;
    void resumeAll() override;
    RecordingAudio* recording() override { return this; }

    const std::vector<Entry>& entries() const { return entries_; }
    // Forgets the log; the player's state (music, loops, volumes, next id) stays.
    void clearEntries() { entries_.clear(); }
    nlohmann::json toJson() const;
    static nlohmann::json entryToJson(const Entry& entry);

    // The music that plays ("" when none) and whether it loops.
    const std::string& currentMusic() const { return music_; }
    bool musicLoops() const { return musicLoop_; }
    bool isPaused() const { return paused_; }
    // Looping effects still sounding, id -> file.
    const std::map<unsigned, std::string>& loopingEffects() const { return loops_; }

  private:
    Entry& record(const char* op);
    // With an asset root set, logs once a file that is missing or whose first bytes are not
    // those of its kind (".mp3", ".wav", ".ogg"), as a real player would refuse to load it.
    void checkFile(const std::string& file) const;
    // What is wrong with the sound file at path ("" when its start looks right).
    static std::string soundFileFault(const std::string& path);

    Clock clock_;
    std::vector<Entry> entries_;
    std::string music_;
    bool musicLoop_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    bool paused_ = false;
    unsigned nextId_ = 1;
    std::map<unsigned, std::string> loops_;
};

}  // namespace engine
