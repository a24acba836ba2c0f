#include "engine/core/Random.h"

namespace ash {
namespace {

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
    _seed = seed;
    uint64_t x = seed;
    for (auto& s : _state) s = splitmix(x);
}

uint64_t Random::NextU64() {
    // xoshiro256** : small state, fast, good statistical quality.
    const uint64_t result = rotl(_state[1] * 5, 7) * 9;
    const uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = rotl(_state[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    // Lemire's multiply-shift on the high 32 bits; bias is below 2^-32 for our spans.
    const uint64_t r = NextU64() >> 32;
    return int(int64_t(min) + int64_t((r * span) >> 32));
}

float Random::Value() {
    // 24 random bits mapped onto [0, 1] inclusive of both ends.
    return float(NextU64() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * Value(); }

}  // namespace ash
