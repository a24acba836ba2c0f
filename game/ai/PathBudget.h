#pragma once
#include <cstdint>

namespace Kestrune {

/// Caps the navigation queries of one frame, so a crowd that would all re-plan in the same frame spreads
/// over the next ones instead; a refused query keeps the old path and asks again next frame.
class PathBudget {
public:
    static constexpr int QUERIES_PER_FRAME = 8;

    /// True when one more query fits into frame `frame`.
    static bool TryTake(uint64_t frame);
    /// Tests and tools size the budget; values below 1 count as 1.
    static void SetQueriesPerFrame(int queries);

private:
    static inline uint64_t _frame = ~uint64_t(0);
    static inline int _used = 0;
    static inline int _limit = QUERIES_PER_FRAME;
};

}  // namespace Kestrune
