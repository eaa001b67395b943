// Small synthesis kit for the game's sounds: buffers, oscillators, envelopes, filters, noise.
//
// Everything is plain float arithmetic on 44.1 kHz buffers with fixed seeds, so the same build
// writes the same files every time. Loops are made seamless by rendering into a ring: a sound
// that runs past the end of a looping buffer continues at its start (addWrapped), and filters
// and reverbs run over a looping buffer twice, keeping the second pass (processLoop), so their
// state at the seam is the state they would have if the loop really repeated.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen::sound {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

struct Stereo {
    Mono left, right;
    explicit Stereo(size_t frames = 0) : left(frames, 0.f), right(frames, 0.f) {}
    size_t frames() const { return left.size(); }
};

inline size_t samplesFor(double seconds) {
    return static_cast<size_t>(std::llround(seconds * kRate));
}

// Noise with its own arithmetic (the standard distributions differ between libraries).
class Noise {
  public:
    explicit Noise(uint64_t seed) : state_(seed) {}
    uint64_t next() {  // splitmix64
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // White noise in [-1, 1).
    float white() { return static_cast<float>(unit() * 2.0 - 1.0); }

  private:
    uint64_t state_;
};

// A second-order filter (the usual cookbook forms), direct form I.
class Biquad {
  public:
    static Biquad lowpass(double freq, double q = 0.7071);
    static Biquad highpass(double freq, double q = 0.7071);
    static Biquad bandpass(double freq, double q);  // 0 dB at the centre
    static Biquad highShelf(double freq, double gainDb);

    float process(float x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }
    void reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }
    // Takes another filter's response and keeps this one's state, for sweeping a filter.
    void retune(const Biquad& other) {
        b0_ = other.b0_;
        b1_ = other.b1_;
        b2_ = other.b2_;
        a1_ = other.a1_;
        a2_ = other.a2_;
    }

  private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Runs a filter (any object with float process(float)) over a buffer in place. For a loop, the
// first pass only warms the filter up, so the result joins its own start without a step.
template <class Filter>
void process(Filter& f, Mono& buffer) {
    for (float& s : buffer) s = f.process(s);
}
template <class Filter>
void processLoop(Filter& f, Mono& buffer) {
    for (float s : buffer) f.process(s);
    process(f, buffer);
}

// Adds `sound` into `into` starting at `offset`; what runs past the end wraps to the start
// when `wrap` is set (loops) and is cut otherwise.
void addWrapped(Mono& into, const Mono& sound, size_t offset, float gain, bool wrap);

// Envelope with a raised-cosine attack, then an exponential decay with time constant `decay`
// seconds (0 = hold), and a raised-cosine release over the last `release` seconds of `length`.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.02;
    double length = 0.2;  // seconds, including the release
    float at(double t) const;
};

// Sine whose frequency glides exponentially from f0 to f1 over `glide` seconds, then holds.
// vibratoHz/vibratoDepth (fraction of the frequency) wobble it.
struct Sweep {
    double f0 = 440, f1 = 440, glide = 0.0;
    double vibratoHz = 0, vibratoDepth = 0;
    double frequency(double t) const;
};

// The shapes the tones are made of: plain sine, and a soft triangle (its odd harmonics fall
// off fast, so it stays round).
enum class Wave { Sine, Triangle };
float waveAt(Wave w, double phase);  // phase in cycles

// A tone: a (possibly gliding) oscillator under an envelope, `env.length` seconds long.
Mono tone(const Sweep& sweep, const Envelope& env, Wave wave = Wave::Sine);
// The same with any frequency curve (Hz as a function of seconds).
Mono tone(double (*frequency)(double), const Envelope& env, Wave wave = Wave::Sine);

// A struck-metal chime: inharmonic partials that die away faster the higher they are. Partials
// above 7 kHz are left out to keep it soft.
Mono chime(double freq, double decay, double length);

// Frequency of a note number (69 = A4 = 440 Hz).
inline double noteFreq(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// The largest sample magnitude.
float peakOf(const Mono& buffer);

// Loudness as the game hears it: weighted (bass counts less, presence more) RMS of the
// loudest 400 ms window, in dB relative to full scale. Windows run over both channels.
double loudnessDb(const std::vector<const Mono*>& channels);

// A small stereo room: parallel damped combs into all-pass filters, the right side slightly
// longer than the left. Run with `loop` for a looping buffer (the tail wraps).
void addReverb(Stereo& out, const Mono& send, float wet, double roomSize, bool loop);

// Equal-power pan: -1 left, 1 right.
inline void panGains(float pan, float& l, float& r) {
    const double a = (static_cast<double>(pan) + 1.0) * kPi / 4.0;
    l = static_cast<float>(std::cos(a) * std::sqrt(2.0));
    r = static_cast<float>(std::sin(a) * std::sqrt(2.0));
}

}  // namespace assetgen::sound
