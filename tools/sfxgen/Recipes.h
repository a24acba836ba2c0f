#pragma once
// The game's sounds, each a small recipe of synthesis blocks. Deterministic: a recipe gives the same
// samples on every run.
#include "tools/sfxgen/Synth.h"

#include <span>
#include <string_view>

namespace sfx {

inline constexpr int kEffectRate = 44100;
inline constexpr int kMusicRate = 22050;

struct Recipe {
    std::string_view name;  ///< the clip name the game asks for (and the file's stem)
    Signal (*make)(int rate);
};

/// Every sound effect, in a fixed order: short, mono, normalised.
std::span<const Recipe> EffectRecipes();
/// Every music track: loops without a seam (its length is a whole number of bars).
std::span<const Recipe> MusicRecipes();

}  // namespace sfx
