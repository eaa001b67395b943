/*
 * Composes and renders looping background tunes from a table of arrangements. renderMusic finds a
 * track by name, uses loopFrames to make the loop a whole number of samples, and hands the buffer
 * to renderTrack. There the chords are parsed and MelodyWriter turns each phrase's rhythm into
 * scale degrees. Melody, pads, bass, stabs, bells and drums are then rendered sound by sound into
 * one Mix, a stereo bus with a mono reverb send beside it. Reverb and the closing filters run only
 * when everything is in. Mistakes in the table are thrown on the way and come back from
 * renderMusic as an error string.
 */
#include "sound/Music.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

namespace assetgen::sound {

namespace {

constexpr int kStepsPerBar = 16;  // sixteenth notes
constexpr int kBarsPerPhrase = 4;
constexpr int kPhraseSteps = kStepsPerBar * kBarsPerPhrase;
// Semitones from the tonic to each scale degree. Chords need no major or minor flag, because
// stacking every other degree settles it: the third above degree 0 is 4 semitones, the one above
// degree 1 is 5 - 2 = 3.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};

// In C++ the remainder keeps the sign of the dividend, so -1 % 7 is -1. Adding 7 and reducing
// again gives 6, which can index kMajor.
int mod7(int v) {
    return ((v % 7) + 7) % 7;
}

// Scale degree (0 = tonic, 7 = the tonic an octave up, negative below) to a note number.
int degreeNote(int tonic, int degree) {
    // Subtracting the remainder first makes the division exact, so negative degrees are not
    // rounded towards zero. Degree -1 gives (-1 - 6) / 7 = -1 and kMajor[6] = 11, hence tonic - 12
    // + 11, one semitone under the tonic.
    const int octave = (degree - mod7(degree)) / 7;
    return tonic + 12 * octave + kMajor[static_cast<size_t>(mod7(degree))];
}

struct Chord {
    int root = 0;  // scale degree 0..6
    // Only voicing reads this, to add a fourth tone. The melody writer, the bass and the reuse of
    // phrases go by root alone.
    bool seventh = false;
};

// Octaves are ignored: for V (root 4), degree 8 gives mod7(4) = 4, the fifth, and counts as a
// tone. A seventh is not accepted, even when the chord is marked with one.
bool isChordTone(int degree, const Chord& c) {
    const int r = mod7(degree - c.root);
    return r == 0 || r == 2 || r == 4;
}

// "I V vi IV7": one chord per bar.
std::vector<Chord> parseProgression(const std::string& text) {
    // Matching is exact, upper and lower case included, so "II" is as unknown as a misspelling.
    static const std::map<std::string, int> numerals{{"I", 0},  {"ii", 1}, {"iii", 2},
                                                     {"IV", 3}, {"V", 4},  {"vi", 5}};
    std::vector<Chord> chords;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '|') {
            ++at;
            continue;
        }
        // The character at `at` is not a separator here, so end lies beyond it and every pass
        // moves forward.
        size_t end = text.find_first_of(" |", at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        Chord c;
        // "IV7" becomes "IV" with the seventh set. A lone "7" leaves an empty word, which the
        // lookup below rejects.
        if (!word.empty() && word.back() == '7') {
            c.seventh = true;
            word.pop_back();
        }
        auto it = numerals.find(word);
        if (it == numerals.end()) throw std::runtime_error("unknown chord \"" + word + "\"");
        c.root = it->second;
        chords.push_back(c);
        at = end;
    }
    return chords;
}

// Step patterns: 'x' a hit or note onset (a drum's 'o' is a soft hit), '-' holds the note,
// '.' is a rest; '|' and spaces are only for reading.
std::string steps(const char* pattern) {
    std::string s;
    // A null pattern passes the first test as false and comes out as an empty string, the same as
    // "".
    for (const char* p = pattern; p && *p; ++p)
        if (*p != '|' && *p != ' ') s.push_back(*p);
    return s;
}

struct Span {
    int start, length;
};
// Turns a cleaned pattern into start and length in steps: "x--.-x" gives {0, 3} and {5, 1}. Any
// character other than '-' and '.' starts a note, which lets the bass line use its own letters
// here.
std::vector<Span> onsets(const std::string& pattern) {
    std::vector<Span> out;
    for (int i = 0; i < static_cast<int>(pattern.size()); ++i) {
        const char c = pattern[static_cast<size_t>(i)];
        // A hold counts only when it touches the end of the previous note. One that follows a
        // rest, or opens the pattern, is dropped.
        if (c == '-' && !out.empty() && out.back().start + out.back().length == i)
            ++out.back().length;
        else if (c != '-' && c != '.')
            out.push_back({i, 1});
    }
    return out;
}

enum class Lead { Bell, Marimba, Flute, Brass };

// One loop's arrangement. Step patterns cover one bar unless said otherwise.
struct Style {
    MusicInfo info;
    int tonic = 72;                                     // note number of the melody's tonic
    double center = 1.5;                                // scale degree the tune arches up from
    // This and form have no default, and renderTrack reads both, so each entry in the table has to
    // set them.
    const char* progression;                            // one chord per bar
    const char* form;                                   // one letter per four-bar phrase
    std::vector<std::pair<char, const char*>> rhythms;  // four bars of steps per letter
    Lead lead = Lead::Bell;
    float legato = 0.9f;  // part of each note's length that sounds
    float leadGain = 0.34f;
    float doubleGain = 0.f;  // a soft triangle an octave below the melody (0: none)
    const char* bass = "";   // 'r' root, 'f' fifth, 't' third, 'o' octave
    float bassLegato = 0.9f;
    const char* stab = "";  // chord hits
    const char* arp = "";   // broken-chord bells
    const char* kick = "";
    const char* snare = "";
    const char* clap = "";
    const char* hat = "";
    const char* shaker = "";
    const char* rim = "";
    const char* fillSnare = "";  // the snare in the last bar of every eight
    float padGain = 0.045f;
    float reverb = 0.3f;
    double room = 0.6;
    uint64_t seed = 1;
};

// While MelodyWriter builds a phrase, step counts from the phrase's start; renderTrack adds the
// offset that makes it count from the loop's start.
struct Note {
    int step;    // from the loop's start
    int length;  // in steps
    int degree;
    float velocity;
};

// ---- the melody writer ----
//
// Each note is chosen from the scale by cost: chord tones on the beats, steps rather than leaps
// (and a turn back after a leap), an arch over the phrase, and a phrase end on a chord tone (the
// tonic when the chord is I). A phrase letter heard again is played again note for note, and the
// third bar repeats the first moved to its chord when their rhythms match: tunes one can hum.
class MelodyWriter {
  public:
    // The range is 13 degrees wide: a center of 1.5 allows -4 to 8, one of 4.0 allows -1 to 11.
    // Any such stretch holds a tonic and tones of every chord, so a phrase can always end as the
    // rules ask.
    MelodyWriter(double center, Noise& rng)
        : low_(static_cast<int>(std::floor(center)) - 5),
          high_(static_cast<int>(std::floor(center)) + 7),
          center_(center),
          rng_(rng) {}

