// A check of the synthesized sounds through the real decoder, and of the SDL2_mixer back end.
// Not part of the generator program (its sources are the .cpp files); build and run by hand:
//
// (from the repository's root, one command)
//   g++ -std=c++20 -O2 -I. -Itools/assetgen $(pkg-config --cflags sdl2)
//       tools/assetgen/sound/*.cpp tools/assetgen/sound/check/SoundCheck.cc
//       engine/audio/*.cpp engine/audio/sdl/*.cpp engine/core/Log.cpp
//       -lSDL2_mixer -lSDL2 -lmp3lame -o /tmp/sound_check
//   SDL_AUDIODRIVER=dummy /tmp/sound_check [OUT_DIR]     (or --list: how each sound is made)
//
// For every sound it checks: the same bytes on a second render; the container (WAV header, or
// MP3 frames all 44.1 kHz at the expected constant bit rate with the encoder's Info frame); that
// the mixer decodes it to exactly the samples that went in (so loops keep their length); that
// the decoded samples match them; for loops, that the seam is no louder a step than the rest;
// loudness and peak. Then it plays the files through SdlMixerAudio. Exit status 1 on a fault.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/sdl/SdlMixerAudio.h"
#include "sound/Music.h"
#include "sound/SoundFormat.h"
#include "sound/SoundList.h"
#include "sound/Sounds.h"

using namespace assetgen::sound;

namespace {
int faults = 0;
void fault(const std::string& name, const std::string& what) {
    std::printf("FAULT %s: %s\n", name.c_str(), what.c_str());
    ++faults;
}

// The mixer's chunk as float channels (it was opened at 44.1 kHz, 16-bit, stereo).
void chunkSamples(const Mix_Chunk* c, Mono& left, Mono& right) {
    const auto* s = reinterpret_cast<const int16_t*>(c->abuf);
    const size_t frames = c->alen / 4;
    left.resize(frames);
    right.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = s[2 * i] / 32768.f;
        right[i] = s[2 * i + 1] / 32768.f;
    }
}

// The part of the energy above 8 kHz: the sounds are meant to stay soft, without hiss or
// sharp edges up there.
double highShare(const Mono& a) {
    Biquad h1 = Biquad::highpass(8000), h2 = Biquad::highpass(8000);
    double all = 0, high = 0;
    for (float v : a) {
        const double x = h2.process(h1.process(v));
        all += static_cast<double>(v) * v;
        high += x * x;
    }
    return all > 0 ? high / all : 0;
}

// Signal-to-error ratio of decoded against original, in dB.
double matchDb(const Mono& original, const Mono& decoded) {
    double sig = 0, err = 0;
    for (size_t i = 0; i < std::min(original.size(), decoded.size()); ++i) {
        sig += static_cast<double>(original[i]) * original[i];
        const double d = static_cast<double>(original[i]) - decoded[i];
        err += d * d;
    }
    return err > 0 ? 10 * std::log10(sig / err) : 200;
}

// The step across the loop's seam (last sample to first) against the steps inside it: a seam
// that clicks stands far above the 99.9th percentile of ordinary steps.
double seamRatio(const Mono& a) {
    std::vector<double> steps;
    for (size_t i = 1; i < a.size(); ++i) steps.push_back(std::fabs(a[i] - a[i - 1]));
    std::sort(steps.begin(), steps.end());
    const double p999 = steps[steps.size() * 999 / 1000];
    return std::fabs(a.front() - a.back()) / std::max(p999, 1e-9);
}

