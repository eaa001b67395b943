/*
 * Plays music on the mixer's one music stream and effects on a set of mixer channels. Music,
 * effect, volume and pause calls go first to log_, which gives out the effect ids and holds the
 * volumes, and then to the mixer if the device opened. Effects pass through chunk(), which loads
 * them and caches them by name. channels_ ties a mixer channel to the id and gain of the sound
 * last started there, which is how stopEffect() and setEffectsVolume() reach sounds already
 * playing.
 */
#include "engine/audio/sdl/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/RegularFile.h"

namespace engine {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 32;  // effects that may sound at once
constexpr int kStopFadeMs = 25;

// Whether the mixer may open the sound: a regular file within the size cap, checked without
// blocking (the mixer's own open would wait forever on a FIFO). Otherwise the log line to give.
std::string soundFileProblem(const std::string& path) {
    // An empty result means the file passed. The descriptor serves only this check, since the
    // mixer opens the file by path.
    std::string reason;
    const int fd = openRegularFile(path, kMaxSoundFileBytes, reason);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (reason == kNoSuchFile) return "audio: no sound file \"" + path + "\"";
    return "audio: sound file \"" + path + "\" " + reasonAfterName(reason);
}
}  // namespace

SdlMixerAudio::SdlMixerAudio(const std::string& assetRoot) {
    assetRoot_ = assetRoot;
    // SDL audio may already be running for someone else; ownsSdlAudio_ makes the destructor shut
    // down only what was started here.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: cannot start SDL audio (%s); the game goes on without sound",
                SDL_GetError());
            return;
        }
        ownsSdlAudio_ = true;
    }
    // Not fatal: without the MP3 decoder the device still opens and other formats can play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log("audio: the mixer cannot decode MP3 (%s)", Mix_GetError());
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the sound device (%s); the game goes on without sound",
            Mix_GetError());
        return;
    }
    open_ = true;
    // Sized by what the mixer really allocated, so a mixer channel number indexes channels_
    // directly.
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kChannels)));
}

