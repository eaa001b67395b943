// The SDL2_mixer back end: music through the mixer's music stream, effects as decoded chunks on
// mixer channels.
//
// - The device opens at 44100 Hz stereo. If it cannot open, one line goes to the log and every
//   call after that only records: the game goes on without sound. ALSA's own messages while
//   SDL looks for a device go to the log as progress lines (AlsaMessages.h), not to stderr.
// - Effects are decoded on first use (or by preloadEffect) and cached by file name; a file that
//   fails to load is reported once and not tried again.
// - pitch is not supported by the mixer and is ignored (a pitch other than 1 is logged once);
//   pan uses the mixer's panning effect; gain times the effects volume is the channel volume.
// - Stopping an effect fades it out over 25 ms rather than cutting it, so loops end softly.
// - Every call is also kept in a RecordingAudio (recording()), so a windowed run's dump shows
//   its sounds with the same ids the game was given. Ids are handed out even when a sound cannot
//   be heard (no device, missing file); only an empty file name is refused.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/sdl/AlsaMessages.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudio : public AudioBackend {
  public:
    explicit SdlMixerAudio(const std::string& assetRoot = "");
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // Whether the sound device is open (false: everything is silent).
    bool isOpen() const { return open_; }

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return log_.musicVolume(); }
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return log_.effectsVolume(); }
    void pauseAll() override;
    void resumeAll() override;
    // Drops the decoded effects (they are named relative to the root), stopping them first.
    void setAssetRoot(const std::string& root) override;
    RecordingAudio* recording() override { return &log_; }

  private:
    struct Channel {
        unsigned id = 0;  // the sound last started on it
        float gain = 1.f;
    };
    Mix_Chunk* chunk(const std::string& file);
    void freeChunks();
    void freeMusic();
    static int mixerVolume(float v);

    AlsaMessagesToLog alsaMessages_;  // first made, last gone: covers opening and closing
    RecordingAudio log_;
    bool open_ = false;
    bool ownsSdlAudio_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nullptr: failed to load
    std::vector<Channel> channels_;
    Mix_Music* music_ = nullptr;
};

}  // namespace engine
