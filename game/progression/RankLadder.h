#pragma once
// The rank follows from the rank experience and the ladder of thresholds alone; it is never stored. These
// are the pure rules every rank display shares.
#include <span>

namespace Kestrune {

/// Lowest and highest experience of one rank: the rank's own threshold and the next one (the same value
/// at the last rank, which has no ceiling).
struct RankBounds {
    int min = 0;
    int max = 0;
};

/// The rank of `exp` on the rising `thresholds` (entry r is where rank r starts; entry 0 is never
/// compared). A value exactly on a threshold belongs to the higher rank; a value past the last threshold
/// is the last rank. 0 for an empty ladder.
int LookForRank(int exp, std::span<const int> thresholds);

/// Index of the last rank (0 for an empty ladder).
int LastRank(std::span<const int> thresholds);

RankBounds BoundsOfRank(int rank, std::span<const int> thresholds);

/// How far `exp` is through `rank`, 0..1. The last rank has no ceiling and reads full.
float RankProgress(int exp, int rank, std::span<const int> thresholds);

}  // namespace Kestrune
