// The audio player: one back end for the whole process, reached through Audio::get().
//
// A back end plays background music (one track at a time) and sound effects (many at once, each
// named by the id playEffect returns). File names are relative to the back end's asset root.
// Volumes are 0..1; values outside are clamped. Everything runs on the main thread.
//
// Until a back end is installed, Audio::get() hands out a RecordingAudio, which plays nothing
// and logs every call; headless runs keep it, the window front end installs SdlMixerAudio.
#pragma once

#include <memory>
#include <string>

namespace engine {

class RecordingAudio;

class AudioBackend {
  public:
    virtual ~AudioBackend();

    // Starts `file` as the background music, replacing any music that plays. loop repeats it
    // without end.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;

    // Loads an effect ahead of its first use, so that playing it later does not stall a frame.
    virtual void preloadEffect(const std::string& file) = 0;
    // Plays an effect; loop repeats it until stopEffect. pitch is a playback-rate factor (1 =
    // as recorded), pan -1 (left) .. 1 (right), gain 0..1 on top of the effects volume.
    // Returns the sound's id, never reused within a run; 0 when the call was refused.
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) = 0;
    // Stops one sound; an id that is unknown or already finished is ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;

    // Holds and continues everything that sounds (music and effects), for the application
    // going to the background and coming back.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;

    // The folder the file names are relative to ("" = the working directory).
    virtual void setAssetRoot(const std::string& root) { assetRoot_ = root; }
    const std::string& assetRoot() const { return assetRoot_; }
    // The full path of an asset file name under the root.
    std::string assetPath(const std::string& file) const;

    // The log of calls for the headless dump, when this back end keeps one (nullptr otherwise).
    virtual RecordingAudio* recording() { return nullptr; }

  protected:
    std::string assetRoot_;
};

class Audio {
  public:
    // The installed back end; a RecordingAudio until install() is called.
    static AudioBackend& get();
    // Replaces the back end (the old one is destroyed); nullptr installs a fresh RecordingAudio.
    static void install(std::unique_ptr<AudioBackend> backend);
};

// Volumes and gains clamped into 0..1 (NaN counts as 0).
float clampUnit(float value);

}  // namespace engine