    // Expects kPhraseSteps steps of rhythm and four chords, which renderTrack makes sure of before
    // calling. prevDegree is the note before the phrase, so the first note is weighed as a move
    // from it. Choices are greedy: each note is fixed before the next is considered.
    std::vector<Note> phrase(const std::string& rhythm, const std::vector<Chord>& chords,
                             int prevDegree) {
        const std::vector<Span> spans = onsets(rhythm);
        std::vector<Note> notes;
        // Both draws are made once per phrase, so its notes share one arch while different phrases
        // peak at different heights.
        const double center = center_ + rng_.unit() * 1.5;
        const double height = 1.5 + rng_.unit() * 2.0;
        int prev = prevDegree, prevLeap = 0;
        bool prevWasTone = true;
        const std::string bar0 = rhythm.substr(0, kStepsPerBar);
        // Compares the written rhythm of bars one and three, holds and rests included.
        const bool sequence = bar0 == rhythm.substr(2 * kStepsPerBar, kStepsPerBar);
        for (size_t i = 0; i < spans.size(); ++i) {
            const Span& s = spans[i];
            const int bar = s.start / kStepsPerBar;
            const Chord& chord = chords[static_cast<size_t>(bar)];
            if (sequence && bar == 2) {
                // On success the whole third bar is in place, so its remaining onsets are skipped.
                // On failure nothing was added and the bar is composed note by note like the
                // others.
                if (copyBar(notes, chords)) {
                    while (i + 1 < spans.size() && spans[i + 1].start / kStepsPerBar == 2) ++i;
                    // The copied bar counts as neutral ground: the note after it is not pushed to
                    // turn back or to move by step, only weighed by its distance from the last
                    // copied note.
                    prevLeap = 0;
                    prev = notes.back().degree;
                    prevWasTone = true;
                    continue;
                }
            }
            const bool last = i + 1 == spans.size();
            const double progress = static_cast<double>(s.start) / kPhraseSteps;
            // The sine is 0 at the phrase's start and 1 at step 32, so the pull is strongest
            // upwards in the middle. The final note aims one degree lower, to settle.
            const double target = center + height * std::sin(kPi * progress) - (last ? 1.0 : 0);
            int best = prev;
            double bestCost = 1e9;
            for (int d = low_; d <= high_; ++d) {
                double cost = leapCost(std::abs(d - prev));
                const int leap = d - prev;
                // After a leap, turn back; after a step, keep going rather than zigzag.
                if (std::abs(prevLeap) >= 3 && leap * prevLeap > 0) cost += 2.0;
                // The product is negative when the new move runs against the last one. The small
                // cost discourages zigzags without ruling them out.
                if (std::abs(prevLeap) == 1 && leap * prevLeap < 0) cost += 0.6;
                // A passing or neighbour note moves on by step.
                if (!notes.empty() && !prevWasTone && std::abs(leap) != 1) cost += 3.0;
                const bool tone = isChordTone(d, chord);
                // Position decides how much a foreign note costs: 6.0 on the first and third
                // beats, 2.5 on the second and fourth, 0.4 between beats, where passing notes
                // belong.
                if (s.start % 8 == 0 && !tone)
                    cost += 6.0;
                else if (s.start % 4 == 0 && !tone)
                    cost += 2.5;
                else if (!tone)
                    cost += 0.4;
                // prev is the latest note, so this catches a third equal note in a row; a single
                // repeat pays only leapCost(0).
                if (notes.size() >= 2 && d == prev && notes[notes.size() - 2].degree == d)
                    cost += 3.0;
                cost += 0.35 * std::abs(d - target);
                if (last) {
                    if (!tone) cost += 50;
                    if (chord.root == 0 && mod7(d) != 0) cost += 50;
                }
                // A fresh draw for each candidate lets near-equal choices fall differently. All
                // draws come from one stream, so changing the range or a rhythm also changes the
                // phrases written after it.
                cost += rng_.unit() * 0.9;
                if (cost < bestCost) {
                    bestCost = cost;
                    best = d;
                }
            }
            notes.push_back({s.start, s.length, best, velocityAt(s.start)});
            prevLeap = best - prev;
            prev = best;
            prevWasTone = isChordTone(best, chord);
        }
        return notes;
    }

