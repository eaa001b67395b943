/*
 * Builds sounds sample by sample: oscillators shaped by envelopes make tones and chimes, biquads
 * filter them, addWrapped mixes them into a buffer, and addReverb puts a room around the mix. The
 * functions keep no state between calls; what has memory, such as filters, combs and all-passes,
 * holds it in its own object, so each signal needs a separate one. loudnessDb measures a finished
 * buffer with the same biquads it offers for synthesis.
 */
#include "sound/Synth.h"

#include <algorithm>
#include <array>

namespace assetgen::sound {

namespace {
struct Coefficients {
    double w0, cosw, sinw;
};
// Angle per sample in radians, with the sine and cosine that the filter designs share. At 11025
// Hz, a quarter of the sample rate, w0 is pi / 2, so the cosine is 0 and the sine 1.
Coefficients angular(double freq) {
    const double w0 = 2.0 * kPi * freq / kRate;
    return {w0, std::cos(w0), std::sin(w0)};
}
}  // namespace

Biquad Biquad::lowpass(double freq, double q) {
    const auto c = angular(freq);
    const double alpha = c.sinw / (2.0 * q);
    return Biquad((1 - c.cosw) / 2, 1 - c.cosw, (1 - c.cosw) / 2, 1 + alpha, -2 * c.cosw,
                  1 - alpha);
}

Biquad Biquad::highpass(double freq, double q) {
    const auto c = angular(freq);
    const double alpha = c.sinw / (2.0 * q);
    return Biquad((1 + c.cosw) / 2, -(1 + c.cosw), (1 + c.cosw) / 2, 1 + alpha, -2 * c.cosw,
                  1 - alpha);
}

Biquad Biquad::bandpass(double freq, double q) {
    const auto c = angular(freq);
    const double alpha = c.sinw / (2.0 * q);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c.cosw, 1 - alpha);
}

Biquad Biquad::highShelf(double freq, double gainDb) {
    const auto c = angular(freq);
    // The root of the amplitude gain, because the shelf reaches a * a at the top of the spectrum
    // and 1 at the bottom. For +4 dB, a is 1.259 and the highs are multiplied by 1.585.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double alpha = c.sinw / 2.0 * std::sqrt(2.0);  // shelf slope 1
    const double sa = 2.0 * std::sqrt(a) * alpha;
    return Biquad(a * ((a + 1) + (a - 1) * c.cosw + sa), -2 * a * ((a - 1) + (a + 1) * c.cosw),
                  a * ((a + 1) + (a - 1) * c.cosw - sa), (a + 1) - (a - 1) * c.cosw + sa,
                  2 * ((a - 1) - (a + 1) * c.cosw), (a + 1) - (a - 1) * c.cosw - sa);
}

void addWrapped(Mono& into, const Mono& sound, size_t offset, float gain, bool wrap) {
    const size_t n = into.size();
    // Without this return an empty buffer would reach the modulo below as a division by zero.
    if (n == 0) return;
    for (size_t i = 0; i < sound.size(); ++i) {
        size_t at = offset + i;
        if (at >= n) {
            if (!wrap) break;
            // The modulo, rather than one subtraction, lets a sound longer than the loop go round
            // several times. With 100 frames and offset 95, sample 7 lands on 102 % 100 = 2.
            at %= n;
        }
        into[at] += sound[i] * gain;
    }
}

float Envelope::at(double t) const {
    if (t < 0 || t >= length) return 0.f;
    double v = 1.0;
    if (attack > 0 && t < attack) v = 0.5 - 0.5 * std::cos(kPi * t / attack);
    // The decay is counted from the end of the attack, where its factor is 1, so the two join
    // without a jump. The release multiplies whatever level is left, so it may overlap either of
    // them.
    if (decay > 0 && t > attack) v *= std::exp(-(t - attack) / decay);
    const double untilEnd = length - t;
    if (release > 0 && untilEnd < release) v *= 0.5 - 0.5 * std::cos(kPi * untilEnd / release);
    return static_cast<float>(v);
}

