// The game's sound files, synthesized: every effect and music loop the game plays.
//
// Pure functions: nothing is read or written here. The generator asks for the names and writes
// the bytes of each under its name in the asset folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct SoundFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Every sound file name, sorted ("bg_makeup.mp3", ..., "fenpu.wav", ...).
std::vector<std::string> soundFileNames();

// Renders one file: MP3 (".mp3") or 16-bit PCM WAV (".wav"), 44.1 kHz, loudness-matched. The
// same name gives the same bytes on every run. Returns false with `error` saying why for a name
// that is not a sound of the game or when encoding fails.
bool renderSound(const std::string& name, std::vector<uint8_t>& bytes, std::string& error);

// All of them, in soundFileNames() order; stops at the first failure (false, error set).
bool renderAllSounds(std::vector<SoundFile>& files, std::string& error);

}  // namespace assetgen