  private:
    static double leapCost(int leap) {
        // Indexed by distance in degrees: a step is free, repeating a note costs 1.6, a fifth 2.2.
        // Beyond that the cost jumps, to 4 + 5 = 9 for five degrees, so wide leaps are rare.
        static constexpr std::array<double, 5> costs{1.6, 0.0, 0.5, 1.4, 2.2};
        return leap < 5 ? costs[static_cast<size_t>(leap)] : 4.0 + leap;
    }

    float velocityAt(int step) {
        // The downbeat is loudest, then the other beats, then the steps between; the line below
        // adds a slight variation so equal accents don't sound mechanical.
        const float accent = step % 16 == 0 ? 1.f : (step % 4 == 0 ? 0.9f : 0.8f);
        return accent * static_cast<float>(0.96 + 0.08 * rng_.unit());
    }

    // The third bar as the first one moved to the third bar's chord; false when that leaves
    // the melody's range.
    bool copyBar(std::vector<Note>& notes, const std::vector<Chord>& chords) {
        int shift = chords[2].root - chords[0].root;
        if (shift > 3) shift -= 7;
        if (shift < -3) shift += 7;
        // The first bar is copied out before anything is added, because push_back on notes may
        // reallocate it and would invalidate a loop still running over it.
        std::vector<Note> bar;
        for (const Note& n : notes)
            if (n.step < kStepsPerBar) bar.push_back(n);
        if (bar.empty()) return false;
        // The nearest move comes first, then the same one an octave lower and higher. All notes
        // have to fit, since moving just some would bend the tune.
        for (int s : {shift, shift - 7, shift + 7}) {
            bool fits = true;
            for (const Note& n : bar) fits = fits && n.degree + s >= low_ && n.degree + s <= high_;
            if (!fits) continue;
            for (Note n : bar) {
                n.step += 2 * kStepsPerBar;
                n.degree += s;
                notes.push_back(n);
            }
            return true;
        }
        return false;
    }

    int low_, high_;  // the tune's range in scale degrees
    double center_;   // the degree the phrases arch up from
    // Borrowed from the caller, so the generator has to outlive the writer.
    Noise& rng_;
};

// ---- instruments: each note is rendered on its own, tail included ----

Mono leadNote(Lead kind, double f, double seconds, float velocity) {
    // Each kind sounds longer than the seconds asked for, so that it can ring out: 0.5 s more for
    // Bell, 0.18 for Flute, 0.07 for Brass. Velocity is left out of the cases and applied once at
    // the end.
    Mono out;
    switch (kind) {
        case Lead::Bell:
            out = chime(f, std::clamp(seconds * 0.8, 0.25, 0.7), seconds + 0.5);
            break;
        case Lead::Marimba: {
            // The floor of 0.12 s keeps very short staccato notes from being cut to a click.
            const double length = std::max(seconds, 0.12) + 0.3;
            out.assign(samplesFor(length), 0.f);
            const Envelope env{0.002, 0.0, 0.05, length};
            for (size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                const double w = 2 * kPi * f * t;
                // The upper partials fade sooner than the fundamental, the one at 3.93 times the
                // pitch within about 0.05 s, so the note starts with a knock and ends nearly pure.
                const double v = std::exp(-t / 0.22) * std::sin(w) +
                                 0.18 * std::exp(-t / 0.05) * std::sin(3.93 * w) +
                                 0.06 * std::exp(-t / 0.12) * std::sin(2 * w);
                out[i] = static_cast<float>(v) * env.at(t);
            }
            break;
        }
        case Lead::Flute: {
            const double length = seconds + 0.18;
            out.assign(samplesFor(length), 0.f);
            const Envelope env{0.06, 4.0, 0.18, length};
            // Seeded from the pitch, so a note of the same frequency starts from the same seed
            // whenever it is rendered.
            Noise breath(static_cast<uint64_t>(f * 1000));
            Biquad band = Biquad::bandpass(std::min(2 * f, 6000.0), 3.0);
            double phase = 0;
            for (size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                // The vibrato is absent for the first 0.15 s and reaches its full 0.4 percent at
                // 0.45 s, so short notes stay straight.
                const double depth = 0.004 * std::clamp((t - 0.15) / 0.3, 0.0, 1.0);
                // The phase is summed sample by sample because the pitch moves. Multiplying the
                // momentary frequency by t would make the swings grow with time.
                phase += f * (1 + depth * std::sin(2 * kPi * 5.0 * t)) / kRate;
                const double w = 2 * kPi * phase;
                const double v = std::sin(w) + 0.18 * std::sin(2 * w) + 0.06 * std::sin(3 * w);
                out[i] = (static_cast<float>(v) + 0.05f * band.process(breath.white())) * env.at(t);
            }
            break;
        }
        case Lead::Brass: {
            const double length = seconds + 0.07;
            out.assign(samplesFor(length), 0.f);
            const Envelope env{0.02, 3.0, 0.07, length};
            double phase = 0;
            for (size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                const double depth = 0.003 * std::clamp((t - 0.2) / 0.2, 0.0, 1.0);
                phase += f * (1 + depth * std::sin(2 * kPi * 5.5 * t)) / kRate;
                double v = 0;
                // The limit at 6000 Hz trims the harmonics of high notes: at 880 Hz six remain,
                // since 7 * 880 is 6160.
                for (int n = 1; n <= 10 && n * f < 6000.0; ++n) {
                    // Upper harmonics come in a little later: the brassy bloom of a note.
                    const double bloom = std::min(1.0, t / (0.01 + 0.006 * n));
                    v += bloom / std::pow(n, 1.4) * std::sin(2 * kPi * n * phase);
                }
                out[i] = static_cast<float>(v * 0.55) * env.at(t);
            }
            break;
        }
    }
    for (float& s : out) s *= velocity;
    return out;
}

// Unlike the lead notes this adds no tail; the sound ends with the given length, or at 0.08 s if
// that is longer, which keeps bass notes apart.
Mono bassNote(double f, double seconds, float velocity) {
    const double length = std::max(seconds, 0.08);
    Mono out(samplesFor(length));
    const Envelope env{0.005, 0.5, 0.04, length};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double w = 2 * kPi * f * t;
        out[i] = static_cast<float>(std::sin(w) + 0.25 * std::sin(2 * w) + 0.08 * std::sin(3 * w)) *
                 env.at(t) * velocity;
    }
    return out;
}

