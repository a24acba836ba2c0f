/*
 * Synthesises each sound effect from oscillators, noise, filters and envelopes, and lists the
 * results in one table of name and function. A recipe sets up its own phases, noise and filters,
 * and Render calls its lambda once per sample in time order, which those running states depend on.
 * Effects made of several notes render each one separately and add it to a shared buffer with
 * MixInto. The finished buffer goes through Finish, so inside a recipe only the balance between
 * layers matters, not the overall level. Nothing is shared between recipes, so they can be called
 * in any order.
 */
#include "tools/sfxgen/Recipes.h"

#include <array>
#include <cmath>

namespace sfx {
namespace {

// Peak level of every effect, a little under full scale.
constexpr float kPeak = 0.9f;

/// A signal of `seconds` whose every sample is sample(t), t in seconds from the start.
template <class F>
Signal Render(double seconds, int rate, F&& sample) {
    Signal s(Samples(seconds, rate));
    // Time is worked out from the index instead of being summed up, so no rounding error builds up
    // over a long sound.
    for (size_t i = 0; i < s.size(); ++i) s[i] = sample(double(i) / rate);
    return s;
}

// Normalising comes before fading, and the fades only lower samples, so the result never exceeds
// kPeak. A sound whose loudest sample lies inside a fade ends up slightly below it.
Signal Finish(Signal s, int rate) {
    Normalize(s, kPeak);
    FadeEdges(s, rate);
    return s;
}

/// One plucked note: a blend of square and triangle with a quick decay.
Signal Pluck(double hz, double seconds, double tau, int rate, float duty = 0.5f) {
    Phase phase;
    return Render(seconds, rate, [&](double t) {
        const double p = phase.Next(hz, rate);
        // At the default duty both waves stay within -1 to 1 and the weights add up to 1, so a
        // note starts no louder than 1 and only falls from there.
        return (0.4f * Square(p, duty) + 0.6f * Triangle(p)) * Decay(t, tau);
    });
}

/// Notes one after another, each starting `step` seconds after the previous one.
Signal Arpeggio(std::span<const int> notes, double step, double lastLength, double tau, int rate) {
    // Needs at least one note, because size() - 1 is unsigned and would wrap round on an empty
    // list. Four notes with a step of 0.11 and a last length of 0.45 give 0.33 + 0.45 = 0.78 s.
    Signal out(Samples(step * double(notes.size() - 1) + lastLength, rate));
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        // Notes before the last run for one and a half steps, so each rings on under the start of
        // the next. The last one gets the full lastLength and three times the decay time to let
        // the phrase die away.
        MixInto(out, Pluck(Note(notes[i]), last ? lastLength : step * 1.5, last ? tau * 3 : tau, rate),
                Samples(step * double(i), rate));
    }
    return out;
}

Signal Punch(int rate) {
    Phase phase;
    // The fixed seed makes every call give the same samples. Each noise source here has a number
    // of its own, so layers and effects do not share one noise pattern.
    Noise noise(11);
    LowPass thud(900, rate);
    return Finish(Render(0.25, rate,
                         [&](double t) {
                             // The pitch drops from 160 Hz to 45 Hz in 0.15 s, passing about 85 Hz
                             // halfway. Without the min, ExpLerp would carry on below 45 Hz for
                             // the remaining 0.1 s.
                             const double hz = ExpLerp(160, 45, std::min(t / 0.15, 1.0));
                             const float body = Sine(phase.Next(hz, rate)) * Decay(t, 0.06);
                             // The smack fades five times faster than the body, so it is heard
                             // only as the moment of contact.
                             const float smack = thud.Process(noise.White()) * Decay(t, 0.012);
                             // Body and smack together can go well above 1; Saturate rounds those
                             // peaks off instead of letting one spike decide how far Normalize
                             // turns everything down.
                             return Saturate(body + 1.5f * smack, 2.f);
                         }),
                  rate);
}

Signal Swipe(int rate) {
    Noise noise(12);
    BandPass band(800, 2.0, rate);
    const double length = 0.25;
    return Finish(Render(length, rate,
                         [&](double t) {
                             const double u = t / length;
                             // Set replaces the constructor's 800 Hz before the first sample is
                             // filtered. It changes coefficients only and keeps the filter's
                             // history, so moving the band on every sample does not restart the
                             // filter.
                             band.Set(ExpLerp(700, 4500, u), 2.0, rate);
                             // Hump is 0 at both ends and 1 in the middle, so the swipe swells and
                             // dies away without a separate envelope.
                             return band.Process(noise.White()) * Hump(u);
                         }),
                  rate);
}

Signal Explosion(int rate) {
    Noise noise(13);
    LowPass low(3000, rate);
    Phase rumble;
    return Finish(Render(0.9, rate,
                         [&](double t) {
                             // The cutoff closes from 3500 Hz to 150 Hz over 0.6 s and then stays
                             // there, so the blast turns from a crack into a rumble while it also
                             // gets quieter.
                             low.SetCutoff(ExpLerp(3500, 150, std::min(t / 0.6, 1.0)), rate);
                             const float blast = low.Process(noise.White()) * Decay(t, 0.22);
                             const float boom = Sine(rumble.Next(ExpLerp(70, 30, std::min(t / 0.5, 1.0)), rate)) *
                                                Decay(t, 0.18);
                             // The heavy weight on the blast together with a drive of 3 pushes the
                             // start deep into saturation, which makes it dense as well as loud.
                             return Saturate(2.5f * blast + 0.8f * boom, 3.f);
                         }),
                  rate);
}

Signal Win(int rate) {
    static constexpr int notes[] = {72, 76, 79, 84};  // C major, up to the octave
    return Finish(Arpeggio(notes, 0.11, 0.45, 0.08, rate), rate);
}

Signal Lose(int rate) {
    static constexpr int notes[] = {67, 66, 65, 64};  // a sinking chromatic line
    Signal out(Samples(0.9, rate));
    for (size_t i = 0; i < 4; ++i) {
        // The last note starts at 3 * 0.15 = 0.45 s and lasts 0.45 s, which fills the 0.9 s buffer
        // exactly. The earlier ones last 0.16 s and overlap the next by 10 ms, so no gap opens
        // between them.
        const bool last = i == 3;
        Phase phase;
        LowPass warm(1800, rate);
        const double hz = Note(notes[i]);
        const double length = last ? 0.45 : 0.16;
        Signal note = Render(length, rate, [&](double t) {
            // Sine takes whole cycles, not radians, so 6.0 * t is a 6 Hz wobble. It bends the last
            // note by 1.2 percent either way, about a fifth of a semitone.
            const double wobble = last ? 1.0 + 0.012 * Sine(6.0 * t) : 1.0;
            // Holding for length - 0.05 with a release of 0.05 brings the envelope to zero just as
            // the note's buffer ends. The two numbers have to be changed together.
            return warm.Process(Saw(phase.Next(hz * wobble, rate))) * Envelope(t, length - 0.05, {0.005, 0.05, 0.8f, 0.05});
        });
        MixInto(out, note, Samples(0.15 * double(i), rate));
    }
    return Finish(std::move(out), rate);
}

Signal Possess(int rate) {
    Noise noise(14);
    BandPass band(300, 3.0, rate);
    Phase tone;
    const double length = 0.6;
    return Finish(Render(length, rate,
                         [&](double t) {
                             const double u = t / length;
                             band.Set(ExpLerp(250, 2500, u), 3.0, rate);
                             const float swell = Hump(u);
                             const float whoosh = band.Process(noise.White());
                             // The tone climbs two octaves, passing 440 Hz at the midpoint, while
                             // the factor after it swings between 0 and 1 twelve times a second
                             // and makes it flutter.
                             const float ghost = Sine(tone.Next(ExpLerp(220, 880, u), rate)) *
                                                 (0.5f + 0.5f * Sine(t * 12.0));
                             return (1.6f * whoosh + 0.35f * ghost) * swell;
                         }),
                  rate);
}

Signal Coin(int rate) {
    Phase phase;
    return Finish(Render(0.35, rate,
                         [&](double t) {
                             // Both notes run on the same phase object, so the pitch jumps without
                             // the oscillator being restarted.
                             const double hz = t < 0.07 ? Note(83) : Note(88);  // B5 then E6
                             // The decay counts from 0.07 s, so it starts at exactly 1 and joins
                             // the held first note without a step in level.
                             const float level = t < 0.07 ? 1.f : Decay(t - 0.07, 0.09);
                             return Square(phase.Next(hz, rate), 0.25f) * level;
                         }),
                  rate);
}

Signal Click(int rate) {
    Phase phase;
    Noise noise(15);
    return Finish(Render(0.04, rate,
                         [&](double t) {
                             // With a decay time of 6 ms the level is down to about 0.001 at the
                             // end of the 40 ms, so the click is over before the buffer is.
                             return (Sine(phase.Next(2200, rate)) + 0.3f * noise.White()) * Decay(t, 0.006);
                         }),
                  rate);
}

Signal Shoot(int rate) {
    Phase phase;
    LowPass soften(6000, rate);
    const double length = 0.2;
    return Finish(Render(length, rate,
                         [&](double t) {
                             // The glide spans the whole sound, so t / length stays below 1 and
                             // needs no clamp as in Punch.
                             const double hz = ExpLerp(1400, 180, t / length);
                             return soften.Process(Square(phase.Next(hz, rate), 0.4f)) * Decay(t, 0.07);
                         }),
                  rate);
}

Signal Beam(int rate) {
    Phase a;
    Phase b;
    LowPass tone(2500, rate);
    const double length = 0.6;
    return Finish(Render(length, rate,
                         [&](double t) {
                             const double vibrato = 1.0 + 0.02 * Sine(18.0 * t);
                             // The two saws are 3.5 Hz apart and beat against each other about
                             // twice in the 0.6 s. Both take the same vibrato, so their ratio
                             // stays fixed while the pitch moves.
                             const float buzz = Saw(a.Next(220 * vibrato, rate)) + Saw(b.Next(223.5 * vibrato, rate));
                             return tone.Process(buzz) * Envelope(t, length - 0.12, {0.04, 0.1, 0.8f, 0.12});
                         }),
                  rate);
}

Signal Hit(int rate) {
    Phase phase;
    Noise noise(16);
    LowPass crunch(2500, rate);
    const double length = 0.12;
    return Finish(Render(length, rate,
                         [&](double t) {
                             // The knock lasts longer than the crunch, 0.04 s against 0.015 s of
                             // decay time, so the ear gets a burst of grit first and then a
                             // falling pitch.
                             const float knock = Sine(phase.Next(ExpLerp(320, 110, t / length), rate)) * Decay(t, 0.04);
                             return knock + crunch.Process(noise.White()) * Decay(t, 0.015);
                         }),
                  rate);
}

Signal Heal(int rate) {
    static constexpr int notes[] = {72, 76, 79, 84};
    Signal out(Samples(0.6, rate));
    for (size_t i = 0; i < 4; ++i) {
        Phase phase;
        const double hz = Note(notes[i]);
        // Each note starts 0.08 s after the one before and is rendered 0.08 s shorter, so all four
        // buffers end at 0.6 s. The fourth lasts 0.36 s and is still in its release there; the
        // edge fade in Finish takes it down to zero.
        Signal note = Render(0.6 - 0.08 * double(i), rate, [&](double t) {
            const float shimmer = 0.75f + 0.25f * Sine(t * 9.0);
            return Sine(phase.Next(hz, rate)) * shimmer * Envelope(t, 0.25, {0.03, 0.1, 0.6f, 0.2});
        });
        // The gain is the same for all notes and Finish rescales the sum, so 0.5 does not affect
        // how loud the effect ends up.
        MixInto(out, note, Samples(0.08 * double(i), rate), 0.5f);
    }
    return Finish(std::move(out), rate);
}

Signal Shield(int rate) {
    // Inharmonic partials ring like struck metal; a slow tremolo makes it hum like a force field.
    static constexpr double partials[] = {330.0, 497.0, 761.0, 1163.0};
    // One phase per partial, since each runs at its own frequency and must keep its own position.
    std::array<Phase, 4> phases;
    const double length = 0.6;
    return Finish(Render(length, rate,
                         [&](double t) {
                             float sum = 0.f;
                             // Higher partials die sooner: the decay times are 0.35, 0.175, about
                             // 0.117 and about 0.088 s, so the ring starts bright and settles on
                             // the lowest tone.
                             for (size_t k = 0; k < 4; ++k)
                                 sum += Sine(phases[k].Next(partials[k], rate)) * Decay(t, 0.35 / double(k + 1));
                             return sum * (0.7f + 0.3f * Sine(t * 14.0)) * Envelope(t, length - 0.1, {0.01, 0.2, 0.6f, 0.1});
                         }),
                  rate);
}

Signal Dash(int rate) {
    Noise noise(17);
    HighPass air(1200, rate);
    Phase tone;
    const double length = 0.2;
    return Finish(Render(length, rate,
                         [&](double t) {
                             const double u = t / length;
                             const float gust = air.Process(noise.White());
                             const float zip = Sine(tone.Next(ExpLerp(400, 1000, u), rate));
                             // One Hump shapes both layers, so the rising tone stays tucked inside
                             // the gust.
                             return (gust + 0.3f * zip) * Hump(u);
                         }),
                  rate);
}

Signal Death(int rate) {
    Phase phase;
    LowPass dull(2000, rate);
    const double length = 0.8;
    return Finish(Render(length, rate,
                         [&](double t) {
                             const double u = t / length;
                             // The level swings between 0.2 and 1 sixteen times a second, so the
                             // falling tone stutters but never drops out completely.
                             const float tremolo = 0.6f + 0.4f * Sine(t * 16.0);
                             const float tone = dull.Process(Square(phase.Next(ExpLerp(420, 55, u), rate)));
                             return tone * tremolo * Envelope(t, length - 0.2, {0.005, 0.1, 0.8f, 0.2});
                         }),
                  rate);
}

Signal ChestOpen(int rate) {
    Signal out(Samples(0.8, rate));
    {
        // The lid: a low, wavering creak.
        Phase phase;
        LowPass wood(700, rate);
        Signal creak = Render(0.3, rate, [&](double t) {
            // The pitch wavers by 35 Hz seven times a second around a centre that rises from 95 Hz
            // to 113 Hz over the 0.3 s.
            const double hz = 95 + 35 * Sine(7.0 * t) + 60 * t;
            return wood.Process(Saw(phase.Next(hz, rate))) * Envelope(t, 0.25, {0.02, 0.05, 0.8f, 0.05});
        });
        MixInto(out, creak, 0);
    }
    static constexpr int sparkle[] = {91, 96, 100};  // G6 C7 E7
    for (size_t i = 0; i < 3; ++i) {
        Phase phase;
        const double hz = Note(sparkle[i]);
        Signal ding = Render(0.4, rate, [&](double t) { return Sine(phase.Next(hz, rate)) * Decay(t, 0.1); });
        // The dings start at 0.30, 0.36 and 0.42 s, the first just as the creak's buffer ends.
        // Since Finish rescales the sum, 0.4 sets only their level against the creak.
        MixInto(out, ding, Samples(0.3 + 0.06 * double(i), rate), 0.4f);
    }
    return Finish(std::move(out), rate);
}

Signal LevelUp(int rate) {
    static constexpr int notes[] = {72, 74, 76, 79, 84};
    return Finish(Arpeggio(notes, 0.07, 0.4, 0.06, rate), rate);
}


/// A punch of its own weight: `variant` shifts the body's pitch and the smack's brightness.
template <int variant>
Signal PunchVariant(int rate) {
    Phase phase;
    Noise noise(40 + variant);
    // Variants 1 to 3 give cutoffs of 950, 1200 and 1450 Hz and starting pitches of 160, 190 and
    // 220 Hz, so a higher number sounds lighter and brighter.
    LowPass thud(700 + 250 * variant, rate);
    const double top = 130 + 30 * variant;
    return Finish(Render(0.22, rate,
                         [&](double t) {
                             const double hz = ExpLerp(top, 40, std::min(t / 0.14, 1.0));
                             const float body = Sine(phase.Next(hz, rate)) * Decay(t, 0.05);
                             const float smack = thud.Process(noise.White()) * Decay(t, 0.01);
                             return Saturate(body + 1.6f * smack, 2.f);
                         }),
                  rate);
}

/// A claw or tail through the air; variants sweep different bands at different speeds.
template <int variant>
Signal HitSwipeVariant(int rate) {
    Noise noise(50 + variant);
    BandPass band(800, 2.0, rate);
    // Variants 1 to 4 last 0.20, 0.24, 0.28 and 0.32 s. The band widens with them, from 650-3600
    // Hz for the first to 1100-5400 Hz for the fourth.
    const double length = 0.16 + 0.04 * variant;
    const double low = 500 + 150 * variant, high = 3000 + 600 * variant;
    return Finish(Render(length, rate,
                         [&](double t) {
                             const double u = t / length;
                             band.Set(ExpLerp(low, high, u), 2.5, rate);
                             return band.Process(noise.White()) * Hump(u);
                         }),
                  rate);
}

Signal Dispossess(int rate) {
    Noise noise(60);
    BandPass band(2500, 3.0, rate);
    Phase tone;
    const double length = 0.5;
    return Finish(Render(length, rate,
                         [&](double t) {
                             const double u = t / length;
                             // Possess in reverse: band and tone both fall, the tone from 660 Hz
                             // to 220 Hz, while the Hump keeps the same swell.
                             band.Set(ExpLerp(2800, 300, u), 3.0, rate);
                             const float whoosh = band.Process(noise.White());
                             const float sigh = Sine(tone.Next(ExpLerp(660, 220, u), rate)) * 0.3f;
                             return (whoosh + sigh) * Hump(u);
                         }),
                  rate);
}

Signal Slap(int rate) {
    Noise noise(61);
    HighPass crack(1200, rate);
    // The buffer is eight decay times long, so practically nothing is left of the slap when it
    // ends.
    return Finish(Render(0.12, rate, [&](double t) { return crack.Process(noise.White()) * Decay(t, 0.015); }), rate);
}

Signal WallBreak(int rate) {
    Noise noise(62);
    LowPass crumble(2500, rate);
    // The chips draw from their own generator, so they do not line up with peaks in the rubble
    // noise.
    Noise grit(63);
    return Finish(Render(0.7, rate,
                         [&](double t) {
                             crumble.SetCutoff(ExpLerp(2500, 300, std::min(t / 0.6, 1.0)), rate);
                             const float rubble = crumble.Process(noise.White()) * Decay(t, 0.2);
                             // White lies between -1 and 1, so a value above 0.97 turns up in
                             // about 1.5 percent of samples, some 660 single-sample clicks a
                             // second at 44100 Hz. They fade more slowly than the rubble and are
                             // what is left at the end.
                             const float chips = (grit.White() > 0.97f ? 1.f : 0.f) * Decay(t, 0.3);
                             return Saturate(1.8f * rubble + chips, 2.f);
                         }),
                  rate);
}

/// Each monster's voice when it comes to life: a growl whose pitch, roughness and length follow the monster
/// (small ones chirp, big ones rumble).
template <int id>
Signal MonsterVoice(int rate) {
    // Indexed by monster id, which starts at 1; entry 0 only fills the place. A new monster needs
    // a pitch here and a row in kEffects.
    static constexpr double pitches[] = {0, 220, 90, 520, 180, 70, 300, 700, 110, 260, 150, 85, 160};
    const double hz = pitches[id];
    // The remainders of id vary length, filter and rasp independently of pitch. Monster 7, for
    // example, gets 700 Hz, 0.39 s, a 1650 Hz cutoff, an 8 Hz vibrato and half the full rasp.
    const double length = 0.35 + 0.02 * (id % 5);
    Phase phase, vibrato;
    LowPass mouth(1200 + 150 * (id % 4), rate);
    Noise breath(70 + id);
    return Finish(Render(length, rate,
                         [&](double t) {
                             const double u = t / length;
                             // The pitch rises and then sinks below where it began: the factor is
                             // 1.175 in the middle and 0.85 at the end.
                             const double bend = 1.0 + 0.25 * std::sin(kPi * u) - 0.15 * u;
                             const double wobble = 1.0 + 0.03 * Sine(vibrato.Next(7.0 + id % 3, rate));
                             const float voice = Saw(phase.Next(hz * bend * wobble, rate));
                             // Ids divisible by 3 get no rasp at all; the others get a noise level
                             // of 0.125 or 0.25 beneath the saw.
                             const float rasp = breath.White() * 0.25f * float(id % 3) / 2.f;
                             return mouth.Process(voice + rasp) * Hump(u);
                         }),
                  rate);
}

// Explosion stands under two names, so both clips get identical samples. The templates are
// instantiated only through these rows, and MonsterVoice must stay within the ids of its pitch
// table.
constexpr Recipe kEffects[] = {
    {"Punch", Punch},   {"Swipe", Swipe}, {"Explosion", Explosion}, {"ExplosionTNT", Explosion}, {"Win", Win},
    {"Lose", Lose},     {"Possess", Possess}, {"Coin", Coin},       {"Click", Click},
    {"Shoot", Shoot},   {"Beam", Beam},   {"Hit", Hit},             {"Heal", Heal},
    {"Shield", Shield}, {"Dash", Dash},   {"Death", Death},         {"ChestOpen", ChestOpen},
    {"LevelUp", LevelUp},
    {"Punch1", PunchVariant<1>}, {"Punch2", PunchVariant<2>}, {"Punch3", PunchVariant<3>},
    {"HitSwipe1", HitSwipeVariant<1>}, {"HitSwipe2", HitSwipeVariant<2>}, {"HitSwipe3", HitSwipeVariant<3>},
    {"HitSwipe4", HitSwipeVariant<4>}, {"Dispossess", Dispossess}, {"Slap", Slap}, {"WallBreak", WallBreak},
    {"Monster1", MonsterVoice<1>}, {"Monster2", MonsterVoice<2>}, {"Monster3", MonsterVoice<3>},
    {"Monster4", MonsterVoice<4>}, {"Monster5", MonsterVoice<5>}, {"Monster6", MonsterVoice<6>},
    {"Monster7", MonsterVoice<7>}, {"Monster8", MonsterVoice<8>}, {"Monster9", MonsterVoice<9>},
    {"Monster10", MonsterVoice<10>}, {"Monster11", MonsterVoice<11>}, {"Monster12", MonsterVoice<12>},
};

}  // namespace

// The span points at a constant with static lifetime, so it stays valid for the whole run.
std::span<const Recipe> EffectRecipes() { return kEffects; }

}  // namespace sfx
