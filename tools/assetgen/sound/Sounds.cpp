/*
 * Turns the effect recipes and the music tracks into one sorted catalogue, and an entry of it into
 * finished file bytes. A request goes by name: renderSound looks it up, renderPcm synthesizes the
 * samples and brings them to the entry's loudness target, and the ending of the name then picks
 * the WAV or MP3 encoder. The catalogue is built on first use and not changed afterwards, so
 * pointers into it stay valid until the program exits.
 */
#include "sound/Sounds.h"

#include <algorithm>

#include "sound/Effects.h"
#include "sound/Encode.h"
#include "sound/Music.h"
#include "sound/SoundList.h"

namespace assetgen {

namespace sound {

namespace {
// Loudness targets: a tap is heard clearly over the music, a held tool's loop sits a little
// lower because it goes on while the finger moves, and the music lies under both.
constexpr double kEffectDb = -16.0;
constexpr double kLoopDb = -19.0;
constexpr double kMusicDb = -20.0;

bool endsWith(const std::string& s, const char* suffix) {
    // The size test has to come first: for a name shorter than the suffix the subtraction would
    // wrap around and compare would throw.
    const std::string x(suffix);
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

// Scales every channel by one gain so the loudness meets the target, unless that would push a
// sample past the ceiling: then the peak decides (and the sound ends up a little quieter).
void matchLoudness(std::vector<Mono*> channels, double targetDb) {
    std::vector<const Mono*> view(channels.begin(), channels.end());
    const double loudness = loudnessDb(view);
    // Decibels to an amplitude factor: a sound at -22 dB with a target of -16 needs 6 dB, a gain
    // of about 2.0. If its peak is 0.6, that would give 1.2, so the ceiling sets the gain to 0.89
    // / 0.6 = 1.48 and the sound ends near -18.6 dB.
    double gain = std::pow(10.0, (targetDb - loudness) / 20.0);
    float peak = 0;
    for (const Mono* c : channels) peak = std::max(peak, peakOf(*c));
    // Silence measures -200 dB and gets an enormous gain, but its peak is 0, so the division is
    // skipped and the samples stay 0.
    if (peak > 0 && peak * gain > kPeakCeiling) gain = kPeakCeiling / peak;
    for (Mono* c : channels)
        for (float& s : *c) s = static_cast<float>(s * gain);
}
}  // namespace

const std::vector<SoundInfo>& soundList() {
    static const std::vector<SoundInfo> list = [] {
        std::vector<SoundInfo> v;
        for (const EffectRecipe& e : effectRecipes()) {
            // The same ending test picks the encoder in renderSound, so the bit rate of 0 stored
            // for a WAV is not passed to encodeMp3.
            const bool wav = endsWith(e.name, ".wav");
            v.push_back({e.name, e.loop ? SoundKind::LoopEffect : SoundKind::Effect,
                         e.loop ? kLoopDb : kEffectDb, 1, wav ? 0 : 96, e.sketch});
        }
        for (const MusicInfo& m : musicTracks())
            v.push_back({m.name, SoundKind::Music, kMusicDb, 2, 128,
                         std::string(m.mood) + ", " + m.key + ", " + std::to_string(m.bpm) +
                             " bpm, " + std::to_string(m.bars) + " bars: " + m.sketch});
        std::sort(v.begin(), v.end(),
                  [](const SoundInfo& a, const SoundInfo& b) { return a.name < b.name; });
        return v;
    }();
    return list;
}

const SoundInfo* findSound(const std::string& name) {
    for (const SoundInfo& s : soundList())
        if (s.name == name) return &s;
    return nullptr;
}

bool renderPcm(const SoundInfo& info, Mono& left, Mono& right, std::string& error) {
    left.clear();
    right.clear();
    if (info.kind == SoundKind::Music) {
        const MusicInfo* m = findMusic(info.name);
        Stereo out;
        if (!m || !renderMusic(*m, out, error)) {
            if (!m) error = "no music called \"" + info.name + "\"";
            return false;
        }
        left = std::move(out.left);
        right = std::move(out.right);
        // Both sides go into one call and share one gain, which keeps the stereo balance as
        // rendered.
        matchLoudness({&left, &right}, info.targetDb);
        return true;
    }
    for (const EffectRecipe& e : effectRecipes()) {
        if (info.name != e.name) continue;
        left = e.render();
        if (left.empty()) {
            error = info.name + ": the recipe made no samples";
            return false;
        }
        matchLoudness({&left}, info.targetDb);
        return true;
    }
    error = "no effect called \"" + info.name + "\"";
    return false;
}

}  // namespace sound

std::vector<std::string> soundFileNames() {
    std::vector<std::string> names;
    for (const sound::SoundInfo& s : sound::soundList()) names.push_back(s.name);
    return names;
}

bool renderSound(const std::string& name, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    const sound::SoundInfo* info = sound::findSound(name);
    if (!info) {
        error = "\"" + name + "\" is not one of the game's sounds";
        return false;
    }
    sound::Mono left, right;
    if (!sound::renderPcm(*info, left, right, error)) return false;
    // An empty right channel is how renderPcm marks a mono sound; the encoders are told so by a
    // null pointer.
    const sound::Mono* second = right.empty() ? nullptr : &right;
    if (sound::endsWith(name, ".wav")) {
        bytes = sound::encodeWav(left, second);
        return true;
    }
    if (!sound::encodeMp3(left, second, info->kbps, bytes, error)) {
        error = name + ": " + error;
        return false;
    }
    return true;
}

bool renderAllSounds(std::vector<SoundFile>& files, std::string& error) {
    files.clear();
    for (const std::string& name : soundFileNames()) {
        SoundFile f{name, {}};
        // Files finished before a failure stay in the list, so it is complete only when the result
        // is true.
        if (!renderSound(name, f.bytes, error)) return false;
        files.push_back(std::move(f));
    }
    return true;
}

}  // namespace assetgen