// One soft pad voice: two triangles a few cents apart, one to each side.
void padVoice(double f, double seconds, Mono& left, Mono& right) {
    // The extra 0.6 s runs into the next bar, so one chord fades while the next swells and the pad
    // leaves no gap.
    const double length = seconds + 0.6;
    left.assign(samplesFor(length), 0.f);
    right.assign(left.size(), 0.f);
    const Envelope env{0.3, 0.0, 0.6, length};
    // 0.07 semitone down and up, 7 cents each way. The two sides drift slowly against each other,
    // which widens the sound.
    const double fl = f * std::pow(2.0, -0.07 / 12), fr = f * std::pow(2.0, 0.07 / 12);
    for (size_t i = 0; i < left.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float e = env.at(t);
        left[i] = waveAt(Wave::Triangle, fl * t) * e;
        right[i] = waveAt(Wave::Triangle, fr * t) * e;
    }
}

// One rendering of each drum, made once per track and reused for every hit.
struct Kit {
    Mono kick, snare, clap, hat, shaker, rim;
};

// Each noisy drum has its own generator, seeded from seed + 1 to seed + 4, so changing one sound
// leaves the noise of the others as it was.
Kit makeKit(uint64_t seed) {
    Kit k;
    k.kick = tone(Sweep{120, 48, 0.06}, Envelope{0.002, 0.12, 0.05, 0.35});
    {
        Mono body = tone(Sweep{200, 180, 0.05}, Envelope{0.001, 0.05, 0.03, 0.22});
        Noise rng(seed + 1);
        Biquad band = Biquad::bandpass(1800, 0.7), low = Biquad::lowpass(7000);
        const Envelope env{0.001, 0.07, 0.05, 0.22};
        for (size_t i = 0; i < body.size(); ++i)
            body[i] = 0.5f * body[i] + low.process(band.process(rng.white())) *
                                           env.at(static_cast<double>(i) / kRate);
        k.snare = body;
    }
    {
        k.clap.assign(samplesFor(0.25), 0.f);
        Noise rng(seed + 2);
        Biquad band = Biquad::bandpass(1200, 1.0);
        for (size_t i = 0; i < k.clap.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            double e = 0;
            // Three quick bursts 11 ms apart imitate several hands. Taking the maximum rather than
            // the sum keeps the peak at 1 where they overlap.
            for (double at : {0.0, 0.011, 0.022}) {
                if (t >= at) e = std::max(e, std::exp(-(t - at) / 0.008));
            }
            // The longer tail takes over from the last burst: at 30 ms the burst is down to
            // exp(-1) = 0.37 while the tail is still at about 0.52.
            e = std::max(e, t >= 0.022 ? 0.6 * std::exp(-(t - 0.022) / 0.06) : 0.0);
            k.clap[i] = band.process(rng.white()) * static_cast<float>(e) *
                        Envelope{0.0008, 0.0, 0.03, 0.25}.at(t) * 2.f;
        }
    }
    {
        k.hat.assign(samplesFor(0.08), 0.f);
        Noise rng(seed + 3);
        Biquad high = Biquad::highpass(5000), low = Biquad::lowpass(9000);
        const Envelope env{0.001, 0.025, 0.02, 0.08};
        for (size_t i = 0; i < k.hat.size(); ++i)
            k.hat[i] =
                low.process(high.process(rng.white())) * env.at(static_cast<double>(i) / kRate);
    }
    {
        k.shaker.assign(samplesFor(0.1), 0.f);
        Noise rng(seed + 4);
        Biquad band = Biquad::bandpass(4500, 1.5);
        const Envelope env{0.012, 0.035, 0.03, 0.1};
        for (size_t i = 0; i < k.shaker.size(); ++i)
            k.shaker[i] = band.process(rng.white()) * env.at(static_cast<double>(i) / kRate) * 1.5f;
    }
    {
        k.rim = tone(Sweep{900, 880, 0.02}, Envelope{0.0008, 0.02, 0.02, 0.08});
        // The loop below indexes this with the size of k.rim, so the two envelopes must keep the
        // same length, 0.08 s.
        Mono upper = tone(Sweep{1700, 1650, 0.02}, Envelope{0.0008, 0.01, 0.02, 0.08});
        for (size_t i = 0; i < k.rim.size(); ++i) k.rim[i] += 0.4f * upper[i];
    }
    return k;
}

