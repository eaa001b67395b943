#include "sound/Effects.h"

#include <algorithm>

namespace assetgen::sound {

namespace {

Mono silence(double seconds) {
    return Mono(samplesFor(seconds), 0.f);
}

void add(Mono& into, const Mono& sound, double at, float gain) {
    addWrapped(into, sound, samplesFor(at), gain, false);
}

// A burst of filtered noise under an envelope (the noise has its own seed per use).
Mono noiseBurst(uint64_t seed, const Envelope& env, Biquad a, Biquad b) {
    Noise rng(seed);
    Mono out(samplesFor(env.length));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = b.process(a.process(rng.white())) * env.at(static_cast<double>(i) / kRate);
    return out;
}

// A soft tick: a very short sine burst with a brief rounded rise, no hard edge.
Mono tick(double freq, double decay, double length) {
    return tone(Sweep{freq, freq * 0.85, length}, Envelope{0.0007, decay, 0.004, length});
}

// Noise for a looping effect: white noise through the filters, each run as a loop, so the
// buffer joins its own start.
Mono noiseLoop(uint64_t seed, size_t frames, std::initializer_list<Biquad> filters) {
    Noise rng(seed);
    Mono out(frames);
    for (float& s : out) s = rng.white();
    for (Biquad f : filters) processLoop(f, out);
    return out;
}

// Multiplies by a gain curve that repeats `cycles` times over the buffer (so the loop seam
// falls where the curve starts again).
template <class Curve>
void modulate(Mono& b, int cycles, const Curve& curve) {
    const double n = static_cast<double>(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        const double phase = static_cast<double>(i) * cycles / n;
        b[i] *= static_cast<float>(curve(phase - std::floor(phase)));
    }
}

// ---- one-shot effects ----

Mono buttonUp() {
    // A rounded pop that lifts in pitch: the press of a soft button.
    Mono b = silence(0.16);
    add(b, tone(Sweep{480, 820, 0.045}, Envelope{0.002, 0.035, 0.03, 0.16}), 0, 1.f);
    add(b, tone(Sweep{960, 1640, 0.045}, Envelope{0.002, 0.018, 0.03, 0.16}), 0, 0.22f);
    return b;
}

Mono takePhotos() {
    // Shutter: a low, dull first click (the blade opening), a short whirr, a brighter second
    // click (closing). All of it under 6 kHz.
    Mono b = silence(0.32);
    auto click = [&](double at, double centre, uint64_t seed, float gain) {
        add(b,
            noiseBurst(seed, Envelope{0.001, 0.02, 0.02, 0.07}, Biquad::bandpass(centre, 0.9),
                       Biquad::lowpass(6000)),
            at, gain);
        add(b, tone(Sweep{170, 110, 0.03}, Envelope{0.002, 0.015, 0.01, 0.05}), at, gain * 0.35f);
    };
    click(0.0, 2200, 11, 1.f);
    add(b,
        noiseBurst(12, Envelope{0.01, 0.0, 0.02, 0.08}, Biquad::bandpass(1300, 2.0),
                   Biquad::lowpass(4000)),
        0.025, 0.35f);
    click(0.11, 3200, 13, 0.85f);
    return b;
}

double jumpPitch(double t) {
    // Up to the top of the hop, then settling a little, with a springy wobble.
    const double f = t < 0.16 ? 300.0 * std::pow(660.0 / 300.0, t / 0.16)
                              : 660.0 * std::pow(560.0 / 660.0, std::min(1.0, (t - 0.16) / 0.14));
    return f * (1.0 + 0.025 * std::sin(2.0 * kPi * 14.0 * t));
}

Mono jump() {
    // "Boing": a soft triangle gliding up and back, shaped like the hop it goes with.
    Mono b = tone(jumpPitch, Envelope{0.01, 0.35, 0.15, 0.4}, Wave::Triangle);
    return b;
}

Mono liftButton() {
    // Two bright chime notes a fourth apart: something put on.
    Mono b = silence(0.5);
    add(b, chime(noteFreq(79), 0.16, 0.45), 0.0, 0.8f);  // G5
    add(b, chime(noteFreq(84), 0.2, 0.41), 0.085, 1.f);  // C6
    return b;
}

Mono buttonClothes() {
    // A sparkle: a quick rising run of little chimes over a soft airy swish.
    Mono b = silence(0.56);
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i)
        add(b, chime(noteFreq(notes[i]), 0.12, 0.4), 0.05 * i, 0.55f - 0.06f * i);
    Noise rng(21);
    Mono swish = silence(0.3);
    Biquad low = Biquad::lowpass(5000);
    Biquad band = Biquad::bandpass(1200, 1.2);
    for (size_t i = 0; i < swish.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The band rises with the notes.
        if (i % 256 == 0) band.retune(Biquad::bandpass(1200.0 * std::pow(2.5, t / 0.3), 1.2));
        swish[i] = low.process(band.process(rng.white())) * Envelope{0.06, 0.0, 0.2, 0.3}.at(t);
    }
    add(b, swish, 0.0, 0.5f);
    return b;
}

Mono jianzi() {
    // Tweezers: a gentle double tick, the second one lower and quieter.
    Mono b = silence(0.13);
    add(b, tick(2400, 0.007, 0.035), 0.0, 1.f);
    add(b,
        noiseBurst(31, Envelope{0.0005, 0.003, 0.005, 0.02}, Biquad::bandpass(3000, 1.0),
                   Biquad::lowpass(6000)),
        0.0, 0.25f);
    add(b, tick(1800, 0.008, 0.04), 0.06, 0.6f);
    return b;
}

Mono tieDongxi() {
    // Sticking something on: a soft press (a low thump with a puff of air), then a lighter pat.
    Mono b = silence(0.26);
    auto press = [&](double at, float gain, uint64_t seed) {
        add(b, tone(Sweep{220, 110, 0.06}, Envelope{0.003, 0.045, 0.03, 0.12}), at, gain);
        add(b,
            noiseBurst(seed, Envelope{0.004, 0.035, 0.02, 0.1}, Biquad::lowpass(900),
                       Biquad::highpass(150)),
            at, gain * 0.7f);
    };
    press(0.0, 1.f, 41);
    press(0.12, 0.55f, 42);
    return b;
}

Mono mogu() {
    // A shop badge tapped: a bubbly rising bloop and two chime notes after it.
    Mono b = silence(0.46);
    add(b, tone(Sweep{350, 1050, 0.07}, Envelope{0.003, 0.05, 0.03, 0.12}), 0.0, 0.9f);
    add(b, chime(noteFreq(79), 0.14, 0.3), 0.08, 0.55f);  // G5
    add(b, chime(noteFreq(86), 0.16, 0.3), 0.16, 0.6f);   // D6
    return b;
}

// ---- looping effects: 0.6 s each, every curve repeats a whole number of times ----

constexpr double kLoopSeconds = 0.6;

Mono fenpu() {
    // Powder: pale, airy dust, two soft brush strokes per loop.
    Mono b = noiseLoop(51, samplesFor(kLoopSeconds),
                       {Biquad::highpass(1200), Biquad::highpass(1200), Biquad::lowpass(5000),
                        Biquad::lowpass(5000)});
    modulate(b, 2, [](double p) { return 0.45 + 0.55 * std::pow(std::sin(kPi * p), 2.0); });
    return b;
}

Mono mianmo() {
    // Face mask: a creamy, low brushing sound, one slow stroke per loop.
    Mono b = noiseLoop(61, samplesFor(kLoopSeconds),
                       {Biquad::bandpass(800, 0.8), Biquad::lowpass(1800), Biquad::highpass(200)});
    modulate(b, 1, [](double p) { return 0.55 + 0.45 * std::pow(std::sin(kPi * p), 2.0); });
    return b;
}

Mono penshui() {
    // Spray: a light, steady mist with a faint flutter, its hiss kept under 6 kHz.
    Mono b = noiseLoop(71, samplesFor(kLoopSeconds),
                       {Biquad::highpass(1800), Biquad::highpass(1800), Biquad::lowpass(5000),
                        Biquad::lowpass(5000), Biquad::lowpass(6000)});
    modulate(b, 3, [](double p) { return 0.85 + 0.15 * std::sin(2.0 * kPi * p); });
    return b;
}

}  // namespace