bool writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--list") {
        for (const SoundInfo& s : soundList())
            std::printf("%-18s %s\n", s.name.c_str(), s.sketch.c_str());
        return 0;
    }
    const std::filesystem::path out =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::temp_directory_path() / "salon-sound-check";
    std::filesystem::create_directories(out);

    const auto t0 = std::chrono::steady_clock::now();
    std::vector<assetgen::SoundFile> files;
    std::string error;
    if (!assetgen::renderAllSounds(files, error)) {
        std::printf("FAULT render: %s\n", error.c_str());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("rendered and encoded %zu files in %.2f s\n", files.size(), seconds);

    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::printf("FAULT cannot open audio (driver %s): %s\n", SDL_GetCurrentAudioDriver(),
                    SDL_GetError());
        return 1;
    }
    Mix_Init(MIX_INIT_MP3);

    std::printf("%-18s %7s %7s %6s %6s %6s %6s %5s %6s\n", "file", "bytes", "seconds", "loud",
                "peak", "match", "seam", "kbps", ">8kHz");
    for (const assetgen::SoundFile& f : files) {
        const SoundInfo* info = findSound(f.name);
        std::vector<uint8_t> again;
        if (!assetgen::renderSound(f.name, again, error) || again != f.bytes)
            fault(f.name, "a second render gave different bytes");
        Mono left, right;
        renderPcm(*info, left, right, error);
        const size_t frames = left.size();

        // Container.
        const bool wav = info->kbps == 0;
        int kbps = 0;
        if (wav) {
            WavInfo w;
            if (!parseWav(f.bytes, w, error))
                fault(f.name, "WAV: " + error);
            else if (w.rate != 44100 || w.bits != 16 || w.channels != info->channels ||
                     w.frames != frames)
                fault(f.name, "WAV header says " + std::to_string(w.rate) + " Hz, " +
                                  std::to_string(w.frames) + " frames");
        } else {
            Mp3Info m;
            if (!parseMp3(f.bytes, m, error)) fault(f.name, "MP3: " + error);
            kbps = m.kbps;
            if (m.rate != 44100 || m.channels != info->channels || m.kbps != info->kbps)
                fault(f.name, "MP3 frames are " + std::to_string(m.rate) + " Hz, " +
                                  std::to_string(m.kbps) + " kbps, " + std::to_string(m.channels) +
                                  " channel(s)");
            if (!m.infoTag) fault(f.name, "no Info frame");
            if (m.gaplessSamples() != static_cast<long long>(frames))
                fault(f.name, "the Info frame gives " + std::to_string(m.gaplessSamples()) +
                                  " samples, not " + std::to_string(frames));
        }
        if (info->kind == SoundKind::Music) {
            const MusicInfo* mi = findMusic(f.name);
            if (frames != loopFrames(*mi) ||
                frames * mi->bpm != static_cast<size_t>(mi->bars) * 4 * 60 * 44100)
                fault(f.name, "the loop is not a whole number of bars");
        } else if (frames < samplesFor(0.1) || frames > samplesFor(0.6)) {
            fault(f.name, "an effect of " + std::to_string(frames / 44100.0) + " s");
        }

        // Through the mixer.
        const std::filesystem::path path = out / f.name;
        writeFile(path, f.bytes);
        Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
        if (!chunk) {
            fault(f.name, std::string("the mixer cannot load it: ") + Mix_GetError());
            continue;
        }
        Mono dl, dr;
        chunkSamples(chunk, dl, dr);
        Mix_FreeChunk(chunk);
        if (dl.size() != frames)
            fault(f.name, "the mixer decodes " + std::to_string(dl.size()) + " frames, not " +
                              std::to_string(frames));
        const double match = std::min(matchDb(left, dl), matchDb(right.empty() ? left : right, dr));
        if (match < (wav ? 60 : 10)) fault(f.name, "decoded samples differ from the original");
        double seam = 0;
        if (info->kind != SoundKind::Effect) {
            seam = std::max(seamRatio(dl), seamRatio(dr));
            if (seam > 1.0) fault(f.name, "the loop's seam jumps");
        } else {
            // One-shots start and end quietly.
            const size_t edge = samplesFor(0.002);
            for (size_t i = 0; i < edge && i < dl.size(); ++i)
                if (std::fabs(dl[dl.size() - 1 - i]) > 0.02f) {
                    fault(f.name, "the effect ends with a step");
                    break;
                }
        }
        if (info->kind == SoundKind::Music) {
            Mix_Music* music = Mix_LoadMUS(path.string().c_str());
            if (!music)
                fault(f.name, std::string("Mix_LoadMUS: ") + Mix_GetError());
            else
                Mix_FreeMusic(music);
        }
        float peak = std::max(peakOf(dl), peakOf(dr));
        const double loud = info->channels == 2 ? loudnessDb({&dl, &dr}) : loudnessDb({&dl});
        if (peak >= 1.f) fault(f.name, "the decoded sound clips");
        const double high = highShare(dl);
        if (high > 0.02) fault(f.name, "too much energy above 8 kHz");
        std::printf("%-18s %7zu %7.3f %6.1f %6.3f %6.1f %6.2f %5d %5.2f%%\n", f.name.c_str(),
                    f.bytes.size(), frames / 44100.0, loud, peak, match, seam, kbps, 100 * high);
    }
    Mix_CloseAudio();
    SDL_Quit();

    // The back end over the files just written, on the dummy device.
    {
        engine::SdlMixerAudio audio(out.string());
        if (!audio.isOpen()) fault("SdlMixerAudio", "did not open the dummy device");
        double t = 0;
        audio.recording()->setClock([&] { return t; });
        audio.setMusicVolume(0.5f);
        audio.playMusic("bg_start.mp3", true);
        audio.preloadEffect("jump.mp3");
        const unsigned loop = audio.playEffect("penshui.mp3", true, 1.f, 0.3f, 1.f);
        const unsigned once = audio.playEffect("jump.mp3", false, 1.f, -1.f, 0.5f);
        const unsigned missing = audio.playEffect("nothere.mp3", false, 1.f, 0.f, 1.f);
        if (!(loop == 1 && once == 2 && missing == 3))
            fault("SdlMixerAudio", "ids " + std::to_string(loop) + " " + std::to_string(once) +
                                       " " + std::to_string(missing));
        if (Mix_Playing(-1) != 2) fault("SdlMixerAudio", "expected two sounding channels");
        if (!Mix_PlayingMusic()) fault("SdlMixerAudio", "music does not play");
        SDL_Delay(100);  // let the dummy device pull some audio through the mixer
        t = 0.5;
        audio.setEffectsVolume(0.f);
        audio.stopEffect(loop);
        audio.stopEffect(12345);
        audio.pauseAll();
        audio.resumeAll();
        audio.playMusic("jiejing.mp3", true);
        audio.stopAllEffects();
        audio.stopMusic();
        if (Mix_PlayingMusic()) fault("SdlMixerAudio", "music still plays after stopMusic");
        if (audio.musicVolume() != 0.5f || audio.effectsVolume() != 0.f)
            fault("SdlMixerAudio", "volumes not kept");
        std::printf("SdlMixerAudio log: %s\n", audio.recording()->toJson().dump().c_str());
    }
    // Without a device the back end says so once and the game goes on.
    {
        SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        engine::SdlMixerAudio audio(out.string());
        if (audio.isOpen()) fault("SdlMixerAudio", "opened a device that does not exist");
        if (audio.playEffect("jump.mp3", true, 1.f, 0.f, 1.f) != 1)
            fault("SdlMixerAudio", "no id without a device");
        audio.stopEffect(1);
        audio.playMusic("bg_start.mp3", true);
        audio.stopAllEffects();
    }

    std::printf(faults ? "%d FAULT(S)\n" : "all sound checks passed\n", faults);
    return faults ? 1 : 0;
}