// ---- the mix ----

class Mix {
  public:
    Mix(const Style& style, size_t frames) : out(frames), send(frames, 0.f), bpm_(style.info.bpm) {}

    // The position is worked out from the loop's start each time, so rounding never accumulates.
    // At 112 bpm and 44100 samples a second a step is 5906.25 frames: step 4 falls on 23625, where
    // four rounded steps would give 23624. The loop must have at least one frame, or the remainder
    // divides by zero.
    size_t frameOf(int step) const {
        return static_cast<size_t>(std::llround(step * secondsPerStep() * kRate)) % out.frames();
    }
    double secondsPerStep() const { return 60.0 / bpm_ / 4.0; }

    void add(const Mono& sound, int step, float gain, float pan, float sendGain) {
        float l, r;
        panGains(pan, l, r);
        const size_t at = frameOf(step);
        addWrapped(out.left, sound, at, gain * l, true);
        addWrapped(out.right, sound, at, gain * r, true);
        // The send is mono, so pan has no part in it: a sound feeds the reverb equally wherever it
        // sits.
        if (sendGain > 0) addWrapped(send, sound, at, gain * sendGain, true);
    }
    void addStereo(const Mono& left, const Mono& right, int step, float gain, float sendGain) {
        const size_t at = frameOf(step);
        addWrapped(out.left, left, at, gain, true);
        addWrapped(out.right, right, at, gain, true);
        if (sendGain > 0) {
            // Each side goes in at half gain, so a stereo pair loads the mono send about as much
            // as one mono sound of the same gain.
            addWrapped(send, left, at, gain * sendGain * 0.5f, true);
            addWrapped(send, right, at, gain * sendGain * 0.5f, true);
        }
    }

    Stereo out;
    Mono send;

  private:
    int bpm_;
};

// The chord's tones as note numbers inside [low, low + 12), the seventh added when marked.
std::vector<int> voicing(int tonic, const Chord& c, int low) {
    std::vector<int> notes;
    const int count = c.seventh ? 4 : 3;
    for (int k = 0; k < count; ++k) {
        // Folding each tone by itself gives inversions, so successive chords stay in one register
        // instead of jumping with the root. V with tonic 72 and low 53 starts as 79, 83, 86 and
        // ends as 55, 59, 62.
        int n = degreeNote(tonic, c.root + 2 * k);
        while (n < low) n += 12;
        while (n >= low + 12) n -= 12;
        notes.push_back(n);
    }
    // Folding can leave the tones out of order, and the broken chords rely on the list rising.
    std::sort(notes.begin(), notes.end());
    return notes;
}

int bassRoot(int tonic, const Chord& c) {
    // The root is folded into 40 to 51, exactly one octave, so each chord has a single answer: 72
    // becomes 48 and 79 becomes 43.
    int n = degreeNote(tonic, c.root);
    while (n >= 52) n -= 12;
    while (n < 40) n += 12;
    return n;
}

void renderDrums(const Style& st, const Kit& kit, Mix& mix, int bars) {
    struct Voice {
        const char* pattern;
        const Mono* sound;
        float gain, pan, sendGain;
    };
    const std::string fill = steps(st.fillSnare);
    for (int bar = 0; bar < bars; ++bar) {
        // Bars count from 0, so fills fall in bars 7, 15 and so on. Without a fill pattern the
        // usual snare carries on.
        const bool fillBar = bar % 8 == 7 && !fill.empty();
        // The table is rebuilt for each bar because the snare's pattern depends on fillBar.
        const Voice voices[] = {
            {st.kick, &kit.kick, 0.5f, 0.f, 0.f},
            {fillBar ? st.fillSnare : st.snare, &kit.snare, 0.2f, 0.05f, 0.25f},
            {st.clap, &kit.clap, 0.2f, -0.05f, 0.3f},
            {st.hat, &kit.hat, 0.06f, 0.25f, 0.05f},
            {st.shaker, &kit.shaker, 0.06f, -0.3f, 0.1f},
            {st.rim, &kit.rim, 0.12f, 0.2f, 0.2f},
        };
        for (const Voice& v : voices) {
            const std::string p = steps(v.pattern);
            // Only one bar's worth of steps is read, so a longer pattern cannot spill into the
            // next bar, and a shorter one leaves the rest silent.
            for (size_t i = 0; i < p.size() && i < kStepsPerBar; ++i) {
                if (p[i] != 'x' && p[i] != 'o') continue;
                const float accent = p[i] == 'x' ? 1.f : 0.55f;
                mix.add(*v.sound, bar * kStepsPerBar + static_cast<int>(i), v.gain * accent, v.pan,
                        v.sendGain);
            }
        }
    }
}

