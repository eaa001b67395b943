// The four music loops: a small sequencer with a melody writer, chords, bass and a light beat.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sound/Synth.h"

namespace assetgen::sound {

struct MusicInfo {
    const char* name;  // the file name the game plays
    int bpm;
    int bars;  // of four beats
    const char* key;
    const char* mood;
    const char* sketch;  // the arrangement in a line, for the documentation
};

const std::vector<MusicInfo>& musicTracks();
const MusicInfo* findMusic(const std::string& name);

// Frames of one loop: bars * 4 beats * 60 / bpm * 44100, which must come out whole (a tempo
// for which it does not is refused), so the loop ends exactly on the bar. 0 when not whole.
size_t loopFrames(const MusicInfo& info);

// Renders the loop as stereo, exactly loopFrames() long. Everything that rings past the end
// (note tails, reverb) continues at the start, so the loop repeats without a seam.
bool renderMusic(const MusicInfo& info, Stereo& out, std::string& error);

}  // namespace assetgen::sound