double Sweep::frequency(double t) const {
    double f = f1;
    // Equal times give equal ratios: from 400 to 100 Hz over 0.2 s, the frequency at 0.1 s is 200
    // Hz, not 250. Both ends must be above zero for the ratio and its power to make sense.
    if (glide > 0 && t < glide) f = f0 * std::pow(f1 / f0, t / glide);
    if (vibratoHz > 0) f *= 1.0 + vibratoDepth * std::sin(2.0 * kPi * vibratoHz * t);
    return f;
}

float waveAt(Wave w, double phase) {
    // Taking the floor away also folds negative phases into one cycle: -0.25 becomes 0.75.
    const double p = phase - std::floor(phase);
    if (w == Wave::Sine) return static_cast<float>(std::sin(2.0 * kPi * p));
    // Triangle, then rounded a little: mostly fundamental with a soft edge.
    const double tri = p < 0.25 ? 4 * p : (p < 0.75 ? 2 - 4 * p : 4 * p - 4);
    const double sine = std::sin(2.0 * kPi * p);
    // Both shapes cross zero and peak at the same phases, and the weights add up to 1, so the mix
    // stays within -1 to 1.
    return static_cast<float>(0.6 * tri + 0.4 * sine);
}

namespace {
template <class Frequency>
Mono renderTone(const Frequency& frequency, const Envelope& env, Wave wave) {
    Mono out(samplesFor(env.length));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = waveAt(wave, phase) * env.at(t);
        // The phase is summed from the current frequency instead of computed as frequency times t,
        // which would bend the pitch wrongly during a glide. At 441 Hz each sample adds 0.01
        // cycle.
        phase += frequency(t) / kRate;
    }
    return out;
}
}  // namespace

Mono tone(const Sweep& sweep, const Envelope& env, Wave wave) {
    return renderTone([&](double t) { return sweep.frequency(t); }, env, wave);
}

Mono tone(double (*frequency)(double), const Envelope& env, Wave wave) {
    return renderTone(frequency, env, wave);
}

Mono chime(double freq, double decay, double length) {
    struct Partial {
        double ratio, amp, decayScale;
    };
    static constexpr std::array<Partial, 4> partials{
        {{1.0, 1.0, 1.0}, {2.01, 0.32, 0.55}, {3.02, 0.12, 0.35}, {4.17, 0.05, 0.25}}};
    Mono out(samplesFor(length));
    const double attack = 0.003;
    for (const Partial& p : partials) {
        const double f = freq * p.ratio;
        // For a 2000 Hz chime the partial at 4.17 would lie at 8340 Hz and is dropped, while the
        // one at 3.02 stays at 6040 Hz.
        if (f > 7000.0) continue;
        const double tau = decay * p.decayScale;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            double a = p.amp * std::exp(-t / tau);
            if (t < attack) a *= 0.5 - 0.5 * std::cos(kPi * t / attack);
            out[i] += static_cast<float>(a * std::sin(2.0 * kPi * f * t));
        }
    }
    // Fade the last 30 ms so a cut tail does not click.
    const size_t fade = std::min(out.size(), samplesFor(0.03));
    // Counts back from the end, so the last sample is multiplied by exactly 0. The length is
    // capped at the buffer size for chimes shorter than the fade.
    for (size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fade));
    return out;
}

float peakOf(const Mono& buffer) {
    float peak = 0;
    for (float s : buffer) peak = std::max(peak, std::fabs(s));
    return peak;
}

