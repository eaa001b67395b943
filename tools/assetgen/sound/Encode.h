// Writing finished sample buffers as files: 16-bit PCM WAV, and MP3 through libmp3lame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/Synth.h"

namespace assetgen::sound {

// A RIFF/WAVE file of 16-bit samples at 44.1 kHz, one or two channels (right empty = mono).
// Samples are clipped to [-1, 1] and rounded.
std::vector<uint8_t> encodeWav(const Mono& left, const Mono* right);

// Constant-bit-rate MP3 at 44.1 kHz (mono, or joint stereo when right is given). The stream
// starts with an "Info" frame that carries the encoder delay and padding, so decoders that
// honour it (the mixer's does) give back exactly the samples put in, and loops stay gapless.
// Returns false with `error` set when the encoder refuses.
bool encodeMp3(const Mono& left, const Mono* right, int kbps, std::vector<uint8_t>& out,
               std::string& error);

}  // namespace assetgen::sound
