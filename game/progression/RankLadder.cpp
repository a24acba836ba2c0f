/*
 * Stateless arithmetic over a rising list of thresholds: experience gives a rank, a rank gives its
 * bounds, and both give a fill fraction.
 */
#include "game/progression/RankLadder.h"

#include <algorithm>

namespace Kestrune {

int LookForRank(int exp, std::span<const int> thresholds) {
    const int count = int(thresholds.size());
    for (int j = 1; j < count; ++j) {
        if (thresholds[size_t(j)] < exp) continue;
        // With thresholds 0, 100, 250, an exp of 100 gives rank 1, and 120 stops at 250 and steps
        // back to rank 1.
        return thresholds[size_t(j)] > exp ? j - 1 : j;
    }
    return LastRank(thresholds);
}

int LastRank(std::span<const int> thresholds) { return thresholds.empty() ? 0 : int(thresholds.size()) - 1; }

RankBounds BoundsOfRank(int rank, std::span<const int> thresholds) {
    if (thresholds.empty()) return {};
    const int last = LastRank(thresholds);
    const int r = std::clamp(rank, 0, last);
    const int min = thresholds[size_t(r)];
    return {min, r < last ? thresholds[size_t(r) + 1] : min};
}

float RankProgress(int exp, int rank, std::span<const int> thresholds) {
    const RankBounds b = BoundsOfRank(rank, thresholds);
    if (b.max <= b.min) return 1.f;
    // Subtracting as double keeps extreme int values from overflowing.
    const float fill = float(double(exp) - double(b.min)) / float(double(b.max) - double(b.min));
    return std::clamp(fill, 0.f, 1.f);
}

}  // namespace Kestrune
