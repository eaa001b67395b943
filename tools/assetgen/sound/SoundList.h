// What Sounds.h makes, one level down: the list with its kinds and loudness targets, and the
// finished samples before encoding (for the checks that decode the files again).
#pragma once

#include <string>
#include <vector>

#include "sound/Synth.h"

namespace assetgen::sound {

enum class SoundKind { Effect, LoopEffect, Music };

struct SoundInfo {
    std::string name;
    SoundKind kind;
    double targetDb;     // loudness aimed at (see loudnessDb)
    int channels;        // 1 effects, 2 music
    int kbps;            // MP3 bit rate (0 for WAV)
    std::string sketch;  // how it is made, in a line
};

const std::vector<SoundInfo>& soundList();
const SoundInfo* findSound(const std::string& name);

// The loudness-matched samples of a sound; `right` stays empty for mono.
bool renderPcm(const SoundInfo& info, Mono& left, Mono& right, std::string& error);

// The highest sample magnitude allowed after loudness matching (-1 dBFS): leaves the MP3
// encoder room so its output does not clip.
constexpr float kPeakCeiling = 0.89f;

}  // namespace assetgen::sound
