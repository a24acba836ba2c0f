#pragma once
#include <cstdint>

namespace ash {

/// The one seedable random source of a run, so a whole run replays from its seed.
/// The mapping from the generator's bits to ranges is our own, so sequences do not depend on the
/// standard library's distributions.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Seed() const { return _seed; }

    /// Integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Float in [min, maxInclusive].
    float Range(float min, float maxInclusive);
    /// Float in [0, 1].
    float Value();
    uint64_t NextU64();

private:
    uint64_t _seed = 0;
    uint64_t _state[4] = {};
};

}  // namespace ash
