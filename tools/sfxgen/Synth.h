#pragma once
// Building blocks of procedural sounds: oscillators, envelopes, seeded noise, simple filters and whole-signal
// helpers. Signals are float samples in [-1, 1] at one rate; time is in seconds, frequency in hertz.
#include <cstdint>
#include <span>
#include <vector>

namespace sfx {

using Signal = std::vector<float>;

inline constexpr double kPi = 3.14159265358979323846;

// Oscillators: the waveform at `phase`, measured in cycles (only the fractional part matters).
float Sine(double phase);
/// duty: the fraction of the cycle spent high. The levels are shifted so the mean is 0 (±1 at duty 0.5).
float Square(double phase, float duty = 0.5f);
float Saw(double phase);
float Triangle(double phase);

/// Accumulates phase so the frequency can change every sample without clicks.
class Phase {
public:
    /// The phase for this sample, then advances by one sample at `hz`.
    double Next(double hz, int rate) {
        const double p = _cycles;
        _cycles += hz / rate;
        return p;
    }

private:
    double _cycles = 0.0;
};

/// Seeded white noise (xorshift64*): the same seed always gives the same sequence, on every platform.
class Noise {
public:
    explicit Noise(uint64_t seed) : _state(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    /// Uniform in [-1, 1].
    float White();

private:
    uint64_t _state;
};

// Envelopes and curves.
struct Adsr {
    double attack = 0.005;
    double decay = 0.05;
    float sustain = 0.7f;  ///< level held after the decay
    double release = 0.05;
};
/// Level at time t of a note whose key is held for `held` seconds (the release follows it).
float Envelope(double t, double held, const Adsr& shape);
/// Soft clipping: thickens loud sounds; 1 maps to 1 and drive > 0 sets how hard it bends.
float Saturate(float x, float drive);
/// A smooth rise and fall over u in [0, 1]: 0 at both ends, 1 in the middle.
float Hump(double u);
/// exp(-t / tau): 1 at 0, about 0.37 after tau seconds.
float Decay(double t, double tau);
double Lerp(double a, double b, double u);
/// Moves from a to b (both > 0) by equal ratios, as ears hear pitch sweeps.
double ExpLerp(double a, double b, double u);
/// Frequency of a MIDI note number (69 is A4, 440 Hz).
double Note(int midi);

// Filters: one sample in, one sample out, with state between calls.
class LowPass {
public:
    LowPass(double cutoffHz, int rate) { SetCutoff(cutoffHz, rate); }
    void SetCutoff(double cutoffHz, int rate);
    float Process(float x);

private:
    double _a = 0.0;
    double _y = 0.0;
};

class HighPass {
public:
    HighPass(double cutoffHz, int rate) : _low(cutoffHz, rate) {}
    void SetCutoff(double cutoffHz, int rate) { _low.SetCutoff(cutoffHz, rate); }
    float Process(float x) { return x - _low.Process(x); }

private:
    LowPass _low;
};

/// Resonant band-pass (a two-pole biquad); q around 1 is broad, 10 is a whistle.
class BandPass {
public:
    BandPass(double centreHz, double q, int rate) { Set(centreHz, q, rate); }
    void Set(double centreHz, double q, int rate);
    float Process(float x);

private:
    double _b0 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Whole signals.
size_t Samples(double seconds, int rate);
/// Adds `part` into `into` from sample `offset`, times `gain`. With `wrap`, what runs past the end continues
/// at the start, so a looping track has no seam.
void MixInto(Signal& into, std::span<const float> part, size_t offset, float gain = 1.f, bool wrap = false);
/// Scales so the largest magnitude is `peak`; a silent signal stays silent.
void Normalize(Signal& signal, float peak);
/// Short linear fades at both ends so no sound starts or stops with a click.
void FadeEdges(Signal& signal, int rate, double fadeIn = 0.002, double fadeOut = 0.01);
/// Rounds to signed 16 bits, clipping anything beyond [-1, 1].
std::vector<int16_t> ToPcm16(std::span<const float> signal);

}  // namespace sfx