// result must already have the loop's length, which sets the size of the mix. The checks throw
// before any sound is rendered, and result is replaced only at the very end.
void renderTrack(const Style& st, Stereo& result) {
    const int bars = st.info.bars;
    std::vector<Chord> chords = parseProgression(st.progression);
    if (static_cast<int>(chords.size()) != bars)
        throw std::runtime_error("the progression has " + std::to_string(chords.size()) +
                                 " bars, the loop " + std::to_string(bars));
    const std::string form = st.form;
    if (static_cast<int>(form.size()) * kBarsPerPhrase != bars)
        throw std::runtime_error("the form \"" + form + "\" does not cover the loop");

    Mix mix(st, result.frames());
    const double stepSeconds = mix.secondsPerStep();
    Noise rng(st.seed);

    // Melody: each phrase letter written once, played again where it returns on the same chords.
    MelodyWriter writer(st.center, rng);
    std::map<char, std::pair<std::vector<Note>, std::vector<Chord>>> written;
    std::vector<Note> melody;
    // There is no earlier note for the first phrase, so it is weighed as if it came from just
    // above the center.
    int prev = static_cast<int>(st.center) + 1;
    for (size_t p = 0; p < form.size(); ++p) {
        const char letter = form[p];
        const std::vector<Chord> phraseChords(
            chords.begin() + static_cast<long>(p) * kBarsPerPhrase,
            chords.begin() + static_cast<long>(p + 1) * kBarsPerPhrase);
        std::vector<Note> notes;
        auto it = written.find(letter);
        // Only roots are compared, so adding or dropping a 7 does not make a phrase count as new.
        auto sameChords = [&](const std::vector<Chord>& other) {
            for (int b = 0; b < kBarsPerPhrase; ++b)
                if (other[static_cast<size_t>(b)].root != phraseChords[static_cast<size_t>(b)].root)
                    return false;
            return true;
        };
        if (it != written.end() && sameChords(it->second.second)) {
            notes = it->second.first;
        } else {
            const char* rhythm = nullptr;
            for (const auto& [l, r] : st.rhythms)
                if (l == letter) rhythm = r;
            if (!rhythm) throw std::runtime_error(std::string("no rhythm for phrase ") + letter);
            const std::string r = steps(rhythm);
            if (r.size() != kPhraseSteps)
                throw std::runtime_error(std::string("the rhythm of phrase ") + letter +
                                         " is not four bars long");
            notes = writer.phrase(r, phraseChords, prev);
            // emplace leaves an existing entry alone. If a letter returns on other chords, the new
            // version is played but later returns are still compared with the first one.
            written.emplace(letter, std::make_pair(notes, phraseChords));
        }
        // Works on copies, so the phrase kept in written stays at step 0 and can be placed again.
        for (Note n : notes) {
            n.step += static_cast<int>(p) * kPhraseSteps;
            melody.push_back(n);
        }
        // Set for replayed phrases too, so the next new phrase leads on from the note actually
        // heard last.
        if (!notes.empty()) prev = notes.back().degree;
    }
    for (const Note& n : melody) {
        const int note = degreeNote(st.tonic, n.degree);
        // Legato shortens the sounding part only; the next note's start comes from its step and
        // doesn't move.
        const double seconds = n.length * stepSeconds * st.legato;
        mix.add(leadNote(st.lead, noteFreq(note), seconds, n.velocity), n.step, st.leadGain, 0.08f,
                0.5f);
        if (st.doubleGain > 0)
            mix.add(tone(Sweep{noteFreq(note - 12), noteFreq(note - 12), 0},
                         Envelope{0.02, 0.0, 0.1, seconds + 0.1}, Wave::Triangle),
                    n.step, st.doubleGain * n.velocity, -0.15f, 0.4f);
    }

    // Chords, bass, stabs and broken chords, bar by bar.
    const std::string bass = steps(st.bass), stab = steps(st.stab), arp = steps(st.arp);
    const double barSeconds = kStepsPerBar * stepSeconds;
    int arpIndex = 0;
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[static_cast<size_t>(bar)];
        const int base = bar * kStepsPerBar;
        for (int n : voicing(st.tonic, c, 53)) {
            Mono l, r;
            padVoice(noteFreq(n), barSeconds, l, r);
            mix.addStereo(l, r, base, st.padGain, 0.6f);
        }
        const int root = bassRoot(st.tonic, c);
        const int third = root + (degreeNote(st.tonic, c.root + 2) - degreeNote(st.tonic, c.root));
        const int fifth = root + (degreeNote(st.tonic, c.root + 4) - degreeNote(st.tonic, c.root));
        for (const Span& s : onsets(bass)) {
            const char kind = bass[static_cast<size_t>(s.start)];
            // Letters other than f, t and o all sound the root.
            const int n = kind == 'f'   ? fifth
                          : kind == 't' ? third
                          : kind == 'o' ? root + 12
                                        : root;
            mix.add(bassNote(noteFreq(n), s.length * stepSeconds * st.bassLegato,
                             s.start % 8 == 0 ? 1.f : 0.85f),
                    base + s.start, 0.24f, 0.f, 0.f);
        }
        for (const Span& s : onsets(stab)) {
            // The gain below is divided by the number of tones, so a four-note chord is not louder
            // than a triad.
            const std::vector<int> tones = voicing(st.tonic, c, 60);
            for (int n : tones)
                mix.add(leadNote(Lead::Marimba, noteFreq(n), 0.1, 1.f), base + s.start,
                        0.14f / static_cast<float>(tones.size()), 0.2f, 0.3f);
        }
        const std::vector<int> bells = voicing(st.tonic, c, 72);
        for (const Span& s : onsets(arp)) {
            // Up and down the chord: 0 1 2 1 0 1 2 ...
            const int cycle = static_cast<int>(bells.size()) * 2 - 2;
            // With three bells the cycle is 4, and k = 3 turns back to 4 - 3 = 1. With four bells
            // it is 6, giving 0 1 2 3 2 1. The ends are not doubled at the turn.
            const int k = arpIndex % cycle;
            const int idx = k < static_cast<int>(bells.size()) ? k : cycle - k;
            mix.add(chime(noteFreq(bells[static_cast<size_t>(idx)]), 0.3, 0.6), base + s.start,
                    0.07f, arpIndex % 2 ? 0.35f : -0.35f, 0.7f);
            // Not reset at the bar line, so the figure and the alternation of left and right run
            // on across chord changes.
            ++arpIndex;
        }
    }

    // The changed seed keeps the drum noise from starting on the same seed as the melody's
    // choices.
    renderDrums(st, makeKit(st.seed ^ 0xd5u), mix, bars);

    // This has to wait until every part has fed the send, and it comes before the filters so they
    // shape the reverb as well.
    addReverb(mix.out, mix.send, st.reverb, st.room, true);
    // Round off the extremes: nothing under 30 Hz, nothing sharp above 11 kHz.
    for (Mono* ch : {&mix.out.left, &mix.out.right}) {
        // Each channel gets fresh filters, because a filter remembers past samples and one side
        // would otherwise colour the other.
        Biquad rumble = Biquad::highpass(30), air = Biquad::lowpass(11000);
        processLoop(rumble, *ch);
        processLoop(air, *ch);
    }
    result = std::move(mix.out);
}

