/*
 * Turns an authored rank table into parallel lists of thresholds, badges and names that share one
 * length and hold at least one rank. Thresholds are settled first, because their count decides how
 * many badges and names are taken.
 */
#include "game/progression/RankTable.h"

#include "engine/core/Log.h"

namespace Kestrune {

CheckedLadder CheckLadder(const RankTable& table, std::string_view file) {
    CheckedLadder out;
    const std::vector<int32_t>& t = table.levelsTreshholds;
    for (size_t i = 0; i < t.size(); ++i) {
        // A negative first entry is replaced by 0 and the ladder goes on: -5, 100 becomes 0, 100.
        if (i == 0 && t[0] < 0) {
            ASH_LOG_ERROR("progression", "{}: levelsTreshholds[0]: {} is below 0; the ladder starts at 0", file, t[0]);
            out.thresholds.push_back(0);
            continue;
        }
        // The first pass has always pushed an entry, so back() is valid here. With 0, 100, 100,
        // 300 the ladder ends at rank 1, and 300 is dropped too.
        if (i > 0 && t[i] <= out.thresholds.back()) {
            ASH_LOG_ERROR("progression",
                          "{}: levelsTreshholds[{}]: {} is not above the threshold before it ({}); the ladder ends "
                          "at rank {}",
                          file, i, t[i], out.thresholds.back(), i - 1);
            break;
        }
        out.thresholds.push_back(t[i]);
    }
    if (out.thresholds.empty()) {
        ASH_LOG_ERROR("progression", "{}: levelsTreshholds: no rank; every player is rank 0", file);
        out.thresholds.push_back(0);
    }
    const size_t ranks = out.thresholds.size();
    if (table.ranksIcons.size() < ranks)
        ASH_LOG_ERROR("progression", "{}: ranksIcons: {} badges for {} ranks; the ranks without one show none", file,
                      table.ranksIcons.size(), ranks);
    // A missing badge or name still gets a null or empty entry, so a rank indexes all three lists.
    for (size_t i = 0; i < ranks; ++i) {
        std::shared_ptr<const ash::Sprite> badge;
        if (i < table.ranksIcons.size()) {
            badge = table.ranksIcons[i].asset;
            if (!badge)
                ASH_LOG_ERROR("progression", "{}: ranksIcons[{}]: no picture at '{}'", file, i,
                              table.ranksIcons[i].path);
        }
        out.badges.push_back(std::move(badge));
        out.names.push_back(i < table.names.size() ? table.names[i] : std::string());
    }
    if (!table.names.empty() && table.names.size() < ranks)
        ASH_LOG_WARN("progression", "{}: names: {} names for {} ranks", file, table.names.size(), ranks);
    return out;
}

}  // namespace Kestrune