const std::vector<EffectRecipe>& effectRecipes() {
    static const std::vector<EffectRecipe> recipes{
        {"buttonup.mp3", false, buttonUp,
         "0.16 s: sine popping up from 480 to 820 Hz (plus its octave, quiet), 35 ms decay"},
        {"takephotos.mp3", false, takePhotos,
         "0.32 s: two band-passed noise clicks (2.2 kHz, then 3.2 kHz at 0.11 s) with low "
         "thumps, a faint whirr between"},
        {"jump.mp3", false, jump,
         "0.4 s: soft triangle gliding 300 -> 660 Hz and settling to 560 Hz, 14 Hz wobble"},
        {"liftbutton.mp3", false, liftButton, "0.5 s: chimes G5 then C6 (85 ms apart)"},
        {"buttonclothes.mp3", false, buttonClothes,
         "0.56 s: rising chimes C6 E6 G6 C7 every 50 ms over a band-passed noise swish "
         "sweeping 1.2 -> 3 kHz"},
        {"jianzi.mp3", false, jianzi,
         "0.13 s: two short sine ticks (2.4 kHz, then 1.8 kHz at 60 ms, 7-8 ms decay), a breath "
         "of noise"},
        {"tiedongxi.mp3", false, tieDongxi,
         "0.26 s: two presses (sine thump 220 -> 110 Hz with low-passed noise), the second "
         "softer at 0.12 s"},
        {"mogu.mp3", false, mogu, "0.46 s: sine bloop 350 -> 1050 Hz, then chimes G5 and D6"},
        {"fenpu.wav", true, fenpu,
         "0.6 s loop: noise band-passed 1.2-5 kHz, two soft strokes per loop"},
        {"mianmo.mp3", true, mianmo,
         "0.6 s loop: noise around 800 Hz (200 Hz-1.8 kHz), one slow stroke per loop"},
        {"penshui.mp3", true, penshui,
         "0.6 s loop: noise band-passed 1.8-5 kHz, 5 Hz flutter of 15 %"},
    };
    return recipes;
}

}  // namespace assetgen::sound
