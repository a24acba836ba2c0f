/*
 * Builds one looping tune by adding short rendered notes and drum hits into a buffer exactly as
 * long as the loop. Theme walks through the bars and takes the harmony from kChords and the lead
 * from kMelody, while Tone, Bass, Kick, Snare and HiHat each return one separate sound. All mixing
 * is done with wrapping on, so whatever rings past the end is added to the beginning.
 */
#include "tools/sfxgen/Recipes.h"

#include <algorithm>
#include <array>

namespace sfx {
namespace {

// Four bars of 4/4 at 120 beats a minute: 8 s, which loops back onto its first beat.
constexpr double kBeat = 0.5;
constexpr int kBars = 4;
// Four bars of four beats at 0.5 s make 8 s, or 176400 samples at 22050 Hz.
constexpr double kLength = kBars * 4 * kBeat;

struct Chord {
    int root;            // bass note (MIDI)
    std::array<int, 3> tones;
};
// A minor, F, C, G: a bar each.
constexpr Chord kChords[kBars] = {
    {45, {69, 72, 76}}, {41, {65, 69, 72}}, {48, {67, 72, 76}}, {43, {67, 71, 74}},
};
// The lead, in eighth notes; 0 is a rest.
constexpr int kMelody[kBars * 8] = {
    76, 0, 72, 74, 76, 0, 79, 0,  77, 0, 76, 74, 72, 0, 69, 0,
    72, 0, 74, 76, 79, 0, 76, 0,  74, 0, 71, 0, 74, 76, 74, 0,
};

// The buffer is longer than `seconds` by the release, so the tail sounds after the nominal end and
// may overlap what follows. Bass instead fits its release inside the given length.
Signal Tone(double hz, double seconds, int rate, float duty, Adsr shape) {
    Phase phase;
    Signal s(Samples(seconds + shape.release, rate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = Square(phase.Next(hz, rate), duty) * Envelope(t, seconds, shape);
    }
    return s;
}

Signal Bass(double hz, double seconds, int rate) {
    Phase phase;
    Signal s(Samples(seconds, rate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = Triangle(phase.Next(hz, rate)) * Envelope(t, seconds - 0.03, {0.005, 0.08, 0.7f, 0.03});
    }
    return s;
}

Signal Kick(int rate) {
    Phase phase;
    Signal s(Samples(0.2, rate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = Sine(phase.Next(ExpLerp(130, 45, std::min(t / 0.12, 1.0)), rate)) * Decay(t, 0.05);
    }
    return s;
}

Signal Snare(Noise& noise, int rate) {
    Phase phase;
    BandPass band(2200, 1.2, rate);
    Signal s(Samples(0.18, rate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = band.Process(noise.White()) * Decay(t, 0.05) * 2.f + Sine(phase.Next(185, rate)) * Decay(t, 0.03) * 0.5f;
    }
    return s;
}

Signal HiHat(Noise& noise, int rate) {
    HighPass air(6000, rate);
    Signal s(Samples(0.04, rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = air.Process(noise.White()) * Decay(double(i) / rate, 0.01);
    return s;
}

Signal Theme(int rate) {
    Signal out(Samples(kLength, rate));
    // One noise source runs through all snares and hats, so no two hits are identical. Adding or
    // moving a hit therefore changes the noise of those after it.
    Noise noise(21);
    const double eighth = kBeat / 2;
    auto at = [&](double seconds) { return Samples(seconds, rate); };
    // The kick contains no noise and is the same every time, so it is rendered once and reused.
    const Signal kick = Kick(rate);
    for (int bar = 0; bar < kBars; ++bar) {
        const double start = bar * 4 * kBeat;
        const Chord& chord = kChords[bar];
        for (int e = 0; e < 8; ++e)
            MixInto(out, Bass(Note(chord.root), eighth, rate), at(start + e * eighth), 0.45f, true);
        // A pad is held for 1.9 s and released over 0.3 s, so it reaches 0.2 s into the next bar;
        // the last bar's pad reaches into the first.
        for (int tone : chord.tones)  // a soft pad under the beat
            MixInto(out, Tone(Note(tone), 4 * kBeat - 0.1, rate, 0.5f, {0.15, 0.3, 0.5f, 0.3}), at(start), 0.05f, true);
        for (int beat = 0; beat < 4; ++beat) {
            const double when = start + beat * kBeat;
            if (beat % 2 == 0) MixInto(out, kick, at(when), 0.7f, true);
            else MixInto(out, Snare(noise, rate), at(when), 0.35f, true);
        }
        for (int e = 0; e < 8; ++e) MixInto(out, HiHat(noise, rate), at(start + e * eighth), 0.12f, true);
        for (int e = 0; e < 8; ++e) {
            const int note = kMelody[bar * 8 + e];
            if (note == 0) continue;
            // An eighth is 0.25 s; the note is held for 0.2 s and released in 0.06 s, just
            // touching the next one.
            MixInto(out, Tone(Note(note), eighth * 0.8, rate, 0.25f, {0.005, 0.05, 0.6f, 0.06}),
                    at(start + e * eighth), 0.18f, true);
        }
    }
    // No edge fades: the tails already wrapped round to the start, so the loop point is seamless.
    Normalize(out, 0.8f);
    return out;
}

constexpr Recipe kMusics[] = {{"Theme", Theme}};

}  // namespace

std::span<const Recipe> MusicRecipes() { return kMusics; }

}  // namespace sfx