double loudnessDb(const std::vector<const Mono*>& channels) {
    if (channels.empty() || channels[0]->empty()) return -200.0;
    // The first channel sets the length for all, so the others must be at least as long.
    const size_t n = channels[0]->size();
    // Mean square of the weighted signal, averaged over the channels, per sample.
    std::vector<double> power(n, 0.0);
    for (const Mono* ch : channels) {
        // Fresh filters for each channel, so that one channel's ending does not leak into the next
        // one's start.
        Biquad low = Biquad::highpass(60.0, 0.5);
        Biquad presence = Biquad::highShelf(1500.0, 4.0);
        for (size_t i = 0; i < n; ++i) {
            const double w = presence.process(low.process((*ch)[i]));
            power[i] += w * w / static_cast<double>(channels.size());
        }
    }
    // A sound shorter than 400 ms is measured over its own length, so its level is not thinned out
    // by silence. One second gives seven windows, starting at 0, 4410 and so on up to 26460.
    const size_t window = std::min(n, samplesFor(0.4));
    const size_t hop = std::max<size_t>(1, samplesFor(0.1));
    double best = 0, sum = 0;
    for (size_t i = 0; i < window; ++i) sum += power[i];
    best = sum;
    // Slide by whole hops; the running sum is rebuilt per hop to keep rounding from drifting.
    for (size_t start = hop; start + window <= n; start += hop) {
        sum = 0;
        for (size_t i = start; i < start + window; ++i) sum += power[i];
        best = std::max(best, sum);
    }
    const double meanSquare = best / static_cast<double>(window);
    return meanSquare > 0 ? 10.0 * std::log10(meanSquare) : -200.0;
}

namespace {
class Comb {
  public:
    Comb(size_t length, double feedback, double damp)
        : buf_(length, 0.f), feedback_(feedback), damp_(damp) {}
    float process(float in) {
        const float out = buf_[pos_];
        // A one-pole low-pass inside the feedback path, so high frequencies fade sooner than low
        // ones with each trip. It does not amplify, so the echoes die away as long as feedback_ is
        // below 1.
        store_ = out * (1.0 - damp_) + store_ * damp_;
        buf_[pos_] = static_cast<float>(in + store_ * feedback_);
        pos_ = (pos_ + 1) % buf_.size();
        return out;
    }

  private:
    Mono buf_;
    size_t pos_ = 0;
    double feedback_, damp_, store_ = 0;
};

class AllPass {
  public:
    explicit AllPass(size_t length) : buf_(length, 0.f) {}
    float process(float in) {
        const float delayed = buf_[pos_];
        // A single 1 fed in comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer
        // length apart.
        buf_[pos_] = in + delayed * 0.5f;
        pos_ = (pos_ + 1) % buf_.size();
        return delayed - in;
    }

  private:
    Mono buf_;
    size_t pos_ = 0;
};

class Room {
  public:
    Room(double roomSize, size_t spread) {
        static constexpr std::array<size_t, 6> combs{1103, 1171, 1259, 1327, 1409, 1487};
        static constexpr std::array<size_t, 3> allpasses{563, 443, 347};
        // The clamp holds the feedback between 0.70 and 0.96, under the 1 at which the combs would
        // stop decaying. A room size of 0.5 gives 0.83.
        const double feedback = 0.70 + 0.26 * std::clamp(roomSize, 0.0, 1.0);
        for (size_t c : combs) combs_.emplace_back(c + spread, feedback, 0.35);
        for (size_t a : allpasses) allpasses_.emplace_back(a + spread);
    }
    float process(float in) {
        float sum = 0;
        // The combs run side by side on the same input, scaled down because six outputs are
        // summed; the all-passes then follow one another.
        for (Comb& c : combs_) sum += c.process(in * 0.1f);
        for (AllPass& a : allpasses_) sum = a.process(sum);
        return sum;
    }

  private:
    std::vector<Comb> combs_;
    std::vector<AllPass> allpasses_;
};
}  // namespace

void addReverb(Stereo& out, const Mono& send, float wet, double roomSize, bool loop) {
    Room left(roomSize, 0), right(roomSize, 29);
    if (loop)
        for (float s : send) {
            // The output of this pass is dropped on purpose: it fills the delay lines with the
            // loop's end, so the tail is already sounding when the mixing pass starts.
            left.process(s);
            right.process(s);
        }
    const size_t n = std::min(out.frames(), send.size());
    for (size_t i = 0; i < n; ++i) {
        out.left[i] += wet * left.process(send[i]);
        out.right[i] += wet * right.process(send[i]);
    }
}

}  // namespace assetgen::sound
