/*
 * The building blocks of the sounds: oscillators that map a phase in cycles to a level, a noise
 * source, envelopes and curves over time, filters, and operations on whole buffers. The
 * oscillators and curves are pure functions, while noise and filters carry state from sample to
 * sample and must be fed in order. Times are in seconds and become indices only in Samples.
 */
#include "tools/sfxgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace sfx {
namespace {

constexpr double kTau = 2.0 * kPi;

// Using floor keeps the result in the range from 0 up to 1 for negative phases too: -0.25 gives
// 0.75.
double Fraction(double phase) { return phase - std::floor(phase); }

}  // namespace

float Sine(double phase) { return float(std::sin(kTau * Fraction(phase))); }

// High and low levels keep the mean at 0 for any duty, so narrow pulses add no DC offset.
float Square(double phase, float duty) { return Fraction(phase) < duty ? 2.f * (1.f - duty) : -2.f * duty; }

float Saw(double phase) { return float(2.0 * Fraction(phase) - 1.0); }

float Triangle(double phase) {
    const double f = Fraction(phase);
    return float(f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f);
}

float Noise::White() {
    // The shifts turn a state of zero into zero again, so the generator needs a nonzero state to
    // produce noise.
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    const uint64_t bits = _state * 0x2545f4914f6cdd1dull;
    // The top 24 bits give an exact float in [0, 1).
    return float(bits >> 40) / float(1u << 24) * 2.f - 1.f;
}

float Envelope(double t, double held, const Adsr& s) {
    if (t < 0.0) return 0.f;
    auto levelWhileHeld = [&](double u) -> double {
        if (u < s.attack) return u / s.attack;
        if (u < s.attack + s.decay) return 1.0 - (1.0 - s.sustain) * (u - s.attack) / s.decay;
        return s.sustain;
    };
    if (t < held) return float(levelWhileHeld(t));
    if (s.release <= 0.0 || t >= held + s.release) return 0.f;
    // The release starts from the level reached at `held`, not from sustain. A note with an attack
    // of 0.1 s let go after 0.05 s falls from 0.5 without a jump.
    return float(levelWhileHeld(held) * (1.0 - (t - held) / s.release));
}

// Dividing by tanh(drive) maps 1 to exactly 1 at any drive; the drive must not be zero.
float Saturate(float x, float drive) { return float(std::tanh(drive * x) / std::tanh(drive)); }

float Hump(double u) { return u <= 0.0 || u >= 1.0 ? 0.f : float(std::sin(kPi * u)); }

float Decay(double t, double tau) { return t < 0.0 ? 0.f : float(std::exp(-t / tau)); }

double Lerp(double a, double b, double u) { return a + (b - a) * u; }

// Equal steps in u give equal pitch ratios. Both ends must be nonzero and of the same sign.
double ExpLerp(double a, double b, double u) { return a * std::pow(b / a, u); }

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void LowPass::SetCutoff(double cutoffHz, int rate) {
    // The clamp keeps the cutoff just under half the sample rate, so sweeps cannot push the filter
    // out of its range.
    const double x = std::exp(-kTau * std::clamp(cutoffHz, 1.0, rate * 0.49) / rate);
    _a = 1.0 - x;
}

float LowPass::Process(float x) {
    _y += _a * (double(x) - _y);
    return float(_y);
}

void BandPass::Set(double centreHz, double q, int rate) {
    const double w = kTau * std::clamp(centreHz, 1.0, rate * 0.49) / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    _b0 = alpha / a0;
    _b2 = -alpha / a0;
    _a1 = -2.0 * std::cos(w) / a0;
    _a2 = (1.0 - alpha) / a0;
}

float BandPass::Process(float x) {
    const double y = _b0 * x + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    // The older value is overwritten first; swapping these lines would lose the sample from two
    // steps back.
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return float(y);
}

size_t Samples(double seconds, int rate) { return size_t(std::llround(seconds * rate)); }

void MixInto(Signal& into, std::span<const float> part, size_t offset, float gain, bool wrap) {
    for (size_t i = 0; i < part.size(); ++i) {
        size_t at = offset + i;
        if (at >= into.size()) {
            // The empty check also protects the modulo below from dividing by zero.
            if (!wrap || into.empty()) break;
            at %= into.size();
        }
        into[at] += part[i] * gain;
    }
}

void Normalize(Signal& signal, float peak) {
    float largest = 0.f;
    for (float s : signal) largest = std::max(largest, std::fabs(s));
    // Silence is left alone, as there is no peak to scale from.
    if (largest <= 0.f) return;
    const float scale = peak / largest;
    for (float& s : signal) s *= scale;
}

void FadeEdges(Signal& signal, int rate, double fadeIn, double fadeOut) {
    const size_t n = signal.size();
    const size_t in = std::min(Samples(fadeIn, rate), n);
    const size_t out = std::min(Samples(fadeOut, rate), n);
    // The outermost sample on each side becomes exactly 0. A fade of zero samples skips its loop
    // and so never divides by zero.
    for (size_t i = 0; i < in; ++i) signal[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) signal[n - 1 - i] *= float(i) / float(out);
}

// Clamping first keeps loud samples from overflowing; the output runs from -32767 to 32767.
std::vector<int16_t> ToPcm16(std::span<const float> signal) {
    std::vector<int16_t> pcm(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(signal[i], -1.f, 1.f) * 32767.f));
    return pcm;
}

}  // namespace sfx