// Built on first use and kept for the program's life, so pointers into it stay valid. A new entry
// needs as many chords as bars, one form letter per four bars, a 64-step rhythm for each letter,
// and a tempo that loopFrames accepts. Fields left out take the defaults in Style.
const std::vector<Style>& styles() {
    static const std::vector<Style> all{
        {
            .info = {"bg_start.mp3", 108, 16, "C major", "bright",
                     "celesta-like chimes over pads, bell arpeggio in eighths, soft kick, clap "
                     "and hats"},
            .tonic = 72,
            .progression = "I V vi IV | I IV V V | I V vi IV | I IV V I",
            .form = "ABAC",
            .rhythms =
                {{'A', "x---x-x-x---x---|x-x-x-x-x-------|x---x-x-x---x---|x-x-x---x-------"},
                 {'B', "x-x-x-x-x---x---|x---x---x-x-x---|x-x-x-x-x---x---|x-------x-------"},
                 {'C', "x---x-x-x---x---|x-x-x-x-x---x-x-|x---x---x---x---|x-----------...."}},
            .lead = Lead::Bell,
            .doubleGain = 0.08f,
            .bass = "r-----r-f-----f-",
            .arp = "x-x-x-x-x-x-x-x-",
            .kick = "x.......x.x.....",
            .clap = "....o.......o...",
            .hat = "o.o.o.o.o.o.o.o.",
            .fillSnare = "....o.......o.oo",
            .reverb = 0.32f,
            .seed = 0x7171e,
        },
        {
            .info = {"jiejing.mp3", 120, 16, "G major", "bouncy",
                     "staccato marimba tune, off-beat marimba chords, oom-pah bass, kick, snare, "
                     "shaker"},
            .tonic = 67,
            .progression = "I vi IV V | I vi IV V | I vi IV V | IV V I I",
            .form = "ABAC",
            .rhythms =
                {{'A', "x--xx--xx-x-x---|x--xx--xx-------|x--xx--xx-x-x---|x-x-x-x-x-------"},
                 {'B', "x-x-x-x-x---x-x-|x-x-x---x-------|x-x-x-x-x---x-x-|x-x-x-x-x---x---"},
                 {'C', "x--xx--xx-x-x---|x-x-x-x-x-x-x-x-|x--xx--xx-x-x---|x---x---x-------"}},
            .lead = Lead::Marimba,
            .legato = 0.55f,
            .leadGain = 0.42f,
            .bass = "r---f---r---f---",
            .bassLegato = 0.55f,
            .stab = "..x...x...x...x.",
            .kick = "x.....x.x.......",
            .snare = "....x.......x...",
            .shaker = "..x...x...x...x.",
            .fillSnare = "....x.......x.xx",
            .padGain = 0.035f,
            .reverb = 0.22f,
            .room = 0.45,
            .seed = 0x57ee7,
        },
        {
            .info = {"bg_makeup.mp3", 96, 32, "F major", "calm",
                     "slow flute-like tune over major-seventh pads, gentle bells, soft kick, rim, "
                     "shaker"},
            .tonic = 65,
            .progression = "I7 iii IV7 I7 | vi IV7 ii V | I7 iii IV7 I7 | IV7 V I7 I7 |"
                           " vi iii IV7 I7 | ii V IV7 V | I7 iii IV7 I7 | IV7 V I7 I7",
            .form = "ABACDEAC",
            .rhythms =
                {{'A', "x-------x---x---|x-----------x---|x-------x---x---|x---------------"},
                 {'B', "x---x---x---x---|x-----------x---|x---x---x---x---|x-------x-------"},
                 {'C', "x-------x---x---|x---x---x-------|x-------x---x---|x---------------"},
                 {'D', "x---x-------x---|x---x---x-------|x---x-------x---|x---------------"},
                 {'E', "x---x---x-x-x---|x-------x-------|x---x---x-x-x---|x---------------"}},
            .lead = Lead::Flute,
            .legato = 0.95f,
            .leadGain = 0.3f,
            .bass = "r-------f-------",
            .bassLegato = 0.95f,
            .arp = "x...x...x...x...",
            .kick = "o...............",
            .shaker = "..o...o...o...o.",
            .rim = "........o.......",
            .padGain = 0.055f,
            .reverb = 0.4f,
            .room = 0.75,
            .seed = 0xca1a,
        },
        {
            .info = {"bg_show.mp3", 112, 16, "D major", "festive",
                     "bright brass-like tune, bell arpeggio, bouncing octave bass, "
                     "four-on-the-floor kick, claps, off-beat hats, snare fills"},
            .tonic = 62,
            .center = 4.0,
            .progression = "I IV V I | vi IV ii V | I IV V I | IV V I I",
            .form = "ABAC",
            .rhythms =
                {{'A', "x-xxx-x-x---x---|x-xxx-x-x-------|x-xxx-x-x---x---|x-x-x-x-x-------"},
                 {'B', "x---x---x-x-x-x-|x-----x-x-------|x---x---x-x-x-x-|x---x---x-------"},
                 {'C', "x-xxx-x-x---x---|x-x-x-x-x-x-x-x-|x---x---x---x---|x-----------...."}},
            .lead = Lead::Brass,
            .legato = 0.8f,
            .leadGain = 0.4f,
            .bass = "r-o-r-o-r-o-r-o-",
            .bassLegato = 0.7f,
            .arp = "x-x-x-x-x-x-x-x-",
            .kick = "x...x...x...x...",
            .clap = "....x.......x...",
            .hat = "..o...o...o...o.",
            .fillSnare = "o.o.o.o.xoxoxxxx",
            .padGain = 0.04f,
            .reverb = 0.28f,
            .room = 0.55,
            .seed = 0xfe57,
        },
    };
    return all;
}

}  // namespace

