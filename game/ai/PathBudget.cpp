/*
 * Grants queries from a shared count that restarts on a new frame number: at limit 8, the ninth is
 * refused.
 */
#include "game/ai/PathBudget.h"

namespace Kestrune {

bool PathBudget::TryTake(uint64_t frame) {
    if (frame != _frame) {
        _frame = frame;
        _used = 0;
    }
    if (_used >= _limit) return false;
    ++_used;
    return true;
}

void PathBudget::SetQueriesPerFrame(int queries) { _limit = queries < 1 ? 1 : queries; }

}  // namespace Kestrune