SdlMixerAudio::~SdlMixerAudio() {
    if (open_) {
        // Playback stops before the chunks and music it reads are freed, and both are freed while
        // the mixer is still open.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    freeChunks();
    freeMusic();
    if (open_) Mix_CloseAudio();
    Mix_Quit();
    if (ownsSdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerAudio::mixerVolume(float v) {
    // A clamped 0.5 becomes 64 on the mixer's scale of 0 to 128.
    return static_cast<int>(std::lround(clampUnit(v) * MIX_MAX_VOLUME));
}

void SdlMixerAudio::freeChunks() {
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    chunks_.clear();
}

void SdlMixerAudio::freeMusic() {
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

// The cache keeps ownership of the chunk. A null result means silence: no device, an empty name or
// a failed load.
Mix_Chunk* SdlMixerAudio::chunk(const std::string& file) {
    if (!open_ || file.empty()) return nullptr;
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    const std::string path = assetPath(file);
    Mix_Chunk* c = nullptr;
    if (std::string problem = soundFileProblem(path); !problem.empty())
        log("%s", problem.c_str());
    else if (!(c = Mix_LoadWAV(path.c_str())))
        log("audio: cannot load the effect \"%s\": %s", path.c_str(), Mix_GetError());
    // Failures are stored as nullptr too, so a missing effect costs one file check and one log
    // line until setAssetRoot() empties the cache.
    chunks_.emplace(file, c);
    return c;
}

void SdlMixerAudio::playMusic(const std::string& file, bool loop) {
    log_.playMusic(file, loop);
    // An empty name leaves the current music playing.
    if (!open_ || file.empty()) return;
    // The old piece goes before the new one is checked, so a failed load leaves silence rather
    // than the previous music.
    Mix_HaltMusic();
    freeMusic();
    const std::string path = assetPath(file);
    if (std::string problem = soundFileProblem(path); !problem.empty()) {
        // Music is not cached, so a missing piece is checked again on each request; logOnce()
        // keeps the repeats out of the log.
        logOnce(problem);
        return;
    }
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        logOnce("audio: cannot load the music \"" + path + "\": " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixerVolume(log_.musicVolume()));
    // Here the count is of plays, so 1 means once; Mix_PlayChannel() counts repeats instead, so
    // playEffect() passes 0 for once. In both, -1 loops without end.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        logOnce("audio: cannot play the music \"" + path + "\": " + Mix_GetError());
}

void SdlMixerAudio::stopMusic() {
    log_.stopMusic();
    if (!open_) return;
    Mix_HaltMusic();
    freeMusic();
}

void SdlMixerAudio::setMusicVolume(float volume) {
    log_.setMusicVolume(volume);
    if (open_) Mix_VolumeMusic(mixerVolume(log_.musicVolume()));
}

void SdlMixerAudio::preloadEffect(const std::string& file) {
    log_.preloadEffect(file);
    chunk(file);
}

unsigned SdlMixerAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                   float gain) {
    const unsigned id = log_.playEffect(file, loop, pitch, pan, gain);
    if (id == 0) return 0;
    if (std::fabs(pitch - 1.f) > 1e-3f) logOnce("audio: effect pitch is not supported, ignored");
    Mix_Chunk* c = chunk(file);
    // The id is still returned, so the caller sees the same ids whether or not the sound can be
    // heard.
    if (!c) return id;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || static_cast<size_t>(ch) >= channels_.size()) {
        // A channel with no entry in channels_ could not be found again by stopEffect(), so it is
        // silenced at once.
        if (ch >= 0) Mix_HaltChannel(ch);
        logOnce(std::string("audio: no free channel for an effect: ") + Mix_GetError());
        return id;
    }
    // Overwrites the id of a sound that ended by itself: if 7 finished on this channel and 40
    // starts here, stopEffect(7) no longer finds it and cannot cut off 40.
    channels_[ch].id = id;
    channels_[ch].gain = clampUnit(gain);
    Mix_Volume(ch, mixerVolume(channels_[ch].gain * log_.effectsVolume()));
    // Centre leaves both sides at full level; the far side fades towards an edge.
    const float p = std::isfinite(pan) ? std::fmax(-1.f, std::fmin(1.f, pan)) : 0.f;
    // A pan of 0.5 gives left 128 and right 255; -1 gives left 255 and right 0. A pan that is not
    // finite counts as centre.
    const auto left = static_cast<Uint8>(std::lround(255.f * std::fmin(1.f, 1.f - p)));
    const auto right = static_cast<Uint8>(std::lround(255.f * std::fmin(1.f, 1.f + p)));
    Mix_SetPanning(ch, left, right);
    return id;
}

void SdlMixerAudio::stopEffect(unsigned id) {
    log_.stopEffect(id);
    if (!open_ || id == 0) return;
    for (size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].id != id) continue;
        // A short fade instead of a cut, so a stopped loop does not click. The channel may
        // have finished on its own; fading an idle channel does nothing.
        Mix_FadeOutChannel(static_cast<int>(ch), kStopFadeMs);
        // Zero marks the channel as holding no sound, so a second stop with the same id finds
        // nothing.
        channels_[ch].id = 0;
        return;
    }
}

void SdlMixerAudio::stopAllEffects() {
    log_.stopAllEffects();
    if (!open_) return;
    Mix_FadeOutChannel(-1, kStopFadeMs);
    for (Channel& c : channels_) c.id = 0;
}

void SdlMixerAudio::setEffectsVolume(float volume) {
    log_.setEffectsVolume(volume);
    if (!open_) return;
    // The stored gain is needed because the mixer keeps only the product: gain 0.5 at effects
    // volume 0.5 is 32 of 128. Idle channels are set too, harmlessly, as playEffect() sets the
    // volume again.
    for (size_t ch = 0; ch < channels_.size(); ++ch)
        Mix_Volume(static_cast<int>(ch), mixerVolume(channels_[ch].gain * log_.effectsVolume()));
}

void SdlMixerAudio::pauseAll() {
    log_.pauseAll();
    if (!open_) return;
    Mix_PauseMusic();
    Mix_Pause(-1);
}

void SdlMixerAudio::resumeAll() {
    log_.resumeAll();
    if (!open_) return;
    Mix_ResumeMusic();
    Mix_Resume(-1);
}

void SdlMixerAudio::setAssetRoot(const std::string& root) {
    // The same root keeps the cache and lets playing effects go on.
    if (root == assetRoot_) return;
    if (open_) {
        // A halt, not a fade: a fading channel would still be reading chunks that are freed just
        // below. Music is left alone.
        Mix_HaltChannel(-1);
        for (Channel& c : channels_) c.id = 0;
    }
    freeChunks();
    assetRoot_ = root;
}

}  // namespace engine