// The descriptions are copied out of the table once, in its order, so callers can list tracks
// without seeing the arrangements.
const std::vector<MusicInfo>& musicTracks() {
    static const std::vector<MusicInfo> infos = [] {
        std::vector<MusicInfo> v;
        for (const Style& s : styles()) v.push_back(s.info);
        return v;
    }();
    return infos;
}

// The name has to match exactly, ending included, as in "bg_start.mp3". The result points into the
// static list, so the caller doesn't free it; null means no such track.
const MusicInfo* findMusic(const std::string& name) {
    for (const MusicInfo& m : musicTracks())
        if (name == m.name) return &m;
    return nullptr;
}

// Returns 0 when the length cannot be used. 16 bars at 108 bpm give 169344000 / 108 = 1568000
// frames, while 110 bpm leaves a remainder and is refused, since rounding would shift the loop
// point against the beat.
size_t loopFrames(const MusicInfo& info) {
    if (info.bpm <= 0 || info.bars <= 0) return 0;
    // Four beats a bar and 60 seconds a minute, multiplied before dividing so the test for a
    // remainder is exact. The cast matters: in 32 bits the product overflows from 203 bars on.
    const long long numerator = static_cast<long long>(info.bars) * 4 * 60 * kRate;
    if (numerator % info.bpm != 0) return 0;
    return static_cast<size_t>(numerator / info.bpm);
}

// Pass an info taken from musicTracks or findMusic. The buffer is sized from its bpm and bars, but
// the notes are timed by the table's own entry, so the two must agree.
bool renderMusic(const MusicInfo& info, Stereo& out, std::string& error) {
    const Style* style = nullptr;
    // Going through std::string compares the text rather than pointers.
    for (const Style& s : styles())
        if (std::string(s.info.name) == info.name) style = &s;
    if (!style) {
        error = std::string("no music called \"") + info.name + "\"";
        return false;
    }
    const size_t frames = loopFrames(info);
    if (frames == 0) {
        error = std::string(info.name) + ": " + std::to_string(info.bars) + " bars at " +
                std::to_string(info.bpm) + " bpm is not a whole number of samples";
        return false;
    }
    out = Stereo(frames);
    // The exceptions thrown while the track is built stop here and become an error with the
    // track's name in front. By then out has already been replaced, so its former contents are
    // gone even on failure.
    try {
        renderTrack(*style, out);
    } catch (const std::exception& e) {
        error = std::string(info.name) + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace assetgen::sound
